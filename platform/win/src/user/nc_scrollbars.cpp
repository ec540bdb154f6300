// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL) in its
// non-client area: drawn from the window's scroll state, and answering a
// press of the left button as DefWindowProc does: the arrows scroll a line,
// the track beside the thumb a page, and the thumb is dragged
// (SB_THUMBTRACK while it moves, SB_THUMBPOSITION where it is let go), each
// ended by SB_ENDSCROLL.
#include "user/nc_scrollbars.h"

#include <QPainter>

#include <algorithm>

namespace orv_user {

namespace {

QColor sysQColor(int index) {
    COLORREF c = GetSysColor(index);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// A bar's rectangle in window coordinates (0,0 at the window's top left).
RECT barRect(const Window* w, bool vertical) {
    RECT c = w->clientRect;
    OffsetRect(&c, -w->windowRect.left, -w->windowRect.top);
    if (vertical) return {c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return {c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// A bar shows where the window kept room for it beside its client area (a
// combo box keeps none: its bar styles are its list's).
bool hasBar(const Window* w, bool vertical) {
    if (!(w->style & (vertical ? WS_VSCROLL : WS_HSCROLL))) return false;
    RECT r = barRect(w, vertical);
    return vertical ? r.right <= w->windowRect.right - w->windowRect.left
                    : r.bottom <= w->windowRect.bottom - w->windowRect.top;
}

// The parts of a bar along its length: arrow, track, thumb.
struct BarParts {
    int length = 0;  // of the whole bar
    int arrow = 0;
    int thumbStart = 0;
    int thumbLength = 0;
    bool thumb = false;  // shown: the range is larger than the page
};

BarParts partsOf(const Window* w, bool vertical) {
    const ScrollState& s = vertical ? w->vscroll : w->hscroll;
    RECT r = barRect(w, vertical);
    BarParts p;
    p.length = vertical ? r.bottom - r.top : r.right - r.left;
    p.arrow = std::min<int>(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), p.length / 2);
    int track = p.length - 2 * p.arrow;
    int range = s.max - s.min + 1;
    if (track < 8 || range <= 0 || !s.enabled || (s.page && static_cast<int>(s.page) >= range)) return p;
    p.thumb = true;
    p.thumbLength = s.page ? std::max(8, track * static_cast<int>(s.page) / range) : std::min(track, p.arrow);
    p.thumbLength = std::min(p.thumbLength, track);
    int span = std::max(1, s.max - std::max<int>(static_cast<int>(s.page) - 1, 0) - s.min);
    p.thumbStart = p.arrow + (track - p.thumbLength) * (s.pos - s.min) / span;
    return p;
}

void raised(QPainter& p, const QRect& r) {
    p.fillRect(r, sysQColor(COLOR_BTNFACE));
    p.setPen(sysQColor(COLOR_BTNHIGHLIGHT));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sysQColor(COLOR_BTNSHADOW));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// An arrow button; `towards` 0 up, 1 down, 2 left, 3 right.
void arrowButton(QPainter& p, const QRect& r, int towards, bool enabled) {
    raised(p, r);
    p.setPen(Qt::NoPen);
    p.setBrush(sysQColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    QPointF c = QRectF(r).center();
    const double s = std::max(2.0, std::min(r.width(), r.height()) / 5.0);
    QPolygonF glyph;
    switch (towards) {
        case 0: glyph << QPointF(c.x() - s, c.y() + s / 2) << QPointF(c.x() + s, c.y() + s / 2) << QPointF(c.x(), c.y() - s / 2); break;
        case 1: glyph << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x() + s, c.y() - s / 2) << QPointF(c.x(), c.y() + s / 2); break;
        case 2: glyph << QPointF(c.x() + s / 2, c.y() - s) << QPointF(c.x() + s / 2, c.y() + s) << QPointF(c.x() - s / 2, c.y()); break;
        default: glyph << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y() + s) << QPointF(c.x() + s / 2, c.y()); break;
    }
    p.drawPolygon(glyph);
    p.setBrush(Qt::NoBrush);
}

void drawBar(QPainter& p, const Window* w, bool vertical, QPoint origin) {
    RECT r = barRect(w, vertical);
    QRect bar(origin + QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
    if (bar.isEmpty()) return;
    BarParts parts = partsOf(w, vertical);
    // The track: the scroll-bar colour, checkered with white where that
    // is the face colour itself (the classic look).
    p.fillRect(bar, sysQColor(COLOR_SCROLLBAR));
    if (GetSysColor(COLOR_SCROLLBAR) == GetSysColor(COLOR_BTNFACE))
        p.fillRect(bar, QBrush(sysQColor(COLOR_BTNHIGHLIGHT), Qt::Dense4Pattern));
    const ScrollState& s = vertical ? w->vscroll : w->hscroll;
    auto along = [&](int start, int length) {
        return vertical ? QRect(bar.left(), bar.top() + start, bar.width(), length)
                        : QRect(bar.left() + start, bar.top(), length, bar.height());
    };
    arrowButton(p, along(0, parts.arrow), vertical ? 0 : 2, s.enabled && parts.thumb);
    arrowButton(p, along(parts.length - parts.arrow, parts.arrow), vertical ? 1 : 3, s.enabled && parts.thumb);
    if (parts.thumb) raised(p, along(parts.thumbStart, parts.thumbLength));
}

// The scroll code for a press at `at` (along the bar), 0 on the thumb.
int codeAt(const BarParts& parts, int at, bool& onThumb) {
    onThumb = false;
    if (at < parts.arrow) return SB_LINEUP;
    if (at >= parts.length - parts.arrow) return SB_LINEDOWN;
    if (!parts.thumb) return -1;
    if (at < parts.thumbStart) return SB_PAGEUP;
    if (at >= parts.thumbStart + parts.thumbLength) return SB_PAGEDOWN;
    onThumb = true;
    return -1;
}

// A point (screen) along a bar, in pixels from its start.
int alongBar(const Window* w, bool vertical, POINT screen) {
    RECT r = barRect(w, vertical);
    POINT windowOrigin{w->windowRect.left, w->windowRect.top};
    if (w->parent) ClientToScreen(w->parent->handle, &windowOrigin);
    return vertical ? screen.y - windowOrigin.y - r.top : screen.x - windowOrigin.x - r.left;
}

void scrollMessage(Window* w, bool vertical, int code, int pos = 0) {
    SendMessage(w->handle, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

}  // namespace

void drawWindowScrollBars(QPainter& p, const Window* w, QPoint windowOrigin) {
    for (bool vertical : {true, false})
        if (hasBar(w, vertical)) drawBar(p, w, vertical, windowOrigin);
    if (hasBar(w, true) && hasBar(w, false)) {
        RECT v = barRect(w, true), h = barRect(w, false);
        p.fillRect(QRect(windowOrigin + QPoint(v.left, h.top), QSize(v.right - v.left, h.bottom - h.top)),
                   sysQColor(COLOR_BTNFACE));
    }
}

int scrollBarHit(const Window* w, POINT screen) {
    POINT windowOrigin{w->windowRect.left, w->windowRect.top};
    if (w->parent) ClientToScreen(w->parent->handle, &windowOrigin);
    POINT at{screen.x - windowOrigin.x, screen.y - windowOrigin.y};
    for (bool vertical : {true, false}) {
        RECT r = barRect(w, vertical);
        if (hasBar(w, vertical) && PtInRect(&r, at)) return vertical ? HTVSCROLL : HTHSCROLL;
    }
    return HTNOWHERE;
}

void trackScrollBar(Window* w, int hit, POINT screen) {
    bool vertical = hit == HTVSCROLL;
    if ((!vertical && hit != HTHSCROLL) || !hasBar(w, vertical)) return;
    ScrollState& s = vertical ? w->vscroll : w->hscroll;
    if (!s.enabled) return;
    WindowLock lock(w);
    BarParts parts = partsOf(w, vertical);
    bool onThumb = false;
    int code = codeAt(parts, alongBar(w, vertical, screen), onThumb);
    if (!onThumb) {
        if (code >= 0) scrollMessage(w, vertical, code);
        if (lock.alive()) scrollMessage(w, vertical, SB_ENDSCROLL);
        return;
    }
    // The thumb follows the mouse until the button comes up.
    int grab = alongBar(w, vertical, screen) - parts.thumbStart;
    HWND hwnd = w->handle;
    SetCapture(hwnd);
    int pos = s.pos;
    MSG msg;
    while (lock.alive() && GetCapture() == hwnd && GetMessage(&msg, nullptr, 0, 0)) {
        bool mine = msg.hwnd == hwnd && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP);
        if (!mine) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(hwnd, &at);
        parts = partsOf(w, vertical);
        int track = parts.length - 2 * parts.arrow - parts.thumbLength;
        int start = std::clamp(alongBar(w, vertical, at) - grab - parts.arrow, 0, std::max(0, track));
        int last = s.max - std::max<int>(static_cast<int>(s.page) - 1, 0);
        pos = s.min + (track > 0 ? (start * (last - s.min) + track / 2) / track : 0);
        s.trackPos = pos;
        if (msg.message == WM_LBUTTONUP) break;
        scrollMessage(w, vertical, SB_THUMBTRACK, pos);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!lock.alive()) return;
    scrollMessage(w, vertical, SB_THUMBPOSITION, pos);
    if (lock.alive()) scrollMessage(w, vertical, SB_ENDSCROLL);
}

}  // namespace orv_user
