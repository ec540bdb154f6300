// The modal mouse picks on the spectrum window's graph. Each runs its own
// message loop: mouse messages of the view drive the pick, everything else
// is dispatched (vertical scrolling dropped), and the abort request
// (property 29, or the application deactivated) ends it at once.
#include <afx/tracker.h>
#include <afx/view.h>

#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "helpers.h"
#include "markers.h"
#include "module.h"
#include "slots.h"
#include "tool_lines.h"

namespace spectra_picks {

using spectra_tool_lines::InvertLine;

// A flag, not a count: the end of any pick clears it, so picks must not be nested. PickScope sets
// it, and vurTrackLabelRect does so by hand.
bool g_running = false;

// How the next message of a pick's loop ended the wait.
enum class Event { Move, End, Abort, Other };

// What next() last read from the view. The fields keep their former values when the wait ends
// without a mouse message, so before the first one the position is still (0, 0).
struct Loop {
    HWND view = nullptr;
    POINT client{0, 0};
    POINT logical{0, 0};
    UINT message = 0;
};

bool aborted() { return spectra::module().pickAbort != 0; }

// The next message for the pick: mouse messages of the view come back as
// their position (the ones named in `ends` end the pick, moves are moves,
// the rest is swallowed, as the cursor is captured); everything else is
// dispatched. With `keysCancel` the keyboard is the pick's too: Escape
// cancels it like an abort and other keys are dropped.
Event next(Loop& loop, std::initializer_list<UINT> ends, bool keysCancel = false) {
    MSG msg{};
    for (;;) {
        // Tested before each wait, so a request raised while a message was being dispatched ends
        // the pick without needing another message to arrive.
        if (aborted()) return Event::Abort;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // GetMessage has already taken WM_QUIT off the queue; it is posted again with its exit
            // code so that the message loop outside the pick ends as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return Event::Abort;
        }
        if (msg.message == WM_VSCROLL) continue;
        if (keysCancel && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return Event::Abort;
            continue;
        }
        if (msg.message == WM_ACTIVATEAPP) vurAbortPicksOnDeactivate(msg.wParam);
        if (msg.hwnd == loop.view && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            // With the mouse captured, positions left of or above the client area are negative.
            // The cast to short keeps the sign: 0xFFFB becomes -5, not 65531.
            loop.client = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            loop.logical = vurViewToLogical(loop.client);
            loop.message = msg.message;
            // Tested before the general cases, so the same message can end one pick and be
            // reported in another: WM_LBUTTONDOWN is End for vurPickRange but Other for
            // vurEditRect.
            if (std::find(ends.begin(), ends.end(), msg.message) != ends.end()) return Event::End;
            if (msg.message == WM_MOUSEMOVE) return Event::Move;
            // Other mouse messages, such as a right button release not named in `ends`, never
            // reach the caller; a pick that needs one has to name it.
            if (msg.message == WM_LBUTTONDOWN || msg.message == WM_MBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                msg.message == WM_LBUTTONUP)
                return Event::Other;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND viewWindow() {
    CView* view = spectra::module().view;
    // A view object may outlive its window, so the handle is checked too; callers treat null as a
    // pick that can't start.
    return view && ::IsWindow(view->m_hWnd) ? view->m_hWnd : nullptr;
}

// Running state, captured mouse, clipped cursor and its shape for the life
// of one pick; the abort request is cleared at its start.
class PickScope {
public:
    PickScope(HWND view, LPCSTR cursor, const RECT& logicalClip) {
        SetCursor(LoadCursor(nullptr, cursor));
        g_running = true;
        // A request left over from before this pick would otherwise end it at the first call of
        // next().
        spectra::module().pickAbort = 0;
        const POINT a = vurLogicalToView({logicalClip.left, logicalClip.top});
        const POINT b = vurLogicalToView({logicalClip.right, logicalClip.bottom});
        // Logical y grows upwards and view y downwards, so the corners are sorted again after the
        // conversion. The right and bottom of a clip rectangle are exclusive; the added 1 keeps
        // the last pixel column and row reachable.
        RECT screen{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        ClientToScreen(view, reinterpret_cast<POINT*>(&screen.left));
        ClientToScreen(view, reinterpret_cast<POINT*>(&screen.right));
        ClipCursor(&screen);
        SetCapture(view);
    }
    // Undoes the constructor on every way out of a pick, early returns included. Line objects
    // declared after the scope are destroyed before this runs.
    ~PickScope() {
        ReleaseCapture();
        ClipCursor(nullptr);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        vurShowReadout(nullptr);
        g_running = false;
    }
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;
};

// The mouse put on a logical point of the graph.
void placeCursor(HWND view, POINT logical) {
    POINT screen = vurLogicalToView(logical);
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
}

LONG clampChannel(const tagSPCSLOT& s, LONG channel, LONG low, LONG high) {
    return std::clamp(channel, std::max(low, s.first), std::min(high, s.last));
}

LONG channelAt(const tagSPCSLOT& s, LONG logicalX) {
    // The offset counts from the first displayed channel, so s.first is added to get a channel of
    // the whole spectrum. The outer clamp needs first <= last, which the picks check before they
    // start.
    return std::clamp(vurLogXToOffset(std::clamp<LONG>(logicalX, 0, 10000), s) + s.first, s.first, s.last);
}

LONG logX(const tagSPCSLOT& s, LONG channel) { return vurChannelToLogX(s, channel, vurXUnitsPerChannel(s)); }

void showValueReadout(const tagSPCSLOT& s, LONG channel, const double* values) {
    char text[512];
    vurValueReadout(s, channel, values, text, sizeof text);
    vurShowReadout(text);
}

// Auto-scroll of the tracking line: a twentieth of the displayed channels
// to the side the mouse reached, the count kept. True when it scrolled.
bool autoScroll(tagSPCSLOT& s, LONG logicalX) {
    // Only the outer 500 units at either side of the 0..10000 width scroll, and only with live
    // tracking on.
    if (!spectra::module().liveTracking || (logicalX > 500 && logicalX < 9500)) return false;
    // Integer arithmetic: 100 displayed channels give a step of 5, so a window of 200..299 moves
    // to 195..294 on the left side. Fewer than 20 displayed channels give 0 and never scroll.
    const LONG step = static_cast<LONG>(s.count * 5 / 100);
    const LONG count = static_cast<LONG>(s.count), channels = static_cast<LONG>(s.header.channels);
    // The new start is held between 0 and channels - count, so the window keeps its width at both
    // ends of the data. Once it rests against an end, first no longer changes and the test below
    // reports no scroll.
    const LONG first = logicalX <= 500 ? std::max<LONG>(0, s.first - step) : std::min(channels - count, s.first + step);
    if (step < 1 || first == s.first) return false;
    s.first = first;
    s.last = first + count - 1;
    if (s.yFollowsView) {
        vurAutoScaleY(&s);
    } else {
        vurCalcTicks(s, 1);
        vurInvalidateGraph(1);
    }
    vurEnableViewCommands(true);
    return true;
}

// The channel kinds of the table picks draw the rubber line from the
// first point's end point: to the curve for kinds 2, 4, 5 and 8 (with a
// line back to the first point's y for 4, 5 and 8), else horizontally;
// kind 3 picks values and draws it vertically.
class RubberLine {
public:
    // Only the second point has a rubber line; with `first` set, moveTo does nothing. The record
    // is held by reference and must outlive this object.
    RubberLine(HWND view, const tagSPCMEASURE& r, DWORD kind, DWORD first)
        : record_(r), kind_(kind), active_(!first), view_(view) {}
    ~RubberLine() { erase(); }
    RubberLine(const RubberLine&) = delete;
    RubberLine& operator=(const RubberLine&) = delete;

    void moveTo(POINT picked) {
        if (!active_) return;
        erase();
        // The device context is taken for each drawn line and given back by erase(), so a non-null
        // dc_ also means that a line is on the screen.
        dc_ = GetDC(view_);
        if (!dc_) return;
        oldPen_ = SelectObject(dc_, vurBlackPen());
        end_ = picked;
        draw();
    }

private:
    void draw() {
        // Read afresh on each call, so pointA must not change between drawing and erasing, or the
        // second pass would invert other pixels and leave the old line standing.
        const POINT from{record_.guide.pointA[0], record_.guide.pointA[1]};
        POINT to = end_;
        // With the first point at (2000, 3000) and the moving one at (6000, 8000), kind 3 draws to
        // (2000, 8000), kind 2 to (6000, 8000), kind 4 the same plus a vertical back to (6000,
        // 3000), and kind 1 only to (6000, 3000).
        if (kind_ == 3) to.x = from.x;
        const bool toCurve = kind_ == 2 || kind_ == 4 || kind_ == 5 || kind_ == 8;
        if (kind_ != 3 && !toCurve) to.y = from.y;
        spectra_tool_lines::invertSegment(dc_, from, to);
        if (kind_ == 4 || kind_ == 5 || kind_ == 8) spectra_tool_lines::invertSegment(dc_, to, {to.x, from.y});
    }
    void erase() {
        if (!dc_) return;
        // Inverting the same pixels a second time restores them, so end_ must still hold the
        // position last drawn; moveTo changes it only after this call.
        draw();
        SelectObject(dc_, oldPen_);
        ReleaseDC(view_, dc_);
        dc_ = nullptr;
    }

    const tagSPCMEASURE& record_;
    DWORD kind_;
    bool active_;
    HWND view_;
    HDC dc_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    POINT end_{0, 0};
};

}  // namespace spectra_picks

bool vurPickRunning() { return spectra_picks::g_running; }

void vurAbortPicksOnDeactivate(WPARAM active) {
    // The wParam of WM_ACTIVATEAPP is 0 when the application loses activation. The request is only
    // noted here; the running loop acts on it at its next test.
    if (!active) spectra::module().pickAbort = 1;
}

// Follows the cursor with a vertical line until the left button is released and returns the
// channel there. *x is written only on that normal end, not after an abort or when the pick can't
// start.
LONG vurPickPosition(DWORD limited, LONG limit, double* x) {
    namespace sp = spectra_picks;
    tagSPCSLOT* s = vurActiveSlot();
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!s || !s->inUse || !loop.view || !x || s->last <= s->first) return 0;
    LONG current = std::clamp<LONG>(vurLastLogX(), 0, 10000);
    RECT clip{0, 10000, 10000, 0};
    // The limit closes off the side the cursor is not on. With a limit of 5000, a start at 3000
    // allows 0..5000 and a start at 7000 allows 5000..10000.
    if (limited) (current < limit ? clip.right : clip.left) = std::clamp<LONG>(limit, 0, 10000);
    sp::PickScope scope(loop.view, IDC_SIZEWE, clip);
    sp::placeCursor(loop.view, {current, 5000});
    sp::InvertLine line;
    bool scrolled = false;
    for (;;) {
        const sp::Event e = sp::next(loop, {WM_LBUTTONUP});
        if (e == sp::Event::Abort) return 0;
        current = std::clamp(loop.logical.x, clip.left, clip.right);
        if (e == sp::Event::End) break;
        // If the line can't be started, the move is passed over and the next one tries again; the
        // left release still ends the pick.
        if (!line.running() && !line.begin(loop.view, vurBlackPen(), true)) continue;
        if (sp::autoScroll(*s, current)) {
            scrolled = true;
            // The line belongs to the graph as it was before scrolling, so it is ended and begun
            // anew rather than moved.
            line.end();
            line.begin(loop.view, vurBlackPen(), true);
        }
        line.moveTo(current);
        sp::showValueReadout(*s, sp::channelAt(*s, current), nullptr);
    }
    line.end();
    if (scrolled) vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
    // Worked out from the slot's first and last channel as they stand after any scrolling, since
    // the same cursor position then names a different channel.
    const LONG channel = sp::channelAt(*s, current);
    *x = vurChannelToX(s->header, channel);
    return channel;
}

void vurPickRangeEdge(tagSPCSLOT& s, WORD edge, LONG* channel, LONG other, DWORD asLines) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!loop.view || !channel || !s.inUse || s.last <= s.first) return;
    // The two edges stay at least two channels apart. With 100..500 displayed and the other edge
    // at 300, the lower edge may take 100..298 and the upper one 302..500. Where no room is left,
    // the function returns with *channel unchanged.
    const LONG low = edge ? other + 2 : s.first, high = edge ? s.last : other - 2;
    if (low > high) return;
    LONG picked = std::clamp(*channel, low, high);
    // Cleared by hand on both ways out below, not by a scope object; a new return inside the loop
    // has to clear it as well.
    vurPickModeFlag() = 1;
    {
        sp::PickScope scope(loop.view, IDC_SIZEWE, RECT{sp::logX(s, low), 10000, sp::logX(s, high), 0});
        for (;;) {
            const sp::Event e = sp::next(loop, {WM_LBUTTONUP});
            if (e == sp::Event::Abort) {
                vurPickModeFlag() = 0;
                return;
            }
            if (e == sp::Event::Other) continue;
            // The ending release takes this path too, so the readout and the marker show the final
            // channel before the loop is left.
            picked = std::clamp(sp::channelAt(s, loop.logical.x), low, high);
            char text[128];
            vurRangeEdgeReadout(s, picked, text, sizeof text);
            vurShowReadout(text);
            // The marker takes the lower edge before the upper one, so the picked channel changes
            // places with the fixed one according to `edge`.
            vurSetRangeMarker(1, edge ? other : picked, edge ? picked : other, asLines);
            if (e == sp::Event::End) break;
        }
    }
    vurPickModeFlag() = 0;
    *channel = picked;
}

