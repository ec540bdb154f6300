#pragma once
// Units as the utility library keeps them: a record of a kind (1 metre,
// 2 pixel, ...), a decimal exponent and a form, the power the kind is
// raised to (1 a length, 2 an area, ...). A micrometre is kind 1,
// exponent -6, form 1; a square millimetre kind 1, exponent -3, form 2.
// The record is the imaging engine's KPXUNIT (kpx/types.h).
#include <win/types.h>

struct KPXUNIT;

extern "C" {

// Whether a value in `from` can be given in `to`: both of one kind other
// than none (0) and of one form. Then `factor` (may be null) receives the
// number a value in `from` is multiplied by to give it in `to`:
// 10^((from exponent - to exponent) x form). FALSE (factor untouched) when
// they cannot be compared or a unit is null.
BOOL untCompare(const KPXUNIT* from, const KPXUNIT* to, double* factor);

// The unit's text into `text` (`size` bytes, cut to fit): lengths as "m"
// with the decimal prefix of their exponent ("km", "m", "dm", "cm", "mm",
// "\xC2\xB5m", "nm", "pm"; other exponents "10^e m"), pixels "pixel",
// degrees (kind 8) "\xC2\xB0"; an area or volume (form 2, 3) adds "\xC2\xB2"
// or "\xC2\xB3", a higher form "^n". The length of the whole text; 0 (an
// empty text) for another kind.
int untCvtToString(const KPXUNIT* unit, LPSTR text, int size);
// The unit of a text that untCvtToString makes (blanks around it are
// ignored; "um" and "u" for micro are taken too). FALSE (unit untouched)
// for any other text.
BOOL untCvtFromString(KPXUNIT* unit, LPCSTR text);

// Lets the user choose a length unit (metres with a decimal prefix) in a
// modal dialog owned by `parent`, starting with `unit`'s (a unit that is
// no length starts with the millimetre); its form is kept. `mask` is
// accepted for the callers' sake. IDOK with the choice in `unit`,
// IDCANCEL (unit untouched), 0 when the dialog cannot show.
int untDialog(HWND parent, KPXUNIT* unit, DWORD mask);

}  // extern "C"
