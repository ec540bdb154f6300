#pragma once
// The filter expression of an archive (dialog 106, command 3459): one
// condition on the records, without the word "where".
#include <afx/dialog.h>

class CArcDlgExpression : public CDialog {
    DECLARE_DYNAMIC(CArcDlgExpression)
public:
    CArcDlgExpression();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_expression;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
