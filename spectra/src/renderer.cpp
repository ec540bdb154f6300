// The graph renderer and the pictures made with it.
#include "renderer.h"

#include <afx/gdi.h>
#include <afx/view.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graph_tools.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylmath/zylmath.h"

namespace spectra_renderer {

struct GraphState {
    bool drawing = false;
    bool metafileLayout = false;
    POINT offset{0, 0};   // the plot's offset: 0/0, or 2000/1500 in the metafile layout
    double aspect = 1.0;  // font heights are divided by it
    LONG fontHeights[3] = {-320, -320, -400};
    LONG escapements[3] = {0, 2700, 0};
};

GraphState& graph() {
    static GraphState g;
    return g;
}

constexpr COLORREF kCurve = RGB(255, 0, 0);

HFONT font(int which) {
    GraphState& g = graph();
    LONG escapement = g.escapements[which];
    if (which == 1 && spectra::module().metafileExport) escapement -= 1800;
    const int height = static_cast<int>(g.fontHeights[which] / g.aspect);
    return CreateFont(height, 0, escapement, escapement, which == 2 ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                      ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, "Arial");
}

// Text at a logical point with an alignment, in a font made for it.
void text(HDC dc, int which, LONG x, LONG y, UINT align, const std::string& s) {
    if (s.empty()) return;
    HFONT f = font(which);
    HGDIOBJ old = SelectObject(dc, f);
    SetTextAlign(dc, align);
    TextOut(dc, x, y, s.c_str(), static_cast<int>(s.size()));
    SelectObject(dc, old);
    DeleteObject(f);
}

// Height of "X" in a font, in logical units.
LONG charHeight(HDC dc, int which) {
    HFONT f = font(which);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32(dc, "X", 1, &size);
    SelectObject(dc, old);
    DeleteObject(f);
    return std::abs(size.cy);
}

void line(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Logical x of each displayed channel and y of its value (clamped to the plot).
std::vector<POINT> curvePoints(tagSPCSLOT& s) {
    GraphState& g = graph();
    std::vector<POINT> points;
    if (s.values.empty() || s.first < 0 || s.last < s.first || static_cast<size_t>(s.last) >= s.values.size()) return points;
    LONG first = s.first, last = s.last;
    const bool logX = (s.logMode & SPCLOG_X) != 0, logY = (s.logMode & SPCLOG_Y) != 0;
    if (logX)
        while (first < last && vurChannelToX(s.header, first) <= s.header.xStep / 2) ++first;
    const double xFirst = vurChannelToX(s.header, first);
    const double xSpan = logX ? std::log10(vurChannelToX(s.header, last) / xFirst) : last - first;
    double base = s.yMinimum;
    if (logY && base < 1e-20) base = s.yFloor;
    s.yDrawBase = base;
    const double ySpan = logY ? std::log10(s.yMaximum / base) : s.yMaximum - base;
    for (LONG n = first; n <= last; ++n) {
        const double t = logX ? std::log10(vurChannelToX(s.header, n) / xFirst) : n - first;
        const LONG x = (xSpan > 0 ? matRoundD(t * 10000 / xSpan) : 0) + g.offset.x;
        double v = s.values[static_cast<size_t>(n)];
        double y;
        if (logY) {
            if (!(v >= 1e-20)) v = base;
            y = std::log10(v / base) * 10000 / ySpan;
        } else {
            y = (v - base) * 10000 / ySpan;
        }
        if (!(y >= 0)) y = 0;
        if (y > 10000) y = 10000;
        points.push_back({x, matRoundD(y) + g.offset.y});
    }
    return points;
}

std::string formatted(const char* format, double v) {
    char t[64];
    std::snprintf(t, sizeof t, format, v);
    return t;
}

void xAxis(HDC dc, tagSPCSLOT& s) {
    GraphState& g = graph();
    const LONG ox = g.offset.x, oy = g.offset.y;
    const double x0 = vurChannelToX(s.header, s.first), x1 = vurChannelToX(s.header, s.last);
    const double low = std::min(x0, x1), high = std::max(x0, x1);
    auto tick = [&](double t, LONG length, bool number) {
        LONG x;
        if (s.logMode & SPCLOG_X) {
            x = matRoundD(std::log10(t / x0) * 10000 / std::log10(x1 / x0));
        } else {
            x = matRoundD((t - x0) * vurXUnitsPerChannel(s) / s.header.xStep);
        }
        if (x < 0 || x > 10000) return;
        line(dc, ox + x, oy, ox + x, oy + length);
        line(dc, ox + x, oy + 10000, ox + x, oy + 10000 - length);
        if (number) text(dc, 0, ox + x, oy - 200, TA_CENTER | TA_TOP, formatted("%1.1lf", t));
    };
    if ((s.logMode & SPCLOG_X) && x0 > 0 && x1 > x0) {
        for (double d = 1; d < x1 * 10 && d < 1e300; d *= 10)
            for (int k = 1; k <= 9; ++k)
                if (k * d >= x0 && k * d <= x1) tick(k * d, k == 1 ? 266 : 133, k == 1);
        return;
    }
    const double step = s.xTick;
    if (!(step > 0) || (high - low) / step > 200) return;
    const double d = std::min(step, 10.0);
    double t = std::trunc(low / d) * d;
    while (t < low) t += d;
    for (int i = 0; t <= high + step * 1e-9 && i < 200; t += step, ++i) tick(t, 200, true);
}

std::string yNumber(double v, double step, double maximum) {
    if (std::fabs(v) <= 2.220446049250313e-16) return formatted("%#8.1lf", 0.0);
    int decimals = 1;
    const double l = std::log10(step);
    if (std::fabs(maximum) > 0.5 && std::fabs(maximum) < 1e6 && l >= -7 && l < -1) decimals = 1 - static_cast<int>(std::trunc(l));
    char format[16];
    if (std::fabs(maximum) >= 1e6 || std::fabs(maximum) <= 0.5) {
        std::snprintf(format, sizeof format, "%%#8.%dle", decimals);
        return formatted(format, v);
    }
    std::snprintf(format, sizeof format, "%%#8.%dlf", decimals);
    return formatted(format, v);
}

void yNumberText(HDC dc, LONG x, LONG y, const std::string& number) {
    char mantissa[64], exponent[16];
    std::snprintf(mantissa, sizeof mantissa, "%s", number.c_str());
    if (!vurFormatExponent(mantissa, sizeof mantissa, exponent, sizeof exponent)) {
        text(dc, 0, x, y, TA_RIGHT | TA_BASELINE, number);
        return;
    }
    const LONG h = charHeight(dc, 0);
    const LONG width = static_cast<LONG>(std::strlen(exponent)) * h * 2 / 3;
    text(dc, 0, x - width, y, TA_RIGHT | TA_BASELINE, mantissa);
    text(dc, 0, x - width, y + h / 2, TA_LEFT | TA_BASELINE, exponent);
}

void yAxis(HDC dc, tagSPCSLOT& s) {
    GraphState& g = graph();
    const LONG ox = g.offset.x, oy = g.offset.y;
    const double base = s.yDrawBase, maximum = s.yMaximum > base ? s.yMaximum : base + 1;
    const LONG h = charHeight(dc, 0);
    auto tick = [&](double t, LONG length, bool number) {
        LONG y;
        if (s.logMode & SPCLOG_Y)
            y = matRoundD(std::log10(t / base) * 10000 / std::log10(maximum / base));
        else
            y = matRoundD((t - base) * 10000 / (maximum - base));
        if (y < 0 || y > 10000) return;
        line(dc, ox, oy + y, ox + length, oy + y);
        line(dc, ox + 10000, oy + y, ox + 10000 - length, oy + y);
        if (number) yNumberText(dc, ox - 200, oy + y - h / 2, yNumber(t, s.yTick, s.yMaximum));
    };
    if ((s.logMode & SPCLOG_Y) && base > 0) {
        for (double d = std::pow(10.0, std::floor(std::log10(base))); d <= maximum + 0.1 && d < 1e300; d *= 10)
            for (int k = 1; k <= 9; ++k)
                if (k * d >= base && k * d < maximum) tick(k * d, k == 1 ? 266 : 100, k == 1);
        return;
    }
    const double step = s.yTick;
    if (!(step > 0) || (maximum - base) / step > 200) return;
    double t = std::trunc(base / step) * step;
    while (t < base) t += step;
    for (int i = 0; t <= maximum + step * 1e-9 && i < 200; t += step, ++i) tick(t, 150, true);
}

void axisTexts(HDC dc, const tagSPCSLOT& s, bool withTitle) {
    GraphState& g = graph();
    const LONG ox = g.offset.x, oy = g.offset.y;
    const LONG h = charHeight(dc, 0);
    std::string xUnit = s.header.xUnit;
    if (s.xDomain && !xUnit.empty()) xUnit = "1/" + xUnit;
    text(dc, 0, ox + 10000, oy - 200 - h, TA_RIGHT | TA_TOP, xUnit);
    text(dc, 0, ox + 5000, oy - 200 - h, TA_CENTER | TA_TOP, s.header.further1);
    text(dc, 0, ox - 200, oy + 10900, TA_RIGHT | TA_TOP, s.header.yUnit);
    text(dc, 1, ox - 1900, oy + 5000, TA_CENTER | TA_TOP, s.header.further2);
    if (withTitle) text(dc, 2, ox + 5000, oy + 10900, TA_CENTER | TA_TOP, s.header.title);
}

void emptyGraph(HDC dc, const RECT& r) {
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &r, white);
    if (spectra::module().options & 4) return;
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(192, 192, 192));
    const int mode = SetBkMode(dc, OPAQUE);
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    FillRect(dc, &r, hatch);
    SetBkColor(dc, back);
    SetBkMode(dc, mode);
    DeleteObject(hatch);
}

