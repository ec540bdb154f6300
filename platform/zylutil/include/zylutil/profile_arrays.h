#pragma once
// Lists of numbers kept in one profile setting, separated by commas.
#include <windows.h>

extern "C" {

// Reads up to `capacity` numbers from the setting (the profile argument as
// appGetProfileString takes it, a selector number as a pointer). Reading
// stops at the first item that is no number. The count read (0 for a
// missing setting).
DWORD utlReadArray(LPCSTR section, LPCSTR key, double* values, DWORD capacity, LPCSTR profile);
// Writes `count` numbers ("%.10g", comma-separated) as the setting.
BOOL utlWriteArray(LPCSTR section, LPCSTR key, const double* values, DWORD count, LPCSTR profile);

}  // extern "C"
