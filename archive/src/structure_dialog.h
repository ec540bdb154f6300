#pragma once
// The structure dialog of the active archive (template 110) in its first
// form: it lists the archive's fields, user fields first, and shows the
// chosen field's name, type and default value. Changing the structure
// comes with the archive's structure tools.
#include <afx/dialog.h>

class CArcDoc;

class CArcDlgStructure : public CDialog {
    DECLARE_DYNAMIC(CArcDlgStructure)
public:
    explicit CArcDlgStructure(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnFieldChange();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void ShowField(int index);

    CArcDoc* doc_ = nullptr;
};
