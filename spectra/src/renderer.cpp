// The graph renderer: the module-wide graph state, the graph's mapping,
// one rendering in its steps, and the pictures made with it.
#include "renderer.h"

#include <afx/gdi.h>
#include <afx/view.h>

#include <algorithm>

#include "graph_paint.h"
#include "graph_steps.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace spectra_renderer {

bool viewRect(RECT& r) {
    CView* view = spectra::module().view;
    if (!view || !::IsWindow(view->m_hWnd)) return false;
    ::GetClientRect(view->m_hWnd, &r);
    return true;
}

void setMapping(HDC dc, const RECT& r, bool metafileLayout) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kGraphSpan, -kGraphSpan, nullptr);
    SetViewportOrgEx(dc, r.left, r.top, nullptr);
    SetViewportExtEx(dc, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top), nullptr);
    if (metafileLayout)
        SetWindowOrgEx(dc, 0, kGraphSpan, nullptr);
    else
        SetWindowOrgEx(dc, -2000, 11000, nullptr);
}

// A logical rectangle of the normal layout in device units.
RECT deviceRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
    POINT p[2] = {{left, top}, {right, bottom}};
    LPtoDP(dc, p, 2);
    return RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                std::max(p[0].y, p[1].y)};
}

void recordStrips(HDC dc) {
    tagSPCGRAPHSTATE& g = vurGraphState();
    g.xStrip = deviceRect(dc, -2000, -200, 10500, -1500);
    g.yStrip = deviceRect(dc, -2000, 11000, 0, -1500);
    g.plot = deviceRect(dc, 0, 10000, 10000, 0);
    InflateRect(&g.plot, 1, 1);
    g.toolPlot = g.plot;
}

// The frame one device pixel outside the plot on every side.
void drawFrame(HDC dc) {
    const POINT o = vurGraphState().offset;
    POINT corners[2] = {{o.x, o.y + 10000}, {o.x + 10000, o.y}};
    LPtoDP(dc, corners, 2);
    corners[0].x -= 1;
    corners[0].y -= 1;
    corners[1].x += 2;
    corners[1].y += 2;
    DPtoLP(dc, corners, 2);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    SelectObject(dc, oldBrush);
}

void emptyGraph(HDC dc, const RECT& r) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (spectra::module().options & 4) return;
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(192, 192, 192));
    const int mode = SetBkMode(dc, OPAQUE);
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    FillRect(dc, &r, hatch);
    SetBkColor(dc, back);
    SetBkMode(dc, mode);
    DeleteObject(hatch);
}

// The graph's steps into a device context whose mapping is set.
void drawGraph(HDC dc, tagSPCSLOT& s, bool withTitle, bool activeSlot) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    PenScope frame(dc, PEN_FRAME);
    drawFrame(dc);
    const bool tools = !g.metafileLayout || spectra::module().drawTools;
    const bool plain = !g.rangeHighlighted;
    if (tools && g.interactive && plain) drawCursors(dc, s);
    CurveSpan span;
    const size_t count = computeCurve(s, span);
    if (g.interactive && plain) drawOverlays(dc, s);
    drawMainCurve(dc, s, span, count);
    // The work items belong to the active slot's commands and tools.
    if (tools && activeSlot) drawWorkItems(dc, s);
    if (plain) drawLabels(dc, s);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    vurDrawAxisTicks(dc, s);
    vurDrawAxisTexts(dc, s, withTitle);
    if (g.rangeHighlighted && activeSlot) invertRange(dc, s, span);
}

}  // namespace spectra_renderer

tagSPCGRAPHFONTS vurDefaultGraphFonts() { return tagSPCGRAPHFONTS{{{-320, 0, 0}, {-320, 2700, 2700}, {-400, 0, 0}}}; }

tagSPCGRAPHSTATE& vurGraphState() {
    static auto* g = new tagSPCGRAPHSTATE;
    return *g;
}

void vurResetGraphState() { vurGraphState() = tagSPCGRAPHSTATE{}; }

