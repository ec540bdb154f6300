// The "Search Pattern Options" dialog: a pattern search's options record
// edited for a reference and a search image, with regions drawn by mouse,
// option files and a trial search. It works on a copy of the record, so
// that Cancel leaves the caller's as it was.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/regions.h>
#include <pixutil/frame.h>
#include <pixutil/search_pattern_dialog.h>
#include <zylbase/image_buffers.h>
#include <zylutil/numeric_fields.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"
#include "search_pattern_overlay.h"

namespace search_pattern_dialog_local {

using namespace pixutil;

constexpr int kZoomField = 1166, kStepField = 1167, kCutField = 1172;
constexpr int kVerifyBox = 1168, kClampBox = 1169, kCentreBox = 1170, kMultipleBox = 1179, kDynamicBox = 1180,
              kRegionsBox = 1183;
constexpr int kShowReference = 1176, kShowSearch = 1177, kShowVerification = 1178;
constexpr int kApplyButton = 1173, kFileButton = 1174, kSearchRegionButton = 1181, kReferenceRegionButton = 1182;
constexpr int kHelpButton = 9;
constexpr DWORD kTypingPause = 300;
constexpr double kZoomTolerance = 1e-7;
constexpr WORD kRegionSelectorBits = 0xFF00, kBufferBits = 0x00FF;
constexpr WORD kLoaded = 4;
constexpr int kVerificationSize = 16;
// A start rectangle that the mouse tool takes as none.
constexpr RECT kNoRectangle{-1, -1, -1, -1};

// The check boxes and the flag each one shows.
struct FlagBox {
    int id;
    DWORD flag;
};
constexpr FlagBox kFlagBoxes[] = {
    {kDynamicBox, BMPX_SEARCH_DYNAMIC},  {kRegionsBox, BMPX_SEARCH_ROIS},   {kVerifyBox, BMPX_SEARCH_VERIFY},
    {kCentreBox, BMPX_SEARCH_CENTERMAP}, {kClampBox, BMPX_SEARCH_CLAMPNEG}, {kMultipleBox, BMPX_SEARCH_MULTIPLE},
};

// Where the dialog was when it last closed.
RECT g_placement{};

bool carriesRegion(WORD buffer) { return (buffer & kRegionSelectorBits) != 0 && buffer != KPX_NO_BUFFER; }

void setFlag(DWORD& flags, DWORD flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

struct SearchPatternDialog {
    tagBMPX_SEARCHOPTIONS working;
    WORD reference, search, verification;
    int shown = kShowReference;
    RECT referenceRegion{}, searchRegion{};
    HWND dialog = nullptr;

    HWND item(int id) const { return ::GetDlgItem(dialog, id); }
    bool checked(int id) const { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    void check(int id, bool on) const { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

    void init() {
        bmpxPlaceDialog(dialog, &g_placement);
        createZoom();
        nedInit(item(kStepField), &working.nStep, 1, 7);
        nedSetPropDouble(item(kStepField), NED_PROP_INCREMENT, 1.0);
        nedSetPropDouble(item(kStepField), NED_PROP_PAGE, 1.0);
        nedInit(item(kCutField), &working.dCut, -1.0, 1.0);
        nedSetPropDouble(item(kCutField), NED_PROP_INCREMENT, 0.05);
        nedSetPropDouble(item(kCutField), NED_PROP_PAGE, 0.1);
        createRegions();
        showAll();
    }

    void createZoom() {
        double& zoom = working.dZoom;
        if (!(zoom >= kZoomTolerance) || zoom >= 1.0 - kZoomTolerance) zoom = 1.0;
        nedInit(item(kZoomField), &zoom, 0.1, 1.0);
        nedSetPropDouble(item(kZoomField), NED_PROP_INCREMENT, 0.05);
        nedSetPropDouble(item(kZoomField), NED_PROP_PAGE, 0.05);
    }

    // With a region selector on both numbers the engine's regions, else
    // those of the record when they belong to it; the numbers are plain
    // buffers after.
    void createRegions() {
        if (carriesRegion(reference) && carriesRegion(search)) {
            if (!bmpGetROI(reference, &referenceRegion)) referenceRegion = RECT{};
            if (!bmpGetROI(search, &searchRegion)) searchRegion = RECT{};
        } else if (working.dwFlags & BMPX_SEARCH_ROIS) {
            referenceRegion = working.rcReference;
            searchRegion = working.rcSearch;
        }
        reference &= kBufferBits;
        search &= kBufferBits;
    }

    // Every field shown from the record, in the order they depend on each other.
    void showAll() {
        for (int field : {kZoomField, kStepField, kCutField}) nedUpdate(item(field), FALSE);
        deriveSpeedFlags();
        showFlags();
        showRegions();
        showImage(shown);
        updateEnabled();
    }

    // The zoom and step flags follow the values: a zoom of 1 is none, a
    // step of 1 no coarse search.
    void deriveSpeedFlags() {
        if (std::fabs(1.0 - working.dZoom) < kZoomTolerance) working.dZoom = 1.0;
        setFlag(working.dwFlags, BMPX_SEARCH_ZOOM, working.dZoom != 1.0);
        setFlag(working.dwFlags, BMPX_SEARCH_STEP, working.nStep != 1);
    }

    void showFlags() const {
        for (const FlagBox& box : kFlagBoxes) check(box.id, (working.dwFlags & box.flag) != 0);
    }

    void readFlags() {
        for (const FlagBox& box : kFlagBoxes) setFlag(working.dwFlags, box.flag, checked(box.id));
    }

    // The regions belong to the record only with BMPX_SEARCH_ROIS.
    void applyDescriptorRegions() {
        const bool belong = (working.dwFlags & BMPX_SEARCH_ROIS) != 0;
        working.rcReference = belong ? referenceRegion : RECT{};
        working.rcSearch = belong ? searchRegion : RECT{};
    }

    void showRegions() {
        eraseSearchOverlay(reference);
        eraseSearchOverlay(search);
        drawSearchRegion(search, searchRegion, kSearchRegionColour);
        drawSearchRegion(reference, referenceRegion, kReferenceRegionColour);
        applyDescriptorRegions();
        redrawAllViews();
    }

    WORD bufferShownBy(int radio) const {
        return radio == kShowSearch ? search : radio == kShowVerification ? verification : reference;
    }

    void showImage(int radio) {
        shown = radio;
        ::CheckRadioButton(dialog, kShowReference, kShowVerification, radio);
        const WORD buffer = bufferShownBy(radio);
        if (holdsSearchImage(buffer)) opSetDisplay(buffer);
    }

    void updateEnabled() const {
        const bool verifies = verification != KPX_NO_BUFFER;
        ::EnableWindow(item(kDynamicBox), working.nStep != 1);
        ::EnableWindow(item(kVerifyBox), verifies);
        ::EnableWindow(item(kCentreBox), verifies && checked(kVerifyBox));
        ::EnableWindow(item(kClampBox), verifies && checked(kVerifyBox));
        ::EnableWindow(item(kCutField), checked(kMultipleBox));
        ::EnableWindow(item(kShowVerification), verifies);
        ::EnableWindow(item(kReferenceRegionButton), holdsSearchImage(reference));
        ::EnableWindow(item(kSearchRegionButton), holdsSearchImage(search));
        ::EnableWindow(item(kApplyButton), isUsableRegion(referenceRegion) && isUsableRegion(searchRegion));
    }

    // The user draws one region in its image (the other region shown too
    // when both lie in one image); a rectangle confirmed with the right
    // button replaces the region.
    void drawRegion(bool searchSide) {
        const WORD buffer = searchSide ? search : reference;
        RECT& region = searchSide ? searchRegion : referenceRegion;
        const DWORD colour = searchSide ? kSearchRegionColour : kReferenceRegionColour;
        eraseSearchOverlay(buffer);
        opSetDisplay(buffer);
        if (reference == search)
            drawSearchRegion(buffer, searchSide ? referenceRegion : searchRegion,
                             searchSide ? kReferenceRegionColour : kSearchRegionColour);
        // A region that is none must not be offered: a press on its corner
        // pixel would move it instead of drawing a new one.
        RECT drawn = isUsableRegion(region) ? region : kNoRectangle;
        if (mouGetRect(&drawn) == KPX_MOUSE_RIGHT) region = drawn;
        drawSearchRegion(buffer, region, colour);
        showImage(searchSide ? kShowSearch : kShowReference);
        showRegions();
    }

    void loadOrSaveFile() {
        if (bmpxDoSearchOptionsFileIO(dialog, BMPX_SEARCHOPT_IO_ASK, working.szFile, &working) != kLoaded) return;
        working.dwFlags &= ~DWORD(BMPX_SEARCH_LOADFILE);
        if (working.dwFlags & BMPX_SEARCH_ROIS) {
            searchRegion = working.rcSearch;
            referenceRegion = working.rcReference;
        }
        showAll();
    }

    void trySearch() {
        applyDescriptorRegions();
        runSearchTrial(SearchTrial{reference, search, verification, referenceRegion, searchRegion}, working);
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_DESTROY) ::GetWindowRect(dialog, &g_placement);
        if (message != WM_COMMAND) return FALSE;
        const BOOL handled = command(LOWORD(wParam), HIWORD(wParam));
        if (handled && dialog && ::IsWindow(dialog)) updateEnabled();
        return handled;
    }

    BOOL command(int id, int code) {
        switch (id) {
            case kZoomField:
            case kStepField:
            case kCutField:
                if (code == NEDN_TYPED && ::GetFocus() == item(id))
                    Sleep(kTypingPause);  // the user types; the text the dialog fills needs
                                          // no pause
                if (code == NEDN_CHANGED) deriveSpeedFlags();
                return TRUE;
            case kDynamicBox:
            case kVerifyBox:
            case kCentreBox:
            case kClampBox:
            case kMultipleBox:
                readFlags();
                showFlags();
                return TRUE;
            case kRegionsBox:
                readFlags();
                showFlags();
                applyDescriptorRegions();
                return TRUE;
            case kShowReference:
            case kShowSearch:
            case kShowVerification: showImage(id); return TRUE;
            case kReferenceRegionButton: drawRegion(false); return TRUE;
            case kSearchRegionButton: drawRegion(true); return TRUE;
            case kFileButton: loadOrSaveFile(); return TRUE;
            case kApplyButton: trySearch(); return TRUE;
            case IDOK:
                applyDescriptorRegions();
                ::EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
            case kHelpButton:
            case kFrameworkHelpCommand: return TRUE;  // the dialog has no help topic
            default: return FALSE;
        }
    }
};

// The record the dialog starts from: the defaults, the caller's option
// file when the caller asks for it (the defaults stay when it does not
// load), else the caller's record.
tagBMPX_SEARCHOPTIONS startingRecord(const tagBMPX_SEARCHOPTIONS* options) {
    tagBMPX_SEARCHOPTIONS working;
    bmpxInitSearchPatternOptions(&working);
    if (!options) return working;
    if ((options->dwFlags & BMPX_SEARCH_LOADFILE) && options->szFile[0]) {
        char path[sizeof working.szFile];
        std::memcpy(path, options->szFile, sizeof path);
        path[sizeof path - 1] = '\0';
        bmpxLoadSearchPatternOptions(path, &working, 0);
        std::memcpy(working.szFile, options->szFile, sizeof working.szFile);
    } else {
        working = *options;
    }
    working.dwFlags &= ~DWORD(BMPX_SEARCH_LOADFILE);
    return working;
}

// The buffer the caller names for the verification image, or none.
WORD namedVerification(const tagBMPX_SEARCHOPTIONS* options) {
    if (!options || options->wVerifyImage == 0 || options->wVerifyImage == KPX_NO_BUFFER) return KPX_NO_BUFFER;
    const WORD buffer = options->wVerifyImage & kBufferBits;
    return buffer == 0 || buffer == kBufferBits ? KPX_NO_BUFFER : buffer;
}

}  // namespace search_pattern_dialog_local

extern "C" int bmpxDefineSearchPatternDlg(WORD reference, WORD search, tagBMPX_SEARCHOPTIONS* options) {
    using namespace search_pattern_dialog_local;
    WORD verification = namedVerification(options);
    if (verification != KPX_NO_BUFFER &&
        (verification == (reference & kBufferBits) || verification == (search & kBufferBits)))
        return 0;
    const bool ownVerification = verification == KPX_NO_BUFFER;
    if (ownVerification) verification = imgAlloc(kVerificationSize, kVerificationSize, 1);
    SearchPatternDialog state{startingRecord(options), reference, search, verification};
    state.working.wVerifyImage = verification;
    INT_PTR result;
    {
        CAfxResourceScope resources(moduleInstance());
        result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_SEARCH_PATTERN_OPTIONS)),
                                  ::GetActiveWindow(), &stateDialogProc<SearchPatternDialog>,
                                  reinterpret_cast<LPARAM>(&state));
    }
    if (ownVerification) {
        if (verification != KPX_NO_BUFFER) imgFree(verification);
        state.working.wVerifyImage = KPX_NO_BUFFER;
    }
    if (result == IDOK && options) *options = state.working;
    return result < 0 ? 0 : int(result);
}
