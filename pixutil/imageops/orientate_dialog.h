#pragma once
// The "Mirror/Rotate Image" dialog: a tool bar of the eight orientations,
// the chosen one checked and previewed into the preview buffer, which the
// focused view shows.
#include <afx/dialog.h>
#include <pixutil/controls.h>

namespace pixutil {

class CBmpxOrientateDlg : public CDialog {
public:
    CBmpxOrientateDlg(WORD source, WORD preview, DWORD code, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy();

    // Checks the current code's button and previews it.
    void Update();

    // The orientation chosen; −1 until the dialog opens.
    DWORD m_code = DWORD(-1);

private:
    WORD m_source;
    WORD m_preview;
    DWORD m_requested;
    CBmpxToolBarCtrl m_toolBar;

    DECLARE_MESSAGE_MAP()
};

}  // namespace pixutil
