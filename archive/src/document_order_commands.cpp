// The archive document's commands on the order of its records and on its
// database: the sort order (3472) and a free SQL statement (3500).
#include "document.h"
#include "sort_order_dialog.h"
#include "sql_dialog.h"

void CArcDoc::OnSortOrder() { arcRunFilterDialog(this); }

void CArcDoc::OnSqlStatement() { arcRunSqlDialog(this); }

void CArcDoc::OnUpdateSqlStatement(CCmdUI* command) { command->Enable(arcSqlStatementRefusal(this) == 0); }
