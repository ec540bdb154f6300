// The filters of the "Apply Filters" dialog.
#include "filter_sequence_table.h"

#include <pixutil/channels.h>

#include <cmath>
#include <cstdio>

namespace pixutil {

// Supplies the filter list, the range text shown for an entry and the clean-up of angles. Each row
// holds id, initial value, minimum, maximum and step, and its position is the index that
// filterIndexOf returns. Rows with equal minimum and maximum stand for filters without a value,
// which rangeTextOf relies on.
const FilterEntry kFilters[kFilterCount] = {
    {BMPX_FILTER_GAMMA, 1.0, 0.1, 100.0, 0.05},
    {BMPX_FILTER_HUE, 0, -1000, 1000, 5},
    {BMPX_FILTER_SATURATION, 0, -1000, 1000, 50},
    {BMPX_FILTER_INTENSITY, 0, -1000, 1000, 50},
    {BMPX_FILTER_CONTRAST, 0, -1000, 1000, 50},
    {BMPX_FILTER_HISTO_CONTRAST, 0, -1000, 1000, 50},
    {BMPX_FILTER_SHARPEN, 0, -1000, 1000, 50},
    {BMPX_FILTER_REMOVE_NOISE, 1, 1, 128, 1},
    {BMPX_FILTER_AVERAGE, 1, 1, 128, 1},
    {BMPX_FILTER_SOLARIZE, 256, 0, 256, 1},
    {BMPX_FILTER_OILIFY, 1, 1, 128, 1},
    {BMPX_FILTER_POSTERIZE, 1, 1, 64, 1},
    {BMPX_FILTER_MOSAIC, 1, 1, 1000, 1},
    {BMPX_FILTER_EMBOSS, 0, 0, 1000, 50},
    {BMPX_FILTER_NOISIFY, 0, 0, 1000, 50},
    {BMPX_FILTER_HISTO_EQUALIZE, 1, 1, 1, 1},
    {BMPX_FILTER_STRETCH_INTENSITY, 1, 1, 1, 1},
    {BMPX_FILTER_INVERT, 1, 1, 1, 1},
};

int filterIndexOf(DWORD id)
{
    for (int i = 0; i < kFilterCount; ++i)
        if (kFilters[i].id == id)
            return i;
    return -1;
}

std::string rangeTextOf(const FilterEntry& entry)
{
    // Text stays empty when minimum equals maximum. Hue is tested before the general case because
    // its row spans -1000 to 1000 while the text shows 0 to 360.
    char text[64] = "";
    if (entry.id == BMPX_FILTER_GAMMA)
        std::snprintf(text, sizeof text, "(%1.1lf - %1.1lf)", entry.minimum, entry.maximum);
    else if (entry.id == BMPX_FILTER_HUE)
        std::snprintf(text, sizeof text, "(%ld - %ld)", 0L, 360L);
    else if (entry.minimum != entry.maximum)
        std::snprintf(text, sizeof text, "(%ld - %ld)", long(entry.minimum), long(entry.maximum));
    return text;
}

double normalisedAngle(double value, bool snap)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign of its argument, so -30 stays -30 and becomes 330 by the addition below.
    value = std::fmod(value, 360.0);
    if (value < 0)
        value += 360;
    // A tiny negative such as -1e-20 rounds to exactly 360 when 360 is added, which would fall
    // outside the half-open range.
    if (std::fabs(value) < 1e-10 || value >= 360)
        value = 0;
    if (snap) {
        // Integer division does the snapping: 67 gives 89 / 45 = 1, so 45, and 68 gives 90 / 45 =
        // 2, so 90. From 338 on the result is 360, which wraps to 0.
        value = double((long(value) + 22) / 45 * 45);
        if (value == 360)
            value = 0;
    }
    return value;
}

}  // namespace pixutil
