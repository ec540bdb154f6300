#include "stored_queries.h"

#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgStoredQueries, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgStoredQueries, CDialog)
END_MESSAGE_MAP()

CArcDlgStoredQueries::CArcDlgStoredQueries(CArcDoc* doc, ArcStoredQueryAccess access, CWnd* parent)
    : CDialog(116u, parent), doc_(doc), access_(std::move(access)) {}

BOOL CArcDlgStoredQueries::OnInitDialog() { return CDialog::OnInitDialog(); }

void CArcDlgStoredQueries::OnKeyChange() {}
void CArcDlgStoredQueries::OnKeyEdit() {}
void CArcDlgStoredQueries::OnStore() {}
void CArcDlgStoredQueries::OnLoad() {}
void CArcDlgStoredQueries::OnDelete() {}
void CArcDlgStoredQueries::OnHelp() {}

int arcRunStoredQueries(CArcDoc*, const ArcStoredQueryAccess&, CWnd*) { return 0; }
