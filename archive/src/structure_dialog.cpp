#include "structure_dialog.h"

#include <iterator>

#include "document.h"
#include "fields.h"
#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgStructure, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgStructure, CDialog)
ON_LBN_SELCHANGE(1001, &CArcDlgStructure::OnFieldChange)
ON_BN_CLICKED(9, &CArcDlgStructure::OnHelp)
END_MESSAGE_MAP()

namespace arc_structure_dialog {

// The engine types the type list offers, in its order (texts 3860 to 3864).
constexpr int kTypes[] = {DB_TEXT, DB_LONG, DB_DOUBLE, DB_DATE, DB_MEMO};

}  // namespace arc_structure_dialog

CArcDlgStructure::CArcDlgStructure(CWnd* parent) : CDialog(110u, parent) {}

BOOL CArcDlgStructure::OnInitDialog() {
    CDialog::OnInitDialog();
    doc_ = CArcUtil::GetActiveDoc();
    HWND types = ::GetDlgItem(m_hWnd, 1005);
    for (UINT id = 3860; id <= 3864; ++id)
        ::SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcUtil().GetString(id).c_str()));
    HWND list = ::GetDlgItem(m_hWnd, 1001);
    if (doc_) {
        // User fields first, then system fields, each in table order.
        const std::vector<ARC_FIELD>& fields = doc_->FieldTable();
        for (int group : {2, 1})
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].group != group || (fields[i].attributes & kFieldHidden)) continue;
                const LRESULT item = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fields[i].name));
                ::SendMessage(list, LB_SETITEMDATA, item, static_cast<LPARAM>(i));
            }
    }
    for (int id : {1004, 1005, 1002}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    ShowField(0);
    return TRUE;
}

void CArcDlgStructure::OnFieldChange() {
    ShowField(static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, LB_GETCURSEL, 0, 0)));
}

void CArcDlgStructure::ShowField(int item) {
    const LRESULT data = ::SendDlgItemMessage(m_hWnd, 1001, LB_GETITEMDATA, item, 0);
    if (!doc_ || item < 0 || data == LB_ERR || static_cast<size_t>(data) >= doc_->FieldTable().size()) return;
    const ARC_FIELD& field = doc_->FieldTable()[static_cast<size_t>(data)];
    SetDlgItemText(1004, field.name);
    SetDlgItemText(1002, field.defaultValue);
    const bool system = field.group != 2;
    SetDlgItemText(1014, system ? doc_->GetFieldName(field.id, false).c_str() : "-");
    SetDlgItemText(1015, arcUtil().GetString(system ? 3801 : 3802).c_str());
    int type = -1;
    for (size_t i = 0; i < std::size(arc_structure_dialog::kTypes); ++i)
        if (arc_structure_dialog::kTypes[i] == field.type) type = static_cast<int>(i);
    ::SendDlgItemMessage(m_hWnd, 1005, CB_SETCURSEL, type, 0);
}

void CArcDlgStructure::OnHelp() { arcShowHelp(32063); }
