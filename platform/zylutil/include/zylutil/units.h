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

// Sets a unit record: its kind, decimal exponent and form. FALSE (unit
// untouched) for a null record.
BOOL untSet(KPXUNIT* unit, LONG kind, LONG exponent, LONG form);
// The unit's kind, with its exponent and form into the pointers that are
// not null; 0 (the pointers untouched) for a null record or one that is no
// unit: a kind of none (0), or a form below 1.
LONG untGet(const KPXUNIT* unit, LONG* exponent, LONG* form);

// Whether the `count` unit records are one unit: the same kind, exponent
// and form, and a unit each (untGet). TRUE for one record; FALSE for none.
BOOL utlAreSameUnits(const KPXUNIT* units, int count);
// Whether `count` positions, each in its unit, are evenly spaced: in the
// first position's unit (the others converted with untCompare), each
// step between neighbours is the mean step (last - first) / (count - 1)
// within a millionth of it, and the mean step is not 0. Then the first
// position, the mean step and the unit go to the pointers that are not
// null. Two positions are always even; fewer, units that cannot be
// compared, or uneven steps give FALSE with the pointers untouched.
BOOL utlGetCheckEvenZSpacing(const double* positions, const KPXUNIT* units, int count, double* offset,
                             double* spacing, KPXUNIT* unit);

// Lets the user choose a length unit (metres with a decimal prefix) in a
// modal dialog owned by `parent`, starting with `unit`'s (a unit that is
// no length starts with the millimetre); its form is kept. `mask` is
// accepted for the callers' sake. IDOK with the choice in `unit`,
// IDCANCEL (unit untouched), 0 when the dialog cannot show.
int untDialog(HWND parent, KPXUNIT* unit, DWORD mask);

}  // extern "C"
