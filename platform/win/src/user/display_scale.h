#pragma once
// Screens with more dots per inch than 96. The window system works in the
// screen's device pixels and reports the screen's DPI (96 times the scale
// Qt gives the screen); its fixed metrics and stock fonts grow with it, so
// layouts in dialog units hold. Qt draws our pixels one to one and scales
// what it draws itself (menus, its dialogs). Without a display the scale
// is 1 and nothing changes.
namespace orv_user {

// Device pixels per Qt (device-independent) pixel of the primary screen.
double displayScale();
// The screen's dots per inch as the window system reports them.
int displayDpi();
// A length of the classic 96-dpi metrics at the screen's scale.
int scaledMetric(int at96);

}  // namespace orv_user
