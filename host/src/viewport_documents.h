#pragma once
// The palette manager and the viewport library in the host: both start
// after the core and end after it; the viewport window opens at start.

namespace host {

// Starts the palette manager and the viewport library and opens the
// viewport window; false when the library does not start or no window opens.
bool startViewports();
// Opens the viewport window unless one is open; false when none opens.
bool openViewportWindow();
// Ends both (after the core has closed the windows).
void endViewports();

}  // namespace host
