// The multi-phase t-test: thresholds that make the classes of a histogram
// as distinct as possible by the pooled t statistic, found by discrete
// neighbourhood moves with a shrinking line search.
#include "imgproc/auto_thresholds.h"

#include <zylutil/messages.h>

#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

namespace multi_phase_ttest_local {

// Below this pooled variance score() skips the division, so phases with one occupied bin each
// still get a finite score.
constexpr double kTinyVariance = 2.220446049250313e-16;

// Running sums of counts, first and second moments (bins relative to lo),
// so that the statistics of any run of bins cost the same.
struct Moments {
    int lo = 0;
    std::vector<long double> n, s1, s2;

    // Entry k sums the first k bins, hence one element more than there are bins. Counts 1, 2, 1
    // from lo = 10 give n = 0, 1, 3, 4, s1 = 0, 0, 2, 4 and s2 = 0, 0, 2, 6.
    Moments(const double* h, int lo_, int hi) : lo(lo_)
    {
        size_t size = size_t(hi - lo_ + 2);
        n.assign(size, 0.0L);
        s1.assign(size, 0.0L);
        s2.assign(size, 0.0L);
        for (int i = lo_; i <= hi; ++i) {
            long double x = i - lo_;
            size_t k = size_t(i - lo_);
            n[k + 1] = n[k] + h[i];
            s1[k + 1] = s1[k] + x * h[i];
            s2[k + 1] = s2[k] + x * x * h[i];
        }
    }
};

struct PhaseStats {
    double n = 0, mean = 0, variance = 0;
};

// Bins a..b; false when the phase is unusable (empty or fewer than 2 counts).
bool phaseStats(const Moments& m, int a, int b, PhaseStats* out)
{
    if (a > b)
        return false;
    size_t from = size_t(a - m.lo), to = size_t(b - m.lo + 1);
    long double n = m.n[to] - m.n[from];
    if (n < 2.0L)
        return false;
    long double s1 = m.s1[to] - m.s1[from];
    long double s2 = m.s2[to] - m.s2[from];
    // For bins 10..12 with counts 1, 2, 1 the mean is 4 / 4 + 10 = 11 and squares is 6 - 4 * 1 =
    // 2.
    long double mean = s1 / n;
    long double squares = s2 - s1 * mean;
    out->n = double(n);
    out->mean = double(mean) + m.lo;
    // Rounding can push squares slightly below zero, and the caller takes a square root of the
    // variance.
    out->variance = double(std::max(0.0L, squares) / (n - 1));
    return true;
}

// The pooled t statistic of a partition (0 when it has no score).
double score(const Moments& m, const std::vector<int>& t, int lo, int hi, std::vector<PhaseStats>* stats)
{
    const size_t phases = t.size() + 1;
    int previous = lo - 1;
    for (size_t k = 0; k <= t.size(); ++k) {
        int end = k < t.size() ? t[k] : hi;
        // A threshold is the last bin of its phase, so an end at or below the previous one means
        // an empty phase.
        if (end <= previous)
            return 0.0;
        if (!phaseStats(m, previous + 1, end, &(*stats)[k]))
            return 0.0;
        previous = end;
    }
    double total = 0, pooled = 0, d = 0, w = 0;
    for (size_t k = 0; k < phases; ++k) {
        const PhaseStats& p = (*stats)[k];
        total += p.n;
        pooled += (p.n - 1) * p.variance;
        w += 1.0 / p.n;
        if (k > 0) {
            double step = p.mean - (*stats)[k - 1].mean;
            d += step * step;
        }
    }
    double f = total - double(phases);
    if (f < 1.0)
        return 0.0;
    double s2 = pooled / f;
    // For two phases this is the square of the usual pooled t value: n = 4 and variance 2 in both,
    // means 10 and 14, give d = 16, w = 0.5, s2 = 12 / 6 = 2 and a score of 16.
    return s2 <= kTinyVariance ? d / w : d / (w * s2);
}

bool risesStrictly(const std::vector<int>& t, int lo)
{
    int previous = lo - 1;
    for (int v : t) {
        if (v <= previous)
            return false;
        previous = v;
    }
    return true;
}

}  // namespace multi_phase_ttest_local

