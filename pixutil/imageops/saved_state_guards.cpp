// Guards that keep the monitor layout, a minimum duration and the image
// window's show state.
#include <kpx/monitors.h>
#include <pixutil/guards.h>
#include <zylmain/documents.h>

#include "delay_time.h"

namespace {

// Scope guards that act at the end of a block: the constructors record the monitor layout and
// focus, the start time or the window's show state, and the destructors put the recorded state
// back or sleep out the rest of the minimum time. The window guard can also switch the window to a
// wanted state at once.
constexpr int kSavedMonitor = 1;
constexpr int kWholeLayout = 31;

enum SavedShowState : DWORD { kMaximised = 0, kMinimised = 1, kNormal = 2, kNothingToRestore = 3 };

void applyShowState(HWND window, DWORD state) {
    switch (state) {
    case kMaximised: docMaximize(window); break;
    case kMinimised: docMinimize(window); break;
    case kNormal: docRestore(window); break;
    default: break;
    }
}

}  // namespace

CBmpxSaveMonLayout::CBmpxSaveMonLayout()
    : m_config(monGetConfig(kSavedMonitor, kWholeLayout)), m_focus(DWORD(monGetFocus())) {}

CBmpxSaveMonLayout::~CBmpxSaveMonLayout() {
    // Without a saved layout the focus is left alone too.
    if (!m_config) return;
    monSetConfig(kSavedMonitor, m_config, kWholeLayout);
    // The guard owns the memory of the layout, which must last until monSetConfig has read it.
    GlobalFree(m_config);
    m_config = nullptr;
    monSetFocus(int(m_focus));
}

CBmpxDelay::CBmpxDelay(DWORD minimum) : m_start(GetTickCount()), m_minimum(minimum) {}

CBmpxDelay::~CBmpxDelay() {
    const DWORD rest = pixutil::remainingDelay(m_start, GetTickCount(), m_minimum);
    if (rest) Sleep(rest);
}

CBmpxSaveWindowState::CBmpxSaveWindowState(DWORD mode) : m_window(docGetActiveImage()), m_state(kNothingToRestore) {
    if (!m_window) return;
    m_state = ::IsZoomed(m_window) ? kMaximised : ::IsIconic(m_window) ? kMinimised : kNormal;
    // A mode above 2 asks for no change, so the recorded state is dropped and the destructor
    // leaves the window as it finds it.
    if (mode > kNormal) {
        m_state = kNothingToRestore;
        return;
    }
    applyShowState(m_window, mode);
}

CBmpxSaveWindowState::~CBmpxSaveWindowState() {
    if (m_window && m_state != kNothingToRestore) applyShowState(m_window, m_state);
}
