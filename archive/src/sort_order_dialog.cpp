/*
 * Turns up to four sort keys, each a field id with a direction, into an "order by" clause and lets
 * the user choose them in a modal dialog. Stored keys fill four combo boxes whose item data hold
 * the field ids. After each change the state of the controls is read, passed through the chain
 * rule and written back, so the controls themselves hold the choice until OK. OK then stores the
 * keys in the archive's profile section and builds the clause, which arcRunFilterDialog hands to
 * the document.
 */
#include "sort_order_dialog.h"

#include <cstdio>

#include "document.h"
#include "texts.h"
#include "util.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNAMIC(CArcDlgSortOrder, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgSortOrder, CDialog)
ON_CBN_SELCHANGE(1001, &CArcDlgSortOrder::OnKeyChanged)
ON_CBN_SELCHANGE(1004, &CArcDlgSortOrder::OnKeyChanged)
ON_CBN_SELCHANGE(1007, &CArcDlgSortOrder::OnKeyChanged)
ON_CBN_SELCHANGE(1010, &CArcDlgSortOrder::OnKeyChanged)
ON_BN_CLICKED(1000, &CArcDlgSortOrder::OnClear)
ON_BN_CLICKED(9, &CArcDlgSortOrder::OnHelp)
END_MESSAGE_MAP()

namespace arc_sort_order {

constexpr int kRecordIdField = 1;
constexpr int kLongText = 12, kLongBinary = 11;
// Each key's combo box; its ascending radio button follows it, then the
// descending one.
constexpr int kCombos[kSortKeyCount] = {1001, 1004, 1007, 1010};

int ascendingOf(int key) { return kCombos[key] + 1; }
int descendingOf(int key) { return kCombos[key] + 2; }

std::string profileSection(const CArcDoc& document) { return arcUtil().Format(3729, document.ArchiveId().c_str()); }

}  // namespace arc_sort_order

ArcSortKeys arcParseSortKeys(const std::string& value) {
    ArcSortKeys keys{};
    char rest = 0;
    // The ninth conversion catches trailing text: "3,0,-1,1,-1,1,-1,1" reads 8 and is taken, the
    // same value with one more comma reads 9 and is refused, as is a shorter one.
    const int read = std::sscanf(value.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d%c", &keys[0], &keys[1], &keys[2], &keys[3],
                                 &keys[4], &keys[5], &keys[6], &keys[7], &rest);
    return read == 8 ? keys : kNoSortKeys;
}

std::string arcFormatSortKeys(const ArcSortKeys& keys) {
    std::string value;
    for (const int number : keys) value += (value.empty() ? "" : ",") + std::to_string(number);
    return value;
}

bool arcIsSortableField(const ARC_FIELD& field) {
    using namespace arc_sort_order;
    // The attributes are compared as a whole, not tested for a bit, so a field with any value
    // other than exactly kFieldHidden passes here.
    if (field.type == kLongText || field.type == kLongBinary || field.attributes == kFieldHidden) return false;
    const std::string name = field.name;
    if (name.empty()) return false;
    // arcSortClause puts column names between brackets without escaping, so a bracket inside a
    // name would break the clause. The unsigned type keeps bytes above 0x7F from comparing as
    // negative and being refused as control characters.
    for (const unsigned char c : name)
        if (c < 0x20 || c == '[' || c == ']') return false;
    return true;
}

std::string arcSortClause(const ArcSortKeys& keys, const std::function<std::string(int)>& columnOf) {
    using arc_sort_order::kRecordIdField;
    std::string clause;
    bool recordIdUsed = false;
    // Keys behind the first -1 are ignored. With columns 5 "Name" and 1 "ID", the keys
    // 5,0,1,1,-1,1,-1,1 give "order by [Name] desc, [ID]", and kNoSortKeys gives "order by [ID]".
    for (int k = 0; k < kSortKeyCount && keys[2 * k] != -1; ++k) {
        clause += (clause.empty() ? "order by [" : ", [") + columnOf(keys[2 * k]) + "]";
        if (keys[2 * k + 1] == 0) clause += " desc";
        recordIdUsed = recordIdUsed || keys[2 * k] == kRecordIdField;
    }
    if (!recordIdUsed) clause += (clause.empty() ? "order by [" : ", [") + columnOf(kRecordIdField) + "]";
    return clause;
}

ArcSortChain arcApplySortChain(const ArcSortChain& before) {
    ArcSortChain after = before;
    for (int k = 0; k < kSortKeyCount; ++k) {
        // Looks at the key before in its new state, so one pass closes the whole tail. With the
        // first three keys open and selections 0,3,2,0, key 1 closes and resets, and key 2 then
        // closes because key 1 just did.
        after.enabled[k] = k == 0 || after.Active(k - 1);
        if (before.enabled[k] && !after.enabled[k]) after.selection[k] = 0;
    }
    return after;
}

ArcSortKeys arcLoadSortKeys(const CArcDoc& document) {
    // Eight ints of at most 11 characters and seven commas make 95, so whatever arcFormatSortKeys
    // writes fits.
    char value[101] = {};
    appGetProfileString(arc_sort_order::profileSection(document).c_str(), arcUtil().GetString(4047).c_str(), "",
                        value, sizeof value, 3);
    return arcParseSortKeys(value);
}

