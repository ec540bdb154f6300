#pragma once
// The storage options of record images shown by the settings dialog and
// the options page: thumbnail size, file type, sub-type and quality.
#include <windows.h>

#include <string>

// The file types record images can be stored in: the type number and its
// name; 0 after the last.
struct ArcStorageType {
    WORD type;
    const char* name;
};
const ArcStorageType* arcStorageTypes();
// The type of a name; 0 when none has it.
WORD arcStorageTypeOf(const std::string& name);

// Fills the combo boxes and the quality field of a dialog: sizeCombo
// (size class), typeCombo, subTypeCombo and the quality field (quality
// stays bound to it until the dialog ends).
void arcInitStorageOptions(HWND dialog, int sizeCombo, int sizeClass, int typeCombo, WORD type, int subTypeCombo,
                           WORD subType, int qualityField, WORD* quality);
// Enables the sub-type and quality as the chosen type asks.
void arcApplyStorageRules(HWND dialog, int typeCombo, int subTypeCombo, int qualityField);
// The item data of a combo box's selection, or fallback.
int arcComboSelection(HWND dialog, int combo, int fallback);
