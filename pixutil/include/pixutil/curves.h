#pragma once
// The curves adjustment: an image's colours changed through four transfer
// curves over 0..255 (intensity, red, green, blue), edited in the "Adjust
// Curves" dialog over the histograms of their channels, or applied
// silently from a settings file.
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15, when not zero, a region-of-interest register of that buffer
// (the area that is changed).
//
// Settings files (extension "flc"; "default.$lc" for the name "default"),
// little-endian 32-bit fields: the version 100, then four curve records
// (intensity, red, green, blue), each: version 100, the table count n and n
// (x, y) table entries, the control-point count m and m (x, y) points.
//
// What a changed curve does (a curve is unchanged only when its table holds
// 256 entries with y = x; a value v is looked up at the table entry of x =
// v clamped to the table's first and last x):
//   intensity  I = (B + G + R) div 3, I' = the curve at I; when I' ≠ I,
//              black (I = 0) becomes grey I', else each channel c becomes
//              min(c × I' div I, 255)
//   red, green, blue, in this order after the intensity: the channel
//              becomes its curve's value at it.
#include <win/types.h>

extern "C" {

// Runs the curves adjustment from `source` into `destination` (8-bit and
// 24-bit images; a 16-bit source fails). `name` (260 characters, null or
// empty for "default") names the settings file to start from. Interactive:
// the dialog defines the curves with a live preview; OK or "E&xecute"
// stores them as the default settings and returns in `name` (when not null)
// the settings name that reproduces them; after "E&xecute" the adjustment
// is executed. Silent: the named settings are loaded and executed at once.
// `mask` (0xFFFF none) limits the change to where the mask buffer is not 0
// (where it is 0 with `maskInverted`). `executed` (may be null) receives
// whether "E&xecute" was pressed. 1 on success, 0 on failure (a silent run
// without readable settings leaves the destination alone), 2 after Cancel.
int bmpxAdjustCurves(unsigned source, unsigned destination, char* name, BOOL interactive, unsigned mask,
                     BOOL maskInverted, BOOL* executed);

}  // extern "C"
