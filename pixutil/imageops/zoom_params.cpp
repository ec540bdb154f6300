// Completing the resize record from the caller's wishes, the saved
// settings and, on request, the "Resize" dialog.
#include <afx/module_state.h>
#include <pixutil/zoom.h>
#include <zylmath/zylmath.h>

#include <cmath>

#include "dialog_support.h"
#include "library.h"
#include "zoom_dialog.h"
#include "zoom_settings.h"

namespace pixutil {
namespace zoom_params_local {

// Turns a partly filled resize record into one with size, factors, interpolation and ratio switch
// all set. bmpxGetZoomParams works on a copy: it fills gaps from the saved settings, by one of two
// rules chosen with BMPX_ZOOM_FACTORS_FIRST, lets completeSizes make sizes and factors agree, and
// may then show the dialog. The caller's record is written on success or when the dialog ends
// without OK; other failures leave it untouched.
constexpr double kSameFactor = 1e-7;

// A factor is not given when both of its halves match the mark.
bool factorGiven(double value) { return value != BMPX_ZOOM_NOT_GIVEN; }
bool given(DWORD value) { return value != BMPX_ZOOM_NOT_GIVEN_SIZE; }
bool usableFactor(double value) { return !factorGiven(value) || usableZoomFactor(value); }

// Wishes that no completion can serve: unknown interpolation codes and
// factors that are not finite positive numbers.
bool wishesUsable(const tagBMPX_ZOOMINFO& info)
{
    // The source sides are divisors in completeSizes, so zero is refused up front.
    return info.sourceWidth > 0 && info.sourceHeight > 0 && (!given(info.interpolation) || info.interpolation <= 2) &&
        usableFactor(info.zoomX) && usableFactor(info.zoomY);
}

void takeSaved(tagBMPX_ZOOMINFO& info, const ZoomSettings& s)
{
    // Only one saved pair is taken. The other is marked as not given, so completeSizes derives it
    // from this image's sides.
    if (!s.factorLast()) {
        info.destinationWidth = s.width;
        info.destinationHeight = s.height;
        info.zoomX = info.zoomY = BMPX_ZOOM_NOT_GIVEN;
    } else {
        info.zoomX = s.zoomX;
        info.zoomY = s.zoomY;
        info.destinationWidth = info.destinationHeight = BMPX_ZOOM_NOT_GIVEN_SIZE;
    }
}

// Factors first: sizes count only when no more than one factor is given.
void completeFactorsFirst(tagBMPX_ZOOMINFO& info, const ZoomSettings& s)
{
    const bool gx = factorGiven(info.zoomX), gy = factorGiven(info.zoomY);
    if (!gx && !gy) {
        takeSaved(info, s);
        if (!given(info.keepRatio))
            info.keepRatio = DWORD(s.keepRatio);
    } else if (gx && gy) {
        if (!given(info.keepRatio))
            info.keepRatio = std::fabs(info.zoomX - info.zoomY) < kSameFactor ? 1 : 0;
        // Sizes are dropped because completeSizes would otherwise prefer them to the factors.
        info.destinationWidth = info.destinationHeight = BMPX_ZOOM_NOT_GIVEN_SIZE;
    } else {
        if (!given(info.keepRatio))
            info.keepRatio = DWORD(s.keepRatio);
        if (info.keepRatio == 1) {
            if (gx)
                info.zoomY = info.zoomX;
            else
                info.zoomX = info.zoomY;
        } else if (gx) {
            // The saved proportion carries over: saved factors 2 by 1 and a given X of 3 make Y
            // 1.5.
            info.zoomY = s.zoomY / s.zoomX * info.zoomX;
        } else {
            info.zoomX = s.zoomX / s.zoomY * info.zoomY;
        }
    }
}

// Sizes and factors made to agree; false when a factor is missing.
bool completeSizes(tagBMPX_ZOOMINFO& info, const ZoomSettings& s)
{
    // Two sizes win over factors, which are recomputed from them. With the ratio kept only the
    // leading side counts: for a 400 by 300 source, 200 by 200 becomes 200 by 150 when the width
    // leads, with both factors 0.5.
    if (given(info.destinationWidth) && given(info.destinationHeight)) {
        if (info.keepRatio == 1) {
            const double r = double(info.sourceHeight) / info.sourceWidth;
            if (s.widthLeads())
                info.destinationHeight = DWORD(matRoundD(info.destinationWidth * r));
            else
                info.destinationWidth = DWORD(matRoundD(info.destinationHeight / r));
        }
        info.zoomX = double(info.destinationWidth) / info.sourceWidth;
        info.zoomY = double(info.destinationHeight) / info.sourceHeight;
        return true;
    }
    // One size alone is not enough: it is overwritten from the factors, and without both of those
    // the completion fails.
    if (!factorGiven(info.zoomX) || !factorGiven(info.zoomY))
        return false;
    if (info.keepRatio == 1) {
        if (s.widthLeads())
            info.zoomY = info.zoomX;
        else
            info.zoomX = info.zoomY;
    }
    info.destinationWidth = DWORD(matRoundD(info.sourceWidth * info.zoomX));
    info.destinationHeight = DWORD(matRoundD(info.sourceHeight * info.zoomY));
    return true;
}

// The user's say in the "Resize" dialog: 1 with the record taking the
// dialog's values, or the dialog's other result.
DWORD askUser(tagBMPX_ZOOMINFO& info, const ZoomSettings& saved)
{
    if (info.interpolation > 2)
        info.interpolation = 0;
    // The completed record replaces the saved values, but the last edited field stays the saved
    // one, and the dialog starts its calculation from it.
    ZoomSettings start = saved;
    start.zoomX = info.zoomX;
    start.zoomY = info.zoomY;
    start.width = unsigned(info.destinationWidth);
    start.height = unsigned(info.destinationHeight);
    start.interpolation = unsigned(info.interpolation);
    start.keepRatio = int(info.keepRatio);
    CAfxResourceScope resources(moduleInstance());
    CBmpxZoomDlg dialog(start, info.sourceWidth, info.sourceHeight, info.flags);
    const INT_PTR result = dialog.DoModal();
    bmpxPumpPaintMessages();
    // A negative result, a dialog that could not run, becomes 0. Cancel is passed on as IDCANCEL,
    // 2, so callers can tell the two apart.
    if (result != IDOK)
        return DWORD(result < 0 ? 0 : result);
    const ZoomSettings chosen = dialog.Values();
    info.zoomX = chosen.zoomX;
    info.zoomY = chosen.zoomY;
    info.destinationWidth = chosen.width;
    info.destinationHeight = chosen.height;
    info.interpolation = chosen.interpolation;
    info.keepRatio = DWORD(chosen.keepRatio);
    return 1;
}

}  // namespace zoom_params_local
}  // namespace pixutil

