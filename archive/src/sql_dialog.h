#pragma once
// A free SQL action statement on an archive's database (dialog 133, command
// 3500): only for an archive open exclusively and writable, and never under
// the document vault's audited security; every statement is confirmed
// before it runs and logged with its result in the archive's folder.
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

// Why no statement may run on the archive: 0 when one may, else the
// module string that says why.
int arcSqlStatementRefusal(const CArcDoc* document);
// The log of the archive's statements (beside its database file).
std::string arcSqlLogPath(const CArcDoc& document);
// What arcExecuteSqlStatement answers for a statement it did not run.
constexpr int kSqlStatementNotRun = -0x7FFFFFFF;
// Asks the user, then runs one statement on the archive and logs it: the
// engine's result (0 done), or kSqlStatementNotRun (refused, not confirmed,
// or its log could not be written; the user was told).
int arcExecuteSqlStatement(CArcDoc* document, const std::string& statement);
// Command 3500 on an archive: 0.
int arcRunSqlDialog(CArcDoc* document);
