// The trial search of the "Search Pattern Options" dialog and the figures
// it draws into the images' overlays.
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/status.h>

#include <cstdio>

#include "resource.h"
#include "search_pattern_overlay.h"

namespace pixutil {

namespace {

// The register number fills the high byte, so it can be OR-ed onto a plain buffer number: buffer 5
// with 0x0C00 gives 0x0C05. The trial's buffer numbers must therefore have an empty high byte,
// which the dialog sees to by masking them.
constexpr WORD kReferenceRegister = 0x0C00, kSearchRegister = 0x0D00;
constexpr UINT kAllViewParts = 47;

// The engine's region registers 0x0C and 0x0D set to the trial's regions
// for the object's life, and given back their rectangles after.
class BorrowedRegisters {
public:
    // Both old rectangles are read before either register is changed. If the first cannot be set,
    // the second is not tried, and the destructor still gives back what was read.
    BorrowedRegisters(const RECT& reference, const RECT& search) {
        savedReference_ = bmpGetROI(kReferenceRegister, &reference_);
        savedSearch_ = bmpGetROI(kSearchRegister, &search_);
        set_ = bmpSetROI(kReferenceRegister, &reference) && bmpSetROI(kSearchRegister, &search);
    }
    ~BorrowedRegisters() {
        // Only a rectangle that was read is written back; otherwise the zeros from the member's
        // initializer could land in the register.
        if (savedReference_) bmpSetROI(kReferenceRegister, &reference_);
        if (savedSearch_) bmpSetROI(kSearchRegister, &search_);
    }
    BorrowedRegisters(const BorrowedRegisters&) = delete;
    BorrowedRegisters& operator=(const BorrowedRegisters&) = delete;
    bool set() const { return set_; }

private:
    RECT reference_{}, search_{};
    bool savedReference_ = false, savedSearch_ = false, set_ = false;
};

bool search(const SearchTrial& trial, tagBMPX_SEARCHOPTIONS& options, double position[2], double* value) {
    if (options.dwFlags & BMPX_SEARCH_ROIS)
        return bmpxSearchPattern(trial.reference, trial.search, position, value, &options) != FALSE;
    // The object has to outlive the search call, since the registers hold the trial's regions only
    // while it exists. The return expression is evaluated before the destructor runs.
    BorrowedRegisters registers(trial.referenceRegion, trial.searchRegion);
    return registers.set() &&
           bmpxSearchPattern(WORD(trial.reference | kReferenceRegister), WORD(trial.search | kSearchRegister), position,
                             value, &options) != FALSE;
}

void drawFrame(HOVRDC dc, const RECT& region, DWORD colour) {
    if (!isUsableRegion(region)) return;
    ovrSetColor(dc, colour);
    // Right and bottom belong to the region, hence the 1 added: left 10 and right 19 give a width
    // of 10.
    ovrRectangle(dc, region.left, region.top, region.right - region.left + 1, region.bottom - region.top + 1);
}

// The matches, the regions and the time text in the buffer's overlay.
void drawResult(WORD buffer, const SearchTrial& trial, const tagBMPX_CORRELATIONPEAK* list, DWORD count,
                const char* time) {
    if (buffer == KPX_NO_BUFFER || !holdsSearchImage(buffer)) return;
    // Erasing clears the figures of an earlier trial, whereas drawSearchRegion passes 0 to add to
    // what is there.
    HOVRDC dc = ovrGetDC(buffer, kSearchOverlayPlane, KPX_OVERLAY_ERASE);
    if (!dc) return;
    drawFrame(dc, trial.searchRegion, kSearchRegionColour);
    if (trial.reference == trial.search) drawFrame(dc, trial.referenceRegion, kReferenceRegionColour);
    bmpxDrawFoundPatterns(dc, list, count, trial.referenceRegion, kFoundPatternColour, TRUE);
    ovrSetColor(dc, kFoundPatternColour);
    ovrTextOut(dc, trial.searchRegion.left + 3, trial.searchRegion.top + 3, time);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
    statusSetText(time);
}

}  // namespace

bool holdsSearchImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY; }

void eraseSearchOverlay(WORD buffer) {
    if (holdsSearchImage(buffer)) ovlDelete(buffer, kSearchOverlayPlane);
}

void drawSearchRegion(WORD buffer, const RECT& region, DWORD colour) {
    if (!holdsSearchImage(buffer) || !isUsableRegion(region)) return;
    if (HOVRDC dc = ovrGetDC(buffer, kSearchOverlayPlane, 0)) {
        drawFrame(dc, region, colour);
        ovrDrawView(dc, 0, 1);
        ovrReleaseDC(dc);
    }
}

void redrawAllViews() {
    viewInvalidate(0, kAllViewParts, 0);
    viewUpdate(0);
}

bool runSearchTrial(const SearchTrial& trial, tagBMPX_SEARCHOPTIONS& options) {
    const DWORD start = GetTickCount();
    double position[2] = {0, 0}, value = 0;
    const bool found = search(trial, options, position, &value);
    if (found) {
        // Taken before any drawing, so the time covers the search alone. The unsigned difference
        // stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms, passed
        // on as 0.512.
        const DWORD elapsed = GetTickCount() - start;
        char time[128] = "";
        // The loaded string is the format itself, so its text in each language needs exactly one
        // conversion, for a double.
        std::snprintf(time, sizeof time, bmpxLoadString(IDS_PIX_SEARCH_COMPUTATION_TIME), elapsed * 0.001);
        const bool multiple = (options.dwFlags & BMPX_SEARCH_MULTIPLE) != 0;
        const tagBMPX_CORRELATIONPEAK best{position[0], position[1], value, RECT{}};
        // A single match becomes a list of one, so drawResult needs no second path.
        const tagBMPX_CORRELATIONPEAK* list = multiple ? options.pPeaks : &best;
        const DWORD count = multiple ? options.nPeaks : 1;
        drawResult(trial.search, trial, list, count, time);
        if (options.dwFlags & BMPX_SEARCH_VERIFY) drawResult(trial.verification, trial, list, count, time);
        if (multiple) {
            // Freed only after both drawings, because list points to the same peaks. The zeroed
            // fields keep OK from copying a dangling pointer into the caller's record.
            bmpxFreeCorrelationPeakList(options.pPeaks);
            options.pPeaks = nullptr;
            options.nPeaks = 0;
        }
    }
    redrawAllViews();
    return found;
}

}  // namespace pixutil
