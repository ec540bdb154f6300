// Smoothing of work images: binomial, hysteresis and sigma.
#include "kpx/morphology.h"
#include "neighbourhood.h"
#include "work_image.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kpx {

namespace work_smoothing_local {

// At order 64 the weights add up to 2^64, and multiplied by 32-bit values the sum stays below
// 2^96, which is why 128-bit arithmetic is used.
constexpr int kMostBinomialOrder = 64;

// Binomial weights C(n, k), k = 0 .. n.
std::vector<unsigned __int128> binomialWeights(int order)
{
    // Builds Pascal's triangle in place. k runs downwards so that w[k - 1] still belongs to the
    // previous row; order 3 passes through 1 1 and 1 2 1 to 1 3 3 1.
    std::vector<unsigned __int128> w(size_t(order) + 1, 0);
    w[0] = 1;
    for (int n = 1; n <= order; ++n)
        for (int k = n; k > 0; --k)
            w[size_t(k)] += w[size_t(k) - 1];
    return w;
}

// Smooths `count` values spaced `step` apart from `first` with the binomial
// weights of `order`, edges repeated, rounded halves up.
void binomialLine(uint32_t* first, int count, size_t step, int order, const std::vector<unsigned __int128>& weights,
                  std::vector<uint32_t>* line)
{
    // The line is copied first because the results overwrite the values that later positions still
    // need. The caller's vector is reused to save an allocation per line.
    line->clear();
    for (int i = 0; i < count; ++i)
        line->push_back(first[size_t(i) * step]);
    int from = order / 2;
    // Half the divisor 2^order, for rounding. Order 0 divides by 1 and needs its own case, as the
    // shift would be by -1.
    unsigned __int128 half = order == 0 ? 0 : (unsigned __int128)1 << (order - 1);
    for (int i = 0; i < count; ++i) {
        unsigned __int128 sum = 0;
        for (int k = 0; k <= order; ++k) {
            int at = std::clamp(i - from + k, 0, count - 1);
            sum += weights[size_t(k)] * (*line)[size_t(at)];
        }
        // The weights sum to 2^order, so the shift normalises them and a flat line stays
        // unchanged. For 0 10 0 with order 2, the middle is (20 + 2) >> 2 = 5 and each end (10 +
        // 2) >> 2 = 3.
        first[size_t(i) * step] = uint32_t((sum + half) >> order);
    }
}

// Averages `scale` consecutive values centred on each (edges repeated),
// rounded.
std::vector<double> movingAverage(const std::vector<uint32_t>& in, int scale)
{
    int n = int(in.size());
    std::vector<double> out(in.size());
    // For an even scale the window reaches one value further back than forward: scale 4 covers i -
    // 2 to i + 1.
    int from = scale / 2;
    double sum = 0;
    auto at = [&](int i) { return double(in[size_t(std::clamp(i, 0, n - 1))]); };
    for (int k = 0; k < scale; ++k)
        sum += at(-from + k);
    for (int i = 0; i < n; ++i) {
        out[size_t(i)] = sum / scale;
        // Slides the window by one value instead of summing it again. With scale 3, 0 3 6 has sums
        // 3, 9 and 15, hence averages 1, 3 and 5. The sums are whole numbers small enough for a
        // double to hold exactly, so no error builds up. Averages keep their fractions.
        sum += at(i - from + scale) - at(i - from);
    }
    return out;
}

// Follows a signal with a value that stays within `hard` of it and moves by
// the excess e beyond the band (e² / (2 soft) below `soft`, e - soft / 2
// beyond), in the order given by `forwards`; adds the rounded results.
void followSignal(const std::vector<double>& signal, bool forwards, double hard, double soft, uint32_t largest,
                  std::vector<uint64_t>* sums)
{
    int n = int(signal.size());
    // Starts on the signal's first value in the chosen direction, so there is no jump at the
    // beginning. The signal must not be empty.
    double value = signal[size_t(forwards ? 0 : n - 1)];
    for (int k = 0; k < n; ++k) {
        int i = forwards ? k : n - 1 - k;
        double d = signal[size_t(i)] - value;
        double e = std::fabs(d) - hard;
        if (e > 0) {
            // Both branches give soft / 2 at e = soft, so the movement has no jump there. With
            // hard 2, soft 4, value 10 and signal 15, e is 3 and the move 9 / 8, giving 11.125,
            // which is added as 11. With soft 0 the first branch is never taken, so nothing is
            // divided by zero.
            double move = e < soft ? e * e / (2 * soft) : e - soft / 2;
            value += d > 0 ? move : -move;
        }
        (*sums)[size_t(i)] += uint64_t(std::clamp(std::floor(value + 0.5), 0.0, double(largest)));
    }
}

}  // namespace work_smoothing_local

}  // namespace kpx

