#pragma once
// A free SQL action statement on an archive's database (dialog 133, command
// 3500): only for an archive this user has opened exclusively and may
// write, and never under the document vault's security; every statement is
// confirmed before it runs and logged after.
#include <afx/dialog.h>

#include <string>

class CArcDoc;

class CArcDlgSqlStatement : public CDialog {
    DECLARE_DYNAMIC(CArcDlgSqlStatement)
public:
    explicit CArcDlgSqlStatement(CArcDoc* document);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The statement last run (on OK).
    const std::string& Statement() const { return statement_; }

protected:
    afx_msg void OnClearText();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CArcDoc* document_;
    std::string statement_;
};

// Why a statement may not run on the archive: 0 when it may, else the
// module string that says why.
int arcSqlStatementRefusal(const CArcDoc* document);
// Command 3500 on an archive: 0.
int arcRunSqlDialog(CArcDoc* document);
