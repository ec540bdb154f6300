/*
 * Reads the captions from the sheet's tab control with window messages; a sheet without that
 * control gives an empty list.
 */
#pragma once
// The texts of a property sheet's tabs, in order.
#include <afx/propsheet.h>
#include <windows.h>

#include <string>
#include <vector>

namespace reptest {

inline std::vector<std::string> tabTexts(HWND sheet) {
    std::vector<std::string> tabs;
    const HWND tab = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    for (int i = 0; i < int(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)); ++i) {
        char text[64] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // The size includes the terminating zero, so a caption comes back with at most 63
        // characters.
        item.cchTextMax = sizeof text;
        SendMessage(tab, TCM_GETITEM, WPARAM(i), LPARAM(&item));
        tabs.emplace_back(text);
    }
    return tabs;
}

}  // namespace reptest
