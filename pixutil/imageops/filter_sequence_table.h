#pragma once
// The filters the "Apply Filters" dialog offers, in the order of its list,
// with the range of their value, and the angles its hue and emboss
// direction fields keep.
#include <win/types.h>

#include <string>

namespace pixutil {

struct FilterEntry {
    DWORD id;  // BMPX_FILTER_ (pixutil/channels.h); the name is text IDS_PIX_FILTER_NAME_BASE + id
    double initial;
    double minimum;
    double maximum;
    double step;
};

constexpr int kFilterCount = 18;
extern const FilterEntry kFilters[kFilterCount];

// The table index of a filter id; -1 for none.
int filterIndexOf(DWORD id);
// The range shown beside the value: empty for filters without a value.
std::string rangeTextOf(const FilterEntry& entry);
// The angle in [0, 360) (|v| < 1e-10 counts as 0); with `snap` the nearest
// multiple of 45 (360 becoming 0).
double normalisedAngle(double value, bool snap);

}  // namespace pixutil
