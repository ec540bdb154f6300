// The interactive tools on the spectrum view's graph: the cross-hair, the
// x and y cursors and the stretch drag. Each mouse message of the view
// goes to the one tool the state chooses; a running tool draws inverting
// lines and the graph is repainted only when it ends.
#include <afx/view.h>

#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "tool_lines.h"
#include "view_state.h"
#include "zylmath/zylmath.h"

namespace spectra_graph_mouse {

using spectra_tool_lines::InvertLine;

// The module-wide state of the tools.
struct Tools {
    DWORD crosshairEnabled = 1;  // the window switches it off while it is not active
    DWORD crosshairReleased = 0;
    // The tool holding the mouse: none, the cross-hair, a cursor line, the drag.
    enum class Running { None, Crosshair, XCursor, YCursor, Drag } running = Running::None;
    WORD activeCursor = 0;  // 0 cursor 1, 1 cursor 2
    InvertLine line;
    // The drag's start: last displayed channel, y maximum, device y, logical x.
    LONG startLast = 0;
    double startMaximum = 0;
    LONG startDeviceY = 1, startLogicalX = 1;
};

Tools& tools() {
    static Tools t;
    return t;
}

HWND viewWindow() {
    CView* view = spectra::module().view;
    return view && ::IsWindow(view->m_hWnd) ? view->m_hWnd : nullptr;
}

bool insidePlot(POINT client) {
    const RECT plot = spectra_tool_lines::plotRect();
    return client.x >= plot.left && client.x <= plot.right && client.y >= plot.top && client.y <= plot.bottom;
}

// The mouse held to a rectangle of the view's client area (posted
// messages do not know the cursor clip).
POINT clampTo(POINT client, const RECT& r) {
    return {std::clamp(client.x, r.left, std::max(r.left, r.right)), std::clamp(client.y, r.top, std::max(r.top, r.bottom))};
}

// The mouse held by a tool: captured, its cursor clipped to `area` of the
// view's client area, the shape `cursor`.
void holdMouse(HWND view, const RECT& area, LPCSTR cursor) {
    RECT screen = area;
    ::ClientToScreen(view, reinterpret_cast<POINT*>(&screen.left));
    ::ClientToScreen(view, reinterpret_cast<POINT*>(&screen.right));
    ::ClipCursor(&screen);
    ::SetCapture(view);
    ::SetCursor(::LoadCursor(nullptr, cursor));
}

void releaseMouse() {
    ::ClipCursor(nullptr);
    ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void showReadout(const char* text) { vurShowReadout(text); }

// The channel under a logical x, kept to the displayed channels.
LONG channelAt(const tagSPCSLOT& s, LONG logicalX) {
    return std::clamp(vurLogXToOffset(logicalX, s) + s.first, s.first, s.last);
}

void endTool() {
    Tools& t = tools();
    t.line.end();
    t.running = Tools::Running::None;
    showReadout(nullptr);
    releaseMouse();
}

// ---- cross-hair

void showValueReadout(const tagSPCSLOT& s, LONG logicalX) {
    char text[512];
    vurValueReadout(s, channelAt(s, logicalX), nullptr, text, sizeof text);
    showReadout(text);
}

LRESULT crosshairMouse(tagSPCSLOT& s, UINT message, POINT client) {
    Tools& t = tools();
    const bool running = t.running == Tools::Running::Crosshair;
    if (message == WM_MOUSEMOVE) {
        if (!t.crosshairEnabled) return 1;
        if (!insidePlot(client)) {
            if (running) endTool();
            return 1;
        }
        const LONG x = vurViewToLogical(client).x;
        if (!running) {
            HWND view = viewWindow();
            RECT area{};
            ::GetClientRect(view, &area);
            if (!t.line.begin(view, vurBlackPen(), true)) return 1;
            holdMouse(view, area, IDC_ARROW);
            t.running = Tools::Running::Crosshair;
        }
        t.line.moveTo(x);
        showValueReadout(s, x);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        if (running) endTool();
        t.crosshairReleased = 1;
        return 1;
    }
    return 1;
}

// ---- cursor lines

// The minimum distance of two cursors: the moved one is put `gap` away
// from the other on its side; at an end of [0, top] the pair sits at the
// end. Both stay inside [0, top] (a spectrum narrower than the gap).
void keepApart(LONG& moved, LONG& other, LONG gap, LONG top) {
    if (moved <= other && moved > other - gap) {
        moved = other - gap;
        if (moved < 0) moved = 0, other = gap;
    } else if (moved > other && moved < other + gap) {
        moved = other + gap;
        if (moved > top) moved = top, other = top - gap;
    }
    moved = std::clamp<LONG>(moved, 0, top);
    other = std::clamp<LONG>(other, 0, top);
}

// The cursor a button down moves: 1 while it is not set, 2 while only 1
// is, else the nearer one (2 on a tie).
WORD chooseCursor(LONG c1, LONG c2, LONG at) {
    if (c1 < 0) return 0;
    if (c2 < 0) return 1;
    return std::labs(at - c1) < std::labs(at - c2) ? 0 : 1;
}

HPEN cursorPen(WORD cursor) {
    static HPEN pens[2] = {CreatePen(PS_SOLID, 1, RGB(0, 0, 255)), CreatePen(PS_SOLID, 1, RGB(0, 255, 0))};
    return pens[cursor];
}

// The plot, one pixel wider on the right, where cursor lines move.
RECT cursorArea() {
    RECT plot = spectra_tool_lines::plotRect();
    plot.right += 1;
    return plot;
}

void zoomToXCursors(tagSPCSLOT& s) {
    const LONG from = std::min(s.xCursor1, s.xCursor2), to = std::max(s.xCursor1, s.xCursor2);
    if (to <= from || to >= static_cast<LONG>(s.header.channels)) return;
    s.first = from;
    s.last = to;
    s.count = static_cast<DWORD>(to - from + 1);
    vurCalcTicks(s, 1);
    vurEnableViewCommands(true);
    vurInvalidateGraph(1);
    vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
}

void zoomToYCursors(tagSPCSLOT& s) {
    const LONG lower = std::min(s.yCursor1, s.yCursor2), upper = std::max(s.yCursor1, s.yCursor2);
    const double minimum = vurLogYToDisplayValue(lower, s), maximum = vurLogYToDisplayValue(upper, s);
    if (!(minimum < maximum)) return;
    s.yMinimum = minimum;
    s.yMaximum = maximum;
    const bool firstLower = s.yCursor1 <= s.yCursor2;
    s.yCursor1 = firstLower ? 0 : 10000;
    s.yCursor2 = firstLower ? 10000 : 0;
    vurCalcTicks(s, 10);
    vurUpdateYScroll(s);
    vurEnableViewCommands(true);
    vurInvalidateGraph(2);
    vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
}

// One handler for both cursor pairs: x cursors hold channels and vertical
// lines, y cursors logical y positions and horizontal lines.
LRESULT cursorMouse(tagSPCSLOT& s, UINT message, WPARAM keys, POINT client, bool xCursors) {
    Tools& t = tools();
    const Tools::Running kind = xCursors ? Tools::Running::XCursor : Tools::Running::YCursor;
    LONG& c1 = xCursors ? s.xCursor1 : s.yCursor1;
    LONG& c2 = xCursors ? s.xCursor2 : s.yCursor2;
    const RECT area = cursorArea();
    const POINT logical = vurViewToLogical(clampTo(client, area));
    const LONG position = xCursors ? channelAt(s, std::clamp<LONG>(logical.x, 0, 10000))
                                   : std::clamp<LONG>(logical.y, 0, 10000);
    const auto lineAt = [&](LONG at) { return xCursors ? vurChannelToLogX(s, at, vurXUnitsPerChannel(s)) : at; };
    const auto readout = [&](LONG at) {
        char text[256];
        if (xCursors)
            vurXReadout(s, at, text, sizeof text);
        else
            vurYReadout(s, at, text, sizeof text);
        showReadout(text);
    };
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (!insidePlot(client) || t.running != Tools::Running::None) return 1;
        HWND view = viewWindow();
        t.activeCursor = chooseCursor(c1, c2, position);
        (t.activeCursor ? c2 : c1) = -1;
        vurInvalidateGraph(0);
        if (!t.line.begin(view, cursorPen(t.activeCursor), xCursors)) return 1;
        holdMouse(view, area, xCursors ? IDC_SIZEWE : IDC_SIZENS);
        t.running = kind;
        (t.activeCursor ? c2 : c1) = position;
        t.line.moveTo(lineAt(position));
        readout(position);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (t.running != kind || !(keys & MK_LBUTTON)) return 1;
        (t.activeCursor ? c2 : c1) = position;
        t.line.moveTo(lineAt(position));
        readout(position);
        return 0;
    case WM_LBUTTONUP: {
        if (t.running != kind) return 1;
        (t.activeCursor ? c2 : c1) = position;
        endTool();
        if (c1 >= 0 && c2 >= 0) {
            LONG& moved = t.activeCursor ? c2 : c1;
            LONG& other = t.activeCursor ? c1 : c2;
            if (xCursors)
                keepApart(moved, other, 20, static_cast<LONG>(s.header.channels) - 1);
            else
                keepApart(moved, other, 100, 10000);
        }
        vurInvalidateGraph(0);
        return 0;
    }
    case WM_RBUTTONUP:
        if (t.running != Tools::Running::None || c1 < 0 || c2 < 0) return 1;
        if (xCursors)
            zoomToXCursors(s);
        else
            zoomToYCursors(s);
        return 0;
    default:
        return 1;
    }
}

// ---- stretch drag

void stretch(tagSPCSLOT& s, POINT client) {
    const Tools& t = tools();
    const LONG deviceY = std::max<LONG>(1, client.y);
    const LONG logicalX = std::max<LONG>(1, vurViewToLogical(client).x);
    const double yRatio = static_cast<double>(t.startDeviceY) / deviceY;
    const double base = s.yDrawBase > 0 ? s.yDrawBase : s.yMinimum;
    double maximum;
    if ((s.logMode & SPCLOG_Y) && base > 0 && t.startMaximum > base)
        maximum = base * std::pow(10.0, std::log10(t.startMaximum / base) * yRatio);
    else
        maximum = s.yMinimum + (t.startMaximum - s.yMinimum) * yRatio;
    if (std::isfinite(maximum) && maximum > s.yMinimum) s.yMaximum = maximum;
    LONG last;
    if (s.logMode & SPCLOG_X) {
        const double x0 = vurChannelToX(s.header, s.first), x1 = vurChannelToX(s.header, t.startLast);
        const double lx = std::log10(x0) + (std::log10(x1) - std::log10(x0)) * t.startLogicalX / logicalX;
        last = vurXToChannel(s.header, std::pow(10.0, lx));
    } else {
        last = static_cast<LONG>((static_cast<long long>(t.startLast) - s.first) * t.startLogicalX / logicalX) + s.first;
    }
    last = std::min(std::max(last, s.first + 20), static_cast<LONG>(s.header.channels) - 1);
    if (last <= s.first) return;
    s.last = last;
    s.count = static_cast<DWORD>(last - s.first + 1);
    vurCalcTicks(s, 11);
    vurInvalidateGraph(16);
}

LRESULT dragMouse(tagSPCSLOT& s, UINT message, WPARAM keys, POINT client) {
    Tools& t = tools();
    const bool running = t.running == Tools::Running::Drag;
    const RECT plot = spectra_tool_lines::plotRect();
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (running || !insidePlot(client)) return 1;
        holdMouse(viewWindow(), plot, IDC_SIZEALL);
        t.running = Tools::Running::Drag;
        t.startLast = s.last;
        t.startMaximum = s.yMaximum;
        t.startDeviceY = std::max<LONG>(1, client.y);
        t.startLogicalX = std::max<LONG>(1, vurViewToLogical(client).x);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!running || !(keys & MK_LBUTTON)) return 1;
        stretch(s, clampTo(client, plot));
        return 0;
    case WM_LBUTTONUP:
        if (!running) return 1;
        stretch(s, clampTo(client, plot));
        endTool();
        vurUpdateYScroll(s);
        vurEnableViewCommands(true);
        vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
        return 0;
    default:
        return 1;
    }
}

}  // namespace spectra_graph_mouse