CArcDlgSortOrder::CArcDlgSortOrder(CArcDoc* document) : CDialog(132u), document_(document) {}

BOOL CArcDlgSortOrder::OnInitDialog() {
    using namespace arc_sort_order;
    CDialog::OnInitDialog();
    const std::string none = "(" + arcUtil().GetString(3788) + ")";
    const ArcSortKeys stored = arcLoadSortKeys(*document_);
    for (int k = 0; k < kSortKeyCount; ++k) {
        const HWND combo = ::GetDlgItem(m_hWnd, kCombos[k]);
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
        ::SendMessage(combo, CB_SETITEMDATA, 0, static_cast<LPARAM>(-1));
        // Item 0 is the "none" entry, and it stays chosen when the stored field is gone or can no
        // longer be sorted by.
        int chosen = 0;
        for (const ARC_FIELD& field : document_->FieldTable()) {
            if (!arcIsSortableField(field)) continue;
            const LRESULT item = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(field.name));
            ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), field.id);
            if (chosen == 0 && stored[2 * k] != -1 && field.id == stored[2 * k]) chosen = static_cast<int>(item);
        }
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        // Any nonzero direction counts as ascending, including the -1 that OnOK stores for a key
        // without a field.
        CheckRadioButton(ascendingOf(k), descendingOf(k), stored[2 * k + 1] ? ascendingOf(k) : descendingOf(k));
    }
    // Runs only after all rows are filled, because the rule reads every combo box.
    ApplyChainRule();
    return TRUE;
}

ArcSortChain CArcDlgSortOrder::ReadChain() const {
    using arc_sort_order::kCombos;
    ArcSortChain chain;
    for (int k = 0; k < kSortKeyCount; ++k) {
        const HWND combo = ::GetDlgItem(m_hWnd, kCombos[k]);
        chain.enabled[k] = ::IsWindowEnabled(combo) != FALSE;
        // An empty selection comes back as CB_ERR (-1), which Active() treats like "none".
        chain.selection[k] = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
    }
    return chain;
}

void CArcDlgSortOrder::ApplyChainRule() {
    using namespace arc_sort_order;
    const ArcSortChain chain = arcApplySortChain(ReadChain());
    for (int k = 0; k < kSortKeyCount; ++k) {
        const HWND combo = ::GetDlgItem(m_hWnd, kCombos[k]);
        ::EnableWindow(combo, chain.enabled[k]);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not call back into OnKeyChanged.
        if (static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0)) != chain.selection[k])
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(chain.selection[k]), 0);
        if (!chain.Active(k)) CheckRadioButton(ascendingOf(k), descendingOf(k), ascendingOf(k));
        ::EnableWindow(::GetDlgItem(m_hWnd, ascendingOf(k)), chain.Active(k));
        ::EnableWindow(::GetDlgItem(m_hWnd, descendingOf(k)), chain.Active(k));
    }
}

void CArcDlgSortOrder::OnKeyChanged() { ApplyChainRule(); }

void CArcDlgSortOrder::OnClear() {
    ::SendDlgItemMessage(m_hWnd, arc_sort_order::kCombos[0], CB_SETCURSEL, 0, 0);
    // Only the first key was reset; the chain rule closes and resets the open ones behind it. It
    // has to be called here because the message above raises no change notification.
    ApplyChainRule();
}

void CArcDlgSortOrder::OnHelp() { arcShowHelp(32090); }

void CArcDlgSortOrder::OnOK() {
    using namespace arc_sort_order;
    const ArcSortChain chain = ReadChain();
    // Keys without a field are stored as -1,-1.
    keys_.fill(-1);
    // Stops at the first inactive key, so the filled keys stand together at the front, as
    // arcSortClause expects.
    for (int k = 0; k < kSortKeyCount && chain.Active(k); ++k) {
        const HWND combo = ::GetDlgItem(m_hWnd, kCombos[k]);
        keys_[2 * k] = static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(chain.selection[k]), 0));
        keys_[2 * k + 1] = ::IsDlgButtonChecked(m_hWnd, ascendingOf(k)) == BST_CHECKED ? 1 : 0;
    }
    // The clause is built while the dialog is still open, since the caller reads it after DoModal
    // has returned and the controls are gone.
    clause_ = arcSortClause(keys_, [this](int id) { return document_->GetFieldName(id, true); });
    appWriteProfileString(profileSection(*document_).c_str(), arcUtil().GetString(4047).c_str(),
                          arcFormatSortKeys(keys_).c_str(), 1);
    CDialog::OnOK();
}

int arcRunFilterDialog(CArcDoc* document) {
    if (!document) return 0;
    int answer = 0;
    {
        arc::ResourceScope resources;
        CArcDlgSortOrder dialog(document);
        answer = static_cast<int>(dialog.DoModal());
        // Any end other than OK leaves the document's order as it was.
        if (answer != IDOK) return answer;
        document->ApplySortOrder(dialog.Clause());
    }
    return answer;
}
