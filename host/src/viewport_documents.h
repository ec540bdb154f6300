#pragma once
// The palette manager and the viewport library in the host: both start
// after the core, the viewport window opens, and both end after it.

namespace host {

// Starts the palette manager and the viewport library and opens the
// viewport window; false when the library does not start.
bool startViewports();
// Ends both (after the core has closed the windows).
void endViewports();

}  // namespace host
