#pragma once
// Numeric edit fields: an edit control bound to a double variable and a
// range. The field shows the variable; when it loses the focus (or on
// nedRead) its text is taken into the variable, limited to the range.
#include <windows.h>

extern "C" {

// Binds the edit control to the variable (which must outlive the control)
// and shows its value. FALSE for no window, no variable or minimum above
// maximum.
BOOL nedInit(HWND edit, double* variable, double minimum, double maximum);
// Shows the variable's value again. FALSE for a control not bound.
BOOL nedUpdate(HWND edit);
// Takes the text into the variable, limited to the range, and shows the
// value taken. FALSE (the variable unchanged) for a control not bound or a
// text that is not a number.
BOOL nedRead(HWND edit);

}  // extern "C"
