/*
 * Reduces a correlation map to a list of separate peaks. The map is dilated in place, its local
 * maxima are copied into a temporary image of the same size, and the imaging library's particle
 * detection joins touching maxima into groups that a callback lists one by one. Dilation has to
 * come first: it fills the pixels a coarse walk left out, which would otherwise split one summit
 * into many. Peak values remain grey levels of the map; turning them into coefficients is left to
 * the caller, whose map stays dilated.
 */
#include "pattern_search_peaks.h"

#include <imgproc/thresholds.h>
#include <kpx/buffers.h>
#include <kpx/morphology.h>
#include <kpx/particles.h>
#include <kpx/regions.h>
#include <zylbase/image_buffers.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>

namespace pixutil {
namespace {

constexpr LONG M = KPX_MOR_OUTSIDE;
// Near-round elements of the sizes 3, 5 and 7, row by row.
constexpr LONG kElement3[] = {M, 0, 0, 0, 0, 0, M, 0, 0};
constexpr LONG kElement5[] = {M, 0, 0, 0, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, M, 0, 0, 0, 0, M, 0, 0, 0, M};
constexpr LONG kElement7[] = {M, M, 0, 0, 0, 0, M, M, 0, 0, 0, 0, 0, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, M, 0, 0, 0, 0, 0, 0, M, 0, 0, 0, 0, 0, M, M, M, 0, 0, 0, 0, M};

BOOL dilateMap(WORD map, int size)
{
    const LONG* table = size == 3 ? kElement3 : size == 5 ? kElement5 : size == 7 ? kElement7 : nullptr;
    // No element for this size counts as success, which lets a search at step width 1 pass through
    // with its map unchanged.
    if (table == nullptr)
        return TRUE;
    HKPXSTRUCT element = morCreateStruct(1, size, size, 1, table);
    if (element == nullptr)
        return FALSE;
    // The result is held back so that the element is destroyed whether or not the dilation worked.
    const BOOL dilated = morDilate(map, map, element);
    morDestroyStruct(element);
    return dilated;
}

// out[i] = the largest of in[i - radius .. i + radius] (cut at the ends),
// for `count` values `step` apart.
void slidingMaximum(const BYTE* in, BYTE* out, int count, size_t step, int radius, std::vector<int>& window)
{
    // Each index enters the window once, so `count` entries suffice and the cost does not grow
    // with the radius. For 3 1 2 and radius 1 the result is 3 3 2.
    window.resize(size_t(count));
    int head = 0, tail = 0;  // window[head .. tail) holds indices of falling values
    int next = 0;
    for (int i = 0; i < count; ++i) {
        for (; next < count && next <= i + radius; ++next) {
            // A value no larger than a newer one can never be the maximum again, as the newer one
            // stays in reach longer. This keeps the values falling and the maximum at the head.
            while (tail > head && in[size_t(window[size_t(tail - 1)]) * step] <= in[size_t(next) * step])
                --tail;
            window[size_t(tail++)] = next;
        }
        // Needs no test for an empty window: the index added last is at least i, so the loop stops
        // there at the latest.
        while (window[size_t(head)] < i - radius)
            ++head;
        out[size_t(i) * step] = in[size_t(window[size_t(head)]) * step];
    }
}

// The pixels of at least `cut` that no pixel of their neighbourhood
// exceeds, into `maxima` (zero elsewhere); plateaus keep every pixel.
void markLocalMaxima(LPBYTE* rows, LPBYTE* maxima, int width, int height, BYTE cut, int rx, int ry)
{
    // The maximum over a rectangle is the column maximum of the row maxima, so two linear passes
    // replace a full scan around each pixel. The allocations may throw, which
    // extractCorrelationPeaks catches.
    std::vector<BYTE> rowMax(size_t(width) * size_t(height)), windowMax(rowMax.size());
    std::vector<int> window;
    for (int y = 0; y < height; ++y)
        slidingMaximum(rows[y], rowMax.data() + size_t(y) * size_t(width), width, 1, rx, window);
    for (int x = 0; x < width; ++x)
        slidingMaximum(rowMax.data() + x, windowMax.data() + x, height, size_t(width), ry, window);
    for (int y = 0; y < height; ++y) {
        std::fill(maxima[y], maxima[y] + width, BYTE(0));
        // The bottom rows and right columns stay zero. With height 100 and ry = 10 the last row
        // examined is 78, as 78 + 21 is still below 100.
        if (y + 2 * ry + 1 >= height)
            continue;
        for (int x = 0; x + 2 * rx + 1 < width; ++x) {
            const BYTE v = rows[y][x];
            // windowMax includes the pixel itself and is never below v, so the second test holds
            // only when v equals the maximum.
            if (v >= cut && v >= windowMax[size_t(y) * size_t(width) + size_t(x)])
                maxima[y][x] = v;
        }
    }
}

// What the particle callback fills: travels in the enumeration's context.
struct PeakCollection {
    // Neither member is owned; both must outlast the enumeration.
    std::vector<tagBMPX_CORRELATIONPEAK>* peaks;
    WORD image;
};

// Reads the value at the group's reference pixel from the maxima image, so dValue is a grey level
// from 0 to 255 at this stage.
BOOL collectPeak(const KPXPARTICLEINFO* info, LPVOID context)
{
    auto* collection = static_cast<PeakCollection*>(context);
    const double value = double(bmpReadPixel(collection->image, info->reference.x, info->reference.y, 1));
    collection->peaks->push_back({double(info->reference.x), double(info->reference.y), value, info->bounds});
    return TRUE;
}

// The engine's mask is off while the peaks are detected and given back
// as it was.
class MaskOff {
public:
    MaskOff() : m_raw(bmpGetMask(&m_table)), m_enabled(opGetMaskEnable())
    {
        bmpSetMaskLUT(0);
        bmpSetMask(Mask(), 0, FALSE);
        opSetMaskEnable(FALSE);
    }
    ~MaskOff()
    {
        // Bit 0x1000 of the value read goes back inverted as the third argument, the remaining
        // bits as the mask.
        bmpSetMask(Mask(), m_table, m_raw != 0xFFFF && !(m_raw & 0x1000));
        opSetMaskEnable(m_enabled);
    }
    MaskOff(const MaskOff&) = delete;
    MaskOff& operator=(const MaskOff&) = delete;

private:
    // 0xFFFF has to pass whole: clearing the bit would turn it into 0xEFFF.
    WORD Mask() const { return m_raw == 0xFFFF ? WORD(0xFFFF) : WORD(m_raw & ~0x1000); }

