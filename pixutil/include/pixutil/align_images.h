#pragma once
// Aligning the Source image to the Source 2 image, silently or through the
// "Align Images" dialog, with the multi-point alignment.
#include <pixutil/multi_align.h>

extern "C" {

// Aligns `source` to `source2` (image buffer numbers) into `destination`.
// With BMPX_MALIGN_NODIALOG in the record's flags the alignment runs at once
// (bmpxDoMultiAlign): 1 on success, 0 otherwise. Otherwise the modal dialog
// "Align Images" lets the user choose rotation, zoom, sampling and output,
// run the alignment ("&Align...") and compare ("&Toggle"); the record's
// NOSEARCH and SEARCHONLY bits are cleared first. OK copies the result into
// the destination, shows it and gives the record the result (the caller's
// pfnProgress, pContext and hWndHide stay); Cancel leaves both. Answers the
// dialog's result (1 for OK). 0 after a reported error, before any dialog:
// a null record or a `cbSize` other than 84 (message 652), an empty Source
// (650) or Source 2 (651), a protected destination (648), Source 2 the same
// buffer as Source (649).
int bmpxMultiAlignImages(DWORD source, DWORD source2, DWORD destination, tagBMPX_MULTIALIGN* record);

}  // extern "C"
