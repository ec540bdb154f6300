#pragma once
// The sheet selection dialog: the titles of the open spreadsheet windows,
// the first selected; OK with a selection names that window.
#include <zylutil/dialogs.h>

#include <vector>

inline constexpr UINT kSheetSelectDialog = 462;
inline constexpr int kSheetSelectList = 463;

class CSheetSelectDlg : public CZylDialog {
public:
    explicit CSheetSelectDlg(CWnd* parent = nullptr);

    // The window chosen with OK; null when OK came without a selection.
    HWND GetChosenSheet() const { return m_chosen; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The windows in the order of the list's entries: a window is known by
    // its entry, never by a title that another window may share or extend.
    std::vector<HWND> m_sheets;
    HWND m_chosen = nullptr;
};
