#pragma once
// The kit filter of a filter id, shared by the filter records and the
// dispatch codes that run the same operations.
#include <imgkit/imgkit.h>

namespace kit_filters {

// Runs filter `id` (BMPX_FILTER_) on the bitmap with the kit's arguments in
// the kit's order: emboss (direction, depth), add noise (depth, channel),
// every other filter with a value `first` only. The kit's result; 0 for an
// unknown id, without a kit call.
int run(KITBITMAP* bitmap, DWORD id, int first, int second);

}  // namespace kit_filters
