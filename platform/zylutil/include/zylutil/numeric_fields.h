#pragma once
// Numeric fields: edit controls bound to a variable with a range. The
// field shows the variable; its text goes back into the variable when the
// dialog takes its values.
//
// The arrow keys Up and Down step the value by the increment, Page Up and
// Page Down by the page step, within the range. A value typed or stepped
// into the field goes into the variable at once, and the field tells its
// parent with the notification NEDN_CHANGED (a WM_COMMAND with the field's
// id) whenever the variable took a new valid value. Every change of the
// text, also one that is no valid value and one the field makes itself,
// comes first as the edit control's own EN_CHANGE (NEDN_TYPED).
#include <windows.h>

// The notification codes: the text changed (EN_CHANGE); the variable took
// a new value.
#define NEDN_TYPED 0x300
#define NEDN_CHANGED 0x301

// Properties of nedSetPropWord / nedSetPropDouble / nedSetPropPtr.
#define NED_PROP_DIGITS 2        // significant digits shown (default 10)
#define NED_PROP_MINIMUM_FROM 4  // the lower limit is the value of a variable
#define NED_PROP_MAXIMUM_FROM 5  // the upper limit is the value of a variable
#define NED_PROP_MINIMUM 6       // the lower limit moved while the dialog runs
#define NED_PROP_MAXIMUM 7       // the upper limit moved while the dialog runs
#define NED_PROP_INCREMENT 8     // step of the arrow keys
#define NED_PROP_PAGE 9          // step of the page keys
#define NED_PROP_BASE 16         // word fields: 0 hexadecimal, 1 decimal (default), 2 octal, 3 binary

// A whole number as the word fields show it in a display base (0
// hexadecimal with the digits A to F, 1 decimal, 2 octal, 3 binary; any
// other base decimal), into `text`, which holds at least 33 characters.
// The length of the text.
int utlPrintIntegerBase(int base, char* text, DWORD value);

// Binds a field to a double, a word or a signed integer in [minimum,
// maximum] and shows it.
BOOL nedInit(HWND field, double* value, double minimum, double maximum);
BOOL nedInit(HWND field, WORD* value, WORD minimum, WORD maximum);
BOOL nedInit(HWND field, int* value, int minimum, int maximum);
BOOL nedSetPropWord(HWND field, int property, WORD value);
BOOL nedSetPropDouble(HWND field, int property, double value);
// Makes a limit follow a variable of the field's own type (double, WORD,
// DWORD or int), read whenever a value is checked; a null variable gives the limit
// of nedInit back. FALSE for another property or no field.
BOOL nedSetPropPtr(HWND field, int property, const void* variable);
// save FALSE shows the variable; TRUE takes the text into the variable:
// FALSE (the variable unchanged) when it is no number in the range.
BOOL nedUpdate(HWND field, BOOL save = FALSE);

// A dialog's item bound with its steps: minimum, maximum, the increment of
// the arrow keys, the page step, and the grain that stepped values are
// rounded to (0: not rounded). `flags` is accepted for the callers' sake.
BOOL nedInitExDlgItem(HWND dialog, int id, double* value, double minimum, double maximum, double increment,
                      double page, double grain, DWORD flags);
BOOL nedInitExDlgItem(HWND dialog, int id, DWORD* value, double minimum, double maximum, double increment,
                      double page, double grain, DWORD flags);
BOOL nedUpdateDlgItem(HWND dialog, int id, BOOL save = FALSE);
BOOL nedSetPropWordDlgItem(HWND dialog, int id, int property, WORD value);
