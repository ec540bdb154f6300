// The exports of the pattern search: the search itself, its record's
// defaults, peak lists and drawing them.
#include <pixutil/pattern_search.h>

#include <kpx/overlays.h>
#include <wem_format.h>
#include <win/global_ptr.h>
#include <windows.h>
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pattern_search_engine.h"

namespace pixutil {
namespace {

constexpr double kNoZoom = 1e-7;

// The wait cursor while the search runs.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back on every way out of
    // the search, failures included.
    WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { }
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// A record the search can run with: a zoom it uses lies in (0, 1], and the
// verification image is neither of the searched images (it is overwritten).
bool searchable(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options)
{
    // The range is tested in negated form so that a NaN zoom is refused too. Without
    // BMPX_SEARCH_ZOOM the value is ignored, whatever it holds.
    if ((options.dwFlags & BMPX_SEARCH_ZOOM) && !(options.dZoom > 0.0 && options.dZoom <= 1.0))
        return false;
    const WORD verify = options.wVerifyImage;
    // 0xFFFF stands for no verification image and passes. Other numbers are compared through
    // kpxBufferOf, not as they are given.
    return !(options.dwFlags & BMPX_SEARCH_VERIFY) || verify == 0xFFFF ||
        (kpxBufferOf(verify) != kpxBufferOf(reference) && kpxBufferOf(verify) != kpxBufferOf(search));
}

// The peak list handed to the caller: a global block, or null for none.
bool handOutPeaks(const std::vector<tagBMPX_CORRELATIONPEAK>& peaks, tagBMPX_CORRELATIONPEAK** list)
{
    *list = nullptr;
    // No peaks is a success with a null list, so a caller must not take null for an error.
    if (peaks.empty())
        return true;
    // The block comes from GlobalAllocPtr and belongs to the caller afterwards. It has to go back
    // through bmpxFreeCorrelationPeakList, never through free or delete.
    constexpr UINT kMoveableZeroed = 0x42;
    *list = static_cast<tagBMPX_CORRELATIONPEAK*>(
        GlobalAllocPtr(kMoveableZeroed, peaks.size() * sizeof(tagBMPX_CORRELATIONPEAK)));
    if (*list == nullptr) {
        OutOfMemoryError();
        return false;
    }
    std::copy(peaks.begin(), peaks.end(), *list);
    return true;
}

BOOL search(WORD reference, WORD search, double* position, double* correlation, tagBMPX_SEARCHOPTIONS& options)
{
    if (!searchable(reference, search, options))
        return FALSE;
    const WaitCursor wait;
    CBmpxPatternSearch engine;
    SearchOutcome outcome;
    // A zoom within 1e-7 of 1 would reduce nothing, so it takes the direct search: 1.0 gives a
    // difference of 0 and goes direct, 0.5 gives 0.5 and goes coarse to fine.
    const bool coarse = (options.dwFlags & BMPX_SEARCH_ZOOM) && std::fabs(1.0 - options.dZoom) >= kNoZoom;
    const BOOL found = coarse ? engine.CoarseToFineSearch(reference, search, options, &outcome)
                              : engine.DirectSearch(reference, search, options, &outcome);
    if (!found)
        return FALSE;
    tagBMPX_CORRELATIONPEAK* list = nullptr;
    // The list is allocated before anything is written for the caller. If memory runs out here,
    // the verification image, the record's peak fields, position and correlation are all still
    // untouched.
    if ((options.dwFlags & BMPX_SEARCH_MULTIPLE) && !handOutPeaks(outcome.peaks, &list))
        return FALSE;
    engine.WriteVerification(options);
    if (options.dwFlags & BMPX_SEARCH_MULTIPLE) {
        options.pPeaks = list;
        options.nPeaks = DWORD(outcome.peaks.size());
    }
    // Position needs room for two doubles, x then y. Either result pointer may be null when the
    // caller has no use for it.
    if (position != nullptr) {
        position[0] = outcome.x;
        position[1] = outcome.y;
    }
    if (correlation != nullptr)
        *correlation = outcome.value;
    return TRUE;
}

}  // namespace
}  // namespace pixutil

extern "C" BOOL bmpxSearchPattern(WORD reference, WORD search, double* position, double* correlation,
                                  tagBMPX_SEARCHOPTIONS* options)
{
    tagBMPX_SEARCHOPTIONS defaults;
    if (options == nullptr) {
        bmpxInitSearchPatternOptions(&defaults);
        options = &defaults;
    }
    // Loading replaces the record's contents and the load flag is cleared for the run, so the
    // caller's flags are kept here and put back after the search.
    const DWORD callerFlags = options->dwFlags;
    if (callerFlags & BMPX_SEARCH_LOADFILE) {
        if (!bmpxLoadSearchPatternOptions(options->szFile, options, 0))
            return FALSE;
        options->dwFlags &= ~DWORD(BMPX_SEARCH_LOADFILE);
    }
    const BOOL found = pixutil::search(reference, search, position, correlation, *options);
    options->dwFlags = callerFlags;
    return found;
}

extern "C" BOOL bmpxInitSearchPatternOptions(tagBMPX_SEARCHOPTIONS* options)
{
    if (options == nullptr)
        return FALSE;
    // Zeroing turns every flag off and leaves the peak list null with a count of 0. Only fields
    // whose default is not zero are set below.
    std::memset(options, 0, sizeof *options);
    options->nStep = 1;
    options->dZoom = 1.0;
    options->dCut = 0.4;
    options->wVerifyImage = 0xFFFF;
    return TRUE;
}

extern "C" BOOL bmpxFreeCorrelationPeakList(tagBMPX_CORRELATIONPEAK* list)
{
    // Null is harmless but reported as FALSE. The coarse-to-fine search relies on this when its
    // inner search returned no list.
    if (list == nullptr)
        return FALSE;
    GlobalFreePtr(list);
    return TRUE;
}

extern "C" BOOL bmpxDrawFoundPatterns(HOVRDC dc, const tagBMPX_CORRELATIONPEAK* list, DWORD count, RECT reference,
                                      DWORD colour, BOOL showValues)
{
    if (dc == nullptr)
        return FALSE;
    // The rectangle's bounds are inclusive: left 10 and right 19 make a box 10 wide. Only its size
    // is used; the peaks give the places.
    const int width = reference.right - reference.left + 1, height = reference.bottom - reference.top + 1;
    // A null list draws no boxes whatever the count, yet the view is still redrawn and the call
    // succeeds.
    for (DWORD i = 0; list != nullptr && i < count; ++i) {
        const int x = matRoundD(list[i].x), y = matRoundD(list[i].y);
        ovrSetColor(dc, colour);
        ovrRectangle(dc, x, y, width, height);
        if (showValues) {
            char text[32];
            WEM_sprintf(text, sizeof text, "%5.2lf", list[i].dValue);
            ovrTextOut(dc, x + 2, y + 2, text);
        }
    }
    ovrDrawView(dc, 0, 1);
    return TRUE;
}
