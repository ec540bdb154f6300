#pragma once
// The colour drop-down control (window class "ZylColourDropDown"): shows
// one colour of the 16-colour table (or a colour of its own), and tells
// its owner when the user chose another. Each click moves to the next
// colour of the table.
#include <windows.h>

#define CDD_INIT 0x507     // lParam: COLOURDD_RECORD (mask, kind); sets the control up
#define CDD_GET 0x508      // lParam: COLOURDD_RECORD filled with colour and index
#define CDD_SET 0x509      // lParam: COLOURDD_RECORD with the index (16: its own colour)
#define CDDN_CHANGED 0x500 // WM_COMMAND code to the owner: the user chose a colour

// The 44-byte record the control exchanges.
struct COLOURDD_RECORD {
    DWORD size;  // 44
    DWORD mask;
    DWORD colour;
    DWORD reserved[4];
    DWORD kind;
    LONG index;  // into the 16-colour table; 16: a colour of its own; -1: none
    DWORD reserved2[2];
};

extern "C" {

// Registers the window class (once); dialogs that hold the control call it first.
BOOL utlRegisterColourDropDown(void);

}  // extern "C"
