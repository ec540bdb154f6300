#pragma once
// A window's standard scroll bars in its non-client area.
#include "user/user_internal.h"

#include <QPoint>

class QPainter;

namespace orv_user {

// Draws the bars of WS_HSCROLL/WS_VSCROLL at the window's place in `p`.
void drawWindowScrollBars(QPainter& p, const Window* w, QPoint windowOrigin);
// HTVSCROLL or HTHSCROLL when a screen point lies on one of the bars, else HTNOWHERE.
int scrollBarHit(const Window* w, POINT screen);
// DefWindowProc's WM_NCLBUTTONDOWN on a bar: scrolls by lines or pages, or drags the thumb.
void trackScrollBar(Window* w, int hit, POINT screen);

}  // namespace orv_user