// Picks point A of the record when `first` is set, otherwise point B, and returns the mouse
// message that ended it. WM_MBUTTONUP also stands for an abort and for a pick that could not
// start.
DWORD vurPickRange(tagSPCMEASURE* r, DWORD first, SPCPICKCALLBACK callback) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!r || !r->slot || !loop.view || r->slot->last <= r->slot->first) return WM_MBUTTONUP;
    tagSPCSLOT& s = *r->slot;
    const DWORD kind = vurMeasuringMode();
    const bool levels = kind == 3;
    const double u = vurYUnitsPerValue(s);
    // Channel kinds stop at the second-last displayed channel; kind 3 moves
    // between the smallest and the largest displayed value.
    const double* shown = r->values + s.first;
    const LONG lowY = std::clamp<LONG>(vurValueToLogY(vurArrayMin(shown, s.count, nullptr), s, u), 0, 10000);
    const LONG highY = std::clamp<LONG>(vurValueToLogY(vurArrayMax(shown, s.count, nullptr), s, u), 0, 10000);
    const LONG rightX = sp::logX(s, s.last - 1);
    const RECT clip = levels ? RECT{0, highY, 10000, lowY} : RECT{0, 10000, rightX, 0};
    // Runs on every move, not just at the end, so the readout and the callback already find the
    // new point in the record. An abort does not put the former point back.
    const auto store = [&] {
        if (levels) {
            // Logical y grows upwards: clip.bottom holds the y of the smallest value and clip.top
            // that of the largest, which is why bottom is the lower bound.
            const LONG y = std::clamp<LONG>(loop.logical.y, clip.bottom, clip.top);
            const double wanted = vurLogYToValue(y, s, u);
            (first ? r->levelA : r->levelB) = vurNearestValue(wanted, shown, s.count, nullptr);
        } else {
            (first ? r->channelA : r->channelB) = sp::channelAt(s, std::clamp<LONG>(loop.logical.x, 0, rightX));
        }
    };
    DWORD ending = WM_MBUTTONUP;
    {
        sp::PickScope scope(loop.view, levels ? IDC_SIZENS : IDC_SIZEWE, clip);
        // The cursor starts on the point the record already holds, so picking again begins from
        // the previous choice.
        sp::placeCursor(loop.view, levels ? POINT{5000, vurValueToLogY(first ? r->levelA : r->levelB, s, u)}
                                          : POINT{sp::logX(s, first ? r->channelA : r->channelB), 5000});
        sp::InvertLine line;
        sp::RubberLine rubber(loop.view, *r, kind, first);
        for (;;) {
            const sp::Event e = sp::next(loop, {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONUP});
            if (e == sp::Event::Abort) break;
            if (e == sp::Event::Other) continue;
            store();
            // The final position is stored before the loop is left, without another redraw or
            // callback; the lines vanish with their objects.
            if (e == sp::Event::End) {
                ending = loop.message;
                break;
            }
            const LONG channel = first ? r->channelA : r->channelB;
            if (!line.running()) line.begin(loop.view, vurBlackPen(), !levels);
            POINT point;
            if (levels) {
                point = {5000, std::clamp<LONG>(vurValueToLogY(first ? r->levelA : r->levelB, s, u), 0, 10000)};
                line.moveTo(point.y);
            } else {
                point = {sp::logX(s, channel), std::clamp<LONG>(loop.logical.y, 0, 10000)};
                vurChannelToLogY(0, static_cast<DWORD>(channel), s, &point.y, u, 1.0);
                line.moveTo(point.x);
                sp::showValueReadout(s, channel, r->values);
            }
            rubber.moveTo(point);
            if (callback) callback(r, first);
        }
    }
    // The guide part for the point picked.
    tagSPCGUIDELINES& g = r->guide;
    // Set only after the block above has closed: the rubber line erases itself from guide.pointA,
    // which the code below may overwrite.
    LONG* segment = first ? g.lineA : g.lineB;
    LONG* point = first ? g.pointA : g.pointB;
    if (levels) {
        const LONG y = std::clamp<LONG>(vurValueToLogY(first ? r->levelA : r->levelB, s, u), 0, 10000);
        // A segment holds x and y of its start, then of its end: here a level line across the full
        // width, for the channel kinds below a vertical over the full height.
        segment[0] = 0, segment[1] = y, segment[2] = 10000, segment[3] = y;
        point[0] = 5000, point[1] = y;
    } else {
        const LONG channel = first ? r->channelA : r->channelB;
        const LONG x = sp::logX(s, channel);
        segment[0] = x, segment[1] = 0, segment[2] = x, segment[3] = 10000;
        point[0] = x;
        point[1] = std::clamp<LONG>(loop.logical.y, 0, 10000);
        // These kinds anchor the point on the curve, matching the rubber line; the other channel
        // kinds keep the height at which the mouse was.
        if (kind == 2 || kind == 4 || kind == 5 || kind == 8) {
            LONG y = 5000;
            vurChannelToLogY(0, static_cast<DWORD>(channel), s, &y, u, 1.0);
            point[1] = y;
        }
        // For kinds 1 and 7 both points share the height of the second: with A picked at y 3000
        // and B at 7000, both end at 7000.
        if (!first && (kind == 1 || kind == 7)) g.pointA[1] = point[1];
    }
    return ending;
}

