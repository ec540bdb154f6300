// Grey values: their range in an image and their calibration.
#include "zylbase/image_properties.h"

#include "image_store.h"

#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/properties.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zylbase {

namespace {

constexpr const char* kGreyTable = "GreyTable";
// One entry for each value of a 2-byte grey level, 0 to 65535.
constexpr int kLargestGreyTable = 65536;

// Asks twice, first for kind and size, then for the data. A missing property, another kind or a
// size that is no whole number of doubles counts as no table; 2048 bytes give 256 entries.
std::vector<double> greyTable(WORD buffer)
{
    int kind = -1;
    int size = kpxGetProperty(buffer, kGreyTable, &kind, nullptr, 0);
    if (size <= 0 || kind != KPX_PROP_BINARY || size % int(sizeof(double)) != 0)
        return {};
    std::vector<double> table(size_t(size) / sizeof(double));
    kpxGetProperty(buffer, kGreyTable, nullptr, table.data(), size);
    return table;
}

}  // namespace

}  // namespace zylbase

extern "C" BOOL imgGetMinMax(WORD buffer, double* minimum, double* maximum)
{
    WORD w = 0, h = 0;
    int bytes = bmpGetDimension(buffer, &w, &h);
    if (bytes == 0 || bmpGetType(buffer) == KPX_TYPE_HSI)
        return FALSE;
    bool colour = bmpGetType(buffer) == KPX_TYPE_RGB;
    // A colour image gets one common range over the first three bytes of its pixels, not one range
    // per channel.
    int channels = colour ? 3 : 1;
    std::vector<uint8_t> row(size_t(w) * size_t(bytes));
    double lo = INFINITY, hi = -INFINITY;
    for (int y = 0; y < h; ++y) {
        bmpReadRow(buffer, 0, y, w, row.data(), 0);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const uint8_t* p = row.data() + size_t(x) * size_t(bytes);
                double v = colour ? p[c] : 0;
                // Grey values are stored low byte first, so the loop runs down from the high byte:
                // 0x34, 0x12 gives 0x12 * 256 + 0x34 = 4660.
                if (!colour)
                    for (int i = bytes - 1; i >= 0; --i)
                        v = v * 256 + p[i];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    }
    if (minimum != nullptr)
        *minimum = lo;
    if (maximum != nullptr)
        *maximum = hi;
    return TRUE;
}

extern "C" BOOL imgScaleGrayValues(WORD buffer, int count, int size, const void* raw, double* values)
{
    // `size` is the number of bytes per raw value: 1 or 2 for unsigned integers, 8 for doubles.
    if (raw == nullptr || values == nullptr || count < 0 || (size != 1 && size != 2 && size != 8) ||
        buffer == KPX_NO_BUFFER || kpxBufferOf(buffer) == 0xFF)
        return FALSE;
    std::vector<double> table = zylbase::greyTable(buffer);
    double offset = imgGetOffsetZ(buffer);
    double factor = imgGetScaleZ(buffer);
    // A factor of 0 would make each scaled value 0, so it counts as no scaling.
    if (factor == 0.0)
        factor = 1.0;
    const auto* p = static_cast<const uint8_t*>(raw);
    for (int k = 0; k < count; ++k) {
        double v = 0;
        if (size == 8) {
            // Copied bytewise because the raw data need not be aligned for doubles. Doubles skip
            // the table.
            std::memcpy(&v, p + 8 * size_t(k), sizeof v);
        } else {
            unsigned u = size == 1 ? p[k] : unsigned(p[2 * size_t(k)] | p[2 * size_t(k) + 1] << 8);
            // Table entries are final values, without offset or factor. Values past the table's
            // end use the formula: with 256 entries, offset 10 and factor 0.5, raw 300 gives (300
            // + 10) * 0.5 = 155.
            if (u < table.size()) {
                values[k] = table[u];
                continue;
            }
            v = u;
        }
        values[k] = (v + offset) * factor;
    }
    return TRUE;
}

extern "C" int imgGrayScaleTableCounts(WORD buffer)
{
    return int(zylbase::greyTable(buffer).size());
}

extern "C" BOOL imgGetGrayScaleTable(WORD buffer, double* table, int count)
{
    std::vector<double> stored = zylbase::greyTable(buffer);
    if (table == nullptr || count < 0 || stored.empty())
        return FALSE;
    // A smaller `count` gets the start of the table; imgGrayScaleTableCounts gives the full
    // length.
    std::copy_n(stored.begin(), std::min(size_t(count), stored.size()), table);
    return TRUE;
}

extern "C" BOOL imgSetGrayScaleTable(WORD buffer, const double* table, int count)
{
    if (buffer == KPX_NO_BUFFER || kpxBufferOf(buffer) == 0xFF)
        return FALSE;
    // A count of 0 removes the table, whatever `table` is, and scaling goes back to offset and
    // factor.
    if (count == 0) {
        kpxDeleteProperty(buffer, zylbase::kGreyTable);
        return TRUE;
    }
    if (table == nullptr || count < 0 || count > zylbase::kLargestGreyTable)
        return FALSE;
    return kpxSetProperty(buffer, zylbase::kGreyTable, KPX_PROP_BINARY, table, count * int(sizeof(double)));
}

extern "C" BOOL imgAdjust16BitDispl(WORD buffer, double low, double high)
{
    // `low` and `high` are shares of the pixels, so 0.01 is one percent; negative ones count as 0
    // below.
    if (bmpGetDimension(buffer, nullptr, nullptr) != 2 || bmpGetType(buffer) == KPX_TYPE_HSI || std::isnan(low) ||
        std::isnan(high) || low > 1.0 || high > 1.0)
        return FALSE;
    std::vector<DWORD> bins(65536);
    DWORD pixels = bmpHisto(kpxBufferOf(buffer), 16, bins.data());
    if (pixels == 0)
        return FALSE;
    // The first value from each end past the allowed number of pixels.
    double belowAllowed = std::max(low, 0.0) * pixels;
    double aboveAllowed = std::max(high, 0.0) * pixels;
    int lo = 0;
    // Moves up past empty bins and while the sum fits the allowance. With 1000 pixels and low
    // 0.01, 10 may be passed: bins of 4, 6 and 5 sum to 4, 10 and 15, so lo stops at 2.
    for (double sum = bins[0]; lo < 65535 && (bins[size_t(lo)] == 0 || sum <= belowAllowed);)
        sum += bins[size_t(++lo)];
    int hi = 65535;
    // The same from the top, but not below lo.
    for (double sum = bins[65535]; hi > lo && (bins[size_t(hi)] == 0 || sum <= aboveAllowed);)
        sum += bins[size_t(--hi)];
    // An image with the single value 500 ends with both at 500 and gets 500 to 501; at 65535 the
    // lower end gives way instead.
    if (hi <= lo) {
        if (lo < 65535)
            hi = lo + 1;
        else
            lo = hi - 1;
    }
    return bmpSetDisplayMap(kpxBufferOf(buffer), WORD(lo), WORD(hi), 0);
}