// Returns 1 with the last bin of each phase but the final one in thresholds, or 0 with the output
// arrays untouched. means and deviations may be null.
extern "C" int nmeMultiPhaseTTest(const double* histogram, int lo, int hi, unsigned* thresholds, double* means,
                                  double* deviations, unsigned phases)
{
    namespace local = multi_phase_ttest_local;
    if (phases < 2 || phases > 11 || histogram == nullptr || thresholds == nullptr || lo < 0 || hi < lo)
        return 0;
    // Empty bins at both ends are dropped so that the evenly spaced start covers the occupied
    // range.
    while (lo <= hi && !(histogram[lo] > 0.0))
        ++lo;
    while (hi >= lo && !(histogram[hi] > 0.0))
        --hi;
    if (lo > hi)
        return 0;
    const int T = int(phases) - 1;
    const int P = int(phases);
    try {
        local::Moments moments(histogram, lo, hi);
        std::vector<local::PhaseStats> stats(phases);
        // Every move over {-1, 0, +1}, the first entry changing fastest,
        // without the move that changes nothing.
        int moveCount = 1;
        for (int k = 0; k < T; ++k)
            moveCount *= 3;
        std::vector<std::vector<int>> moves;
        moves.reserve(size_t(moveCount - 1));
        for (int code = 0; code < moveCount; ++code) {
            std::vector<int> move(static_cast<size_t>(T));
            bool zero = true;
            for (int k = 0, c = code; k < T; ++k, c /= 3) {
                // The base-3 digits of code become steps: with T = 2, code 5 gives (+1, 0) and
                // code 4 is the skipped zero move.
                move[size_t(k)] = c % 3 - 1;
                zero = zero && move[size_t(k)] == 0;
            }
            if (!zero)
                moves.push_back(std::move(move));
        }
        std::vector<int> start(static_cast<size_t>(T));
        for (int k = 0; k < T; ++k)
            start[size_t(k)] = int((unsigned(k + 1) * unsigned(hi - lo)) / unsigned(P) + unsigned(lo));
        // The occupied range must span at least two bins per phase: three phases need hi - lo >=
        // 6.
        int step = (hi - lo) / P;
        if (step < 2)
            return 0;
        // Starts above zero, so a partition without a score is not taken as the best.
        double bestScore = DBL_MIN;
        std::vector<int> best = start, work = start, candidate(static_cast<size_t>(T));
        for (int countdown = 5; countdown > 0;) {
            // T / P is below 1, so the step shrinks: for 0..255 and three phases 85 becomes 56,
            // 37, 24, 16 and so on.
            step = (step * T) / P;
            double s = local::score(moments, work, lo, hi, &stats);
            if (s > bestScore) {
                bestScore = s;
                best = work;
            }
            double top = 0.0;
            const std::vector<int>* chosen = nullptr;
            for (const auto& move : moves) {
                for (int k = 0; k < T; ++k)
                    candidate[size_t(k)] = best[size_t(k)] + move[size_t(k)];
                double c = local::score(moments, candidate, lo, hi, &stats);
                if (c > top) {
                    top = c;
                    chosen = &move;
                }
            }
            // An equal score is still accepted, so the search can walk along a plateau; the
            // countdown ends it.
            if (top < bestScore || chosen == nullptr)
                break;
            for (int k = 0; k < T; ++k)
                best[size_t(k)] += (*chosen)[size_t(k)];
            bestScore = top;
            // From here on step truncates to 0 at the top of each pass, so at most five passes run
            // at length 1.
            if (step < 1) {
                step = 1;
                --countdown;
            }
            bool found = false;
            // The longest jump along the winning move that keeps the thresholds rising becomes
            // work. It is scored at the start of the next pass and replaces best only if it does
            // better.
            for (int f = step; f >= 1 && !found; --f) {
                for (int k = 0; k < T; ++k)
                    work[size_t(k)] = best[size_t(k)] + f * (*chosen)[size_t(k)];
                found = local::risesStrictly(work, lo);
            }
            if (!found)
                for (int k = 0; k < T; ++k)
                    work[size_t(k)] = best[size_t(k)] + (*chosen)[size_t(k)];
        }
        for (int k = 0; k < T; ++k)
            thresholds[k] = unsigned(best[size_t(k)]);
        // A phase without statistics (fewer than 2 counts) reports 0.
        for (int k = 0, previous = lo - 1; k < P; ++k) {
            int end = k < T ? best[size_t(k)] : hi;
            local::PhaseStats p;
            local::phaseStats(moments, previous + 1, end, &p);
            previous = end;
            if (means != nullptr)
                means[k] = p.mean;
            if (deviations != nullptr)
                deviations[k] = std::sqrt(p.variance);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
}
