// Mean envelope: the midline between the running maximum and the running
// minimum. On a straight flank the two envelopes are the flank shifted by the
// same amount in opposite directions, so their mean keeps the flank in place
// while noise and narrow spikes shrink.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <deque>
#include <new>
#include <vector>

namespace {

// Running extreme over [i - half, i + half] with a monotonic queue of indices;
// `better(a, b)` says a displaces b.
template <typename Better>
void runningExtreme(const std::vector<double>& v, uint32_t half, std::vector<double>& out,
                    Better better)
{
    size_t n = v.size();
    std::deque<size_t> queue;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t hi = std::min(n - 1, i + half);
        for (; next <= hi; ++next) {
            while (!queue.empty() && !better(v[queue.back()], v[next]))
                queue.pop_back();
            queue.push_back(next);
        }
        size_t lo = i >= half ? i - half : 0;
        while (queue.front() < lo)
            queue.pop_front();
        out[i] = v[queue.front()];
    }
}

}  // namespace

extern "C" uint16_t matMeanEnvelope(const double* source, uint32_t n, double* target,
                                    uint16_t passes, int32_t width, double* /*unused1*/,
                                    double* /*unused2*/, double* /*unused3*/)
{
    if (source == nullptr || target == nullptr || n == 0 || width < 0)
        return MAT_BAD_ARGUMENT;
    uint32_t half = uint32_t(width) / 2;
    try {
        std::vector<double> values(source, source + n);
        if (half > 0) {
            std::vector<double> upper(n);
            std::vector<double> lower(n);
            for (uint16_t pass = 0; pass < passes; ++pass) {
                runningExtreme(values, half, upper, [](double a, double b) { return a > b; });
                runningExtreme(values, half, lower, [](double a, double b) { return a < b; });
                for (uint32_t i = 0; i < n; ++i)
                    values[i] = 0.5 * (upper[i] + lower[i]);
            }
        }
        std::copy(values.begin(), values.end(), target);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    return MAT_OK;
}
