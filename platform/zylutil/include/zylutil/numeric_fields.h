#pragma once
// Numeric fields: edit controls bound to a variable with a range. The
// field shows the variable; its text goes back into the variable when the
// dialog takes its values.
#include <windows.h>

// Properties of nedSetPropWord / nedSetPropDouble.
#define NED_PROP_DIGITS 2        // significant digits shown (default 10)
#define NED_PROP_INCREMENT 8     // step of the arrow keys
#define NED_PROP_PAGE 9          // step of the page keys
#define NED_PROP_BASE 16         // word fields: 0 hexadecimal, 1 decimal (default), 2 octal, 3 binary

// Binds a field to a double or a word in [minimum, maximum] and shows it.
BOOL nedInit(HWND field, double* value, double minimum, double maximum);
BOOL nedInit(HWND field, WORD* value, WORD minimum, WORD maximum);
BOOL nedSetPropWord(HWND field, int property, WORD value);
BOOL nedSetPropDouble(HWND field, int property, double value);
// save FALSE shows the variable; TRUE takes the text into the variable:
// FALSE (the variable unchanged) when it is no number in the range.
BOOL nedUpdate(HWND field, BOOL save = FALSE);
