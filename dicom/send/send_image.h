#pragma once
// Storing one DICOM file on a server, with an optional check whether the
// server holds an image of that Instance Number in the file's series.
#include <windows.h>

extern "C" {

// 0 stored; -1 file not readable as DICOM, or the check's C-FIND not sent;
// -2 no association; -3 C-STORE not sent; -4 no final C-STORE response or a
// failure status; -5 the series already holds that Instance Number
// (nothing stored). `unused` is not looked at; any nonzero `check` checks.
int SendDicomImageToServer(LPCSTR path, LPCSTR address, LPCSTR port, LPCSTR ownAeTitle, LPCSTR serverAeTitle,
                           DWORD unused, DWORD check);

}  // extern "C"

// Whether two Instance Numbers (IS values) name the same instance: equal as
// integers when both are integers, else equal texts after trimming blanks.
// An empty number equals nothing.
bool DicomSameInstanceNumber(const char* first, const char* second);
