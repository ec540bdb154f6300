#pragma once
// Where dialogs were: a position kept in memory for one dialog's life in a
// module, and placements stored in the user profile under a key.
#include <windows.h>

// A remembered dialog position (screen coordinates); unset at first.
struct tagDLGPOS {
    BOOL bSet;
    POINT ptTopLeft;
};

extern "C" {

// Moves the dialog's top-left corner to the remembered position (keeping
// its size); nothing while the record is unset. FALSE for no window.
BOOL dlgRestorePos(HWND dialog, tagDLGPOS* position);
// Remembers where the dialog's top-left corner is.
BOOL dlgSavePos(HWND dialog, tagDLGPOS* position);

// Stores the dialog's top-left corner under the key (profile section
// "DialogData" of the user profile) / moves the dialog back there. FALSE
// for no window or key, or (restore) nothing stored.
BOOL dlgStoreData(HWND dialog, LPCSTR key);
BOOL dlgRestoreData(HWND dialog, LPCSTR key);

}  // extern "C"
