// Characters that a file name cannot hold, taken out of a combo box's edit
// field as they are typed.
#include "rep_util.h"

#include <afx/controls.h>

#include <cstring>

int CRepUtil::RemoveCharsFromEdit(CComboBox* combo, LPCSTR characters) {
    if (!combo || !characters) return 1;
    DWORD start = 0, end = 0;
    combo->SendMessage(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CString text;
    combo->GetWindowText(text);
    const std::string before = static_cast<LPCSTR>(text);
    std::string kept;
    // A selection end moves back for each character taken out before it.
    DWORD newStart = start, newEnd = end;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == '\0' || !std::strchr(characters, before[i])) {
            kept += before[i];
            continue;
        }
        if (i < start) --newStart;
        if (i < end) --newEnd;
    }
    if (kept == before) return 1;
    combo->SetWindowText(kept.c_str());
    combo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(newStart, newEnd));
    return 1;
}
