// Painting: update areas, WM_PAINT and WM_ERASEBKGND, window DCs.
//
// Contract with the drawing side: every window owns a backing QImage of its
// client area; gdiCreateSurfaceDC(image, hwnd) gives a DC drawing onto it
// with the origin at the client area's top-left, gdiDeleteSurfaceDC releases
// it. A surface is never resized while a DC on it exists: the resize waits
// until the DCs are released. A CS_OWNDC window keeps one DC for its whole
// life, so its surface is made large enough for a maximised window once and
// only the client-sized part of it is shown.
//
// The frame (non-client area) is drawn by the system unless the program
// draws it: GetWindowDC on a window with a frame gives a DC on a second
// surface of the whole window's size (origin at the window's top-left),
// which then shows in place of the system's frame. The client surface is
// shown over it, so window-DC drawing inside the client area does not show.
// WM_NCPAINT comes with the first BeginPaint after the frame changed (size,
// SWP_FRAMECHANGED, shown, RedrawWindow with RDW_FRAME).
#include "gdi/gdi_surface.h"
#include "user/menu_internal.h"
#include "user/nc_scrollbars.h"
#include "user/user_qt.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace orv_user {

namespace {

struct DCRecord {
    HWND hwnd;  // nullptr: a display DC for GetDC(NULL)
    bool frame = false;  // on the frame surface (GetWindowDC)
};

std::unordered_map<HDC, DCRecord>& openDCs() {
    static auto* map = new std::unordered_map<HDC, DCRecord>;
    return *map;
}

int dcsOn(HWND hwnd, bool frame) {
    int n = 0;
    for (auto& [dc, rec] : openDCs())
        if (rec.hwnd == hwnd && rec.frame == frame) ++n;
    return n;
}

QSize clientSize(const Window* w) {
    return {std::max<int>(1, w->clientRect.right - w->clientRect.left),
            std::max<int>(1, w->clientRect.bottom - w->clientRect.top)};
}

QSize windowSize(const Window* w) {
    return {std::max<int>(1, w->windowRect.right - w->windowRect.left),
            std::max<int>(1, w->windowRect.bottom - w->windowRect.top)};
}

QColor sysColor(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A menu item's text as the bar shows it: without the key after a tab and
// with "&" marking the mnemonic ("&&" stands for "&").
QString menuBarLabel(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return QString::fromUtf8(shown.c_str());
}

// The menu bar of a top-level window, in the strip below its caption.
void drawMenuBar(QPainter& p, const Window* w, QPoint windowOrigin) {
    const Menu* menu = menuFromHandle(w->menu);
    if (!menu) return;
    RECT in{};
    nonClientInsets(w->style, w->exStyle, false, in);
    const int width = w->windowRect.right - w->windowRect.left - in.left - in.right;
    const QRect strip(windowOrigin + QPoint(in.left, in.top), QSize(width, GetSystemMetrics(SM_CYMENU)));
    p.fillRect(strip, sysColor(COLOR_MENU));
    const int padding = 6;
    int x = strip.left() + padding;
    for (const MenuItem& item : menu->items) {
        if (item.type & MFT_SEPARATOR) continue;
        const QString label = menuBarLabel(item.text);
        const int textWidth = p.fontMetrics().horizontalAdvance(label);
        p.setPen(sysColor((item.state & MFS_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        p.drawText(QRect(x, strip.top(), textWidth, strip.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        x += textWidth + 2 * padding;
    }
}

// The frame as the system draws it: face colour, a border line, the caption.
void drawSystemFrame(QPainter& p, Window* w, QPoint windowOrigin) {
    QRect frame(windowOrigin, windowSize(w));
    p.fillRect(frame, QColor(0xD4, 0xD0, 0xC8));
    if (w->style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME) || (w->exStyle & WS_EX_CLIENTEDGE)) {
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        RECT in{};
        nonClientInsets(w->style, w->exStyle, false, in);
        int edge = in.left;
        int captionHeight = (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                             : GetSystemMetrics(SM_CYCAPTION);
        QRect caption(windowOrigin + QPoint(edge, edge), QSize(frame.width() - 2 * edge, captionHeight - 1));
        bool active = isMdiChild(w) ? w->captionActive : state().active == w->handle;
        p.fillRect(caption, active ? QColor(0x0A, 0x24, 0x6A) : sysColor(COLOR_INACTIVECAPTION));
        p.setPen(active ? QColor(Qt::white) : sysColor(COLOR_INACTIVECAPTIONTEXT));
        p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(w->text.c_str()));
    }
    if (w->menu && !(w->style & WS_CHILD)) drawMenuBar(p, w, windowOrigin);
}

// The frame surface, sized to the window; a new one starts as the system's frame.
QImage* frameSurfaceOf(Window* w) {
    QSize want = windowSize(w);
    if (w->frameSurface && (w->frameSurface->size() == want || dcsOn(w->handle, true) > 0))
        return w->frameSurface.get();
    w->frameSurface = std::make_unique<QImage>(want, QImage::Format_RGB32);
    QPainter p(w->frameSurface.get());
    drawSystemFrame(p, w, QPoint(0, 0));
    return w->frameSurface.get();
}

}  // namespace

QImage* surfaceOf(Window* w) {
    QSize want = clientSize(w);
    if (w->cls->style & CS_OWNDC) {
        want = want.expandedTo(QSize(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)));
        if (w->surface && w->surface->width() >= want.width() && w->surface->height() >= want.height())
            return w->surface.get();
        if (w->ownDC) {
            gdiDeleteSurfaceDC(w->ownDC);
            w->ownDC = nullptr;
        }
    } else if (w->surface && (w->surface->size() == want || dcsOn(w->handle, false) > 0)) {
        return w->surface.get();
    }
    auto image = std::make_unique<QImage>(want, QImage::Format_RGB32);
    image->fill(Qt::white);
    if (w->surface) {
        QPainter p(image.get());
        p.drawImage(0, 0, *w->surface);
    }
    w->surface = std::move(image);
    return w->surface.get();
}

void releasePaintResources(Window* w) {
    for (auto it = openDCs().begin(); it != openDCs().end();) {
        if (it->second.hwnd == w->handle) {
            gdiDeleteSurfaceDC(it->first);
            it = openDCs().erase(it);
        } else {
            ++it;
        }
    }
    if (w->ownDC) gdiDeleteSurfaceDC(w->ownDC);
    w->ownDC = nullptr;
    w->surface.reset();
    w->frameSurface.reset();
}

bool hasFrame(const Window* w) { return !EqualRect(&w->windowRect, &w->clientRect); }

void paintSystemFrame(Window* w) {
    if (!w->frameSurface || dcsOn(w->handle, true) > 0) return;
    QImage* surface = frameSurfaceOf(w);
    QPainter p(surface);
    drawSystemFrame(p, w, QPoint(0, 0));
}

void invalidate(Window* w, const RECT* rect, bool erase, bool children) {
    RECT client = clientRectInClient(w);
    RECT r = client;
    if (rect) IntersectRect(&r, rect, &client);
    if (!IsRectEmpty(&r)) {
        UnionRect(&w->update, &w->update, &r);
        if (erase) w->erasePending = true;
        wakeQueue();
    }
    if (children)
        for (Window* c : w->children)
            if (c->style & WS_VISIBLE) invalidate(c, nullptr, erase, true);
}

bool needsPaint(const Window* w) { return !IsRectEmpty(&w->update) || w->internalPaint; }

namespace {
Window* firstToPaint(const std::vector<Window*>& list, Window* filter, bool inside) {
    for (Window* w : list) {
        if (!(w->style & WS_VISIBLE)) continue;
        bool in = inside || w == filter;
        if (in && needsPaint(w) && !w->inPaint) return w;
        if (Window* c = firstToPaint(w->children, filter, in)) return c;
    }
    return nullptr;
}
}  // namespace

Window* findWindowToPaint(HWND filter) {
    Window* f = filter ? fromHandle(filter) : nullptr;
    if (filter && !f) return nullptr;
    return firstToPaint(state().topLevels, f, f == nullptr);
}

// Paints a window and its visible children as they are composed on screen:
// the frame (when asked), the client surface, then the children from the
// bottom of the z-order up.
void drawWindow(QPainter& p, Window* w, QPoint windowOrigin, bool withFrame) {
    QPoint clientOrigin = windowOrigin + QPoint(w->clientRect.left - w->windowRect.left,
                                                w->clientRect.top - w->windowRect.top);
    QSize size = clientSize(w);
    const QRect client(clientOrigin, size);
    // A window that paints only its outline shows its frame and the ring of
    // its client area; the inside is left to what lies under it.
    const int ring = outlineWidth(w);
    const bool outline = ring > 0;
    const QRegion inside(client.adjusted(ring, ring, -ring, -ring));
    p.save();
    if (outline) p.setClipRegion(QRegion(QRect(windowOrigin, windowSize(w))).subtracted(inside), Qt::IntersectClip);
    if (withFrame) {
        if (w->frameSurface && w->frameSurface->size() == windowSize(w))
            p.drawImage(windowOrigin, *w->frameSurface);
        else
            drawSystemFrame(p, w, windowOrigin);
        drawWindowScrollBars(p, w, windowOrigin);
    }
    if (w->clientRect.right > w->clientRect.left && w->clientRect.bottom > w->clientRect.top) {
        if (w->surface)
            p.drawImage(clientOrigin, *w->surface, QRect(QPoint(0, 0), size));
        else if (!outline)
            p.fillRect(client, Qt::white);
    }
    p.restore();
    p.save();
    p.setClipRect(QRect(clientOrigin, size), Qt::IntersectClip);
    // Group boxes and transparent windows paint only their frame on
    // Windows, so the controls inside them show: they go beneath their
    // siblings here.
    auto beneath = [](const Window* c) {
        return (c->exStyle & WS_EX_TRANSPARENT) ||
               (equalsIgnoreCase(c->cls->name, "Button") && (c->style & BS_TYPEMASK) == BS_GROUPBOX);
    };
    for (bool pass : {true, false})
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = *it;
            if (!(c->style & WS_VISIBLE) || beneath(c) != pass) continue;
            drawWindow(p, c, clientOrigin + QPoint(c->windowRect.left, c->windowRect.top), true);
        }
    p.restore();
}

void renderTree(Window* w, QImage& target, POINT origin) {
    QPainter p(&target);
    drawWindow(p, w, QPoint(origin.x, origin.y), true);
}

}  // namespace orv_user

using namespace orv_user;

namespace {

HDC windowDC(Window* w) {
    if (w->cls->style & CS_OWNDC) {
        QImage* surface = surfaceOf(w);
        if (!w->ownDC) w->ownDC = gdiCreateSurfaceDC(surface, w->handle);
        return w->ownDC;
    }
    HDC dc = gdiCreateSurfaceDC(surfaceOf(w), w->handle);
    if (dc) openDCs()[dc] = DCRecord{w->handle};
    return dc;
}

void paintUpdate(Window* w) {
    WindowLock lock(w);
    if (!needsPaint(w) || !isVisibleOnScreen(w)) return;
    send(w, WM_PAINT);
    if (lock.alive() && needsPaint(w) && !w->inPaint) ValidateRect(w->handle, nullptr);
}

void paintTree(Window* w) {
    WindowLock lock(w);
    paintUpdate(w);
    if (!lock.alive()) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = fromHandle(k)) paintTree(c);
}

}  // namespace

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = fromHandle(hwnd);
    if (!w || !paint) {
        SetLastError(1400);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    if (w->framePending) {
        w->framePending = false;
        if (hasFrame(w)) {
            WindowLock lock(w);
            send(w, WM_NCPAINT, 1, 0);
            if (!lock.alive()) return nullptr;
        }
    }
    paint->rcPaint = w->update;
    bool erase = w->erasePending;
    SetRectEmpty(&w->update);
    w->erasePending = false;
    w->internalPaint = false;
    w->inPaint = true;
    HDC dc = windowDC(w);
    paint->hdc = dc;
    if (!dc) return nullptr;
    if (w->cls->style & CS_OWNDC) SaveDC(dc);
    if (!IsRectEmpty(&paint->rcPaint))
        IntersectClipRect(dc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right, paint->rcPaint.bottom);
    else
        IntersectClipRect(dc, 0, 0, 0, 0);
    if (erase) {
        WindowLock lock(w);
        paint->fErase = send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    Window* w = fromHandle(hwnd);
    if (!paint) return FALSE;
    if (w) w->inPaint = false;
    if (!paint->hdc) return TRUE;
    if (w && w->ownDC == paint->hdc) {
        RestoreDC(paint->hdc, -1);
    } else {
        ReleaseDC(hwnd, paint->hdc);
    }
    if (w) updatePeer(w);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        // The screen: a true-colour DC, so bitmaps made compatible with it have colour.
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        if (dc) openDCs()[dc] = DCRecord{nullptr};
        return dc;
    }
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return nullptr;
    }
    return windowDC(w);
}

