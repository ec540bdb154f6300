#include "expression_dialog.h"

#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgExpression, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgExpression, CDialog)
ON_BN_CLICKED(9, &CArcDlgExpression::OnHelp)
END_MESSAGE_MAP()

namespace arc_expression_dialog {
constexpr int kLongest = 200;
}  // namespace arc_expression_dialog

CArcDlgExpression::CArcDlgExpression() : CDialog(106u) {}

BOOL CArcDlgExpression::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SendDlgItemMessage(m_hWnd, 1004, EM_LIMITTEXT, arc_expression_dialog::kLongest, 0);
    CArcUtil::SelectAndFocus(m_hWnd, 1004);
    ::SendDlgItemMessage(m_hWnd, 1004, EM_SCROLLCARET, 0, 0);
    return FALSE;
}

void CArcDlgExpression::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, 1004, m_expression);
    DDV_MaxChars(dx, m_expression, arc_expression_dialog::kLongest);
}

void CArcDlgExpression::OnHelp() { arcShowHelp(32059); }