    // Must be declared before m_raw. Members are initialised in this order, and m_raw's
    // initialiser fills m_table; the other way round the 0 would overwrite what was read.
    DWORD m_table = 0;
    WORD m_raw;
    BOOL m_enabled;
};

BOOL detectPeaks(WORD maxima, BYTE cut, std::vector<tagBMPX_CORRELATIONPEAK>* peaks)
{
    HTHRESHOLD threshold = thrCreate(double(cut), 255.0);
    if (threshold == nullptr)
        return FALSE;
    KPXTHRESHOLD range{double(cut), 255.0};
    HKPXDTC parameters = dtcCreate(KPX_DTC_DETECT | KPX_DTC_FOUR, 1, 0x7FFFFFFF, 0);
    BOOL done = FALSE;
    if (parameters != nullptr && thrGetPhase(threshold, 0, &range.low, &range.high, nullptr, nullptr, 0)) {
        int count = -1;
        {
            // The block ends the mask's suspension right after detection, before any peak is
            // enumerated.
            MaskOff maskOff;
            count = orvDetect(maxima, &range, parameters, 0) < 0 ? -1 : orvGetParticleCount(maxima);
        }
        if (count >= 0) {
            try {
                // Room for all peaks is made beforehand, so that push_back need not allocate, and
                // possibly throw, inside the library's enumeration.
                peaks->reserve(size_t(count));
                PeakCollection collection{peaks, maxima};
                done = orvEnumParticlesEx(maxima, &collectPeak, &collection, 0, 0, 0) >= 0;
            } catch (const std::bad_alloc&) {
                OutOfMemoryError();
            }
        }
        orvReleaseLink(maxima);
    }
    if (parameters != nullptr)
        dtcDestroy(parameters);
    thrDestroy(&threshold);
    return done;
}

}  // namespace

BOOL extractCorrelationPeaks(WORD map, BYTE cut, int dilationSize, int halfWidth, int halfHeight,
                             std::vector<tagBMPX_CORRELATIONPEAK>* peaks)
{
    peaks->clear();
    WORD width = 0, height = 0;
    // Dilation is tested last, so a map of the wrong type or depth is refused before it is
    // changed.
    if (bmpGetType(map) == 0 || bmpGetDimension(map, &width, &height) != 1 || !dilateMap(map, dilationSize))
        return FALSE;
    const WORD maxima = imgAlloc(width, height, 1);
    if (maxima == 0xFFFF)
        return TRUE;  // no room to look for maxima: none found
    LPBYTE* mapRows = bmpAllocRowPointers(map);
    LPBYTE* maximaRows = bmpAllocRowPointers(maxima);
    // Stays FALSE when row pointers are missing or memory runs out, and the cleanup below runs in
    // either case.
    BOOL done = FALSE;
    if (mapRows != nullptr && maximaRows != nullptr) {
        try {
            markLocalMaxima(mapRows, maximaRows, width, height, cut, halfWidth, halfHeight);
            done = detectPeaks(maxima, cut, peaks);
        } catch (const std::bad_alloc&) {
            OutOfMemoryError();
        }
    }
    if (mapRows != nullptr)
        bmpFreeRowPointers(mapRows);
    if (maximaRows != nullptr)
        bmpFreeRowPointers(maximaRows);
    imgFree(maxima);
    return done;
}

}  // namespace pixutil
