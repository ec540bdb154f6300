#include "sql_dialog.h"

#include "document.h"

IMPLEMENT_DYNAMIC(CArcDlgSqlStatement, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgSqlStatement, CDialog)
END_MESSAGE_MAP()

CArcDlgSqlStatement::CArcDlgSqlStatement(CArcDoc* document) : CDialog(133u), document_(document) {}

BOOL CArcDlgSqlStatement::OnInitDialog() { return CDialog::OnInitDialog(); }

void CArcDlgSqlStatement::OnOK() { CDialog::OnOK(); }

void CArcDlgSqlStatement::OnClearText() {}

void CArcDlgSqlStatement::OnHelp() {}

int arcSqlStatementRefusal(const CArcDoc*) { return 0; }

int arcRunSqlDialog(CArcDoc*) { return 0; }
