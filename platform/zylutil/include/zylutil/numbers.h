#pragma once
// Numbers as texts for the user, and the series of rounded values that
// scales and magnifications snap to.
#include <windows.h>

extern "C" {

// `value` as text into `text`, which holds at least `maxLength` + 1 bytes.
// With `fixedForm` 1 the number is written with `decimals` digits (0 to 15)
// after `separator`; a nonzero value that would show fewer than
// `minSignificant` significant digits gets as many more decimals as that
// needs (at most 15 in all); a text longer than `maxLength` characters is
// written as d.ddE+x with `decimals` digits instead (and cut to
// `maxLength` should even that be longer). Any other `fixedForm` writes the
// shortest form of up to 15 significant digits. `flags` is reserved (0).
// The length of the text.
int cvtDouble(double value, LPSTR text, char separator, int fixedForm, int decimals, int minSignificant,
              int maxLength, int flags);

// The series 1, 2, 5 times the powers of ten. Mode 1: the smallest series
// value above `value` (a value within a millionth of a series value counts
// as that value, so repeated calls walk the series); any other mode: the
// series value nearest to `value` on a logarithmic scale (the larger one
// at a midpoint). Values of 0 or less, and values that are not finite,
// come back unchanged.
double utlGetNextLog(double value, int mode);

}  // extern "C"
