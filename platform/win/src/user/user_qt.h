#pragma once
// The Qt side of the window system: composing windows into a painter.
#include "user/user_internal.h"

#include <QPainter>
#include <QPoint>

namespace orv_user {
void drawWindow(QPainter& p, Window* w, QPoint windowOrigin, bool withFrame);
}
