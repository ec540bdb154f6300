#pragma once
// The library's language, its own resources in three languages, and the
// routing of its help requests to its own help file.
#include <windows.h>

// 0 German, 1 English, 2 French.
extern WORD g_dicomLanguage;

// The library's module, which holds its resources.
HINSTANCE DicomInstance();
// Reads the host's language through the macro command "macGetLanguage ()":
// 0 and 2 stay, anything else (also no answer) is English.
void DicomInitLanguage();
// The id of a string or dialog template in the current language: German
// +2000, French +1000, English as it is.
UINT DicomResId(UINT id);
// The string of that id in the current language, "???" when missing. The
// text lives in one shared buffer until the next call.
LPCSTR DicomLoadString(UINT id);

// The help hook (host event 14013): requests for contexts 39600 to 39610
// get "Dicom.hlp".
void DicomInstallHelpHook();
void DicomRemoveHelpHook();
LRESULT CALLBACK DicomHelpHook(LPARAM record);

// The help record of event 14013.
struct DicomHelpRecord {
    DWORD data;
    DWORD command;
    char helpFile[260];
};
