#pragma once
// The "Search Pattern Options" dialog: the user edits a pattern search's
// options record (pixutil/pattern_search.h) for a reference and a search
// image, draws the two regions with the mouse, loads or saves option files
// and tries the search ("&Apply..."), whose matches and computation time
// are drawn into the images' overlays (plane 8).
#include <pixutil/pattern_search.h>
#include <win/types.h>

extern "C" {

// Shows the dialog for the reference and the search buffer, each plain or
// with a region selector in its high byte (with both selectors the
// dialog's regions start as the engine's regions; otherwise, with
// BMPX_SEARCH_ROIS, as the record's). options may be null (the defaults).
// The verification image goes into the low byte of options->wVerifyImage
// when that names a buffer, else into a 16 x 16 image made for the
// dialog's life. 1 for OK: the edited record is copied into options
// (dwFlags without BMPX_SEARCH_LOADFILE, wVerifyImage back to 0xFFFF when
// the dialog made its own image); 2 for Cancel, the record untouched; 0
// without showing the dialog when the verification buffer is the reference
// or the search buffer, or the dialog cannot be made.
int bmpxDefineSearchPatternDlg(WORD reference, WORD search, tagBMPX_SEARCHOPTIONS* options);

}  // extern "C"
