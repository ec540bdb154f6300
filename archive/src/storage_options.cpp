/*
 * Fills the combo boxes for image storage and works out which of them may be used. Entries carry
 * their numeric code as item data, so choices are made and read back by code, not by list
 * position. arcInitStorageOptions fills and selects, binds the quality field and finishes with
 * arcApplyStorageRules, which reads the current choices through arcComboSelection. The enabled
 * states fit just those choices, so a changed type or sub-type needs the rules again.
 */
#include "storage_options.h"

#include <iterator>

#include "util.h"
#include "zylbase/file_types.h"
#include "zylutil/numeric_fields.h"

namespace arc_storage_options {

HWND item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

void selectByData(HWND combo, int data, int fallback) {
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    int chosen = -1, fallbackIndex = -1;
    for (int i = 0; i < count; ++i) {
        const int value = static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, i, 0));
        if (value == data) chosen = i;
        if (value == fallback) fallbackIndex = i;
    }
    // Without an entry for data the fallback entry is taken, and without that the first one.
    if (chosen < 0) chosen = fallbackIndex >= 0 ? fallbackIndex : 0;
    ::SendMessage(combo, CB_SETCURSEL, chosen, 0);
}

void addItem(HWND combo, const std::string& text, int data) {
    // The index comes from the answer, because a sorted combo box may put the text elsewhere than
    // at the end.
    const LRESULT index = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(combo, CB_SETITEMDATA, index, data);
}

}  // namespace arc_storage_options

int arcComboSelection(HWND dialog, int combo, int fallback) {
    HWND box = ::GetDlgItem(dialog, combo);
    // A missing control counts as no selection, so the caller gets its fallback in both cases.
    const LRESULT index = box ? ::SendMessage(box, CB_GETCURSEL, 0, 0) : CB_ERR;
    return index == CB_ERR ? fallback : static_cast<int>(::SendMessage(box, CB_GETITEMDATA, index, 0));
}

void arcInitStorageOptions(HWND dialog, int sizeCombo, int sizeClass, int typeCombo, WORD type, int subTypeCombo,
                           WORD subType, int qualityField, WORD* quality) {
    using arc_storage_options::addItem;
    using arc_storage_options::item;
    HWND sizes = item(dialog, sizeCombo);
    for (int c = 1; c <= 3; ++c) addItem(sizes, arcUtil().GetString(3751 + c), c);
    ::SendMessage(sizes, CB_SETCURSEL, sizeClass - 1, 0);
    HWND types = item(dialog, typeCombo);
    int entries[32];
    const int count = sysEnumFileTypes(kArcStorageTypes, entries, int(std::size(entries)));
    // Both limits matter: the count may be larger than the 32 entries there is room for. Negative
    // entries are passed over.
    for (int i = 0; i < count && i < int(std::size(entries)); ++i)
        if (entries[i] >= 0) addItem(types, sysGetFileTypeInfo(WORD(entries[i]), 0)->pszName, entries[i]);
    arc_storage_options::selectByData(types, type, 14);
    HWND subTypes = item(dialog, subTypeCombo);
    addItem(subTypes, arcUtil().GetString(3758), 0);
    addItem(subTypes, arcUtil().GetString(3760), 3);
    addItem(subTypes, arcUtil().GetString(3761), 1);
    arc_storage_options::selectByData(subTypes, subType, 0);
    nedInit(item(dialog, qualityField), quality, 0, 100);
    nedUpdate(item(dialog, qualityField));
    arcApplyStorageRules(dialog, typeCombo, subTypeCombo, qualityField);
}

void arcApplyStorageRules(HWND dialog, int typeCombo, int subTypeCombo, int qualityField) {
    const int type = arcComboSelection(dialog, typeCombo, 14);
    const int subType = arcComboSelection(dialog, subTypeCombo, 0);
    ::EnableWindow(::GetDlgItem(dialog, subTypeCombo), type == 14);
    // Type 14 has a quality with sub-type 1 but not with 0 or 3; types 32, 85 and 86 have one
    // whatever the sub-type says.
    const bool quality = (type == 14 && subType == 1) || type == 32 || type == 85 || type == 86;
    ::EnableWindow(::GetDlgItem(dialog, qualityField), quality);
}
