// The "Projection" page's views: the projections or slices computed into
// its result buffers, shown in the viewport grid, and the slices played.
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/stacks.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/window_utils.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>

#include <cstdio>

#include "visualize3d_ids.h"
#include "visualize3d_page.h"

using namespace pixutil::vis3d;

namespace {

// The imaging engine's modes of the kinds, and its flags.
constexpr DWORD kSkipEndsFlag = 0x40000000;
constexpr DWORD kRatioFlag = 0x80000000;

// The first matching bit wins, so the order of the tests settles mixed input: sum and maximum set
// together give mode 1. A slice alone has none of the three bits and ends in mode 8.
DWORD engineMode(DWORD kinds) {
    if (kinds & BMPX_VIS3D_SUM) return 1;
    if (kinds & BMPX_VIS3D_MAXIMUM) return 4;
    if (kinds & BMPX_VIS3D_MINIMUM) return 2;
    return 8;
}

bool holdsImage(WORD buffer) { return buffer != CBmpxPgVis3D::kNoBuffer && !imgIsEmpty(buffer); }

void redrawView(int view) {
    viewInvalidate(view, KPX_INVALIDATE_ALL, 0);
    viewUpdate(view);
}

}  // namespace

// Clears m_source2 before the tests, so a refusal leaves the page with one stack and not with an
// earlier partner. Both stacks must agree because ComputeProjections runs them with the same axis,
// slice and zooms.
BOOL CBmpxPgVis3D::CheckUseSrc2FB(WORD source, WORD candidate) {
    m_source2 = kNoBuffer;
    if (!holdsImage(candidate) || !holdsImage(source)) return FALSE;
    WORD width = 0, height = 0, width2 = 0, height2 = 0;
    const int size = bmpGetDimension(source, &width, &height);
    const int size2 = bmpGetDimension(candidate, &width2, &height2);
    if (bmpGetFrameCount(source) != bmpGetFrameCount(candidate) || bmpGetType(source) != bmpGetType(candidate) ||
        size != size2 || width != width2 || height != height2)
        return FALSE;
    m_source2 = candidate;
    return TRUE;
}

// Run at the start of ComputeProjections. The second stack is compared again because the buffers
// may have changed since CheckUseSrc2FB accepted it; a stack paired with itself counts as one.
BOOL CBmpxPgVis3D::PrecheckProjections() {
    m_useSource2 = holdsImage(m_source2) && m_source2 != m_source &&
                   bmpGetFrameCount(m_source2) == bmpGetFrameCount(m_source) &&
                   bmpGetType(m_source2) == bmpGetType(m_source) &&
                   bmpGetDimension(m_source2, nullptr, nullptr) == bmpGetDimension(m_source, nullptr, nullptr);
    // The 16 by 16 image only secures a buffer number for bmpComputeProjection to write to. A
    // number once obtained is kept, so later calls do not allocate again.
    if (m_result1 == kNoBuffer) m_result1 = imgAlloc(16, 16, 1);
    if (m_useSource2 && m_result2 == kNoBuffer) m_result2 = imgAlloc(16, 16, 1);
    if (m_useSource2 && m_result2 != kNoBuffer)
        bmpxDefineMonitorLayout(0, 2, 1, DWORD(m_result1), DWORD(m_result2));
    else
        bmpxDefineMonitorLayout(0, 1, 1, DWORD(m_result1));
    return m_result1 != kNoBuffer;
}

BOOL CBmpxPgVis3D::ComputeProjections() {
    statusSetText(bmpxLoadString(kComputingStatus));
    if (!PrecheckProjections() || !holdsImage(m_source)) {
        statusSetText("");
        return FALSE;
    }
    const bool slices = (m_kinds & BMPX_VIS3D_SLICE) != 0;
    DWORD mode = engineMode(m_kinds);
    if (!slices && (m_options & BMPX_VIS3D_SKIP_ENDS)) mode |= kSkipEndsFlag;
    if (m_options & BMPX_VIS3D_RATIO) mode |= kRatioFlag;
    const int axis = (m_options & BMPX_VIS3D_AXIS_X) ? 0 : (m_options & BMPX_VIS3D_AXIS_Y) ? 1 : 2;
    const bool second = m_useSource2 && m_result2 != kNoBuffer;
    BOOL computed = TRUE;
    for (int i = 0; i < (second ? 2 : 1); ++i) {
        const WORD result = i == 0 ? m_result1 : m_result2;
        // m_current counts from 1 and the engine from 0, so slice 5 is passed as 4. The zooms are
        // percentages: 150 becomes 1.5.
        if (!bmpComputeProjection(i == 0 ? m_source : m_source2, result, axis, mode, int(m_current) - 1, m_zoom / 100.0,
                                  m_zoomZ / 100.0)) {
            computed = FALSE;
            continue;
        }
        if (!slices && bmpGetDimension(result, nullptr, nullptr) == 2) imgAdjust16BitDispl(result, -1.0, -1.0);
    }
    if (slices)
        dspSetAutoContrast(FALSE);
    else if (m_autoContrast != DWORD(-1))
        dspSetAutoContrast(BOOL(m_autoContrast));
    redrawView(1);
    if (second) redrawView(2);
    if (opGetSource() != m_source) opSetSource(m_source);
    if (second && opGetSource2() != m_source2) opSetSource2(m_source2);
    statusSetText("");
    return computed;
}

