#pragma once
// The record of host event 14024: a property sheet (an option sheet of the
// host or a module's own sheet) that modules may add pages to while it is
// built (phase 1) and take them back from after it closed (phase 2).
#include <windows.h>

class CPropertySheet;

struct tagHOSASHEETHOOK {
    CPropertySheet* pSheet;
    void* pHeader;    // the sheet's header structure, or a word of the sheet
    DWORD nKind;      // the sheet: 2 the host's option sheet, 6 the spectrum information sheet
    DWORD nPhase;     // 1 while building, 2 after closing (the action for option sheets)
    DWORD nNumber;    // what the sheet shows (the spectrum number)
};
