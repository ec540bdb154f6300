// Showing images in view 0 for a while.
#include "view_zero.h"

#include <kpx/views.h>
#include <zylutil/keys.h>

namespace pixutil {

namespace {
// Puts a buffer on screen and pauses while still dispatching window messages, so the windows keep
// painting.
constexpr DWORD kPumpPause = 10;
}

void showInViewZero(WORD buffer) {
  viewSetImage(0, buffer);
  viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
  viewUpdate(0);
}

bool waitUnlessEscape(DWORD period) {
  const DWORD start = GetTickCount();
  // The body runs before the test, so even a period of 0 pumps once; the unsigned difference stays
  // right when the tick count wraps.
  do {
    MSG message;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    }
    if (utlKeyPressed(VK_ESCAPE))
      return false;
    Sleep(kPumpPause);
  } while (GetTickCount() - start < period);
  return true;
}

} // namespace pixutil
