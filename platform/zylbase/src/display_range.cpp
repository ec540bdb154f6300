/*
 * Sets the display range of a 16-bit buffer, where a negative bound stands for the image's own
 * lowest or highest pixel value.
 */
#include "zylbase/display_range.h"

#include <kpx/kpx.h>

#include <algorithm>
#include <vector>

extern "C" BOOL imgAdjust16BitDispl(WORD buffer, double low, double high)
{
    WORD width = 0, height = 0;
    if (bmpGetDimension(buffer, &width, &height) != 2)
        return FALSE;
    // Starts reversed so that the first pixel replaces both.
    WORD lowest = 0xFFFF, highest = 0;
    if (low < 0 || high < 0) {
        std::vector<WORD> row(width);
        for (int y = 0; y < height; ++y) {
            bmpReadRow(buffer, 0, y, width, row.data(), 0);
            for (WORD v : row) {
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
    }
    // Given bounds are clamped before narrowing: 70000 becomes 65535 rather than wrapping.
    WORD from = low < 0 ? lowest : WORD(std::clamp(low, 0.0, 65535.0));
    WORD to = high < 0 ? highest : WORD(std::clamp(high, 0.0, 65535.0));
    return bmpSetDisplayMap(buffer, from, to, 0);
}
