// Rank and sigma filters over an elliptic neighbourhood. Values of one and
// two bytes slide a two-level histogram along each row (the pixels that
// leave and enter the neighbourhood at each step are its two edge columns);
// four-byte values gather their neighbourhood at every pixel.
#include "neighbourhood.h"

#include "parallel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

namespace kpx {

Footprint ellipseFootprint(double radius, double ratio)
{
    Footprint f;
    double limit = radius * radius;
    f.reach = int(std::floor(radius / ratio));
    for (int dy = -f.reach; dy <= f.reach; ++dy) {
        double across = limit - (dy * ratio) * (dy * ratio);
        int half = across < 0 ? -1 : int(std::floor(std::sqrt(across)));
        // The square root may land just below a whole number.
        while (half >= 0 && double(half) * half > across)
            --half;
        while (double(half + 1) * (half + 1) <= across)
            ++half;
        f.halfWidth.push_back(half);
        f.count += half < 0 ? 0 : 2 * half + 1;
    }
    return f;
}

namespace neighbourhood_local {

// One channel with `padX` and `padY` repeated edge pixels around it.
template <class T>
struct PaddedPlane {
    int width = 0;
    int height = 0;
    int padX = 0;
    int padY = 0;
    size_t stride = 0;
    std::vector<T> values;
    T at(int x, int y) const { return values[size_t(y + padY) * stride + size_t(x + padX)]; }
};

template <class T>
void fillPlane(const ChannelGrid& grid, const Footprint& f, PaddedPlane<T>* plane)
{
    int padX = 0;
    for (int h : f.halfWidth)
        padX = std::max(padX, h);
    plane->width = grid.width;
    plane->height = grid.height;
    plane->padX = padX;
    plane->padY = f.reach;
    plane->stride = size_t(grid.width) + 2 * size_t(padX);
    plane->values.resize(plane->stride * (size_t(grid.height) + 2 * size_t(f.reach)));
    for (int y = -f.reach; y < grid.height + f.reach; ++y) {
        int sy = std::clamp(y, 0, grid.height - 1);
        T* row = plane->values.data() + size_t(y + f.reach) * plane->stride;
        for (int x = -padX; x < grid.width + padX; ++x)
            row[x + padX] = T(grid.get(std::clamp(x, 0, grid.width - 1), sy));
    }
}

// Counts of values below 2^Bits in two levels: each coarse bin holds the
// count (and, with sums, the total) of 2^(Bits/2) fine bins.
template <int Bits, bool Sums>
class SplitHistogram {
public:
    static constexpr int kFineBits = Bits / 2;
    SplitHistogram() : fine_(size_t(1) << Bits), coarse_(size_t(1) << (Bits - kFineBits)), sums_(Sums ? coarse_.size() : 0) {}

