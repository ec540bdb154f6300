// The row display view: keeps the rows in a kit bitmap and paints each new
// row on the line of the client area where the stretched image shows it.
#include <pixutil/bridge.h>
#include <imgkit/paint.h>

#include <algorithm>
#include <cstring>

#include "preview_frame_fit.h"
#include "row_display_window.h"

// Shows an image that arrives row by row. CreateBitmap must succeed first: it sets the format, the
// bitmap and the frame size. WriteRow then hands each row to PutRow, which converts it to the
// bitmap's layout, and lets PaintRow or a full repaint show it, as the mode asks. OnDraw stretches
// the whole bitmap over the client area, while PaintRow finds the matching line through
// ClientLine. The bitmap and the scratch row live until the window or the view is destroyed.
IMPLEMENT_DYNCREATE(CDocDspl, CDocument)
IMPLEMENT_DYNCREATE(CMdiDspl, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CViewDspl, CPaletteView)

BEGIN_MESSAGE_MAP(CViewDspl, CPaletteView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kPaintNow = 1;
constexpr DWORD kRepaintAll = 2;
constexpr int kFitStep = 4;

struct BitmapKind {
    int bitsPerPixel;  // 0: 8-bit grey
    int order;
    bool lutPalette;
};

// 16-bit rows are reduced to bytes, so they get the same 8-bit grey bitmap as mono and binary
// rows. An 8-bit row of another kind falls through to 24 bits, the pairing by which PutRow knows
// that it must triple each byte.
BitmapKind bitmapKindFor(const RowFormat& format)
{
    if (format.bitsPerPixel == 16) return {0, KIT_ORDER_RGB, false};
    if (format.bitsPerPixel == 8) {
        if (format.kind == CViewDspl::kKindMono || format.kind == CViewDspl::kKindBinary) return {0, KIT_ORDER_RGB, false};
        if (format.kind == CViewDspl::kKindPalette) return {8, KIT_ORDER_BGR, true};
    }
    return {24, KIT_ORDER_RGB, false};
}

void lutToPalette(const BYTE* lut, RGBQUAD* palette)
{
    // RGBQUAD starts with blue while the table starts with red, so the order is turned round:
    // entry 1 takes lut[5], lut[4] and lut[3].
    for (int i = 0; i < 256; ++i)
        palette[i] = RGBQUAD{lut[3 * i + 2], lut[3 * i + 1], lut[3 * i], 0};
}

}  // namespace

CViewDspl::~CViewDspl()
{
    ReleaseBitmap();
}

void CViewDspl::ReleaseBitmap()
{
    kitFreeBitmap(&m_bitmap);
    // Clearing alone would keep the vector's capacity, so shrink_to_fit asks for the memory back
    // as well.
    m_rowBytes.clear();
    m_rowBytes.shrink_to_fit();
}

void CViewDspl::OnDestroy()
{
    ReleaseBitmap();
    CPaletteView::OnDestroy();
}

BYTE CViewDspl::ScaleValue(WORD value, DWORD low, DWORD high)
{
    if (high <= low) return value >= high ? 255 : 0;  // an empty range: a threshold
    const double clamped = std::clamp(double(value), double(low), double(high));
    // With low 100 and high 300, the value 200 gives 127.5 + 0.1 and is cut to 127, and 300 gives
    // 255. The 0.1 keeps a quotient just under a whole number from dropping to the one below.
    return BYTE((clamped - low) * 255 / (double(high) - low) + 0.1);
}

int CViewDspl::ClientLine(int row, int rows, int clientHeight)
{
    // A single row would divide by zero below.
    if (rows <= 1) return 0;
    return int(double(row) / (rows - 1) * (clientHeight - 1) + 0.0001);
}

bool CViewDspl::CreateBitmap(const RowFormat& format)
{
    std::memset(&m_bitmap, 0, sizeof m_bitmap);
    m_format = format;
    const BitmapKind kind = bitmapKindFor(format);
    // The scratch row is sized once for all calls of PutRow: one byte a pixel for scaled 16-bit
    // rows, three for tripled bytes. Other rows go to the kit as they are.
    if (format.bitsPerPixel == 16) m_rowBytes.assign(size_t(format.width), 0);
    if (format.bitsPerPixel == 8 && kind.bitsPerPixel == 24) m_rowBytes.assign(3 * size_t(format.width), 0);
    RGBQUAD palette[256];
    if (kind.lutPalette) lutToPalette(format.lut, palette);
    if (kitCreateBitmap(&m_bitmap, KIT_MEMORY_CONVENTIONAL, format.width, format.rows, kind.bitsPerPixel, kind.order,
                        kind.lutPalette ? palette : nullptr, KIT_TOP_LEFT) != KIT_SUCCESS)
        return false;
    m_format.lut = nullptr;  // the caller's table is not kept
    kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, 0);
    ReplacePalette(bmpxGetPalette(ClientDC(), &m_bitmap));
    FitFrame();
    return true;
}

