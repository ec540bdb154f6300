/*
 * Offers named components of the current page next to a typed picture source, and hands both back
 * once the caller's check accepts the source. The names are collected beforehand by walking the
 * component tree; the dialog turns the chosen row back into a name and sets its results only on an
 * accepted OK.
 */
#include "picture_source_dialog.h"

#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"

namespace {

// Depth first, a component before its children: group A holding B, followed by C, gives A, B, C
// when nested and A, C otherwise. Groups that are unnamed or not wanted are still searched.
void collectNamed(const CODComponent& parent, bool nested, const std::function<bool(CODComponent&)>& wanted,
                  std::vector<std::string>& names) {
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        CODComponent* child = parent.GetChild(i);
        if (!child) continue;
        if (!child->GetName().IsEmpty() && wanted(*child)) names.emplace_back(static_cast<LPCSTR>(child->GetName()));
        if (nested) collectNamed(*child, nested, wanted, names);
    }
}

}  // namespace

CRepPictureSourceDlg::CRepPictureSourceDlg(UINT dialog, Controls controls, std::vector<std::string> components,
                                           std::function<bool(const std::string&)> usable)
    : CZylDialog(dialog, nullptr),
      m_controls(controls),
      m_components(std::move(components)),
      m_usable(std::move(usable)) {}

BOOL CRepPictureSourceDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    for (const std::string& component : m_components)
        SendDlgItemMessage(m_controls.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(component.c_str()));
    SendDlgItemMessage(m_controls.list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CRepPictureSourceDlg::OnOK() {
    // The row number serves as index into m_components, so the list box must keep insertion order
    // and not sort.
    const LRESULT chosen = SendDlgItemMessage(m_controls.list, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || size_t(chosen) >= m_components.size()) return;
    CString text;
    GetDlgItemText(m_controls.source, text);
    const std::string source = static_cast<LPCSTR>(text);
    if (!m_usable(source)) {
        GotoDlgCtrl(GetDlgItem(m_controls.source));
        return;
    }
    m_component = m_components[size_t(chosen)];
    m_source = source;
    CZylDialog::OnOK();
}

std::vector<std::string> repNamedComponentsOfPage(bool nested, const std::function<bool(CODComponent&)>& wanted) {
    std::vector<std::string> names;
    if (CZylReportModel* model = repGetCurrentModel(TRUE)) collectNamed(*model, nested, wanted, names);
    return names;
}

void repTellUser(UINT message, const char* first, const char* second) {
    CString text;
    // Both arguments are passed even if the message has fewer placeholders; null becomes ""
    // because a string placeholder needs a real string.
    text.Format(static_cast<LPCSTR>(repLoadString(message)), first ? first : "", second ? second : "");
    repMessageBox(0, static_cast<LPCSTR>(text), MB_OK | MB_ICONEXCLAMATION, IDOK);
}