// TRUE means that playing is over. With loops set, the count never ends it. A timer of 0 means it
// was stopped already, which is how RunAnimation's loop learns that OnTimer reached the count.
BOOL CBmpxPgVis3D::CheckStopAnimation() {
    if (m_animation.loops != 0) return FALSE;
    if (m_timer == 0) return TRUE;
    const DWORD n = m_last - m_first + 1;
    // With slices 3 to 7, n is 5: two times one way stop after 10 frames, one time back and forth
    // after 8, which from slice 3 is four steps up and four down.
    const DWORD shown = m_animation.oneWay != 0 ? m_animation.times * n : 2 * m_animation.times * n - 2;
    if (m_framesShown < shown) return FALSE;
    KillTimer(m_timer);
    m_timer = 0;
    return TRUE;
}

// Runs its own message loop, so the call returns only when playing ends, while painting and timer
// messages still get through; OnTimer, dispatched from here, shows the slices. m_animating must be
// set before the first tick, or OnTimer would take it for a single delayed recompute and stop the
// timer.
BOOL CBmpxPgVis3D::RunAnimation() {
    if ((m_kinds & BMPX_VIS3D_SLICE) == 0) return FALSE;
    m_animation = pixutil::readStackAnimation();
    m_framesShown = 0;
    BeginWaitCursor();
    bmpxHideOtherWindow(0, GetParent() != nullptr ? GetParent()->m_hWnd : m_hWnd);
    m_animating = 1;
    if (m_timer != 0) KillTimer(m_timer);
    m_timer = DWORD(SetTimer(kTimer, m_animation.period, nullptr));
    for (;;) {
        if (CheckStopAnimation()) break;
        MSG message;
        if (!::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Nothing waiting: give the processor away for a moment.
            ::Sleep(1);
            continue;
        }
        // This loop has removed the quit message from the queue, so it is posted again for the
        // application's main loop.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        if (message.message == WM_KEYUP && message.wParam == VK_ESCAPE) break;
        if (message.message == WM_KEYUP && message.wParam >= '1' && message.wParam <= '9') {
            // Keys 1 to 9 set the period in milliseconds: 1 gives 400, 5 gives 240 and 9 gives 80.
            // The timer is restarted to take it up; the frame count goes on.
            m_animation.period = DWORD(440 - 40 * int(message.wParam - '0'));
            pixutil::writeStackFramePeriod(m_animation.period);
            if (m_timer != 0) KillTimer(m_timer);
            m_timer = DWORD(SetTimer(kTimer, m_animation.period, nullptr));
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
    if (m_timer != 0) KillTimer(m_timer);
    m_timer = 0;
    m_animating = 0;
    bmpxShowOtherWindow(nullptr);
    statusSetText("");
    refreshCurrentField();
    DoSlider(3);
    EndWaitCursor();
    return TRUE;
}

void CBmpxPgVis3D::advanceSlice() {
    if (m_animation.oneWay != 0) {
        const long next = long(m_current) + m_step;
        m_current = next > long(m_last) ? m_first : next < long(m_first) ? m_last : DWORD(next);
    } else {
        // The ends turn the direction: at slice 7 of 3 to 7 the step becomes -1 and 6 follows.
        // With a single slice both tests hold, and the clamp below keeps it in place.
        if (m_current >= m_last) m_step = -1;
        if (m_current <= m_first) m_step = 1;
        const long next = long(m_current) + m_step;
        m_current = next > long(m_last) ? m_last : next < long(m_first) ? m_first : DWORD(next);
    }
    char status[160];
    std::snprintf(status, sizeof status, bmpxLoadString(kPlayingStatus), unsigned(m_current), axisLetter());
    statusSetText(status);
    {
        // ComputeProjections sets and clears the status text itself, which would wipe the slice
        // number just written; the quiet object lasts for that call only.
        CBmpxSilentStatusBar quiet;
        ComputeProjections();
    }
    ++m_framesShown;
}

void CBmpxPgVis3D::OnTimer(UINT_PTR id) {
    if (id != kTimer) {
        CZylPropertyPage::OnTimer(id);
        return;
    }
    if (m_animating) {
        if (!CheckStopAnimation()) advanceSlice();
        return;
    }
    // Outside playing the timer works as a one-shot: it is stopped first, so that one request
    // gives one computation.
    if (m_timer != 0) KillTimer(m_timer);
    m_timer = 0;
    ComputeProjections();
}
