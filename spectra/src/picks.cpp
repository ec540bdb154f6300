// The modal mouse picks on the spectrum window's graph. Each runs its own
// message loop: mouse messages of the view drive the pick, everything else
// is dispatched (vertical scrolling dropped), and property 29 ends it.
#include <afx/view.h>

#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "module.h"
#include "slots.h"

namespace spectra_picks {

bool g_running = false;

// The running pick's end: a button, an abort, or the application quitting.
enum class Event { Move, End, Abort, Other };

struct Loop {
    HWND view = nullptr;
    POINT logical{0, 0};
    UINT message = 0;
};

// The next message for the pick: mouse messages of the view come back as
// their logical position; the rest is dispatched.
Event next(Loop& loop, std::initializer_list<UINT> ends) {
    MSG msg{};
    for (;;) {
        if (spectra::module().pickAbort) return Event::Abort;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return Event::Abort;
        }
        if (msg.message == WM_VSCROLL) continue;
        if (msg.hwnd == loop.view && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            loop.logical = vurViewToLogical(POINT{static_cast<short>(LOWORD(msg.lParam)),
                                                  static_cast<short>(HIWORD(msg.lParam))});
            loop.message = msg.message;
            if (std::find(ends.begin(), ends.end(), msg.message) != ends.end()) return Event::End;
            if (msg.message == WM_MOUSEMOVE) return Event::Move;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND viewWindow() {
    CView* view = spectra::module().view;
    return view && ::IsWindow(view->m_hWnd) ? view->m_hWnd : nullptr;
}

// Running state, captured mouse and cursor for the life of one pick.
class PickScope {
public:
    PickScope(HWND view, LPCSTR cursor) {
        SetCursor(LoadCursor(nullptr, cursor));
        g_running = true;
        spectra::module().pickAbort = 0;
        SetCapture(view);
    }
    ~PickScope() {
        ReleaseCapture();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        g_running = false;
    }
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;
};

LONG clampChannel(const tagSPCSLOT& s, LONG channel, LONG low, LONG high) {
    return std::clamp(channel, std::max(low, s.first), std::min(high, s.last));
}

LONG channelAt(const tagSPCSLOT& s, LONG logicalX) {
    return vurLogXToChannel(s, std::clamp<LONG>(logicalX, 0, 10000), vurXUnitsPerChannel(s));
}

LONG logX(const tagSPCSLOT& s, LONG channel) { return vurChannelToLogX(s, channel, vurXUnitsPerChannel(s)); }

}  // namespace spectra_picks

bool vurPickRunning() { return spectra_picks::g_running; }

LONG vurPickPosition(DWORD limited, LONG limit, double* x) {
    namespace sp = spectra_picks;
    tagSPCSLOT* s = vurActiveSlot();
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!s || !s->inUse || !loop.view || !x || s->last <= s->first) return 0;
    LONG current = std::clamp<LONG>(vurLastLogX(), 0, 10000);
    LONG low = 0, high = 10000;
    if (limited) (current < limit ? high : low) = std::clamp<LONG>(limit, 0, 10000);
    sp::PickScope scope(loop.view, IDC_SIZEWE);
    for (;;) {
        const sp::Event e = sp::next(loop, {WM_LBUTTONUP});
        if (e == sp::Event::Abort) {
            vurSetTrackingLine(-1);
            return 0;
        }
        current = std::clamp(loop.logical.x, low, high);
        if (e == sp::Event::End) break;
        vurSetTrackingLine(current);
    }
    vurSetTrackingLine(-1);
    const LONG channel = sp::clampChannel(*s, sp::channelAt(*s, current), 0, static_cast<LONG>(s->header.channels) - 1);
    *x = vurChannelToX(s->header, channel);
    return channel;
}

void vurPickRangeEdge(tagSPCSLOT& s, WORD edge, LONG* channel, LONG other, DWORD asLines) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!loop.view || !channel || !s.inUse) return;
    const LONG low = edge ? other + 2 : s.first, high = edge ? s.last : other - 2;
    if (low > high) return;
    LONG picked = std::clamp(*channel, low, high);
    vurPickModeFlag() = 1;
    {
        sp::PickScope scope(loop.view, IDC_SIZEWE);
        for (;;) {
            const sp::Event e = sp::next(loop, {WM_LBUTTONUP});
            if (e == sp::Event::Abort) {
                vurPickModeFlag() = 0;
                return;
            }
            picked = std::clamp(sp::channelAt(s, loop.logical.x), low, high);
            vurSetRangeMarker(1, edge ? other : picked, edge ? picked : other, asLines);
            if (e == sp::Event::End) break;
        }
    }
    vurPickModeFlag() = 0;
    *channel = picked;
}

DWORD vurPickRange(tagSPCMEASURE* r, DWORD first, SPCPICKCALLBACK callback) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!r || !r->slot || !loop.view) return WM_MBUTTONUP;
    tagSPCSLOT& s = *r->slot;
    const DWORD mode = vurMeasuringMode();
    const bool levels = mode == 3;
    const double u = vurYUnitsPerValue(s);
    DWORD ending = WM_MBUTTONUP;
    {
        sp::PickScope scope(loop.view, levels ? IDC_SIZENS : IDC_SIZEWE);
        for (;;) {
            const sp::Event e = sp::next(loop, {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONUP});
            if (e == sp::Event::Abort) break;
            if (levels) {
                const double wanted = vurLogYToValue(std::clamp<LONG>(loop.logical.y, 0, 10000), s, u);
                const double nearest = vurNearestValue(wanted, r->values + s.first, s.count, nullptr);
                (first ? r->levelA : r->levelB) = nearest;
            } else {
                (first ? r->channelA : r->channelB) = sp::clampChannel(s, sp::channelAt(s, loop.logical.x), s.first, s.last);
            }
            if (callback) callback(r, first);
            if (e == sp::Event::End) {
                ending = loop.message;
                break;
            }
        }
    }
    // The guide part for the point picked.
    tagSPCGUIDELINES& g = r->guide;
    LONG* line = first ? g.lineA : g.lineB;
    LONG* point = first ? g.pointA : g.pointB;
    if (levels) {
        const LONG y = std::clamp<LONG>(vurValueToLogY(first ? r->levelA : r->levelB, s, u), 0, 10000);
        line[0] = 0, line[1] = y, line[2] = 10000, line[3] = y;
        point[0] = 5000, point[1] = y;
    } else {
        const LONG channel = first ? r->channelA : r->channelB;
        const LONG x = sp::logX(s, channel);
        line[0] = x, line[1] = 0, line[2] = x, line[3] = 10000;
        point[0] = x;
        point[1] = std::clamp<LONG>(loop.logical.y, 0, 10000);
        if (mode == 2 || mode == 4 || mode == 5 || mode == 8) {
            LONG y = 5000;
            vurChannelToLogY(0, static_cast<DWORD>(channel), s, &y, u, 1.0);
            point[1] = y;
        }
        if (!first && (mode == 1 || mode == 7)) g.pointA[1] = point[1];
    }
    return ending;
}

BOOL vurEditRect(RECT*) { return FALSE; }
void vurAbortPicksOnDeactivate(WPARAM) {}