// The graph into a device context whose mapping is set.
void drawGraph(HDC dc, tagSPCSLOT& s, bool withTitle, bool workOverlays) {
    GraphState& g = graph();
    const LONG ox = g.offset.x, oy = g.offset.y;
    HPEN framePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, framePen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The frame one device pixel outside the plot.
    POINT corners[2] = {{ox, oy + 10000}, {ox + 10000, oy}};
    LPtoDP(dc, corners, 2);
    corners[0].x -= 1;
    corners[0].y -= 1;
    corners[1].x += 2;
    corners[1].y += 2;
    DPtoLP(dc, corners, 2);
    Rectangle(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    const std::vector<POINT> points = curvePoints(s);
    // The commands' overlays under the curve (after the curve's y base is known).
    if (workOverlays) vurDrawWorkOverlays(dc, s, POINT{ox, oy});
    if (points.size() >= 2) {
        HPEN curve = CreatePen(PS_SOLID, 1, kCurve);
        SelectObject(dc, curve);
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, framePen);
        DeleteObject(curve);
    }
    // The zero line of a linear axis that crosses 0.
    if (!(s.logMode & SPCLOG_Y) && s.yDrawBase < 0 && s.yMaximum > 0) {
        const LONG y = matRoundD(-s.yDrawBase / (s.yMaximum - s.yMinimum) * 10000);
        line(dc, ox, oy + y, ox + 10000, oy + y);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    xAxis(dc, s);
    yAxis(dc, s);
    axisTexts(dc, s, withTitle);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(framePen);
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

bool viewRect(RECT& r) {
    CView* view = spectra::module().view;
    if (!view || !::IsWindow(view->m_hWnd)) return false;
    ::GetClientRect(view->m_hWnd, &r);
    return true;
}

}  // namespace spectra_renderer

BOOL vurDrawSpectrum(WORD number, HDC dc, const RECT* rect, DWORD direct, DWORD metafileLayout, DWORD interactive,
                     DWORD noTitle, DWORD) {
    namespace sr = spectra_renderer;
    if (!vurTableExists() || !dc) return FALSE;
    RECT r{};
    if (rect) r = *rect;
    else if (!sr::viewRect(r)) return FALSE;
    const LONG width = std::max<LONG>(1, r.right - r.left), height = std::max<LONG>(1, r.bottom - r.top);
    sr::GraphState& g = sr::graph();
    g.aspect = std::max(1.0, 4.0 * height / (3.0 * width));
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    tagSPCSLOT* s = vurSlot(index);
    if (!s) return FALSE;
    if (!s->inUse) {
        sr::emptyGraph(dc, r);
        return TRUE;
    }
    if (g.drawing) return FALSE;
    g.drawing = true;
    g.metafileLayout = metafileLayout != 0;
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
    sr::drawGraph(target, *s, !noTitle, interactive && index == vurActiveIndex());
    RestoreDC(target, saved);
    if (!direct) {
        BitBlt(dc, r.left, r.top, width, height, target, 0, 0, SRCCOPY);
        SelectObject(target, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(target);
    }
    g.drawing = false;
    return TRUE;
}

void vurInvalidateGraph(WORD) {
    CView* view = spectra::module().view;
    if (!view || !::IsWindow(view->m_hWnd)) return;
    ::InvalidateRect(view->m_hWnd, nullptr, FALSE);
    ::UpdateWindow(view->m_hWnd);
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