extern "C" BOOL wi_Binomial(HKPXIMG image, int orderX, int orderY)
{
    namespace local = kpx::work_smoothing_local;
    kpx::WorkTarget to;
    if (orderX < 0 || orderY < 0 || orderX > local::kMostBinomialOrder || orderY > local::kMostBinomialOrder ||
        !kpx::workTarget(image, nullptr, &to))
        return FALSE;
    try {
        int w = to.grid.width, h = to.grid.height;
        // The whole image is smoothed and the region applies only to the writing, so closed pixels
        // still influence open ones nearby.
        std::vector<uint32_t> values = kpx::valuesOf(to.grid, w, h);
        std::vector<uint32_t> line;
        if (orderX > 0) {
            auto weights = local::binomialWeights(orderX);
            for (int y = 0; y < h; ++y)
                local::binomialLine(values.data() + size_t(y) * size_t(w), w, 1, orderX, weights, &line);
        }
        // The columns work on the results of the rows, so the two passes together form a
        // two-dimensional filter. An order of 0 skips its direction.
        if (orderY > 0) {
            auto weights = local::binomialWeights(orderY);
            for (int x = 0; x < w; ++x)
                local::binomialLine(values.data() + x, h, size_t(w), orderY, weights, &line);
        }
        kpx::writeThrough(to, values, w, h);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL wi_Hysteresis(HKPXIMG source, HKPXIMG sum, int scale, int hardBand, int softBand, int mode, int flags)
{
    namespace local = kpx::work_smoothing_local;
    kpx::EngineImage* from = nullptr;
    kpx::ChannelGrid in;
    kpx::WorkTarget to;
    if (mode != 1 || flags != 0 || scale < 1 || scale > 256 || hardBand < 0 || softBand < 0 ||
        !kpx::workGrid(source, &from, &in) || !kpx::workTarget(sum, nullptr, &to))
        return FALSE;
    try {
        int w = std::min(in.width, to.grid.width), h = std::min(in.height, to.grid.height);
        uint32_t largest = kpx::channelLargest(*from);
        // Totals are kept apart from the destination until all lines are done, so the source may
        // be the destination without later lines reading changed pixels.
        std::vector<uint64_t> added(size_t(w) * size_t(h), 0);
        std::vector<uint32_t> line;
        std::vector<uint64_t> lineSums;
        // Handles one row or column through read and add: average, then follow the signal both
        // ways into the same sums. Running both directions balances the lag that each has on its
        // own.
        auto pass = [&](int count, auto read, auto add) {
            line.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = read(i);
            std::vector<double> signal = local::movingAverage(line, scale);
            lineSums.assign(size_t(count), 0);
            local::followSignal(signal, true, hardBand, softBand, largest, &lineSums);
            local::followSignal(signal, false, hardBand, softBand, largest, &lineSums);
            for (int i = 0; i < count; ++i)
                add(i, lineSums[size_t(i)]);
        };
        for (int y = 0; y < h; ++y)
            pass(w, [&](int x) { return in.get(x, y); },
                 [&](int x, uint64_t v) { added[size_t(y) * size_t(w) + size_t(x)] += v; });
        for (int x = 0; x < w; ++x)
            pass(h, [&](int y) { return in.get(x, y); },
                 [&](int y, uint64_t v) { added[size_t(y) * size_t(w) + size_t(x)] += v; });
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (to.letsThrough(x, y)) {
                    // Adds to what the destination already holds, so the caller clears it for a
                    // fresh result. Each pixel gets four values, two from its row and two from its
                    // column: a flat source of 50 adds 200, and on a destination of 100 with a
                    // largest of 255 the 300 is stored as 255.
                    uint64_t total = uint64_t(to.grid.get(x, y)) + added[size_t(y) * size_t(w) + size_t(x)];
                    to.grid.set(x, y, uint32_t(std::min<uint64_t>(total, to.largest)));
                }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL wiSigma(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, double radius, double ratio, double below,
                        double above, int mode, int flags)
{
    kpx::EngineImage* from = nullptr;
    kpx::ChannelGrid in;
    kpx::WorkTarget to;
    // The negated comparisons also refuse NaN, which fails every comparison. ratio is checked to
    // be positive before radius is divided by it.
    if (mode != 1 || flags != 0 || !(radius >= 0.0 && radius <= kpx::kMostFilterRadius) || !(ratio > 0.0) ||
        !(radius / ratio <= kpx::kMostFilterRadius) || !(below >= 0.0) || !(above >= 0.0) || !kpx::workGrid(source, &from, &in) ||
        !kpx::workTarget(destination, mask, &to))
        return FALSE;
    try {
        std::vector<uint8_t> values;
        const kpx::ChannelGrid result = kpx::valueGrid(&values, in.width, in.height, 4);
        // The filter gets the whole source, not just the overlap, and writes to a grid of its own,
        // so destination pixels change only after it has succeeded.
        if (!kpx::sigmaFilter(in, kpx::ellipseFootprint(radius, ratio), below, above, result))
            return FALSE;
        int w = std::min(in.width, to.grid.width), h = std::min(in.height, to.grid.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (to.letsThrough(x, y))
                    to.grid.set(x, y, std::min(result.get(x, y), to.largest));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
