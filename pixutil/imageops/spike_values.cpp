// Value range and histogram facts of a spike removal's source.
#include "spike_values.h"

#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <zylmath/image_arrays.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>
#include <vector>

namespace pixutil {
namespace {

// Measures an image for the removal's band and fields. The value range comes from the pixels
// through row pointers, while the percentiles and the used span both start from a histogram of the
// whole image. RGB bytes share the same 256 bins, so their counts add up to three per pixel and
// the percentile threshold is scaled to match. An empty histogram tells the callers that it could
// not be made.
constexpr size_t kByteBins = 256;
constexpr size_t kWordBins = 65536;
constexpr int kRgb = 3;

// The histogram of the whole image; empty (after the out-of-memory
// message) when it could not be made.
std::vector<DWORD> histogramOf(WORD buffer) {
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(buffer, &width, &height);
    std::vector<DWORD> bins;
    try {
        bins.assign(pixelSize == 2 ? kWordBins : kByteBins, 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return {};
    }
    if (pixelSize != kRgb) {
        bmpHisto(buffer, 8 * pixelSize, bins.data());
        return bins;
    }
    std::vector<BYTE> row(size_t(width) * kRgb);
    for (int y = 0; y < height; ++y) {
        bmpReadRow(buffer, 0, y, width, row.data(), 0);
        for (BYTE value : row) ++bins[value];
    }
    return bins;
}

}  // namespace

bool GetValueRange(WORD buffer, double* minimum, double* maximum) {
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(buffer, &width, &height);
    if (pixelSize < 1 || pixelSize > kRgb) return false;
    LPBYTE* rows = bmpAllocRowPointers(buffer);
    if (rows == nullptr) return false;
    // One entry per channel; for 8-bit and 16-bit pixels only the first is read below.
    double minima[kRgb] = {}, maxima[kRgb] = {};
    matGetRangeOfArray2v(reinterpret_cast<void**>(rows), matCvtSizeToArrayType2v(DWORD(pixelSize)), 1, 0, 0, width,
                         height, minima, maxima);
    bmpFreeRowPointers(rows);
    const int channels = pixelSize == kRgb ? kRgb : 1;
    *minimum = *std::min_element(minima, minima + channels);
    *maximum = *std::max_element(maxima, maxima + channels);
    return true;
}

bool FindPercentileValues(WORD buffer, double percent, unsigned* low, unsigned* high) {
    const std::vector<DWORD> bins = histogramOf(buffer);
    if (bins.empty()) return false;
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(buffer, &width, &height);
    // Starting in double keeps the product of the sides from overflowing int. For 100 by 50 RGB
    // pixels and 1 percent the threshold is 150, so a scan stops at the bin that brings the count
    // to 151 or more.
    const double threshold = double(width) * height * percent * 0.01 * (pixelSize == kRgb ? kRgb : 1);
    double sum = 0;
    unsigned bin = 0;
    for (; bin < bins.size(); ++bin)
        if ((sum += bins[bin]) > threshold) break;
    *low = bin;
    sum = 0;
    bin = unsigned(bins.size() - 1);
    // Ends at bin 0 without testing it, which also keeps the unsigned index from wrapping.
    for (; bin > 0; --bin)
        if ((sum += bins[bin]) > threshold) break;
    *high = bin;
    return true;
}

bool FindUsedValueSpan(WORD buffer, unsigned* first, unsigned* last) {
    const std::vector<DWORD> bins = histogramOf(buffer);
    if (bins.empty()) return false;
    const auto used = [](DWORD count) { return count != 0; };
    const auto lowest = std::find_if(bins.begin(), bins.end(), used);
    // Searched from the top and turned back into an index below: with bin 200 the highest used of
    // 256, the distance to rend is 201, less 1 gives 200.
    const auto highest = std::find_if(bins.rbegin(), bins.rend(), used);
    *first = unsigned(lowest - bins.begin());
    *last = highest == bins.rend() ? 0 : unsigned(bins.rend() - highest - 1);
    return true;
}

}  // namespace pixutil
