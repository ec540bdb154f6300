// The rotation dialog's fill colour, chosen with a live preview.
#include <pixutil/colour_select.h>

#include <algorithm>
#include <iterator>

#include "rotate_dialog.h"

namespace pixutil::rotate_fill_colour {

constexpr int kPaletteEntries = 256;

void CALLBACK offerColour(COLORREF colour, int index, int, LPARAM data)
{
    reinterpret_cast<CBmpxRotateDlg*>(data)->TakeFillColour(colour, index);
}

}  // namespace pixutil::rotate_fill_colour

namespace pixutil {

void CBmpxRotateDlg::TakeFillColour(COLORREF colour, int index)
{
    using namespace rotate_fill_colour;
    if (m_run->original().bitsPerPixel == 8 && index >= 0 && index < kPaletteEntries) {
        const RGBQUAD entry{BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour), 0};
        kitPutBitmapColors(&m_run->original(), index, 1, &entry);
        kitPutBitmapColors(&m_run->working(), index, 1, &entry);
    }
    m_fill = colour;
    Preview();
}

void CBmpxRotateDlg::SelectFillColour()
{
    using namespace rotate_fill_colour;
    const COLORREF before = m_fill;
    // Entries changed on the way are the image's colours: they come back
    // unless the choice is confirmed.
    RGBQUAD palette[kPaletteEntries]{};
    const int entries = kitGetBitmapColors(&m_run->original(), 0, kPaletteEntries, palette);
    COLORREF chosen = m_fill;
    if (bmpxSelectColor(&m_run->original(), &chosen, &offerColour, reinterpret_cast<LPARAM>(this), 0, nullptr) != 1) {
        m_fill = before;
        if (entries > 0)
            kitPutBitmapColors(&m_run->original(), 0, entries, palette);
    }
    Preview();
}

}  // namespace pixutil
