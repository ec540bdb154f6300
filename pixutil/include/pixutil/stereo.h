#pragma once
// Stereo (anaglyph) images made from two grey images of one size and kind,
// and their wiggle display.
#include <win/types.h>

extern "C" {

// Colour channel numbers of bmpxCreateStereoImage.
enum : DWORD {
  BMPX_STEREO_RED = 1,
  BMPX_STEREO_GREEN = 2,
  BMPX_STEREO_BLUE = 3
};
// Flag of bmpxCreateStereoImage: the packed 8-bit image instead of RGB.
enum : DWORD { BMPX_STEREO_PACKED = 1 };

// Combines `first` and `second` into `destination`. Without
// BMPX_STEREO_PACKED: an RGB image holding the first input in channel
// `firstChannel` and the second in `secondChannel` (1 red, 2 green, other
// numbers blue); a channel no input takes stays 0. With it: an 8-bit image
// whose high four bits are first / 16 and low four bits second / 16, shown
// through a colour table that puts (i AND 0xF0) in the first input's
// channel and (i AND 0x0F) × 16 in the second's. Inputs of more than one
// byte per pixel are taken as grey. The destination gets instance 0 and the
// first input's name up to its first "[" followed by " Stereo". FALSE, the
// destination untouched, for missing inputs, inputs of different width,
// height or kind, or a failed conversion, allocation or copy.
BOOL bmpxCreateStereoImage(DWORD first, DWORD second, DWORD destination,
                           DWORD secondChannel, DWORD firstChannel,
                           DWORD flags);

// Shows a stereo image as a wiggle in the views until Escape or `seconds`
// (-1: no limit) have passed, each view for `period` ms (-1: 100): a packed
// image (kind 0x600) alternates its two halves through grey tables and gets
// its own table back at the end; an RGB image (0x200) shows its non-empty
// colour planes in turn, red, green, blue. Other kinds change nothing. The
// image shown before is shown again. Always 1.
BOOL bmpxShakeStereoImage(DWORD buffer, LONG seconds, LONG period);

} // extern "C"
