/*
 * Finds the pattern of one image in another with functions bound by name from pixutil.dll. The
 * command handler picks the images from the operands, lets the dialog edit one lasting set of
 * options, runs the search and draws the result into the overlay of the searched image. Those
 * options are shared by dialog and search: they carry the regions in and the list of peaks out,
 * which the handler gives back after drawing. Until loadSearchPatternCommand has bound every
 * function, the handler answers state queries with disabled and does nothing when run.
 */
#include "search_pattern_command.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "image_operands.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/overlays.h"
#include "kpx/regions.h"
#include "named_exports.h"
#include "pixutil/pattern_search.h"
#include "pixutil/search_pattern_dialog.h"
#include "resource.h"
#include "zylbase/image_buffers.h"
#include "zylbase/status.h"

namespace host {
// Named: the host's sources are compiled together.
namespace search_pattern_local {

constexpr WORD kImageTag = 0x7A03;
constexpr int kMatchesPlane = 8;
constexpr DWORD kMatchesColour = 0x8000000B;
// The dialog result that lets the search go ahead; the handler returns any other result unchanged.
constexpr int kOk = 1;
constexpr const char* kTitle = "Search Pattern";

// The pointer types are taken from the declared functions, so a changed declaration changes them
// too. After a partly failed load some pointers are set and others null, so test `bound`, not a
// single pointer.
struct SearchCalls {
    decltype(&bmpxInitSearchPatternOptions) init = nullptr;
    decltype(&bmpxDefineSearchPatternDlg) dialog = nullptr;
    decltype(&bmpxSearchPattern) search = nullptr;
    decltype(&bmpxDrawFoundPatterns) draw = nullptr;
    decltype(&bmpxFreeCorrelationPeakList) freeList = nullptr;
    bool bound = false;
};
SearchCalls g_calls;

// The options of the last search, kept while the workbench runs. The
// regions belong to them from the start, so that the regions the user
// draws come back from the dialog.
tagBMPX_SEARCHOPTIONS g_options;
// Makes the initialisation run once, ahead of the first dialog, so that later calls start from
// what the user chose before.
bool g_optionsMade = false;

// The test for KPX_NO_BUFFER comes first so that the buffer calls are not made with it.
bool holdsOneByteImage(WORD buffer) {
    return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY &&
           bmpGetDimension(buffer, nullptr, nullptr) == 1;
}

struct Operands {
    WORD reference, search, verification;
};

// The order matters: the search image falls back to the reference, and the verification image must
// avoid both. With an image in Src 3 and none in Src 2, both reference and search become 3. The
// displayed image is taken unchecked here, so callers must ask searchable.
Operands operands() {
    Operands o{opGetSource(), opGetSource2(), opGetDest()};
    if (!holdsOneByteImage(o.reference)) o.reference = displayedImage();
    if (!holdsOneByteImage(o.search)) o.search = o.reference;
    o.verification = host::destinationApartFrom(o.verification, o.reference, o.search);
    return o;
}

// Used for the state query and again for the run, so that the menu state and the handler agree.
bool searchable(const Operands& o) {
    return g_calls.bound && holdsOneByteImage(o.reference) && holdsOneByteImage(o.search);
}

// Refuses empty and reversed rectangles: left 10 and right 10 has no width and does not count as a
// region.
bool usable(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Register selectors handed out for the search of whole images, given
// back with the object.
class WholeImages {
public:
    // A selector of 0 means that none was handed out; made() tells whether both were.
    WholeImages() : reference_(imroiAlloc(0, 0)), search_(imroiAlloc(0, 0)) {}
    ~WholeImages() {
        if (reference_) imroiFree(reference_);
        if (search_) imroiFree(search_);
    }
    // A copy would free the same selectors a second time in its destructor.
    WholeImages(const WholeImages&) = delete;
    WholeImages& operator=(const WholeImages&) = delete;
    bool made() const { return reference_ != 0 && search_ != 0; }
    // The selector is combined with the buffer number into one word, which names the buffer
    // together with its region.
    WORD reference(WORD buffer) const { return WORD(buffer | reference_); }
    WORD search(WORD buffer) const { return WORD(buffer | search_); }

private:
    WORD reference_, search_;
};

// The search with the regions the dialog gave, or, without them, of all
// of Src in all of Src 2. The reference region searched goes to `pattern`.
bool searchPattern(const Operands& o, double position[2], double* value, RECT* pattern) {
    // The flag and both rectangles are needed. If just one region is missing, the other is passed
    // over too and whole images are searched.
    const bool regionsGiven =
        (g_options.dwFlags & BMPX_SEARCH_ROIS) && usable(g_options.rcReference) && usable(g_options.rcSearch);
    if (regionsGiven) {
        *pattern = g_options.rcReference;
        return g_calls.search(o.reference, o.search, position, value, &g_options) != FALSE;
    }
    // Lives until the return expression is done, so the selectors stay valid during the search.
    // The chain stops at the first failure, and the search runs only once `pattern` has been
    // filled.
    WholeImages whole;
    return whole.made() && bmpGetROI(whole.reference(o.reference), pattern) &&
           g_calls.search(whole.reference(o.reference), whole.search(o.search), position, value, &g_options) != FALSE;
}

// The matches in Src 2's overlay; the best one in the status bar.
void showMatches(const Operands& o, const tagBMPX_CORRELATIONPEAK* list, DWORD count, const RECT& pattern,
                 const tagBMPX_CORRELATIONPEAK& best) {
    // Without a device context only the drawing is left out; the image and the status text still
    // appear.
    if (HOVRDC dc = ovrGetDC(o.search, kMatchesPlane, KPX_OVERLAY_ERASE)) {
        g_calls.draw(dc, list, count, pattern, kMatchesColour, TRUE);
        ovrReleaseDC(dc);
    }
    char text[160] = "";
    // A single match at 120.4, 63.6 with value 0.98761 reads "Best match at 120, 64 (r = 0.9876);
    // 1 match drawn".
    std::snprintf(text, sizeof text, "Best match at %.0f, %.0f (r = %.4f); %lu match%s drawn", best.x, best.y,
                  best.dValue, static_cast<unsigned long>(count), count == 1 ? "" : "es");
    showImage(o.search);
    statusSetText(text);
}

// A state query returns before the options are touched. A run gives 1 after a search with a match,
// 0 when it cannot start or finds nothing, and the dialog's own result when that is not kOk.
LRESULT CALLBACK onSearchPattern(tagHOSACMD* command) {
    const Operands o = operands();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(searchable(o));
    if (!searchable(o)) return 0;
    if (!g_optionsMade) {
        g_calls.init(&g_options);
        g_options.dwFlags |= BMPX_SEARCH_ROIS;
        g_optionsMade = true;
    }
    // Set on each run because the options outlast the call while the operands may have changed
    // since.
    g_options.wVerifyImage = o.verification;
    const int result = g_calls.dialog(o.reference, o.search, &g_options);
    if (result != kOk) return result;
    double position[2] = {0, 0}, value = 0;
    RECT pattern{};
    if (!searchPattern(o, position, &value, &pattern)) {
        ::MessageBox(::GetActiveWindow(),
                     "The pattern search found no match: the reference region must "
                     "fit into the search region, "
                     "and both must lie inside their images.",
                     kTitle, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Built from the position and value of the search, with an empty rectangle; it also serves as
    // a list of one when multiple matches are not asked for.
    const tagBMPX_CORRELATIONPEAK best{position[0], position[1], value, RECT{}};
    if (g_options.dwFlags & BMPX_SEARCH_MULTIPLE) {
        showMatches(o, g_options.pPeaks, g_options.nPeaks, pattern, best);
        // The list goes back to the library that made it, after the drawing that reads it. Pointer
        // and count are cleared because g_options lives on and would otherwise hand a freed list
        // to the next dialog.
        g_calls.freeList(g_options.pPeaks);
        g_options.pPeaks = nullptr;
        g_options.nPeaks = 0;
    } else {
        showMatches(o, &best, 1, pattern, best);
    }
    return 1;
}

}  // namespace search_pattern_local

// Every name is tried even after one fails, and `missing` stays empty only when all were found.
// The library is not released here, so the pointers stay usable.
bool loadSearchPatternCommand() {
    using search_pattern_local::g_calls;
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxInitSearchPatternOptions", g_calls.init, missing);
    bindExport(library, "bmpxDefineSearchPatternDlg", g_calls.dialog, missing);
    bindExport(library, "bmpxSearchPattern", g_calls.search, missing);
    bindExport(library, "bmpxDrawFoundPatterns", g_calls.draw, missing);
    bindExport(library, "bmpxFreeCorrelationPeakList", g_calls.freeList, missing);
    g_calls.bound = missing.empty();
    return g_calls.bound;
}

// Does not depend on the load having succeeded: the handler checks `bound` itself and reports the
// command disabled without it.
void registerSearchPatternCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ALIGNMENT_SEARCH_PATTERN, 0, 0, IDS_IMAGE_ALIGNMENT_SEARCH_PATTERN, search_pattern_local::kImageTag,
         &search_pattern_local::onSearchPattern},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
