#pragma once
// The filter expression of an archive (dialog 106, command 3459): one
// condition on the records, without the word "where"; conditions can be
// stored under a short key and loaded again (button 1002).
#include <afx/dialog.h>

class CArcDoc;

class CArcDlgExpression : public CDialog {
    DECLARE_DYNAMIC(CArcDlgExpression)
public:
    explicit CArcDlgExpression(CArcDoc* document = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_expression;

protected:
    afx_msg void OnStoredQueries();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CArcDoc* document_;
};