void vurSetGraphMapping(HDC dc, const RECT* rect, DWORD record) {
    namespace sr = spectra_renderer;
    const tagSPCGRAPHSTATE& g = vurGraphState();
    if (g.drawing || !dc) return;
    RECT r{};
    if (rect)
        r = *rect;
    else if (!sr::viewRect(r))
        return;
    sr::setMapping(dc, r, g.metafileLayout != 0);
    if (record) sr::recordStrips(dc);
}

void vurSetGraphFonts(const tagSPCGRAPHFONTS* fonts, tagSPCGRAPHFONTS* old) {
    tagSPCGRAPHSTATE& g = vurGraphState();
    if (old) *old = g.fonts;
    if (fonts) g.fonts = *fonts;
}

void vurPolyline(HDC dc, const POINT* points, int count) {
    if (count < 2) return;
    if (spectra::module().runningOnNT || count < kPolylineLimit) {
        Polyline(dc, points, count);
        return;
    }
    for (int start = 0; start < count - 1; start += kPolylinePiece - 1)
        Polyline(dc, points + start, std::min(kPolylinePiece, count - start));
}

void vurSetWorkBand(LONG style, double p1, double p2, double x1, DWORD shown1, double x2, DWORD shown2) {
    tagSPCGRAPHSTATE& g = vurGraphState();
    g.workStyle = style;
    g.workP1 = p1;
    g.workP2 = p2;
    g.workLineX[0] = x1;
    g.workLineShown[0] = shown1;
    g.workLineX[1] = x2;
    g.workLineShown[1] = shown2;
}

void vurSetRangeMarker(DWORD shown, LONG from, LONG to, DWORD asLines) {
    tagSPCGRAPHSTATE& g = vurGraphState();
    if (shown && to <= from) return;
    g.rangeFrom = from;
    g.rangeTo = to;
    g.rangeLines = shown && asLines;
    g.rangeHighlighted = shown && !asLines;
    vurInvalidateGraph(16);
}

void vurSetGuideLines(const tagSPCGUIDELINES* guide) {
    vurGraphState().guide = guide ? *guide : tagSPCGUIDELINES{};
    vurInvalidateGraph(16);
}

DWORD vurSetBackground(DWORD index, DWORD kind, double p1, double p2, DWORD shown, DWORD redraw) {
    if (index == 1 || index == 2) {
        tagSPCBACKGROUND& b = vurGraphState().background[index - 1];
        if (kind == 1) b.style = SPCMODEL_EXPONENTIAL;
        if (kind == 2) b.style = SPCMODEL_POWER;
        if (kind == 3) b.style = SPCMODEL_LINEAR;
        b.p1 = p1;
        b.p2 = p2;
        b.shown = shown;
    }
    return redraw ? vurInvalidateGraph(16) : 0;
}

DWORD vurSetMarker(DWORD index, LONG channel, DWORD redraw) {
    if (index >= 1 && index <= 4) vurGraphState().markerLines[index - 1] = channel;
    return redraw ? vurInvalidateGraph(16) : 0;
}

