#include "sort_order_dialog.h"

#include "document.h"

IMPLEMENT_DYNAMIC(CArcDlgSortOrder, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgSortOrder, CDialog)
END_MESSAGE_MAP()

ArcSortKeys arcParseSortKeys(const std::string&) { return kNoSortKeys; }

std::string arcFormatSortKeys(const ArcSortKeys&) { return {}; }

bool arcIsSortableField(const ARC_FIELD&) { return false; }

CArcDlgSortOrder::CArcDlgSortOrder(CArcDoc* document) : CDialog(132u), document_(document) {}

BOOL CArcDlgSortOrder::OnInitDialog() { return CDialog::OnInitDialog(); }

void CArcDlgSortOrder::OnOK() { CDialog::OnOK(); }

void CArcDlgSortOrder::OnKeyChanged() {}

void CArcDlgSortOrder::OnClear() {}

void CArcDlgSortOrder::OnHelp() {}

void CArcDlgSortOrder::ApplyChainRule() {}

int arcRunSortDialog(CArcDoc*) { return IDCANCEL; }
