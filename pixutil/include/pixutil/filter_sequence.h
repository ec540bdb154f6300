#pragma once
// Filter sequences: an ordered list of the imaging kit's filters
// (BMPX_FILTER_RECORD steps, pixutil/channels.h) applied one after the
// other to an image, built step by step in the "Apply Filters" dialog on a
// preview of the image, or applied silently from a sequence file.
//
// Sequence files (default extension "flt", in the configuration folder's
// "FilterDescriptors" unless named with a full path), little-endian, no
// padding:
//   u32 version (1), u32 count n (1 to 65536), n steps of 20 bytes each
//   (f64 value 1, f64 value 2, u32 filter id), in order.
// A file of another version, or whose count is 0, above 65536 or more
// than its bytes hold, is refused before anything is allocated.
//
// Image buffer references: the low 8 bits are the buffer number, bits 8 to
// 15 a region-of-interest register of the source buffer; only that area is
// filtered. `mask` (0xFFFF none) is a one-byte image of the source's size:
// only the pixels where it is not 0 (with `maskInverted`, where it is 0)
// change.
//
// `name` holds 260 characters: in, the sequence file to apply (null or
// empty: none); out, when the run ends with 1, the file last loaded or
// saved (empty when none).
#include <win/types.h>

extern "C" {

// The "Apply Filters" dialog on the source with a live preview: in
// `previewWindow` (a preview view) when given, else in a preview window
// opened for the time of the dialog while the active image window is
// minimised. OK writes the filtered image into the destination: 1; 0 on
// failure (the source unreadable, the named file unreadable, the preview
// window not opened, or a sequence loaded in the dialog that cannot be
// executed); 2 after Cancel, 57670 when the framework's help command ended
// the dialog.
int bmpxFilterDlg(unsigned source, unsigned destination, char* name, HWND previewWindow, unsigned mask,
                  BOOL maskInverted);

// Applies the sequence file `name` to the source and writes the result into
// the destination: 1; 0 when the source or the file cannot be read or a
// step fails. Without a name the source is written unchanged.
int bmpxFilter(unsigned source, unsigned destination, char* name, unsigned mask, BOOL maskInverted);

}  // extern "C"
