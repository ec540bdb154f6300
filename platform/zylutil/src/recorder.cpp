// The macro recorder. It is not built yet, so no recorder window is open.
#include "zylutil/recorder.h"

HWND recGetWindow(void) { return nullptr; }