extern "C" DWORD bmpxGetZoomParams(tagBMPX_ZOOMINFO* info)
{
    using namespace pixutil;
    using namespace pixutil::zoom_params_local;
    if (info == nullptr || !wishesUsable(*info))
        return 0;
    tagBMPX_ZOOMINFO record = *info;
    const ZoomSettings s = loadZoomSettings(record.sourceWidth, record.sourceHeight);
    if (!given(record.interpolation))
        record.interpolation = s.interpolation;
    if (record.flags & BMPX_ZOOM_FACTORS_FIRST) {
        completeFactorsFirst(record, s);
    } else {
        if (!given(record.keepRatio))
            record.keepRatio = DWORD(s.keepRatio);
        // Saved values step in only when all four are missing. A lone width or a lone factor is
        // not filled up from them and makes completeSizes fail.
        if (!given(record.destinationWidth) && !given(record.destinationHeight) && !factorGiven(record.zoomX) &&
            !factorGiven(record.zoomY))
            takeSaved(record, s);
    }
    if (!completeSizes(record, s))
        return 0;
    if (record.flags & BMPX_ZOOM_ASK) {
        const DWORD answer = askUser(record, s);
        if (answer != 1) {
            *info = record;  // completed, as the dialog found it
            return answer;
        }
    }
    // Applied after the dialog, so no wish, saved setting or dialog value gets past the flag.
    if (record.flags & BMPX_ZOOM_NO_PALETTE_INTERPOLATION)
        record.interpolation = 0;
    // Tested last, so sizes that came from rounding or from the dialog are covered too.
    if (!usableZoomSize(record.destinationWidth) || !usableZoomSize(record.destinationHeight))
        return 0;
    *info = record;
    return 1;
}
