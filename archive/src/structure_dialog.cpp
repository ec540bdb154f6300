#include "structure_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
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

// Characters a field name may not hold (code page 1252).
constexpr unsigned char kRefused[] = {0x5B, 0x5D, 0x2E, 0x21, 0x3B, 0x7C, 0x7B, 0x7D, 0x5C, 0x22, 0x27, 0x3C, 0x3E,
                                      0x7E, 0xB4, 0x60, 0x2A, 0x2B, 0x5E, 0xA7, 0x24, 0x26, 0x3F, 0x23, 0x40};

}  // namespace arc_structure_dialog

bool arcIsRefusedNameChar(unsigned char c) {
    return std::find(std::begin(arc_structure_dialog::kRefused), std::end(arc_structure_dialog::kRefused), c) !=
           std::end(arc_structure_dialog::kRefused);
}

int arcCheckFieldName(const char* name, const ArcWorkingFields* fields, int self) {
    if (!name || !*name) return 4065;
    const size_t length = std::strlen(name);
    if (length > 64 || name[0] == ' ') return 4077;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || arcIsRefusedNameChar(c)) return 4077;
    }
    if (fields)
        for (size_t i = 0; i < fields->size(); ++i)
            if (static_cast<int>(i) != self && !((*fields)[i].state & kEditDeleted) &&
                ::strcasecmp((*fields)[i].name, name) == 0)
                return 3922;
    return 0;
}

CArcDlgStructure::CArcDlgStructure(CWnd* parent, CArcDoc* doc) : CDialog(110u, parent), doc_(doc) {}

CArcDlgStructure::~CArcDlgStructure() = default;

BOOL CArcDlgStructure::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!doc_) doc_ = CArcUtil::GetActiveDoc();
    HWND types = ::GetDlgItem(m_hWnd, 1005);
    for (UINT id = 3860; id <= 3864; ++id)
        ::SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcUtil().GetString(id).c_str()));
    HWND list = ::GetDlgItem(m_hWnd, 1001);
    if (doc_) {
        working_ = doc_->FieldTable();
        for (int group : {2, 1})
            for (size_t i = 0; i < working_.size(); ++i) {
                if (working_[i].group != group || (working_[i].attributes & kFieldHidden)) continue;
                const LRESULT item = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(working_[i].name));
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
    if (!doc_ || item < 0 || data == LB_ERR || static_cast<size_t>(data) >= working_.size()) return;
    const ARC_FIELD& field = working_[static_cast<size_t>(data)];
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

LRESULT CALLBACK arcCmdStructure(tagHOSACMD* command) {
    constexpr LRESULT kEnabled = 1, kDisabled = 2;
    if (HOSAAsksForState(command)) return CArcUtil::GetActiveDoc() ? kEnabled : kDisabled;
    CArcDlgStructure dialog(nullptr, CArcUtil::GetActiveDoc());
    dialog.DoModal();
    return 1;
}