    void add(uint32_t v)
    {
        ++fine_[v];
        ++coarse_[v >> kFineBits];
        if constexpr (Sums)
            sums_[v >> kFineBits] += v;
    }
    void remove(uint32_t v)
    {
        --fine_[v];
        --coarse_[v >> kFineBits];
        if constexpr (Sums)
            sums_[v >> kFineBits] -= v;
    }
    // The value of 0-based rank k (k below the number of values held).
    uint32_t select(uint32_t k) const
    {
        size_t c = 0;
        while (coarse_[c] <= k)
            k -= coarse_[c++];
        size_t v = c << kFineBits;
        while (fine_[v] <= k)
            k -= fine_[v++];
        return uint32_t(v);
    }
    // Count and total of the values from lo to hi.
    void range(uint32_t lo, uint32_t hi, uint64_t* count, uint64_t* sum) const
    {
        uint64_t n = 0;
        uint64_t s = 0;
        auto fineRun = [&](uint32_t from, uint32_t to) {
            for (uint32_t v = from; v <= to; ++v) {
                n += fine_[v];
                s += uint64_t(v) * fine_[v];
            }
        };
        uint32_t cl = lo >> kFineBits;
        uint32_t ch = hi >> kFineBits;
        if (cl == ch) {
            fineRun(lo, hi);
        } else {
            fineRun(lo, ((cl + 1) << kFineBits) - 1);
            for (uint32_t c = cl + 1; c < ch; ++c) {
                n += coarse_[c];
                s += sums_[c];
            }
            fineRun(ch << kFineBits, hi);
        }
        *count = n;
        *sum = s;
    }

private:
    std::vector<uint32_t> fine_;
    std::vector<uint32_t> coarse_;
    std::vector<uint64_t> sums_;
};

// Counts of one-byte values that follow the value of one rank as the
// neighbourhood slides: from one pixel to the next it moves by a few values
// only, so walking from the last answer beats searching from the bottom.
class TrackedHistogram {
public:
    void add(uint32_t v)
    {
        ++counts_[v];
        below_ += v < value_;
    }
    void remove(uint32_t v)
    {
        --counts_[v];
        below_ -= v < value_;
    }
    // The value of 0-based rank k (k below the number of values held).
    uint32_t select(uint32_t k)
    {
        while (below_ > k)
            below_ -= counts_[--value_];
        while (below_ + counts_[value_] <= k)
            below_ += counts_[value_++];
        return value_;
    }

private:
    uint32_t counts_[256] = {};
    uint32_t value_ = 0;  // the last answer
    uint32_t below_ = 0;  // values held below it
};

// Slides the histogram along the rows of a band; emit(x, y, histogram)
// writes each result.
template <class T, class Histogram, class Emit>
void slideRows(const PaddedPlane<T>& plane, const Footprint& f, int begin, int end, Histogram& h, Emit emit)
{
    for (int y = begin; y < end; ++y) {
        for (int dy = -f.reach; dy <= f.reach; ++dy) {
            int half = f.halfWidth[size_t(dy + f.reach)];
            for (int dx = -half; dx <= half; ++dx)
                h.add(plane.at(dx, y + dy));
        }
        emit(0, y, h);
        for (int x = 1; x < plane.width; ++x) {
            for (int dy = -f.reach; dy <= f.reach; ++dy) {
                int half = f.halfWidth[size_t(dy + f.reach)];
                if (half < 0)
                    continue;
                h.remove(plane.at(x - 1 - half, y + dy));
                h.add(plane.at(x + half, y + dy));
            }
            emit(x, y, h);
        }
        int last = plane.width - 1;
        for (int dy = -f.reach; dy <= f.reach; ++dy) {
            int half = f.halfWidth[size_t(dy + f.reach)];
            for (int dx = -half; dx <= half; ++dx)
                h.remove(plane.at(last + dx, y + dy));
        }
    }
}

// Visits the neighbourhood values of (x, y).
template <class T, class Visit>
void eachNeighbour(const PaddedPlane<T>& plane, const Footprint& f, int x, int y, Visit visit)
{
    for (int dy = -f.reach; dy <= f.reach; ++dy) {
        int half = f.halfWidth[size_t(dy + f.reach)];
        for (int dx = -half; dx <= half; ++dx)
            visit(plane.at(x + dx, y + dy));
    }
}

long long slideCost(const ChannelGrid& grid, const Footprint& f)
{
    return (long long)grid.width * (2 * f.reach + 1) * 2 + 64LL * grid.width;
}

uint32_t rankOf(double fraction, int count)
{
    return uint32_t(std::floor(fraction * (count - 1) + 0.5));
}

template <int Bits, class T>
bool rankBySliding(const ChannelGrid& grid, const Footprint& f, uint32_t k, const ChannelGrid& out)
{
    PaddedPlane<T> plane;
    fillPlane(grid, f, &plane);
    using Histogram = std::conditional_t<Bits == 8, TrackedHistogram, SplitHistogram<Bits, false>>;
    return forEachRowBand(grid.height, slideCost(grid, f), [&](int begin, int end) {
        Histogram h;
        slideRows(plane, f, begin, end, h, [&](int x, int y, Histogram& hist) { out.set(x, y, hist.select(k)); });
        return true;
    });
}

bool rankByGathering(const ChannelGrid& grid, const Footprint& f, uint32_t k, const ChannelGrid& out)
{
    PaddedPlane<uint32_t> plane;
    fillPlane(grid, f, &plane);
    return forEachRowBand(grid.height, (long long)grid.width * f.count * 4, [&](int begin, int end) {
        std::vector<uint32_t> window(size_t(f.count));
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < grid.width; ++x) {
                size_t n = 0;
                eachNeighbour(plane, f, x, y, [&](uint32_t v) { window[n++] = v; });
                std::nth_element(window.begin(), window.begin() + k, window.end());
                out.set(x, y, window[k]);
            }
        return true;
    });
}

// The values a centre value's sigma range takes in: [lo, hi] within the
// channel's values.
void sigmaRange(uint32_t centre, double below, double above, double top, uint32_t* lo, uint32_t* hi)
{
    *lo = uint32_t(std::max(0.0, std::ceil(double(centre) - below)));
    *hi = uint32_t(std::min(top, std::floor(double(centre) + above)));
}

uint32_t roundedMean(uint64_t sum, uint64_t count)
{
    return uint32_t((2 * sum + count) / (2 * count));
}

template <int Bits, class T>
bool sigmaBySliding(const ChannelGrid& grid, const Footprint& f, double below, double above,
                    const ChannelGrid& out)
{
    PaddedPlane<T> plane;
    fillPlane(grid, f, &plane);
    double top = double((1ULL << Bits) - 1);
    return forEachRowBand(grid.height, slideCost(grid, f) * 2, [&](int begin, int end) {
        SplitHistogram<Bits, true> h;
        slideRows(plane, f, begin, end, h, [&](int x, int y, const SplitHistogram<Bits, true>& hist) {
            uint32_t lo = 0;
            uint32_t hi = 0;
            sigmaRange(plane.at(x, y), below, above, top, &lo, &hi);
            uint64_t count = 0;
            uint64_t sum = 0;
            hist.range(lo, hi, &count, &sum);
            out.set(x, y, roundedMean(sum, count));
        });
        return true;
    });
}

bool sigmaByGathering(const ChannelGrid& grid, const Footprint& f, double below, double above,
                      const ChannelGrid& out)
{
    PaddedPlane<uint32_t> plane;
    fillPlane(grid, f, &plane);
    return forEachRowBand(grid.height, (long long)grid.width * f.count * 2, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < grid.width; ++x) {
                uint32_t lo = 0;
                uint32_t hi = 0;
                sigmaRange(plane.at(x, y), below, above, 4294967295.0, &lo, &hi);
                uint64_t count = 0;
                uint64_t sum = 0;
                eachNeighbour(plane, f, x, y, [&](uint32_t v) {
                    if (v >= lo && v <= hi) {
                        ++count;
                        sum += v;
                    }
                });
                out.set(x, y, roundedMean(sum, count));
            }
        return true;
    });
}

}  // namespace neighbourhood_local

