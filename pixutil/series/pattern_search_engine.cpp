// The direct search: rings around the centre, candidates, their
// refinement at step width 1, and the verification image.
#include "pattern_search_engine.h"

#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <zylbase/image_buffers.h>
#include <zylmath/zylmath.h>
#include <zylutil/keys.h>

#include <algorithm>
#include <cmath>

#include "pattern_search_peaks.h"

namespace pixutil {
namespace {

// Variance in squared grey levels. One pixel a grey level off among n gives (n - 1) / n², about
// 1e-6 for a million pixels, which still counts as structure.
constexpr double kFlatVariance = 1e-7;
constexpr int kEscape = 27;

// One side of a ring: positions start + offset x direction for the
// offsets first .. last.
struct RingSide {
    long long startX, startY;
    int dx, dy;
    long long first, last;
};

// The offsets along `side` whose positions lie in 0..maxX x 0..maxY:
// FALSE when there are none.
bool validOffsets(const RingSide& side, long long maxX, long long maxY, long long* low, long long* high)
{
    long long lo = side.first, hi = side.last;
    // Solves 0 <= start + direction x i <= maximum for i. With start -2, direction 1, maximum 10
    // and offsets 0..4, lo becomes 2 and hi stays 4.
    const auto limit = [&](long long start, int direction, long long maximum) {
        if (direction == 0) {
            // A fixed coordinate is inside for the whole side or for none of it. Limits only
            // narrow the range, so one emptied here stays empty.
            if (start < 0 || start > maximum)
                hi = lo - 1;
        } else if (direction > 0) {
            lo = std::max(lo, -start);
            hi = std::min(hi, maximum - start);
        } else {
            lo = std::max(lo, start - maximum);
            hi = std::min(hi, start);
        }
    };
    limit(side.startX, side.dx, maxX);
    limit(side.startY, side.dy, maxY);
    *low = lo;
    *high = hi;
    return lo <= hi;
}

// The step that follows a correlation r: the full width where r <= 0,
// 1 where r = 1.
int strideAfter(double r, int stepWidth)
{
    // Linear in r and rounded: a step width of 5 gives 5 at r = 0, 3 at r = 0.5 and 1 at r = 1.
    // With a step width of 1 the result is 1 whatever r is, so the dynamic flag then changes
    // nothing.
    return matRoundD((1.0 - std::max(r, 0.0)) * double(stepWidth - 1) + 1.0);
}

// The element has to reach across the map pixels left between two rings. A step width of 5 leaves
// four of them, and size 5 reaches two from each side. For 0, dilateMap leaves the map as it is.
int dilationSizeOf(int stepWidth)
{
    if (stepWidth == 2 || stepWidth == 3)
        return 3;
    if (stepWidth == 4 || stepWidth == 5)
        return 5;
    if (stepWidth == 6 || stepWidth == 7)
        return 7;
    return 0;
}

}  // namespace

// Compares true coefficients, so it must follow the refinement: before it, dValue of an extracted
// peak is a map grey level up to 255. A peak exactly at the cut stays.
void dropBelowCut(std::vector<tagBMPX_CORRELATIONPEAK>* peaks, double cut)
{
    peaks->erase(std::remove_if(peaks->begin(), peaks->end(), [cut](const auto& p) { return p.dValue < cut; }),
                 peaks->end());
}

BYTE correlationGrey(double r, DWORD flags)
{
    if (flags & BMPX_SEARCH_CLAMPNEG)
        return BYTE(matRoundD(255.0 * std::clamp(r, 0.0, 1.0)));
    return BYTE(matRoundD(127.5 * (std::clamp(r, -1.0, 1.0) + 1.0)));
}

CBmpxPatternSearch::~CBmpxPatternSearch()
{
    AdoptMap(0xFFFF);
}

BOOL CBmpxPatternSearch::AttachViews(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options)
{
    const bool rois = (options.dwFlags & BMPX_SEARCH_ROIS) != 0;
    const RECT referenceRegion = options.rcReference;
    const RECT searchRegion = options.rcSearch;
    if (!m_reference.Attach(reference, rois ? &referenceRegion : nullptr) ||
        !m_search.Attach(search, rois ? &searchRegion : nullptr))
        return FALSE;
    // Kept apart from m_flags, which StartReference replaces and the refinement alters, so that
    // the map and its cut stay on one scale.
    m_greyFlags = options.dwFlags & BMPX_SEARCH_CLAMPNEG;
    return TRUE;
}

// One map pixel for each pixel of the search region: pixel (x, y) stands for the window whose
// top-left corner lies there, relative to the region.
BOOL CBmpxPatternSearch::CreateMap()
{
    const WORD map = imgAlloc(m_search.Width(), m_search.Height(), 1);
    if (map == 0xFFFF)
        return FALSE;
    bmpSetType(map, KPX_TYPE_MONO);
    AdoptMap(map);
    // AdoptMap owns the image by now and has freed it if no row pointers were to be had, so the
    // member is tested and not the local handle.
    return m_map != 0xFFFF;
}

// Takes ownership of `map` and releases the one held, row pointers before their image. Afterwards
// m_map and m_mapRows are either both set or both empty. Passing the map already held would free
// it first.
void CBmpxPatternSearch::AdoptMap(WORD map)
{
    if (m_mapRows != nullptr)
        bmpFreeRowPointers(m_mapRows);
    if (m_map != 0xFFFF)
        imgFree(m_map);
    m_map = map;
    m_mapRows = map != 0xFFFF ? bmpAllocRowPointers(map) : nullptr;
    if (map != 0xFFFF && m_mapRows == nullptr) {
        imgFree(map);
        m_map = 0xFFFF;
    }
}

// The reference's sums are the same for every window, so they are formed once, after AttachViews
// and before the first ring. m_best is not reset here: the first walk relies on a newly built
// engine.
void CBmpxPatternSearch::StartReference(int stepWidth, DWORD flags)
{
    m_stepWidth = stepWidth;
    m_flags = flags;
    m_referenceSum = m_referenceSquares = 0;
    for (int16_t v : m_reference.Pixels().values) {
        m_referenceSum += uint64_t(v);
        m_referenceSquares += uint64_t(v) * uint64_t(v);
    }
}

int CBmpxPatternSearch::Evaluate(int x, int y, uint64_t windowSum, uint64_t windowSquares)
{
    const int w = m_reference.Width(), h = m_reference.Height();
    const int64_t products = windowProducts(m_reference.Pixels(), m_search.Pixels(), x, y);
    // n² times the covariance and the variances, exact in 128 bits.
    const __int128 n = __int128(w) * h;
    // Pearson's r needs n x sum(ab) - sum(a) x sum(b) and the same form for each variance.
    // Reference {0, 2} and window {1, 5} give 2 x 10 - 2 x 6 = 8 with spreads 4 and 16, hence r =
    // 8 / sqrt(64) = 1.
    const __int128 covariance = n * products - __int128(m_referenceSum) * __int128(windowSum);
    const __int128 referenceSpread =
        n * __int128(m_referenceSquares) - __int128(m_referenceSum) * __int128(m_referenceSum);
    const __int128 windowSpread = n * __int128(windowSquares) - __int128(windowSum) * __int128(windowSum);
    const double nn = double(n) * double(n);
    const double vR = double(referenceSpread) / nn, vS = double(windowSpread) / nn;
    double r = 0.0;
    // A uniform side would mean dividing by zero, so r stays 0. The product is tested as well: two
    // variances of 1e-4 pass singly, but their product 1e-8 does not.
    if (vR >= kFlatVariance && vS >= kFlatVariance && std::fabs(vR * vS) >= kFlatVariance)
        r = double(covariance) / std::sqrt(double(referenceSpread) * double(windowSpread));
    // The first position must be taken even at r = -1, which does not exceed the initial value.
    // Later ties lose, so among equals the one visited first, on the innermost ring, wins.
    if (!m_best.found || r > m_best.value)
        m_best = Best{true, double(x), double(y), r};
    m_ringBest = std::max(m_ringBest, r);
    // Refinement writes here too, over a map that may have been dilated; the candidates have been
    // extracted by then.
    if (m_mapRows != nullptr)
        m_mapRows[y][x] = correlationGrey(r, m_greyFlags);
    return strideAfter(r, m_stepWidth);
}

bool CBmpxPatternSearch::WalkRing(long long radius)
{
    m_ringBest = -1.0;
    const long long maxX = m_search.Width() - m_reference.Width();
    const long long maxY = m_search.Height() - m_reference.Height();
    if (maxX < 0 || maxY < 0)
        return false;
    const long long cx = m_centreX, cy = m_centreY, side = 2 * radius + 1;
    // Each side leaves out the corners already covered, so no position is evaluated twice: radius
    // 1 gives 3 + 2 + 2 + 1 = 8 positions. At radius 0 only the top side has an offset, the centre
    // itself.
    const RingSide sides[4] = {
        {cx - radius, cy - radius, 1, 0, 0, side - 1},   // top, left to right
        {cx + radius, cy - radius, 0, 1, 1, side - 1},   // right, top to bottom
        {cx + radius, cy + radius, -1, 0, 1, side - 1},  // bottom, right to left
        {cx - radius, cy + radius, 0, -1, 1, side - 2},  // left, bottom to top
    };
    const bool dynamic = (m_flags & BMPX_SEARCH_DYNAMIC) != 0;
    // Carried over from one side to the next, so a good match at the end of a side also keeps the
    // start of the next one dense.
    long long stride = m_stepWidth;
    bool anyValid = false;
    for (const RingSide& s : sides) {
        long long low = 0, high = 0;
        if (!validOffsets(s, maxX, maxY, &low, &high))
            continue;
        const bool alongRow = s.dx != 0;
        const long long lowEnd = alongRow ? s.startX + s.dx * low : s.startY + s.dy * low;
        const long long highEnd = alongRow ? s.startX + s.dx * high : s.startY + s.dy * high;
        // Two sides run towards smaller coordinates, while the line sums are prepared for an
        // ascending range.
        m_line.Prepare(m_search.Pixels(), alongRow, int(alongRow ? s.startY : s.startX), int(std::min(lowEnd, highEnd)),
                       int(std::max(lowEnd, highEnd)), m_reference.Width(), m_reference.Height());
        const auto evaluateAt = [&](long long i) {
            const int x = int(s.startX + s.dx * i), y = int(s.startY + s.dy * i);
            uint64_t sum = 0, squares = 0;
            m_line.At(alongRow ? x : y, &sum, &squares);
            return Evaluate(x, y, sum, squares);
        };
        // Set before the walk, because dynamic strides may pass over all valid offsets of a side.
        // The ring still counts as reached and the spiral goes on.
        anyValid = true;
        if (!dynamic) {
            for (long long i = low; i <= high; ++i)
                evaluateAt(i);
            continue;
        }
        // Positions outside the region keep the stride: jump over them.
        for (long long i = s.first; i <= high;) {
            if (i < low) {
                // Rounds the distance up to whole strides: from i = 0 with low = 7 and stride 3 it
                // lands on 9, just as stepping 0, 3, 6, 9 would.
                i += (low - i + stride - 1) / stride * stride;
                continue;
            }
            stride = evaluateAt(i);
            i += stride;
        }
    }
    return anyValid;
}

// A ring's radius is the larger of the x and y distances. With maxX 10, maxY 4 and centre (3, 2)
// the result is 7.
long long CBmpxPatternSearch::OuterRadius() const
{
    const long long maxX = m_search.Width() - m_reference.Width();
    const long long maxY = m_search.Height() - m_reference.Height();
    return std::max(
        {std::llabs(m_centreX), std::llabs(maxX - m_centreX), std::llabs(m_centreY), std::llabs(maxY - m_centreY)});
}

// Ends at the first ring without a valid position, since from a centre inside the region all wider
// rings miss it as well. Escape also ends it, and DirectSearch carries on with the best position
// found so far.
void CBmpxPatternSearch::WalkRingsFromCentre()
{
    for (long long radius = 0;;) {
        if (!WalkRing(radius) || utlKeyPressed(kEscape))
            break;
        radius += (m_flags & BMPX_SEARCH_DYNAMIC) ? strideAfter(m_ringBest, m_stepWidth) : m_stepWidth;
    }
}

// Replaces m_best, so the caller must save an earlier result. With x = 12 and maxX = 10 the walk
// starts at ring 2; if that lies beyond lastRing, nothing is walked and m_best.found stays false.
void CBmpxPatternSearch::RefineAround(int x, int y, long long lastRing)
{
    m_best = Best{};
    m_centreX = x;
    m_centreY = y;
    const long long maxX = m_search.Width() - m_reference.Width();
    const long long maxY = m_search.Height() - m_reference.Height();
    // Rings nearer than the region or beyond its far corner hold no valid
    // position.
    const long long nearest =
        std::max({0LL, -static_cast<long long>(x), x - maxX, -static_cast<long long>(y), y - maxY});
    const long long last = std::min(lastRing, OuterRadius());
    for (long long radius = nearest; radius <= last; ++radius)
        WalkRing(radius);
}

// Walks the whole region, picks candidates, refines them and converts them to image coordinates.
// `outcome` is written only on success. The map stays with the engine for WriteVerification.
BOOL CBmpxPatternSearch::DirectSearch(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options,
                                      SearchOutcome* outcome)
{
    if (!AttachViews(reference, search, options))
        return FALSE;
    const DWORD flags = options.dwFlags;
    const POINT start = options.ptStart;
    // The record's start is in image coordinates, the centre relative to the search region.
    // Without a start the spiral begins in the middle of the valid positions.
    if (flags & BMPX_SEARCH_START) {
        m_centreX = start.x - m_search.Left();
        m_centreY = start.y - m_search.Top();
    } else {
        m_centreX = (m_search.Width() - m_reference.Width()) / 2;
        m_centreY = (m_search.Height() - m_reference.Height()) / 2;
    }
    if ((flags & (BMPX_SEARCH_VERIFY | BMPX_SEARCH_MULTIPLE)) && !CreateMap())
        return FALSE;
    const int stepWidth = (flags & BMPX_SEARCH_STEP) ? std::max(int(options.nStep), 2) : 1;
    StartReference(stepWidth, flags);
    WalkRingsFromCentre();
    if (!m_best.found)
        return FALSE;
    // RefineAround overwrites m_best, and this result is still needed when no candidate survives.
    const Best whole = m_best;

    std::vector<tagBMPX_CORRELATIONPEAK> candidates;
    if (flags & BMPX_SEARCH_MULTIPLE) {
        // The cut goes in as a grey level of the map. A quarter of the pattern's size on each side
        // means that a pattern 40 wide compares 10 pixels to the left and right.
        if (!extractCorrelationPeaks(m_map, correlationGrey(options.dCut, m_greyFlags), dilationSizeOf(stepWidth),
                                     m_reference.Width() / 4, m_reference.Height() / 4, &candidates))
            return FALSE;
    } else {
        const int x = matRoundD(whole.x), y = matRoundD(whole.y);
        candidates.push_back({whole.x, whole.y, whole.value, RECT{x, y, x, y}});
    }
    // A single search at step width 1 has already seen every position near its maximum, so it
    // skips this.
    if (stepWidth != 1 || (flags & BMPX_SEARCH_MULTIPLE)) {
        m_stepWidth = 1;
        m_flags &= ~DWORD(BMPX_SEARCH_DYNAMIC);
        std::vector<tagBMPX_CORRELATIONPEAK> refined;
        for (tagBMPX_CORRELATIONPEAK c : candidates) {
            // Reaches up to the neighbouring ring of the coarse walk. At step width 1 only the
            // candidate's own position is evaluated, which turns its grey level into a
            // coefficient.
            RefineAround(matRoundD(c.x), matRoundD(c.y), stepWidth - 1);
            if (!m_best.found)
                continue;  // a maximum where the pattern does not fit
            c.x = m_best.x;
            c.y = m_best.y;
            c.dValue = m_best.value;
            refined.push_back(c);
        }
        candidates.swap(refined);
    }
    if (flags & BMPX_SEARCH_MULTIPLE)
        dropBelowCut(&candidates, options.dCut);
    for (tagBMPX_CORRELATIONPEAK& c : candidates) {
        c.x += m_search.Left();
        c.y += m_search.Top();
        // The rectangle still holds the bounds of the group in the map; refinement moved only x
        // and y.
        OffsetRect(&c.rcArea, m_search.Left(), m_search.Top());
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.dValue > b.dValue; });

