/*
 * Lets the user give a named report text new content. The names are collected from the model's
 * component tree and shown in a modal dialog, whose choice is then passed to repSetText. Nothing
 * in the model is changed until the dialog has ended with OK.
 */
#include "set_text_dialog.h"

#include "exports_texts.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "text_component.h"

#include <afx/module_state.h>

namespace {

constexpr LRESULT kTextSet = 1, kTextNotSet = 0, kSetTextCancelled = 2;
constexpr UINT kStrNoText = 2791, kStrTextRefused = 2793;

// Walks the tree depth first, so a component's own name comes before those of its children. Texts
// without a name are left out, and a name used twice is listed twice.
void addNamedTexts(const CODComponent& parent, std::vector<std::string>& names) {
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        const CODComponent* child = parent.GetChild(i);
        if (dynamic_cast<const CZylReportTextComponent*>(child) && !child->GetName().IsEmpty())
            names.emplace_back(static_cast<LPCSTR>(child->GetName()));
        addNamedTexts(*child, names);
    }
}

}  // namespace

CRepSetTextDlg::CRepSetTextDlg(std::vector<std::string> texts, CWnd* parent)
    : CZylDialog(kSetTextDialog, parent), m_texts(std::move(texts)) {}

BOOL CRepSetTextDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    for (const std::string& text : m_texts)
        SendDlgItemMessage(kTextList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessage(kTextList, LB_SETCURSEL, 0, 0);
    return TRUE;
}

// LB_GETCURSEL gives LB_ERR, which is -1, when nothing is chosen; returning before the base OnOK
// then keeps the dialog open. The row is used as an index into m_texts, so the list box must keep
// the order in which the texts were added.
void CRepSetTextDlg::OnOK() {
    const LRESULT chosen = SendDlgItemMessage(kTextList, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || size_t(chosen) >= m_texts.size()) return;
    CString text;
    GetDlgItemText(kNewTextField, text);
    m_name = m_texts[size_t(chosen)];
    m_text = static_cast<LPCSTR>(text);
    CZylDialog::OnOK();
}

std::vector<std::string> repNamedTextsOfPage(CZylReportModel& model) {
    std::vector<std::string> names;
    addNamedTexts(model, names);
    return names;
}

LRESULT repSetTextOfComponent() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model) return kTextNotSet;
    std::vector<std::string> texts = repNamedTextsOfPage(*model);
    if (texts.empty()) {
        repMessageBox(WORD(kStrNoText), nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return kTextNotSet;
    }
    std::string name, text;
    {
        // The block ends the resource scope and the dialog before the text is set; name and text
        // are copied out first because they are still needed afterwards.
        CAfxResourceScope resources(repGetResourceHandle());
        CRepSetTextDlg dialog(std::move(texts));
        if (dialog.DoModal() != IDOK) return kSetTextCancelled;
        name = dialog.GetTextName();
        text = dialog.GetNewText();
    }
    if (repSetText(name.c_str(), text.c_str())) return kTextSet;
    CString message;
    message.Format(static_cast<LPCSTR>(repLoadString(kStrTextRefused)), name.c_str());
    repMessageBox(0, static_cast<LPCSTR>(message), MB_OK | MB_ICONEXCLAMATION, IDOK);
    return kTextNotSet;
}