ChannelGrid valueGrid(std::vector<uint8_t>* values, int width, int height, int bytes)
{
    values->resize(size_t(width) * size_t(height) * size_t(bytes));
    return ChannelGrid{values->data(), width, height, size_t(width) * size_t(bytes), bytes, bytes};
}

bool rankFilter(const ChannelGrid& source, const Footprint& footprint, double fraction, const ChannelGrid& result)
{
    try {
        uint32_t k = neighbourhood_local::rankOf(fraction, footprint.count);
        if (isSquare3(footprint) && source.bytes <= 2)
            return rankSquare3(source, k, result);
        switch (source.bytes) {
        case 1: return neighbourhood_local::rankBySliding<8, uint8_t>(source, footprint, k, result);
        case 2: return neighbourhood_local::rankBySliding<16, uint16_t>(source, footprint, k, result);
        default: return neighbourhood_local::rankByGathering(source, footprint, k, result);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool sigmaFilter(const ChannelGrid& source, const Footprint& footprint, double below, double above,
                 const ChannelGrid& result)
{
    try {
        switch (source.bytes) {
        case 1: return neighbourhood_local::sigmaBySliding<8, uint8_t>(source, footprint, below, above, result);
        case 2: return neighbourhood_local::sigmaBySliding<16, uint16_t>(source, footprint, below, above, result);
        default: return neighbourhood_local::sigmaByGathering(source, footprint, below, above, result);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace kpx
