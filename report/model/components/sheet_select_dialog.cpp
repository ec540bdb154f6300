/*
 * Lists the open spreadsheet windows and turns the selected position back into a window handle.
 * docEnum fills m_sheets through a callback and the titles are added in that order, so list
 * position i must keep meaning m_sheets[i].
 */
#include "sheet_select_dialog.h"

#include <zylmain/documents.h>

namespace {

constexpr UINT kSheetSelectHelp = 44141;
constexpr DWORD kTitleLength = 200;

BOOL listSheet(HWND window, DWORD, LPARAM sheets) {
    reinterpret_cast<std::vector<HWND>*>(sheets)->push_back(window);
    return TRUE;
}

}  // namespace

CSheetSelectDlg::CSheetSelectDlg(CWnd* parent) : CZylDialog(kSheetSelectDialog, parent, kSheetSelectHelp) {}

BOOL CSheetSelectDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    m_sheets.clear();
    docEnum(&listSheet, reinterpret_cast<LPARAM>(&m_sheets), DOCTYPE_SHEET, 0);
    for (HWND sheet : m_sheets) {
        char title[kTitleLength + 1] = "";
        docGetTitle(sheet, title, sizeof title, 0);
        SendDlgItemMessage(kSheetSelectList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    }
    if (!m_sheets.empty()) SendDlgItemMessage(kSheetSelectList, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CSheetSelectDlg::OnOK() {
    const LRESULT selected = SendDlgItemMessage(kSheetSelectList, LB_GETCURSEL, 0, 0);
    // No selection is -1, rejected before the cast to size_t; the dialog then still closes, with a
    // null choice.
    m_chosen = selected >= 0 && size_t(selected) < m_sheets.size() ? m_sheets[size_t(selected)] : nullptr;
    CZylDialog::OnOK();
}
