// Phase bars of the threshold diagrams.
#include "phase_bar.h"

namespace imgproc {

// The white test masks the top byte of colour, so 0x02FFFFFF is outlined too. The coloured brush
// lives for one call; hatch stays the caller's to delete.
void drawPhaseBar(HDC dc, const RECT& bar, COLORREF colour, DWORD type, HBRUSH hatch)
{
    if ((type & 1) == 0) {
        ::FillRect(dc, &bar, hatch);
    } else if ((colour & 0xFFFFFF) == 0xFFFFFF) {
        ::FrameRect(dc, &bar, HBRUSH(::GetStockObject(BLACK_BRUSH)));
    } else {
        HBRUSH brush = ::CreateSolidBrush(PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        ::FillRect(dc, &bar, brush);
        ::DeleteObject(brush);
    }
}

}  // namespace imgproc