LRESULT vurViewMouse(UINT message, WPARAM keys, LPARAM position) {
    namespace gm = spectra_graph_mouse;
    gm::Tools& t = gm::tools();
    tagSPCSLOT* s = vurTableExists() ? vurActiveSlot() : nullptr;
    if (vurPickModeFlag() || vurPickRunning() || !s || !s->inUse || s->last <= s->first || !gm::viewWindow()) return 1;
    const POINT client{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    // A right button down is swallowed while cursor lines are shown.
    if (message == WM_RBUTTONDOWN) return s->xCursorsOn || s->yCursorsOn ? 0 : 1;
    if (s->xCursorsOn) return gm::cursorMouse(*s, message, keys, client, true);
    if (s->yCursorsOn) return gm::cursorMouse(*s, message, keys, client, false);
    if (message == WM_LBUTTONDOWN) {
        if (!t.crosshairReleased) gm::crosshairMouse(*s, message, client);
        return gm::dragMouse(*s, message, keys, client);
    }
    if (!t.crosshairReleased) return gm::crosshairMouse(*s, message, client);
    if (message == WM_LBUTTONUP) t.crosshairReleased = 0;
    return gm::dragMouse(*s, message, keys, client);
}

LRESULT vurToolMouse(UINT message, WPARAM, LPARAM) {
    vurEndCrosshair();
    return message == WM_RBUTTONDOWN ? 0 : 1;
}

bool vurToolBusy() {
    namespace gm = spectra_graph_mouse;
    const gm::Tools& t = gm::tools();
    const tagSPCSLOT* s = vurTableExists() ? vurActiveSlot() : nullptr;
    const bool cursors = s && s->inUse && (s->xCursorsOn || s->yCursorsOn);
    return cursors || vurPickModeFlag() || vurPickRunning() || t.crosshairReleased ||
           (t.running != gm::Tools::Running::None && t.running != gm::Tools::Running::Crosshair);
}

void vurEndCrosshair() {
    namespace gm = spectra_graph_mouse;
    if (gm::tools().running == gm::Tools::Running::Crosshair) gm::endTool();
}

void vurEnableCrosshair(DWORD on) {
    spectra_graph_mouse::tools().crosshairEnabled = on ? 1 : 0;
    if (!on) vurEndCrosshair();
}

DWORD vurCrosshairEnabled() { return spectra_graph_mouse::tools().crosshairEnabled; }

bool vurToolRunning() {
    namespace gm = spectra_graph_mouse;
    return gm::tools().running != gm::Tools::Running::None;
}

LONG vurLogXToOffset(LONG logicalX, const tagSPCSLOT& s) {
    if (!(s.logMode & SPCLOG_X)) return matRoundD((static_cast<double>(s.count) - 1) * logicalX * 0.0001);
    // The displayed channel whose curve point lies nearest (the left one
    // of two at the same distance).
    const double u = vurXUnitsPerChannel(s);
    LONG low = s.first, high = s.last;
    if (logicalX <= vurChannelToLogX(s, low, u)) return 0;
    while (low < high) {
        const LONG middle = low + (high - low) / 2;
        if (vurChannelToLogX(s, middle, u) < logicalX)
            low = middle + 1;
        else
            high = middle;
    }
    if (low > s.first && logicalX - vurChannelToLogX(s, low - 1, u) <= vurChannelToLogX(s, low, u) - logicalX) --low;
    return low - s.first;
}

double vurLogYToDisplayValue(LONG logicalY, const tagSPCSLOT& s) {
    if (!(s.logMode & SPCLOG_Y)) return s.yMinimum + (s.yMaximum - s.yMinimum) * logicalY * 0.0001;
    const double base = s.yDrawBase > 0 ? s.yDrawBase : s.yMinimum >= 1e-20 ? s.yMinimum : s.yFloor;
    const double maximum = s.yMaximum > base ? s.yMaximum : base + 1;
    return base * std::pow(10.0, logicalY / (10000 / std::log10(maximum / base)));
}
