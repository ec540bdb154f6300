// The coarse-to-fine search: both regions reduced by the zoom, searched
// directly, and every candidate refined at full resolution in a
// neighbourhood as large as its area and the step width.
#include <kpx/buffers.h>
#include <zylmath/image_arrays.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>

#include "pattern_search_engine.h"

namespace pixutil {
namespace {

// A buffer that is freed when it goes out of scope.
class TemporaryImage {
public:
    // Takes over the buffer: the destructor frees it, so nobody else may. 0xFFFF is accepted and
    // means there is nothing to free.
    explicit TemporaryImage(WORD buffer) : m_buffer(buffer) { }
    ~TemporaryImage()
    {
        if (m_buffer != 0xFFFF)
            imgFree(m_buffer);
    }
    TemporaryImage(const TemporaryImage&) = delete;
    TemporaryImage& operator=(const TemporaryImage&) = delete;
    WORD get() const { return m_buffer; }

private:
    WORD m_buffer;
};

// The width x height image `rows` resampled bilinearly into a new 8-bit
// image of the given size; 0xFFFF on failure.
WORD resampled(void** rows, int width, int height, int newWidth, int newHeight)
{
    // A strong reduction can round a side down to nothing: 3 pixels at zoom 0.1 give 0.3, hence 0,
    // and the whole coarse search then fails.
    if (newWidth < 1 || newHeight < 1)
        return 0xFFFF;
    const WORD buffer = imgAlloc(newWidth, newHeight, 1);
    if (buffer == 0xFFFF)
        return buffer;
    bmpSetType(buffer, KPX_TYPE_MONO);
    LPBYTE* target = bmpAllocRowPointers(buffer);
    const bool done = target != nullptr &&
        matZoomImage(uint32_t(width), uint32_t(height), 1, rows, nullptr, uint32_t(newWidth), uint32_t(newHeight),
                     reinterpret_cast<void**>(target), nullptr, 1) != 0;
    // The row pointers are released on success and failure alike, the image only on failure. On
    // success the caller owns the returned buffer.
    if (target != nullptr)
        bmpFreeRowPointers(target);
    if (!done) {
        imgFree(buffer);
        return 0xFFFF;
    }
    return buffer;
}

WORD reducedCopy(const CBmpxSearchImage& view, double zoom)
{
    // Each side is rounded separately, so the true scale can differ a little from the zoom: 101
    // pixels at 0.25 become 25, not 25.25. The refinement at full resolution makes up for such
    // small shifts.
    return resampled(view.Rows(), view.Width(), view.Height(), matRoundD(view.Width() * zoom),
                     matRoundD(view.Height() * zoom));
}

}  // namespace

BOOL CBmpxPatternSearch::CoarseToFineSearch(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options,
                                            SearchOutcome* outcome)
{
    // Must come first: the reduced copies, the offsets of the search region and the refinement all
    // read the views attached here.
    if (!AttachViews(reference, search, options))
        return FALSE;
    const double zoom = options.dZoom;
    const DWORD flags = options.dwFlags;
    const TemporaryImage reducedReference(reducedCopy(m_reference, zoom));
    const TemporaryImage reducedSearch(reducedCopy(m_search, zoom));
    if (reducedReference.get() == 0xFFFF || reducedSearch.get() == 0xFFFF)
        return FALSE;

    tagBMPX_SEARCHOPTIONS reduced = options;
    WORD w = 0, h = 0;
    bmpGetDimension(reducedReference.get(), &w, &h);
    // The caller's rectangles are in full-size coordinates, so they are replaced by ones spanning
    // the reduced images. Bounds are inclusive: a width of 50 gives right = 49.
    reduced.rcReference = RECT{0, 0, w - 1, h - 1};
    bmpGetDimension(reducedSearch.get(), &w, &h);
    reduced.rcSearch = RECT{0, 0, w - 1, h - 1};
    reduced.dwFlags |= BMPX_SEARCH_ROIS;
    if (flags & BMPX_SEARCH_START) {
        const POINT start = options.ptStart;
        // From image coordinates to the region's, then to the reduced scale: start 140 in a region
        // whose left is 100 becomes 20 at zoom 0.5.
        reduced.ptStart =
            POINT{matRoundD((start.x - m_search.Left()) * zoom), matRoundD((start.y - m_search.Top()) * zoom)};
    }
    // With the zoom flag cleared, the nested bmpxSearchPattern call takes the direct search
    // instead of coming back here without end.
    reduced.dwFlags &= ~DWORD(BMPX_SEARCH_ZOOM | BMPX_SEARCH_CENTERMAP | BMPX_SEARCH_LOADFILE);
    reduced.dZoom = 1.0;
    // A requested step shrinks with the images but stays at least 2: at zoom 0.25 a step of 8
    // becomes 2, and a step of 4 would become 1 and is raised to 2.
    reduced.nStep = (flags & BMPX_SEARCH_STEP) ? std::max(matRoundD(options.nStep * zoom), 2) : 1;
    // The record was copied from the caller's, pointer included. Unless it is cleared, a nested
    // search that returns no list would leave the caller's own list to be read and freed below.
    reduced.pPeaks = nullptr;
    reduced.nPeaks = 0;
    reduced.wVerifyImage = 0xFFFF;
    const TemporaryImage reducedVerify((flags & BMPX_SEARCH_VERIFY) ? imgAlloc(m_search.Width(), m_search.Height(), 1)
                                                                    : WORD(0xFFFF));
    if (flags & BMPX_SEARCH_VERIFY) {
        if (reducedVerify.get() == 0xFFFF)
            return FALSE;
        reduced.wVerifyImage = reducedVerify.get();
    }

    double position[2] = {0.0, 0.0};
    double value = -1.0;
    const BOOL found = bmpxSearchPattern(reducedReference.get(), reducedSearch.get(), position, &value, &reduced);
    if (flags & BMPX_SEARCH_VERIFY) {
        LPBYTE* rows = bmpAllocRowPointers(reducedVerify.get());
        // The nested search's map is enlarged to the size of the full search region before it is
        // adopted. Its dimensions are read back from the buffer, and only a map of one byte per
        // pixel is used.
        if (rows != nullptr && bmpGetDimension(reducedVerify.get(), &w, &h) == 1)
            AdoptMap(resampled(reinterpret_cast<void**>(rows), w, h, m_search.Width(), m_search.Height()));
        if (rows != nullptr)
            bmpFreeRowPointers(rows);
    }
    // Nothing leaks here: a failed search never stores a list in the record.
    if (!found)
        return FALSE;

    std::vector<tagBMPX_CORRELATIONPEAK> candidates;
    if (reduced.pPeaks != nullptr)
        candidates.assign(reduced.pPeaks, reduced.pPeaks + reduced.nPeaks);
    // Freed as soon as it is copied, so the returns further down need not care about it.
    bmpxFreeCorrelationPeakList(reduced.pPeaks);
    const bool listed = !candidates.empty();
    if (!listed) {
        const int x = matRoundD(position[0]), y = matRoundD(position[1]);
        // Without a list the single best position is refined, its area being just its own pixel.
        // The -1.0 is never read, since the refinement supplies the value.
        candidates.push_back({position[0], position[1], -1.0, RECT{x, y, x, y}});
    }

    StartReference(1, 0);
    std::vector<tagBMPX_CORRELATIONPEAK> refined;
    for (const tagBMPX_CORRELATIONPEAK& c : candidates) {
        const RECT& a = c.rcArea;
        const double rx = std::max(std::fabs(c.x - a.left), std::fabs(c.x - a.right + 1));
        const double ry = std::max(std::fabs(c.y - a.top), std::fabs(c.y - a.bottom + 1));
        // The reach is measured in reduced pixels and divided by the zoom: 3 at zoom 0.25 gives a
        // radius of 12, but a step width of 16 raises it to 16.
        const int radius = matRoundD(std::max(std::max(rx, ry) / zoom, double(options.nStep)));
        // Works in coordinates of the search region and leaves its result in m_best, which the
        // next candidate overwrites. The region's corner is therefore added below: 40 in a region
        // starting at 100 is reported as 140.
        RefineAround(matRoundD(c.x / zoom), matRoundD(c.y / zoom), radius);
        if (!m_best.found)
            continue;  // nothing of the neighbourhood fits the pattern
        const int x = matRoundD(m_best.x) + m_search.Left(), y = matRoundD(m_best.y) + m_search.Top();
        refined.push_back({m_best.x + m_search.Left(), m_best.y + m_search.Top(), m_best.value, RECT{x, y, x, y}});
    }
    if (refined.empty())
        return FALSE;
    if ((flags & BMPX_SEARCH_MULTIPLE) && listed) {
        // The cut is applied to the copy only, so the position and value below are reported even
        // if every listed peak falls to it.
        outcome->peaks = refined;
        dropBelowCut(&outcome->peaks, options.dCut);
    }
    // The refined peaks keep the order of the candidates, so this is the first candidate that
    // could be refined.
    outcome->x = refined.front().x;
    outcome->y = refined.front().y;
    outcome->value = refined.front().dValue;
    return TRUE;
}

}  // namespace pixutil
