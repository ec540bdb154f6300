#pragma once
// The palette manager and the viewport library in the host: both start
// after the core and end after it; the viewport window opens at start.

namespace host {

// Starts the palette manager and the viewport library and opens the
// viewport window; false when the library does not start or no window opens.
bool startViewports();
// Opens the viewport window unless one is open; false when none opens.
bool openViewportWindow();
// Asks about each changed image of the viewport window that has no file
// (as its window asks: saved by the save dialog, or not); false when the
// user cancelled.
bool askAboutChangedImages();
// Ends both (after the core has closed the windows).
void endViewports();

}  // namespace host