BOOL vurDrawSpectrum(WORD number, HDC dc, const RECT* rect, DWORD direct, DWORD metafileLayout, DWORD interactive,
                     DWORD noTitle, DWORD) {
    namespace sr = spectra_renderer;
    if (!vurTableExists() || !dc) return FALSE;
    RECT r{};
    if (rect)
        r = *rect;
    else if (!sr::viewRect(r))
        return FALSE;
    const LONG width = std::max<LONG>(1, r.right - r.left), height = std::max<LONG>(1, r.bottom - r.top);
    tagSPCGRAPHSTATE& g = vurGraphState();
    g.aspect = std::max(1.0, 4.0 * height / (3.0 * width));
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    tagSPCSLOT* s = vurSlot(index);
    if (!s) return FALSE;
    if (!s->inUse) {
        sr::emptyGraph(dc, r);
        return TRUE;
    }
    if (g.drawing) return FALSE;
    g.metafileLayout = metafileLayout ? 1 : 0;
    g.offset = metafileLayout ? POINT{2000, 1500} : POINT{0, 0};
    HDC target = dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    RECT area = r;
    if (!direct) {
        target = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        oldBitmap = SelectObject(target, bitmap);
        area = RECT{0, 0, width, height};
        FillRect(target, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    } else if (metafileLayout && !noTitle) {
        FillRect(target, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    const int saved = SaveDC(target);
    sr::setMapping(target, area, metafileLayout != 0);
    if (!direct && !metafileLayout && interactive) sr::recordStrips(target);
    g.drawing = 1;
    g.interactive = interactive ? 1 : 0;
    sr::drawGraph(target, *s, !noTitle, index == vurActiveIndex());
    RestoreDC(target, saved);
    if (!direct) {
        BitBlt(dc, r.left, r.top, width, height, target, 0, 0, SRCCOPY);
        SelectObject(target, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(target);
    }
    g.drawing = 0;
    return TRUE;
}

BOOL vurInvalidateGraph(WORD part) {
    CView* view = spectra::module().view;
    if (!view || !::IsWindow(view->m_hWnd)) return FALSE;
    const tagSPCGRAPHSTATE& g = vurGraphState();
    if (part == 16) {
        ::InvalidateRect(view->m_hWnd, nullptr, FALSE);
    } else {
        ::InvalidateRect(view->m_hWnd, &g.plot, FALSE);
        if (part == 1) ::InvalidateRect(view->m_hWnd, &g.xStrip, FALSE);
        if (part == 2) ::InvalidateRect(view->m_hWnd, &g.yStrip, FALSE);
    }
    return ::UpdateWindow(view->m_hWnd);
}

HBITMAP vurGetBitmap(HWND window, WORD number, INT* width, INT* height) {
    if (!vurTableExists() || number == 0 || number > vurSlotCount() + 1 || !width || !height) return nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1, *width), std::max(1, *height));
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, *width + 1, *height + 1};
    RECT area{0, 0, *width, *height};
    if (spectra::module().view) {
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        vurDrawSpectrum(number, memory, &area, 1, 0, 0, 0, 0);
    } else {
        FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return bitmap;
}

CBitmap* vurGetBitmapObject(CWnd* window, WORD number, INT* width, INT* height) {
    HBITMAP bitmap = vurGetBitmap(window ? window->m_hWnd : nullptr, number, width, height);
    if (!bitmap) return nullptr;
    auto* object = new CBitmap;
    object->Attach(bitmap);
    return object;
}

HENHMETAFILE vurCreateEnhanceMetaFile(WORD index) {
    const tagSPCSLOT* s = vurSlot(index);
    if (!vurTableExists() || index >= vurSlotCount() + 1 || !s || !s->inUse) return nullptr;
    RECT client{0, 0, kDefaultGraphWidth, kDefaultGraphHeight};
    CView* view = spectra::module().view;
    HWND window = view && ::IsWindow(view->m_hWnd) ? view->m_hWnd : nullptr;
    if (window) ::GetClientRect(window, &client);
    if (client.right <= client.left || client.bottom <= client.top) client = RECT{0, 0, kDefaultGraphWidth, kDefaultGraphHeight};
    HDC reference = GetDC(window);
    const int hSize = GetDeviceCaps(reference, HORZSIZE), hRes = GetDeviceCaps(reference, HORZRES);
    const int vSize = GetDeviceCaps(reference, VERTSIZE), vRes = GetDeviceCaps(reference, VERTRES);
    const RECT frame{client.left * hSize * 100 / hRes, client.top * vSize * 100 / vRes, client.right * hSize * 100 / hRes,
                     client.bottom * vSize * 100 / vRes};
    HDC dc = CreateEnhMetaFile(reference, nullptr, &frame, "Spectra\0");
    ReleaseDC(window, reference);
    if (!dc) return nullptr;
    vurDrawSpectrum(static_cast<WORD>(index + 1), dc, &client, 1, 1, 1, 0, 0);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    vurInvalidateGraph(16);
    return metafile;
}
