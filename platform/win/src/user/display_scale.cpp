/*
 * Takes the primary screen's pixel ratio from Qt, never below 1, and derives the DPI and scaled
 * lengths from it: 1.5 gives 144 dpi.
 */
#include "user/display_scale.h"

#include "user/user_qt.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace orv_user {

double displayScale() {
    if (!realDisplay()) return 1.0;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

int displayDpi() { return static_cast<int>(std::lround(96.0 * displayScale())); }

int scaledMetric(int at96) { return static_cast<int>(std::lround(at96 * displayScale())); }

}  // namespace orv_user
