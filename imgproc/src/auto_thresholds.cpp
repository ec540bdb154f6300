// Automatic thresholds from histograms and images, and the threshold
// objects made from them.
#include "imgproc/auto_thresholds.h"
#include "threshold_internal.h"

#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace imgproc {

// Sets the phases of an object (made when *h is null) from thresholds, as
// the automatic page and thrAutoCreate do: with background 1 the first
// threshold only closes the dark background; with background 2 the values
// above the last threshold stay background; otherwise the last phase runs
// to `top`.
BOOL phasesFromThresholds(HTHRESHOLD* h, const unsigned* thresholds, unsigned count, const ATHR_PARAM* params,
                          double top);

}  // namespace imgproc

// Looks for count thresholds, which divide the interval lo to hi into count + 1 phases. The array
// must have room for count values. It is filled with evenly spaced starting values before the
// search, so it can hold numbers even when the result is 0; use them only after a non-zero return.
extern "C" int hisTTest(HHISTOGRAM histogram, unsigned* thresholds, unsigned count, unsigned lo, unsigned hi)
{
    // No phases to divide, or an empty or reversed interval, give nothing.
    if (histogram == nullptr || thresholds == nullptr || count == 0 || lo >= hi)
        return 0;
    // With lo 0, hi 255 and count 3 the starting values are 85, 170 and 255. The product is formed
    // in 64 bits because (k + 1) * (hi - lo) can exceed 32 bits for a wide interval.
    for (unsigned k = 0; k < count; ++k)
        thresholds[k] = unsigned((unsigned long long)(k + 1) * (hi - lo) / count + lo);
    if (count > 10)
        return 0;
    const UINT bins = hisGetCount(histogram);
    // Bins beyond the histogram are empty: the search would drop them.
    const unsigned last = std::min<unsigned>(hi, bins - 1);
    // An interval that starts past the last bin, such as lo 300 with 256 bins, has nothing to
    // search.
    if (lo > last)
        return 0;
    // The search takes doubles while the histogram holds DWORD counts. The copy starts at bin 0,
    // not at lo, so that grey values remain valid indices into it.
    std::vector<double> copy;
    try {
        copy.assign(size_t(last) + 1, 0.0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    const DWORD* counts = hisGetPtr(histogram);
    for (unsigned i = 0; i <= last; ++i)
        copy[i] = counts[i];
    return nmeMultiPhaseTTest(copy.data(), int(lo), int(last), thresholds, nullptr, nullptr, count + 1);
}

// Handles images of one or two bytes a pixel and returns 0 for others. With absolute 0 the passed
// lo and hi are ignored and worked out from the two fractions.
extern "C" int bmpTTestHist(WORD image, unsigned* thresholds, unsigned count, int lo, int hi, double lowFraction,
                            double highFraction, int absolute)
{
    try {
        int bytes = bmpGetDimension(image, nullptr, nullptr);
        if (bytes < 1 || bytes > 2)
            return 0;
        HHISTOGRAM h = hisAlloc(bytes == 2 ? 65536 : 256, 0);
        if (h == nullptr) {
            OutOfMemoryError();
            return 0;
        }
        bmpHisto(image, 8 * bytes, hisGetPtr(h));
        // bmpHisto writes straight into the count array, so the update has to come before the sum
        // and the limits are asked for.
        hisUpdate(h);
        if (absolute == 0) {
            // Fractions become pixel counts: with 10000 pixels a fraction of 0.01 gives 100,
            // counted from bin 0 for lo and from the last bin for hi.
            double sum = hisGetSum(h);
            lo = int(hisGetMin(h, 0, double(imgproc::roundValue(sum * lowFraction))));
            hi = int(hisGetMax(h, hisGetCount(h) - 1, double(imgproc::roundValue(sum * highFraction))));
        }
        // Negative limits are caught before the casts, which would turn them into huge unsigned
        // values.
        int result = lo < 0 || hi < 0 ? 0 : hisTTest(h, thresholds, count, unsigned(lo), unsigned(hi));
        hisFree(&h);
        return result;
    } catch (...) {
        // Exceptions must not pass through the C interface, so they end as a plain failure.
        return 0;
    }
}

namespace imgproc {

// Works in two passes, first the colours of new phases, then the bounds. On FALSE an object may
// already be in *h, partly set, and the caller has to deal with it; thrAutoCreate destroys it.
BOOL phasesFromThresholds(HTHRESHOLD* h, const unsigned* t, unsigned count, const ATHR_PARAM* params, double top)
{
    const UINT phases = params->phases;
    UINT existing = 0;
    int colourIndex = 9;
    if (*h == nullptr) {
        *h = cthrCreate(phases, 1);
        if (*h == nullptr)
            return FALSE;
    } else {
        // An object with phases keeps their colours; added phases continue from the colour after
        // its last one.
        thrGetCount(*h, &existing);
        COLORREF last = 0;
        if (existing > 0 && thrGetPhase(*h, existing - 1, nullptr, nullptr, &last, nullptr, 0))
            colourIndex = ovlCvtColorRef(last) + 1;
        if (!cthrSetCount(*h, phases)) {
            OutOfMemoryError();
            return FALSE;
        }
    }
    for (UINT p = 0; p < phases; ++p) {
        // Minus one means the phase already has a colour and is skipped. The mask keeps the index
        // within 16 colours: in a new object phase 6 gets 15 and phase 7 wraps to 0.
        int index = existing == 0 ? 9 + int(p) : (p >= existing ? colourIndex++ : -1);
        if (index >= 0 && !thrSetPhase(*h, p, -HUGE_VAL, -HUGE_VAL, int(ovlGetColorRef(index & 15)), nullptr)) {
            OutOfMemoryError();
            return FALSE;
        }
    }
    double lower = 0.0;
    unsigned first = 0;
    // Thresholds 80 and 150 with two phases and top 255 give 81 to 150 and 151 to 255 here. With
    // background 2 the same thresholds give 0 to 80 and 81 to 150.
    if (params->background == 1 && count > 0) {
        lower = double(t[0]) + 1.0;
        first = 1;
    }
    UINT closed = 0;
    for (unsigned k = first; k < count && closed < phases; ++k, ++closed) {
        if (!thrSetPhase(*h, closed, lower, double(t[k]), -1, nullptr)) {
            OutOfMemoryError();
            return FALSE;
        }
        lower = double(t[k]) + 1.0;
    }
    // With neither background setting, two phases have one threshold: 80 gives 0 to 80 from the
    // loop and 81 to top here.
    if (closed < phases && params->background != 2 && !thrSetPhase(*h, closed, lower, top, -1, nullptr)) {
        OutOfMemoryError();
        return FALSE;
    }
    return TRUE;
}

}  // namespace imgproc

// Returns a new object that the caller must destroy, or null when the parameters, the image or the
// search give none.
extern "C" HTHRESHOLD thrAutoCreate(WORD image, const ATHR_PARAM* params)
{
    if (params == nullptr)
        return nullptr;
    try {
        const DWORD background = params->background;
        // A background phase needs one more dividing line, hence as many thresholds as phases
        // instead of one fewer. The signed 64-bit type makes zero phases come out as 0 or -1,
        // which the next test rejects, instead of wrapping round.
        const long long count = background == 1 || background == 2 ? (long long)params->phases
                                                                    : (long long)params->phases - 1;
        if (count < 1 || count > 10)
            return nullptr;
        int bytes = bmpGetDimension(image, nullptr, nullptr);
        if (bytes < 1 || bytes > 2)
            return nullptr;
        WORD reference = image;
        WORD region = 0;
        if (params->roi == 1) {
            region = imroiAlloc(image, 1);
            if (region == 0 || !bmpSetROIPos(region, params->posX, params->posY) ||
                !bmpSetROISize(region, params->sizeX, params->sizeY)) {
                if (region != 0)
                    imroiFree(region);
                return nullptr;
            }
            // Joins the region's bits with the image's low byte, so that the histogram is taken
            // through the region.
            reference = WORD(region | (image & 0xFF));
        }
        std::vector<unsigned> thresholds(size_t(count), 0);
        HTHRESHOLD h = nullptr;
        if (bmpTTestHist(reference, thresholds.data(), unsigned(count), imgproc::roundValue(params->low),
                         imgproc::roundValue(params->high), params->cutLow * 0.01, params->cutHigh * 0.01,
                         params->hisCut == 2)) {
            // The last automatic phase ends at the largest grey value.
            const double top = bytes == 2 ? 65535.0 : 255.0;
            if (!imgproc::phasesFromThresholds(&h, thresholds.data(), unsigned(count), params, top))
                cthrDestroy(&h);
        }
        // The region is only needed for the histogram and is released whether or not thresholds
        // were found.
        if (region != 0)
            imroiFree(region);
        return h;
    } catch (...) {
        return nullptr;
    }
}
