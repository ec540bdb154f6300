#pragma once
// The palette manager and the viewport library in the host: both start
// after the core and end after it; the viewport window opens when a script
// verb of the viewports first needs it.

namespace host {

// Starts the palette manager and the viewport library; false when the
// library does not start.
bool startViewports();
// Opens the viewport window unless one is open; false when none opens.
bool openViewportWindow();
// Ends both (after the core has closed the windows).
void endViewports();

}  // namespace host