namespace spectra_picks {

// The rectangle of the editor as sides: x0 < x1, y0 < y1 (logical y up).
struct Sides {
    LONG x0, y0, x1, y1;
};

Sides sidesOf(const RECT& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// The sides kept to the plot, at least one unit wide and high.
Sides inPlot(const Sides& s) {
    // The lower sides stop at 9999 to leave room for the one unit: a rectangle squeezed to
    // 10000..10000 becomes 9999..10000.
    const LONG x0 = std::clamp<LONG>(s.x0, 0, 9999), y0 = std::clamp<LONG>(s.y0, 0, 9999);
    return {x0, y0, std::clamp<LONG>(s.x1, x0 + 1, 10000), std::clamp<LONG>(s.y1, y0 + 1, 10000)};
}

// The sides back in the orientation the caller gave (logical y upwards:
// the top the higher y unless the caller's rectangle had it the other way).
RECT rectOf(const Sides& s, const RECT& given) {
    // Starts from the usual form, with the higher y as top, and swaps a pair only if the caller's
    // rectangle had it the other way round.
    RECT r{s.x0, s.y1, s.x1, s.y0};
    if (given.left > given.right) std::swap(r.left, r.right);
    if (given.top < given.bottom) std::swap(r.top, r.bottom);
    return r;
}

LPCSTR cursorOf(SpcRectHit hit) {
    switch (hit) {
    case SpcRectHit::Inside: return IDC_SIZEALL;
    case SpcRectHit::Left:
    case SpcRectHit::Right: return IDC_SIZEWE;
    case SpcRectHit::Bottom:
    case SpcRectHit::Top: return IDC_SIZENS;
    case SpcRectHit::LeftTop:
    case SpcRectHit::RightBottom: return IDC_SIZENWSE;
    case SpcRectHit::RightTop:
    case SpcRectHit::LeftBottom: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// The sides after dragging `hit` of `start` by (dx, dy): the rectangle
// stays inside the plot and keeps its orientation (at least one unit wide
// and high).
Sides dragged(const Sides& start, SpcRectHit hit, LONG dx, LONG dy) {
    Sides s = start;
    if (hit == SpcRectHit::Inside) {
        // The offset is limited, not the sides, so the size survives at the border: x 2000..5000
        // dragged by -3000 moves by -2000 only, to 0..3000.
        dx = std::clamp(dx, -start.x0, 10000 - start.x1);
        dy = std::clamp(dy, -start.y0, 10000 - start.y1);
        return {start.x0 + dx, start.y0 + dy, start.x1 + dx, start.y1 + dy};
    }
    const bool left = hit == SpcRectHit::Left || hit == SpcRectHit::LeftBottom || hit == SpcRectHit::LeftTop;
    const bool right = hit == SpcRectHit::Right || hit == SpcRectHit::RightBottom || hit == SpcRectHit::RightTop;
    const bool bottom = hit == SpcRectHit::Bottom || hit == SpcRectHit::LeftBottom || hit == SpcRectHit::RightBottom;
    const bool top = hit == SpcRectHit::Top || hit == SpcRectHit::LeftTop || hit == SpcRectHit::RightTop;
    // Each side is bounded by the opposite one from `start`, so they can't cross: with x
    // 2000..5000, dragging the right side by -4000 would give 1000 and stops at 2001.
    if (left) s.x0 = std::clamp<LONG>(start.x0 + dx, 0, start.x1 - 1);
    if (right) s.x1 = std::clamp<LONG>(start.x1 + dx, start.x0 + 1, 10000);
    if (bottom) s.y0 = std::clamp<LONG>(start.y0 + dy, 0, start.y1 - 1);
    if (top) s.y1 = std::clamp<LONG>(start.y1 + dy, start.y0 + 1, 10000);
    return s;
}

// The rectangle's outline drawn inverting on the view.
class InvertOutline {
public:
    // The context is held for the whole edit. Without one, moveTo and the destructor do nothing
    // and the edit goes on with no outline.
    explicit InvertOutline(HWND view) : view_(view), dc_(GetDC(view)) {
        if (dc_) oldPen_ = SelectObject(dc_, vurBlackPen());
    }
    ~InvertOutline() {
        if (!dc_) return;
        if (drawn_) draw(at_);
        SelectObject(dc_, oldPen_);
        ReleaseDC(view_, dc_);
    }
    InvertOutline(const InvertOutline&) = delete;
    InvertOutline& operator=(const InvertOutline&) = delete;

    void moveTo(const Sides& s) {
        if (!dc_) return;
        // The old outline is drawn again to remove it, so at_ must be exactly what was last drawn.
        if (drawn_) draw(at_);
        draw(s);
        at_ = s;
        drawn_ = true;
    }

private:
    void draw(const Sides& s) {
        const POINT corners[5] = {{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}, {s.x0, s.y0}};
        for (int i = 0; i < 4; ++i) spectra_tool_lines::invertSegment(dc_, corners[i], corners[i + 1]);
    }

    HWND view_;
    HDC dc_;
    HGDIOBJ oldPen_ = nullptr;
    bool drawn_ = false;
    Sides at_{0, 0, 0, 0};
};

}  // namespace spectra_picks

SpcRectHit vurRectHit(const RECT& logical, POINT p, SIZE margin) {
    const spectra_picks::Sides s = spectra_picks::sidesOf(logical);
    const auto near = [](LONG v, LONG edge, LONG m) { return v >= edge - m && v <= edge + m; };
    const bool inX = p.x >= s.x0 - margin.cx && p.x <= s.x1 + margin.cx;
    const bool inY = p.y >= s.y0 - margin.cy && p.y <= s.y1 + margin.cy;
    if (!inX || !inY) return SpcRectHit::None;
    // Left wins over right, and bottom over top, when a rectangle is so small that both margins
    // cover the point.
    const bool left = near(p.x, s.x0, margin.cx), right = !left && near(p.x, s.x1, margin.cx);
    const bool bottom = near(p.y, s.y0, margin.cy), top = !bottom && near(p.y, s.y1, margin.cy);
    // Corners come before plain sides. For x 1000..4000, y 2000..6000 and a margin of 50, (1030,
    // 5980) is LeftTop, (2500, 5980) is Top, (2500, 4000) is Inside and (900, 4000) is None.
    if (left) return bottom ? SpcRectHit::LeftBottom : top ? SpcRectHit::LeftTop : SpcRectHit::Left;
    if (right) return bottom ? SpcRectHit::RightBottom : top ? SpcRectHit::RightTop : SpcRectHit::Right;
    if (bottom) return SpcRectHit::Bottom;
    if (top) return SpcRectHit::Top;
    return SpcRectHit::Inside;
}

// The left button drags, a right release accepts, and a middle release or an abort discards. The
// work is done on a copy, so *logical changes only when TRUE is returned.
BOOL vurEditRect(RECT* logical) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!logical || !loop.view) return FALSE;
    // Five pixels of the view around the edges, in logical units.
    const POINT origin = vurViewToLogical({0, 0}), five = vurViewToLogical({5, 5});
    // The y difference is taken the other way round because logical y falls as view y rises. At
    // least one unit is kept when five pixels round to less.
    const SIZE margin{std::max<LONG>(1, five.x - origin.x), std::max<LONG>(1, origin.y - five.y)};
    sp::Sides sides = sp::inPlot(sp::sidesOf(*logical));
    SpcRectHit dragging = SpcRectHit::None;
    sp::Sides start = sides;
    POINT from{0, 0};
    BOOL done = FALSE;
    {
        sp::PickScope scope(loop.view, IDC_ARROW, RECT{0, 10000, 10000, 0});
        sp::InvertOutline outline(loop.view);
        outline.moveTo(sides);
        for (;;) {
            const sp::Event e = sp::next(loop, {WM_RBUTTONUP, WM_MBUTTONUP});
            if (e == sp::Event::Abort) break;
            if (e == sp::Event::End) {
                done = loop.message == WM_RBUTTONUP;
                break;
            }
            const POINT at{std::clamp<LONG>(loop.logical.x, 0, 10000), std::clamp<LONG>(loop.logical.y, 0, 10000)};
            if (loop.message == WM_LBUTTONDOWN) {
                // The part to drag is fixed at the press and stays so until the release. Later
                // moves are measured from this start, not from the last step, so a drag pushed
                // past the border recovers when the mouse comes back.
                dragging = vurRectHit(sp::rectOf(sides, *logical), at, margin);
                start = sides;
                from = at;
            } else if (loop.message == WM_LBUTTONUP) {
                dragging = SpcRectHit::None;
            } else if (loop.message == WM_MOUSEMOVE && dragging != SpcRectHit::None) {
                sides = sp::dragged(start, dragging, at.x - from.x, at.y - from.y);
                outline.moveTo(sides);
            } else if (loop.message == WM_MOUSEMOVE) {
                // Windows sends no WM_SETCURSOR while the mouse is captured, so the shape has to
                // be set on each move.
                SetCursor(LoadCursor(nullptr, sp::cursorOf(vurRectHit(sp::rectOf(sides, *logical), at, margin))));
            }
        }
    }
    if (done) *logical = sp::rectOf(sides, *logical);
    return done;
}

// ---- the label dialog's mouse loops

namespace spectra_picks {

// The tracker of a label's text rectangle: moved, never sized, and kept
// inside `clip` (client coordinates of the view).
class ClippedTracker : public CRectTracker {
public:
    ClippedTracker(const RECT& rect, const RECT& clip) : CRectTracker(&rect, dottedLine), clip_(clip) {}
    // Called by the tracker for each new position. The size is kept and the corner held in the
    // clip: with a clip of 0..500 and a width of 80, a left of 460 becomes 420. The inner max pins
    // a label wider or higher than the clip to its left or top edge.
    void AdjustRect(int, LPRECT r) override {
        const LONG width = r->right - r->left, height = r->bottom - r->top;
        const LONG left = std::clamp(r->left, clip_.left, std::max(clip_.left, clip_.right - width));
        const LONG top = std::clamp(r->top, clip_.top, std::max(clip_.top, clip_.bottom - height));
        *r = RECT{left, top, left + width, top + height};
    }

private:
    RECT clip_;
};

// A dotted segment from a fixed logical point to a moving one, drawn
// inverting on the view.
class DottedSegment {
public:
    DottedSegment(HWND view, POINT from) : view_(view), from_(from) {}
    ~DottedSegment() {
        // The order matters: the line is erased while its pen is still selected, and the pen is
        // deselected before it is deleted, since GDI objects must not be deleted while selected
        // into a context.
        erase();
        if (dc_) {
            SelectObject(dc_, oldPen_);
            ReleaseDC(view_, dc_);
        }
        if (pen_) DeleteObject(pen_);
    }
    DottedSegment(const DottedSegment&) = delete;
    DottedSegment& operator=(const DottedSegment&) = delete;

