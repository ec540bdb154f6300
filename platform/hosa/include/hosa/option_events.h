#pragma once
// The host events of the option sheets and the option commands.
#include <windows.h>

class CPropertySheet;

#define MH_OPTIONSHEET 14024    // an option or property sheet opens (phase 1) or closes (phase 2)
#define MH_OPTIONCOMMAND 14027  // an option is read or set by number

// Sheet kinds of MH_OPTIONSHEET.
#define OPTIONSHEET_OPTIONS 2  // the host's Options sheet
#define OPTIONSHEET_PROPERTIES 6
#define OPTIONSHEET_SEND 7      // the send options sheet: the formats documents are sent in

// Phases of MH_OPTIONSHEET.
#define OPTIONSHEET_OPEN 1
#define OPTIONSHEET_CLOSE 2

// The record of MH_OPTIONSHEET.
struct tagMHOPTIONSHEET {
    CPropertySheet* pSheet;
    void* pHeader;  // the sheet's header record; null when there is none
    DWORD nKind;
    DWORD nPhase;
    DWORD nNumber;  // pages in the sheet so far
};

// The record of MH_OPTIONCOMMAND: wSet 0 reads the option into *pValue,
// otherwise *pValue becomes the option.
struct tagMHOPTIONCOMMAND {
    DWORD nID;
    WORD wSet;
    WORD* pValue;
};
