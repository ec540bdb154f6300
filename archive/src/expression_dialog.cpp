/*
 * Edits one filter condition in control 1004: the text reaches m_expression through
 * DoDataExchange, while the stored-query button reads and writes the edit window directly.
 */
#include "expression_dialog.h"

#include <algorithm>
#include <string>

#include "stored_queries.h"
#include "util.h"
#include "window_text.h"

IMPLEMENT_DYNAMIC(CArcDlgExpression, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgExpression, CDialog)
ON_BN_CLICKED(1002, &CArcDlgExpression::OnStoredQueries)
ON_BN_CLICKED(9, &CArcDlgExpression::OnHelp)
END_MESSAGE_MAP()

namespace arc_expression_dialog {
constexpr int kLongest = 200;
}  // namespace arc_expression_dialog

CArcDlgExpression::CArcDlgExpression(CArcDoc* document) : CDialog(106u), document_(document) {}

BOOL CArcDlgExpression::OnInitDialog() {
    // The base call runs the data exchange that fills the edit control, so the text is there to be
    // selected below.
    CDialog::OnInitDialog();
    ::SendDlgItemMessage(m_hWnd, 1004, EM_LIMITTEXT, arc_expression_dialog::kLongest, 0);
    CArcUtil::SelectAndFocus(m_hWnd, 1004);
    ::SendDlgItemMessage(m_hWnd, 1004, EM_SCROLLCARET, 0, 0);
    // FALSE keeps the focus set above; TRUE would let the dialog manager give it to the default
    // control.
    return FALSE;
}

void CArcDlgExpression::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, 1004, m_expression);
    DDV_MaxChars(dx, m_expression, arc_expression_dialog::kLongest);
}

void CArcDlgExpression::OnStoredQueries() {
    if (!document_) return;
    const HWND edit = ::GetDlgItem(m_hWnd, 1004);
    std::string typed = arcWindowText(edit);
    typed.resize(std::min(typed.size(), static_cast<size_t>(kStoredConditionLength)));
    std::string loaded;
    ArcStoredQueryAccess access;
    access.kind = kStoredQueryCondition;
    access.condition = [&typed] { return typed; };
    // The condition is collected in a local first, so the edit keeps the user's typing unless the
    // call ends with kStoredQueryLoaded.
    access.setCondition = [&loaded](const std::string& condition) { loaded = condition; };
    if (arcRunStoredQueries(document_, access, this) != kStoredQueryLoaded) return;
    ::SetWindowText(edit, loaded.c_str());
    CArcUtil::SelectAndFocus(m_hWnd, 1004);
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
}

void CArcDlgExpression::OnHelp() { arcShowHelp(32059); }