// A window without a frame has one surface: its window DC is its client DC.
HDC GetWindowDC(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w || !hasFrame(w)) return GetDC(hwnd);
    HDC dc = gdiCreateSurfaceDC(frameSurfaceOf(w), hwnd);
    if (dc) openDCs()[dc] = DCRecord{hwnd, true};
    return dc;
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
    auto it = openDCs().find(dc);
    if (it == openDCs().end()) {
        Window* w = fromHandle(hwnd);
        return (w && w->ownDC == dc) ? 1 : 0;
    }
    HWND owner = it->second.hwnd;
    openDCs().erase(it);
    if (!owner) {
        DeleteDC(dc);
        return 1;
    }
    gdiDeleteSurfaceDC(dc);
    if (Window* w = fromHandle(owner)) updatePeer(w);
    return 1;
}

HWND WindowFromDC(HDC dc) { return gdiSurfaceWindow(dc); }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (Window* w : state().topLevels) invalidate(w, nullptr, erase != FALSE, true);
        return TRUE;
    }
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    invalidate(w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    RECT box{};
    if (region && GetRgnBox(region, &box) != 0) return InvalidateRect(hwnd, &box, erase);
    return InvalidateRect(hwnd, nullptr, erase);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        SetRectEmpty(&w->update);
        w->erasePending = false;
        w->internalPaint = false;
        return TRUE;
    }
    RECT rest;
    SubtractRect(&rest, &w->update, rect);
    w->update = rest;
    if (IsRectEmpty(&w->update)) w->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update;
    if (erase && w->erasePending && !IsRectEmpty(&w->update)) {
        HDC dc = GetDC(hwnd);
        w->erasePending = false;
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
    }
    return !IsRectEmpty(&w->update);
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    paintTree(w);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd) {
        for (Window* w : std::vector<Window*>(state().topLevels)) RedrawWindow(w->handle, rect, region, flags);
        return TRUE;
    }
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    RECT box{};
    if (region && GetRgnBox(region, &box) != 0) rect = &box;
    if (flags & RDW_INVALIDATE) invalidate(w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    if ((flags & (RDW_INVALIDATE | RDW_FRAME)) == (RDW_INVALIDATE | RDW_FRAME)) {
        // The frame is painted with the next paint of the window.
        w->framePending = true;
        w->internalPaint = true;
        wakeQueue();
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
    if (flags & RDW_UPDATENOW) {
        if (flags & RDW_NOCHILDREN)
            paintUpdate(w);
        else
            paintTree(w);
    } else if ((flags & RDW_ERASENOW) && w->erasePending) {
        GetUpdateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) {
    UserState& s = state();
    if (hwnd && s.lockedUpdate && s.lockedUpdate != hwnd) return FALSE;
    HWND old = s.lockedUpdate;
    s.lockedUpdate = hwnd;
    if (!hwnd && old) {
        if (Window* w = fromHandle(old)) invalidate(w, nullptr, true, true);
    }
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT*) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    if (!scroll) {
        for (Window* c : w->children) {
            OffsetRect(&c->windowRect, dx, dy);
            OffsetRect(&c->clientRect, dx, dy);
        }
    }
    invalidate(w, scroll, true, !scroll);
    return TRUE;
}

BOOL winRenderWindowToImage(HWND hwnd, LPCSTR pngPath) {
    Window* w = fromHandle(hwnd);
    if (!w || !pngPath) return FALSE;
    paintTree(w);
    if (!IsWindow(hwnd)) return FALSE;
    QImage image(std::max<int>(1, w->windowRect.right - w->windowRect.left),
                 std::max<int>(1, w->windowRect.bottom - w->windowRect.top), QImage::Format_RGB32);
    image.fill(Qt::white);
    renderTree(w, image, {0, 0});
    return image.save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}
