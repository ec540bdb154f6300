#pragma once
// Numbers as the user reads them.
#include <windows.h>

extern "C" {

// The decimal separator of numbers shown to the user: the user profile's
// System/DecimalSeparator (its first character), else '.'.
char utlGetDecimalSeparator(void);

}  // extern "C"
