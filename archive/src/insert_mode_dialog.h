#pragma once
// How several images are filed (dialog 118): the record dialog for each,
// for the first only, or never; the modes an archive's fields allow.
#include <afx/dialog.h>

class CArcDoc;

// The modes offered for an archive: the first-only mode needs a user field
// whose values can be repeated, the no-dialog mode no mandatory field
// without a default.
struct CArcInsertModeChoice {
    bool dialogFirst = true;
    bool noDialog = true;
};
CArcInsertModeChoice arcInsertModeChoice(const CArcDoc* archive);

// The active view of the workbench's active document window; null when
// there is none.
CWnd* arcActiveMainView();

class CArcDlgInsertMode : public CDialog {
    DECLARE_DYNAMIC(CArcDlgInsertMode)
public:
    static constexpr UINT kTemplateId = 118;
    static constexpr int kModeEachId = 1003, kModeNoneId = 1005, kHelpId = 9;

    CArcDlgInsertMode(CWnd* parent, const CArcDoc* archive, int mode);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The mode checked by OK.
    int Mode() const { return mode_; }

private:
    const CArcDoc* archive_;
    int mode_;
};
