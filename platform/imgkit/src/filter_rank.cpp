// The rank filters (median, minimum) and oilify. Small windows run through
// a sorting network, 64 values of a row at a time so that the compiler
// turns its steps into vector minima and maxima; larger ones, and oilify,
// through sliding histograms: one per column of the band's window rows,
// summed over the window's columns as it moves along the row.
#include "filter_pixels.h"

#include <array>
#include <cstring>

namespace imgkit {
namespace {

struct Comparator {
    uint8_t low;
    uint8_t high;
};

constexpr int kLargestNetworkWindow = 7;
constexpr int kChunk = 64;

// Batcher's odd–even merge sort of `count` wires, reduced to the steps that
// decide wire `rank`.
std::vector<Comparator> rankNetwork(int count, int rank)
{
    int size = 1;
    while (size < count)
        size <<= 1;
    std::vector<Comparator> sort;
    for (int p = 1; p < size; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < size; j += 2 * k)
                for (int i = 0; i < std::min(k, size - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < count)
                        sort.push_back({uint8_t(i + j), uint8_t(i + j + k)});
    std::vector<bool> needed(size_t(count), false);
    needed[size_t(rank)] = true;
    std::vector<Comparator> kept;
    for (auto step = sort.rbegin(); step != sort.rend(); ++step) {
        if (!needed[step->low] && !needed[step->high])
            continue;
        needed[step->low] = needed[step->high] = true;
        kept.push_back(*step);
    }
    return {kept.rbegin(), kept.rend()};
}

__attribute__((target_clones("avx2", "default"))) void rankChunk(const uint8_t* const* wires, int wireCount,
                                                                 const Comparator* steps, size_t stepCount,
                                                                 int rank, uint8_t* out)
{
    uint8_t v[kLargestNetworkWindow * kLargestNetworkWindow][kChunk];
    for (int w = 0; w < wireCount; ++w)
        std::memcpy(v[w], wires[w], kChunk);
    for (size_t s = 0; s < stepCount; ++s) {
        uint8_t* a = v[steps[s].low];
        uint8_t* b = v[steps[s].high];
        for (int l = 0; l < kChunk; ++l) {
            const uint8_t x = a[l], y = b[l];
            a[l] = x < y ? x : y;
            b[l] = x < y ? y : x;
        }
    }
    std::memcpy(out, v[rank], kChunk);
}

// The band's rows through the network: the n window rows, each padded
// with its edge pixels, give the wires at n shifts.
void rankRowsByNetwork(Band& band, int n, int rank, const std::vector<Comparator>& steps)
{
    const size_t count = band.pixels.rowValues(), c = size_t(band.pixels.channels);
    const size_t chunks = (count + kChunk - 1) / kChunk;
    const size_t before = size_t(windowBefore(n)) * c, after = size_t(windowAfter(n)) * c;
    std::vector<std::vector<uint8_t>> padded(size_t(n), std::vector<uint8_t>(chunks * kChunk + before + after, 0));
    std::vector<uint8_t> out(chunks * kChunk);
    std::vector<const uint8_t*> wires(size_t(n) * size_t(n));
    for (int y = band.from; y < band.to; ++y) {
        for (int dy = 0; dy < n; ++dy) {
            const uint8_t* row = band.input(y - windowBefore(n) + dy);
            std::vector<uint8_t>& p = padded[size_t(dy)];
            for (size_t j = 0; j < before; ++j)
                p[j] = row[j % c];
            std::memcpy(p.data() + before, row, count);
            for (size_t j = 0; j < after; ++j)
                p[before + count + j] = row[count - c + j % c];
        }
        for (size_t chunk = 0; chunk < chunks; ++chunk) {
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    wires[size_t(dy * n + dx)] = padded[size_t(dy)].data() + chunk * kChunk + size_t(dx) * c;
            rankChunk(wires.data(), n * n, steps.data(), steps.size(), rank, out.data() + chunk * kChunk);
        }
        std::memcpy(band.output(y), out.data(), count);
    }
}

using ColumnHistogram = std::array<uint16_t, 256>;
using WindowHistogram = std::array<uint32_t, 256>;

// The band's rows, each value pick(histogram of its window): one histogram
// per column and channel over the window's rows, summed over the window's
// columns as it moves along the row.
template <class Pick>
void pickByHistograms(Band& band, int n, Pick pick)
{
    const int width = band.pixels.width, before = windowBefore(n), after = windowAfter(n);
    const size_t c = size_t(band.pixels.channels), count = band.pixels.rowValues();
    std::vector<ColumnHistogram> columns(count, ColumnHistogram{});
    for (int dy = -before; dy <= after; ++dy) {
        const uint8_t* row = band.input(band.from + dy);
        for (size_t i = 0; i < count; ++i)
            ++columns[i][row[i]];
    }
    WindowHistogram window;
    for (int y = band.from; y < band.to; ++y) {
        uint8_t* out = band.output(y);
        for (size_t k = 0; k < c; ++k) {
            auto column = [&](int x) -> const ColumnHistogram& {
                return columns[size_t(std::clamp(x, 0, width - 1)) * c + k];
            };
            window.fill(0);
            for (int dx = -before; dx <= after; ++dx)
                for (int v = 0; v < 256; ++v)
                    window[size_t(v)] += column(dx)[size_t(v)];
            for (int x = 0; x < width; ++x) {
                out[size_t(x) * c + k] = pick(window);
                const ColumnHistogram& coming = column(x + 1 + after);
                const ColumnHistogram& leaving = column(x - before);
                for (int v = 0; v < 256; ++v)
                    window[size_t(v)] += uint32_t(coming[size_t(v)]) - uint32_t(leaving[size_t(v)]);
            }
        }
        if (y + 1 < band.to) {
            const uint8_t* leaving = band.input(y - before);
            const uint8_t* coming = band.input(y + 1 + after);
            for (size_t i = 0; i < count; ++i) {
                --columns[i][leaving[i]];
                ++columns[i][coming[i]];
            }
        }
    }
}

// The value of rank `rank` (from 0) of each n × n window.
int rankFilter(KITBITMAP* bitmap, int n, int rank(int count))
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validWindow(n))
        return KIT_ERR_BAD_PARAMETER;
    const int wanted = rank(n * n);
    if (n <= kLargestNetworkWindow) {
        const std::vector<Comparator> steps = rankNetwork(n * n, wanted);
        return filterInBands(bitmap, windowBefore(n),
                             [&](Band& band) { rankRowsByNetwork(band, n, wanted, steps); });
    }
    return filterInBands(bitmap, windowBefore(n), [&](Band& band) {
        pickByHistograms(band, n, [wanted](const WindowHistogram& window) {
            uint32_t seen = 0;
            for (int v = 0; v < 255; ++v)
                if ((seen += window[size_t(v)]) > uint32_t(wanted))
                    return uint8_t(v);
            return uint8_t(255);
        });
    });
}

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitMedianFilterBitmap(KITBITMAP* bitmap, int n)
{
    return rankFilter(bitmap, n, [](int count) { return count / 2; });
}

extern "C" int kitMinFilterBitmap(KITBITMAP* bitmap, int n)
{
    return rankFilter(bitmap, n, [](int) { return 0; });
}

extern "C" int kitOilifyBitmap(KITBITMAP* bitmap, int n)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validWindow(n))
        return KIT_ERR_BAD_PARAMETER;
    return filterInBands(bitmap, windowBefore(n), [n](Band& band) {
        pickByHistograms(band, n, [](const WindowHistogram& window) {
            return uint8_t(std::max_element(window.begin(), window.end()) - window.begin());
        });
    });
}
