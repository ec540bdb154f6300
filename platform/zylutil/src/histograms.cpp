/*
 * Keeps a count per bin and finds averages and threshold bins, either on a line or on a ring where
 * the last bin adjoins the first. Callers write counts straight through the pointer from hisGetPtr
 * and then call hisUpdate, which computes the sum and centre that their getters return until the
 * next update. The threshold searches read the counts directly and need no update.
 */
#include "zylutil/histograms.h"

#include <cmath>
#include <new>
#include <vector>

struct tagZYLHISTOGRAM {
    std::vector<DWORD> counts;
    bool circular = false;
    double sum = 0.0;
    double centre = 0.0;
};

namespace histograms_local {

constexpr UINT kMaxBins = 1u << 24;

// Mean direction of the counts, in bins.
double circularCentre(const tagZYLHISTOGRAM& h)
{
    double x = 0.0, y = 0.0;
    const double step = 2.0 * M_PI / double(h.counts.size());
    for (size_t i = 0; i < h.counts.size(); ++i) {
        x += h.counts[i] * std::cos(step * double(i));
        y += h.counts[i] * std::sin(step * double(i));
    }
    if (x == 0.0 && y == 0.0)
        return 0.0;
    // atan2 answers the second half of the ring with negative angles, hence the added full turn.
    // With 4 bins and one count each in bins 0 and 3, x is 1 and y is -1, so the angle becomes 315
    // degrees and the centre 3.5, where a linear mean would give 1.5.
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * M_PI;
    return a / step;
}

// Adds up counts from start, upward for a positive direction and otherwise downward, and returns
// the bin where the total first exceeds cut. For counts 5, 0, 3 with start 1 and cut 4, the upward
// walk wraps to bin 0 on a ring, but on a line it runs out and returns start.
UINT search(HHISTOGRAM h, UINT start, double cut, int direction)
{
    if (h == nullptr)
        return 0;
    const UINT n = UINT(h->counts.size());
    if (start >= n)
        return n - 1;
    double walked = 0.0;
    UINT bin = start;
    for (UINT steps = 0; steps < n; ++steps) {
        walked += h->counts[bin];
        if (walked > cut)
            return bin;
        if (direction > 0) {
            if (bin + 1 == n) {
                if (!h->circular)
                    break;
                bin = 0;
            } else {
                ++bin;
            }
        } else {
            if (bin == 0) {
                if (!h->circular)
                    break;
                bin = n - 1;
            } else {
                --bin;
            }
        }
    }
    return start;
}

}  // namespace histograms_local

extern "C" HHISTOGRAM hisAlloc(UINT bins, UINT flags)
{
    if (bins == 0 || bins > histograms_local::kMaxBins)
        return nullptr;
    auto* h = new (std::nothrow) tagZYLHISTOGRAM;
    if (h == nullptr)
        return nullptr;
    try {
        h->counts.assign(bins, 0);
    } catch (const std::bad_alloc&) {
        delete h;
        return nullptr;
    }
    h->circular = (flags & HIS_CIRCULAR) != 0;
    return h;
}

extern "C" void hisFree(HHISTOGRAM* h)
{
    if (h == nullptr)
        return;
    // Deleting a null handle does nothing, so a second call on the same variable is harmless.
    delete *h;
    *h = nullptr;
}

extern "C" DWORD* hisGetPtr(HHISTOGRAM h)
{
    return h == nullptr ? nullptr : h->counts.data();
}

extern "C" UINT hisGetCount(HHISTOGRAM h)
{
    return h == nullptr ? 0 : UINT(h->counts.size());
}

extern "C" BOOL hisUpdate(HHISTOGRAM h)
{
    if (h == nullptr)
        return FALSE;
    double sum = 0.0, moment = 0.0;
    for (size_t i = 0; i < h->counts.size(); ++i) {
        sum += h->counts[i];
        moment += double(i) * h->counts[i];
    }
    h->sum = sum;
    h->centre = h->circular ? histograms_local::circularCentre(*h) : (sum > 0.0 ? moment / sum : 0.0);
    return TRUE;
}

extern "C" double hisGetSum(HHISTOGRAM h)
{
    return h == nullptr ? 0.0 : h->sum;
}

extern "C" UINT hisGetMin(HHISTOGRAM h, UINT start, double cut)
{
    return histograms_local::search(h, start, cut, 1);
}

extern "C" UINT hisGetMax(HHISTOGRAM h, UINT start, double cut)
{
    return histograms_local::search(h, start, cut, -1);
}

extern "C" double hisGetCenterOfGravity(HHISTOGRAM h)
{
    return h == nullptr ? 0.0 : h->centre;
}
