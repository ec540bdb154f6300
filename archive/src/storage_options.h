#pragma once
// The storage options of record images shown by the settings dialog and
// the options page: thumbnail size, file type, sub-type and quality.
#include <windows.h>

#include <string>

// The base library's file types that record images can be stored in: the
// mask of its file-type table (zylbase/file_types.h) that selects them.
constexpr DWORD kArcStorageTypes = 0x7000001;

// Fills the combo boxes and the quality field of a dialog: sizeCombo
// (size class), typeCombo, subTypeCombo and the quality field (quality
// stays bound to it until the dialog ends).
void arcInitStorageOptions(HWND dialog, int sizeCombo, int sizeClass, int typeCombo, WORD type, int subTypeCombo,
                           WORD subType, int qualityField, WORD* quality);
// Enables the sub-type and quality as the chosen type asks.
void arcApplyStorageRules(HWND dialog, int typeCombo, int subTypeCombo, int qualityField);
// The item data of a combo box's selection, or fallback.
int arcComboSelection(HWND dialog, int combo, int fallback);
