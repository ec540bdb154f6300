#pragma once
// What the "Search Pattern Options" dialog draws into the images' overlays:
// the two regions, and the matches of its trial search with the time it
// took.
#include <pixutil/pattern_search.h>
#include <windows.h>

namespace pixutil {

// The overlay plane of the dialog's figures and their colours.
constexpr int kSearchOverlayPlane = 8;
constexpr DWORD kSearchRegionColour = 0x80000009;
constexpr DWORD kReferenceRegionColour = 0x8000000A;
constexpr DWORD kFoundPatternColour = 0x8000000B;

// A region the search can use: at least two pixels wide and high.
inline bool isUsableRegion(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Whether the buffer holds an image.
bool holdsSearchImage(WORD buffer);
// Erases the dialog's plane of the buffer's overlay.
void eraseSearchOverlay(WORD buffer);
// Adds the region's frame in the colour to the dialog's plane and shows it
// (nothing for a region that is not usable).
void drawSearchRegion(WORD buffer, const RECT& region, DWORD colour);
// Marks every view changed and brings them up to date.
void redrawAllViews();

// The buffers and regions of a trial search.
struct SearchTrial {
    WORD reference, search, verification;
    RECT referenceRegion, searchRegion;
};

// The trial search of the dialog with the record (its regions through the
// engine's registers 0x0C and 0x0D unless BMPX_SEARCH_ROIS gives them):
// the matches, the search region (and the reference region when both
// regions lie in one image) and the computation time are drawn into the
// search buffer's overlay and, with BMPX_SEARCH_VERIFY, the verification
// buffer's, and the time goes to the status bar. A peak list is freed and
// its fields zeroed. False, nothing drawn, when the search fails.
bool runSearchTrial(const SearchTrial& trial, tagBMPX_SEARCHOPTIONS& options);

}  // namespace pixutil