    // A multiple search without surviving peaks still succeeds: it reports the best position of
    // the whole walk and an empty list.
    if (candidates.empty()) {
        if (!(flags & BMPX_SEARCH_MULTIPLE))
            return FALSE;
        outcome->x = whole.x + m_search.Left();
        outcome->y = whole.y + m_search.Top();
        outcome->value = whole.value;
    } else {
        outcome->x = candidates.front().x;
        outcome->y = candidates.front().y;
        outcome->value = candidates.front().dValue;
    }
    if (flags & BMPX_SEARCH_MULTIPLE)
        outcome->peaks = std::move(candidates);
    return TRUE;
}

void CBmpxPatternSearch::WriteVerification(const tagBMPX_SEARCHOPTIONS& options) const
{
    if (!(options.dwFlags & BMPX_SEARCH_VERIFY) || options.wVerifyImage == 0xFFFF || m_map == 0xFFFF)
        return;
    // 0x0CFF names register 0x0C itself, not cut to any image.
    constexpr WORD kRegister = 0x0CFF;
    RECT saved{};
    const BOOL hadRegister = bmpGetROI(kRegister, &saved);
    const bool centred = (options.dwFlags & BMPX_SEARCH_CENTERMAP) != 0;
    // Moves the map by half the pattern, so that a value appears at the middle of its window and
    // not at the top-left corner.
    const LONG dx = centred ? m_reference.Width() / 2 : 0, dy = centred ? m_reference.Height() / 2 : 0;
    constexpr LONG kFar = 65535;
    const RECT region{std::min(m_search.Left() + dx, kFar), std::min(m_search.Top() + dy, kFar),
                      std::min(m_search.Left() + m_search.Width() - 1 + dx, kFar),
                      std::min(m_search.Top() + m_search.Height() - 1 + dy, kFar)};
    const WORD verify = kpxBufferOf(options.wVerifyImage);
    // The copy must come before the clearing, and both before the map goes in. The register's
    // number in the high byte confines that last copy to the region.
    if (imgCopy(m_search.Buffer(), verify)) {
        bmpClear(verify, 0, 0xFFFF);
        if (bmpSetROI(kRegister, &region))
            bmpCopy(m_map, WORD(verify | 0x0C00));
    }
    // The register is shared beyond this call, so a region it held before is put back.
    if (hadRegister)
        bmpSetROI(kRegister, &saved);
}

}  // namespace pixutil
