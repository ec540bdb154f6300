#pragma once
// The insertion dialog of an automatic text: the user picks what the text
// shows and, for dates, times and names, when it is computed again.
#include <zylutil/dialogs.h>

class CODComponent;

inline constexpr UINT kAutoTextDialog = 69;
inline constexpr int kAutoTextKindList = 398, kAutoTextModeList = 399;

class CAutoTextDlg : public CZylDialog {
public:
    explicit CAutoTextDlg(CWnd* parent = nullptr);

    // The list texts chosen, once the dialog ended with OK.
    CString m_kindText;
    CString m_modeText;

protected:
    // The mode "at every update" and the page number chosen.
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnKindChanged();
    afx_msg void OnKindDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    CListBox m_kinds;
    CListBox m_modes;
};

// Runs the dialog for a new auto text and stores kind and mode on it, with
// the kind's list text as its name: 0; 1000 when the user cancelled or the
// choice gave no kind or mode (the component is left as it was).
int repChooseAutoTextKind(CODComponent* component);
