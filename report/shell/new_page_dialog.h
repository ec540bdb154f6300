#pragma once
// The new-page dialog: the user chooses whether the new page follows the
// last page or comes before the current one; the choice is remembered in
// profile key "AppendPage" of section "Report" (1 append, 0 insert).
#include <zylutil/dialogs.h>

inline constexpr UINT kNewPageDialog = 74;
inline constexpr int kInsertPageButton = 220;
inline constexpr int kAppendPageButton = 221;

class CRepNewPageDlg : public CZylDialog {
public:
    explicit CRepNewPageDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    // Remembers the choice and adds the page to the current report,
    // letting the user choose its template.
    void OnOK() override;
};