void CViewDspl::FitFrame()
{
    pixutil::FrameFit fit;
    if (!pixutil::measureFrame(this, fit)) return;
    const int width = m_format.width, rows = m_format.rows;
    SIZE view{width, rows};
    // An image smaller than the free area both ways keeps its size. Otherwise the width grows by 4
    // while both sides stay below the limits: 2000 by 1000 in 800 by 600 has aspect 0.5 and ends
    // at 796 by 398.
    if (width >= fit.available.cx || rows >= fit.available.cy) {
        const double aspect = double(rows) / width;
        for (int w = kFitStep; w < fit.available.cx && w * aspect < fit.available.cy; w += kFitStep)
            view = {w, LONG(w * aspect)};
    }
    pixutil::placeFrame(fit, view);
}

bool CViewDspl::PutRow(DWORD row, const void* data)
{
    const int bits = m_format.bitsPerPixel;
    const int width = m_format.width;
    if (bits == 8 && m_bitmap.bitsPerPixel == 24) {
        // Bytes of a kind without a grey or palette bitmap show as their grey.
        const auto* values = static_cast<const BYTE*>(data);
        for (int x = 0; x < width; ++x) std::memset(&m_rowBytes[3 * size_t(x)], values[x], 3);
        kitPutBitmapRow(&m_bitmap, m_rowBytes.data(), int(row), 3 * width);
    } else if (bits == 8 || bits == 24) {
        kitPutBitmapRow(&m_bitmap, data, int(row), bits / 8 * width);
    } else if (bits == 16) {
        const auto* values = static_cast<const WORD*>(data);
        for (int x = 0; x < width; ++x) m_rowBytes[size_t(x)] = ScaleValue(values[x], m_format.low, m_format.high);
        kitPutBitmapRow(&m_bitmap, m_rowBytes.data(), int(row), width);
    }
    return true;
}

bool CViewDspl::PaintRow(int row)
{
    HDC dc = ClientDC();
    // SelectPalette gives null on failure, so the palette is realized only once it is selected.
    if (Allocated() && m_palette && ::SelectPalette(dc, m_palette, FALSE)) ::RealizePalette(dc);
    RECT source{0, row, m_format.width, row + 1};
    RECT destination = source;
    if (m_clientHeight != m_format.rows) {
        const int line = ClientLine(row, m_format.rows, m_clientHeight);
        int first = 0;
        while (first < row && ClientLine(first, m_format.rows, m_clientHeight) != line) ++first;
        source.top = first;
        destination = {0, line, m_clientWidth, line + 1};
    }
    return kitPaintDC(dc, &m_bitmap, &source, nullptr, &destination, nullptr, SRCCOPY) == KIT_SUCCESS;
}

DWORD CViewDspl::WriteRow(DWORD row, const void* data, DWORD mode)
{
    // The later steps index the bitmap by row without a check of their own, so a row outside it
    // stops here with 0.
    if (!Allocated() || !data || row >= DWORD(m_format.rows)) return 0;
    PutRow(row, data);
    // A mode other than these two only stores the row; it shows at the next repaint.
    if (mode == kPaintNow) return PaintRow(int(row)) ? 1 : 0;
    if (mode == kRepaintAll) {
        Invalidate(TRUE);
        // UpdateWindow has the pending paint handled before it returns, so the row is visible when
        // the caller goes on.
        UpdateWindow();
    }
    return 1;
}

void CViewDspl::OnDraw(CDC* dc)
{
    // A paint message can come before CreateBitmap has run.
    if (!Allocated()) return;
    if (m_palette && dc->GetSafeHdc() && ::SelectPalette(dc->GetSafeHdc(), m_palette, FALSE))
        ::RealizePalette(dc->GetSafeHdc());
    RECT source{0, 0, m_format.width, m_format.rows};
    RECT destination{0, 0, m_clientWidth, m_clientHeight};
    kitPaintDC(ClientDC(), &m_bitmap, &source, nullptr, &destination, nullptr, SRCCOPY);
}