    void moveTo(POINT to) {
        // The context and the pen are made at the first move, so a pick that ends before any move
        // creates neither.
        if (!dc_) {
            dc_ = GetDC(view_);
            if (!dc_) return;
            pen_ = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
            oldPen_ = SelectObject(dc_, pen_);
        }
        erase();
        spectra_tool_lines::invertSegment(dc_, from_, to);
        to_ = to;
        drawn_ = true;
    }

private:
    void erase() {
        if (drawn_) spectra_tool_lines::invertSegment(dc_, from_, to_);
        drawn_ = false;
    }

    HWND view_;
    POINT from_;
    POINT to_{0, 0};
    HDC dc_ = nullptr;
    HPEN pen_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    bool drawn_ = false;
};

}  // namespace spectra_picks

BOOL vurTrackLabelRect(RECT* logical, BOOL inPlot) {
    namespace sp = spectra_picks;
    HWND view = sp::viewWindow();
    if (!view || !logical) return FALSE;
    const POINT a = vurLogicalToView({logical->left, logical->top});
    const POINT b = vurLogicalToView({logical->right, logical->bottom});
    const RECT device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    RECT clip{};
    if (inPlot)
        clip = spectra_tool_lines::plotRect();
    else
        GetClientRect(view, &clip);
    sp::ClippedTracker tracker(device, clip);
    // CRectTracker::Track runs its own message loop and mouse capture, so PickScope is not used
    // and its flag and abort request are handled here.
    sp::g_running = true;
    spectra::module().pickAbort = 0;
    const POINT corner{device.left, device.top};
    POINT screen = corner;
    ClientToScreen(view, &screen);
    // The cursor is put on the same corner that Track gets as its starting point, so the label
    // does not jump at the first move.
    SetCursorPos(screen.x, screen.y);
    const BOOL moved = tracker.Track(spectra::module().view, CPoint(corner));
    sp::g_running = false;
    // Track returns zero when the rectangle was not changed. An abort request raised meanwhile
    // also discards the move, leaving *logical as it was.
    if (!moved || sp::aborted()) return FALSE;
    const POINT topLeft = vurViewToLogical({tracker.m_rect.left, tracker.m_rect.top});
    // Only the corner is taken from the tracker. The size comes from the caller's rectangle, so
    // converting to pixels and back can't alter it.
    const LONG width = logical->right - logical->left, height = logical->top - logical->bottom;
    *logical = RECT{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y - height};
    return TRUE;
}

LONG vurPickAnchor(const tagSPCSLOT& s, POINT from) {
    namespace sp = spectra_picks;
    sp::Loop loop;
    loop.view = sp::viewWindow();
    if (!loop.view || !s.inUse || s.last <= s.first) return -1;
    sp::PickScope scope(loop.view, IDC_CROSS, RECT{0, 10000, 10000, 0});
    sp::InvertLine line;
    sp::DottedSegment toCurve(loop.view, from);
    for (;;) {
        // The pick ends on button presses; the release of a click that came before it arrives as
        // Other and is ignored.
        const sp::Event e = sp::next(loop, {WM_LBUTTONDOWN, WM_RBUTTONDOWN}, true);
        if (e == sp::Event::Abort) return -1;
        if (e == sp::Event::Other) continue;
        const LONG channel = sp::channelAt(s, loop.logical.x);
        // A left press returns the channel under the mouse, a right press -1 like an abort. The
        // scope and both lines clean up as the function returns.
        if (e == sp::Event::End) return loop.message == WM_LBUTTONDOWN ? channel : -1;
        POINT curve{sp::logX(s, channel), 5000};
        vurChannelToLogY(0, static_cast<DWORD>(channel), s, &curve.y, vurYUnitsPerValue(s),
                         vurMarkerFactorAt(s, channel));
        // The curve can run above or below the displayed range; clamping keeps the end of the
        // dotted segment at the border of the plot.
        curve.y = std::clamp<LONG>(curve.y, 0, 10000);
        if (!line.running() && !line.begin(loop.view, vurBlackPen(), true)) continue;
        line.moveTo(curve.x);
        toCurve.moveTo(curve);
    }
}
