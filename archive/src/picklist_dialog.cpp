/*
 * Edits the list of values kept for a field. OpenTable reads the field's table into values_,
 * creating the table if it is missing; from then on the buttons change only values_ and the list
 * box, which is refilled from it so that both share the same indexes. Save, run by OK, writes the
 * values back in one transaction and then updates the field's state bits. Cancel or a failed save
 * deletes a table that this dialog created.
 */
#include "picklist_dialog.h"

#include <algorithm>
#include <cstdio>

#include "document.h"
#include "picklist_editor.h"
#include "transaction.h"
#include "util.h"
#include "window_text.h"

IMPLEMENT_DYNAMIC(CArcDlgPicklist, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgPicklist, CDialog)
ON_EN_CHANGE(1000, &CArcDlgPicklist::OnValueChange)
ON_EN_SETFOCUS(1000, &CArcDlgPicklist::OnValueFocus)
ON_LBN_SELCHANGE(1001, &CArcDlgPicklist::OnSelectionChange)
ON_BN_CLICKED(1002, &CArcDlgPicklist::OnAdd)
ON_BN_CLICKED(1011, &CArcDlgPicklist::OnReplace)
ON_BN_CLICKED(1003, &CArcDlgPicklist::OnDelete)
ON_BN_CLICKED(1006, &CArcDlgPicklist::OnDeleteAll)
ON_BN_CLICKED(1004, &CArcDlgPicklist::OnUp)
ON_BN_CLICKED(1005, &CArcDlgPicklist::OnDown)
ON_BN_CLICKED(1007, &CArcDlgPicklist::OnSortNow)
ON_BN_CLICKED(1008, &CArcDlgPicklist::OnKeepSorted)
ON_BN_CLICKED(1009, &CArcDlgPicklist::OnAscending)
ON_BN_CLICKED(1010, &CArcDlgPicklist::OnDescending)
ON_BN_CLICKED(9, &CArcDlgPicklist::OnHelp)
END_MESSAGE_MAP()

namespace arc_picklist_dialog {

constexpr int kValue = 1000, kList = 1001, kAdd = 1002, kDelete = 1003, kUp = 1004, kDown = 1005,
              kDeleteAll = 1006, kSortNow = 1007, kKeepSorted = 1008, kAscending = 1009, kDescending = 1010,
              kReplace = 1011, kFieldName = 1012;
constexpr UINT kCannotOpen = 3932, kAlreadyListed = 3935;
// Edit flags of the structure dialog's working records.
constexpr uint32_t kEditNew = 0x0001, kEditRenamed = 0x0040;

void enable(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE); }

}  // namespace arc_picklist_dialog

// The field must not be null, as its type is read here, and must outlive the dialog, as Save
// writes to its state. A null value means nothing to add, which hasAddValue_ keeps apart from an
// empty text.
CArcDlgPicklist::CArcDlgPicklist(CArcDoc* doc, ARC_FIELD* field, const char* value, int flags, CWnd* parent)
    : CDialog(131u, parent),
      doc_(doc),
      field_(field),
      hasAddValue_(value != nullptr),
      addValue_(value ? value : ""),
      keepUndoCopy_((flags & kPicklistKeepUndoCopy) != 0),
      values_(field->type) {}

CArcDlgPicklist::~CArcDlgPicklist() { CloseTable(); }

// A copy of the field under the column name used in the table, so that tables created from it
// match the stored column even while the field carries a new name.
ARC_FIELD CArcDlgPicklist::ValueColumnField() const {
    ARC_FIELD column = *field_;
    std::snprintf(column.name, sizeof column.name, "%s", valueColumn_.c_str());
    return column;
}

bool CArcDlgPicklist::OpenTable() {
    table_ = arcPicklistTableName(field_->id);
    keyColumn_ = arcUtil().GetString(3625);
    // A field renamed in the structure dialog keeps its stored name in its
    // pick list table until that dialog's OK renames the column.
    valueColumn_ = field_->name;
    // A field flagged as new is left out even when renamed: it has no stored name to look up.
    if ((field_->state & arc_picklist_dialog::kEditRenamed) && !(field_->state & arc_picklist_dialog::kEditNew)) {
        const std::string stored = doc_->GetFieldName(field_->id, true);
        if (!stored.empty()) valueColumn_ = stored;
    }
    const std::string sql = "select * from [" + table_ + "] order by [" + keyColumn_ + "];";
    int result = dbOpenRecordset(&recordset_, doc_->Database(), sql.c_str(), 2, 641);
    // Remembered before result is overwritten by the second attempt: a table created just now has
    // no earlier rows worth an undo copy.
    const bool openedAtOnce = result == 0;
    // Only a missing table is created; any other error goes straight to the message. If creating
    // fails, result still holds the first error and ends there too.
    if (arc_pick_list::isTableMissing(result)) {
        const ARC_FIELD column = ValueColumnField();
        if (arcCreatePicklistTable(doc_->Database(), table_.c_str(), column) == 0) {
            // Set only after success, because OnOK and OnCancel delete the table on the strength
            // of it.
            created_ = true;
            result = dbOpenRecordset(&recordset_, doc_->Database(), sql.c_str(), 2, 641);
        }
    }
    if (result) {
        recordset_ = 0;
        arcUtil().MessageWithName(arc_picklist_dialog::kCannotOpen, field_->name, MB_ICONSTOP);
        return false;
    }
    // The undo copy comes before the reading and is made only for a table that already existed and
    // only when the caller asked for it. A failure in either step makes OpenTable fail.
    return (!openedAtOnce || !keepUndoCopy_ || MakeUndoCopy()) && ReadValues();
}

// The copy that the structure dialog's Cancel restores: made once, before
// the first change, and made whole or not at all.
bool CArcDlgPicklist::MakeUndoCopy() {
    const HDBDATABASE db = doc_->Database();
    const std::string undo = arcPicklistUndoName(field_->id);
    int exists = 0;
    if (dbExistsTable(db, undo.c_str(), &exists)) {
        arcUtil().ReportDbError();
        return false;
    }
    // An existing copy holds the state before the first change; filling it again would replace
    // that with later rows.
    if (exists) return true;
    CArcTransaction transaction(doc_->Workspace());
    // The statement names no columns, so the undo table needs the same ones as the source; that is
    // why it is created from ValueColumnField and not from the field itself.
    const std::string copy = "insert into [" + undo + "] select * from [" + table_ + "];";
    if (transaction.Begin() || arcCreatePicklistTable(db, undo.c_str(), ValueColumnField()) != 0) return false;
    if (dbExecSQL(db, copy.c_str()) || transaction.Commit()) {
        arcUtil().ReportDbError();
        return false;
    }
    return true;
}

bool CArcDlgPicklist::ReadValues() {
    int count = 0;
    // An empty table counts as read: with no rows there is no first record to move to.
    bool ok = dbGetRecordCount(recordset_, &count) == 0 && (count == 0 || dbMoveFirst(recordset_) == 0);
    for (int row = 0; ok && row < count; ++row) {
        int eof = 0;
        // Reaching the end before count rows is no error, as ok stays true.
        if ((ok = dbGetEOF(recordset_, &eof) == 0) == false || eof) break;
        VARIANT value;
        VariantInit(&value);
        ok = dbGetFieldVariant(recordset_, valueColumn_.c_str(), &value) == 0;
        if (ok) {
            std::string shown;
            arcUtil().FormatFieldValue(field_->type, value, &shown, 0);
            // Rows arrive ordered by key and are appended, so the list starts in its saved order.
            values_.Insert(values_.Size(), value, shown);
            ok = dbMoveNext(recordset_) == 0;
        }
        VariantClear(&value);
    }
    if (!ok) arcUtil().ReportDbError();
    return ok;
}

// The handle is zeroed even if closing fails, so Save, OnCancel and the destructor can each call
// this without closing twice.
void CArcDlgPicklist::CloseTable() {
    if (recordset_ && dbCloseRecordset(recordset_)) arcUtil().ReportDbError();
    recordset_ = 0;
}

BOOL CArcDlgPicklist::OnInitDialog() {
    using namespace arc_picklist_dialog;
    CDialog::OnInitDialog();
    // The document is tested first because OpenTable uses it at once.
    if (!doc_ || !OpenTable()) {
        EndDialog(kPicklistFailed);
        return TRUE;
    }
    // A field without a pick list keeps the members' initial sort settings, as its bits say
    // nothing yet.
    if (field_->state & kFieldHasPicklist) {
        keepSorted_ = (field_->state & kPicklistSorted) != 0;
        ascending_ = (field_->state & kPicklistAscending) != 0;
    }
    ::CheckDlgButton(m_hWnd, kKeepSorted, keepSorted_ ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(m_hWnd, kAscending, kDescending, ascending_ ? kAscending : kDescending);
    SetDlgItemText(kFieldName, field_->name);
    FillList(values_.Empty() ? -1 : 0);
    if (!values_.Empty()) SetDlgItemText(kValue, values_.At(0).text.c_str());
    // The caller's value takes the same way as a typed one: OnAdd reads it from the edit field,
    // converts it, looks for a duplicate and finds its place.
    if (hasAddValue_) {
        SetDlgItemText(kValue, addValue_.c_str());
        OnAdd();
    }
    UpdateButtons();
    FocusValue();
    return FALSE;
}

// The caller initialises value and clears it afterwards, also when this returns false. The shown
// text is formatted from the converted value, and OnAdd looks for duplicates by it rather than by
// what was typed.
bool CArcDlgPicklist::ConvertValue(VARIANT* value, std::string* shown) const {
    const std::string text = arcItemText(m_hWnd, arc_picklist_dialog::kValue);
    if (!arcUtil().TextToVariant(text, field_->type, field_->name, value, true, false)) return false;
    arcUtil().FormatFieldValue(field_->type, *value, shown, 0);
    return true;
}

// Refills the whole box, which loses the selection, hence the parameter. The box must not have a
// sorting style, since its indexes are used directly on values_.
void CArcDlgPicklist::FillList(int selection) {
    const HWND list = ::GetDlgItem(m_hWnd, arc_picklist_dialog::kList);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const auto& entry : values_.Entries())
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    Select(selection);
}

int CArcDlgPicklist::Selection() const {
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, arc_picklist_dialog::kList, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

// An index of -1 clears the selection.
void CArcDlgPicklist::Select(int index) {
    ::SendDlgItemMessage(m_hWnd, arc_picklist_dialog::kList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CArcDlgPicklist::FocusValue() { CArcUtil::SelectAndFocus(m_hWnd, arc_picklist_dialog::kValue); }

void CArcDlgPicklist::UpdateButtons() {
    using namespace arc_picklist_dialog;
    const bool typed = ::GetWindowTextLength(::GetDlgItem(m_hWnd, kValue)) > 0;
    const int count = static_cast<int>(values_.Size()), selected = Selection();
    // Moving by hand is off while the list is kept sorted, as it would break the order. With three
    // values and index 2 selected, Up is enabled and Down is not, because 2 < 2 fails.
    const bool movable = count >= 2 && !keepSorted_;
    enable(m_hWnd, kAdd, typed);
    enable(m_hWnd, kReplace, typed && count > 0 && selected >= 0);
    // Needs no selection, so OnDelete has to cope with having none.
    enable(m_hWnd, kDelete, count > 0);
    enable(m_hWnd, kDeleteAll, count > 0);
    enable(m_hWnd, kUp, movable && selected > 0);
    enable(m_hWnd, kDown, movable && selected >= 0 && selected < count - 1);
    enable(m_hWnd, kSortNow, movable);
}

void CArcDlgPicklist::OnValueChange() { UpdateButtons(); }

void CArcDlgPicklist::OnValueFocus() {
    ::SendDlgItemMessage(m_hWnd, arc_picklist_dialog::kValue, EM_SETSEL, 0, -1);
}

void CArcDlgPicklist::OnSelectionChange() {
    const int selected = Selection();
    // Brings the chosen value into the edit field, from which OnReplace takes its new text.
    if (selected >= 0) SetDlgItemText(arc_picklist_dialog::kValue, values_.At(static_cast<size_t>(selected)).text.c_str());
    UpdateButtons();
}

void CArcDlgPicklist::OnAdd() {
    VARIANT value;
    VariantInit(&value);
    std::string shown;
    if (ConvertValue(&value, &shown)) {
        if (values_.FindText(shown) >= 0) {
            arcMessageBox(arc_picklist_dialog::kAlreadyListed, nullptr, MB_ICONINFORMATION, IDOK);
        } else {
            // Unsorted, the value goes to the end: with three entries its place is 3. Sorted,
            // SortedPlace decides by the current direction.
            const size_t place = keepSorted_ ? values_.SortedPlace(value, ascending_) : values_.Size();
            values_.Insert(place, value, shown);
            FillList(static_cast<int>(place));
        }
    }
    // Runs after a failed conversion and a duplicate too; VariantInit above makes that valid.
    VariantClear(&value);
    UpdateButtons();
    FocusValue();
}

void CArcDlgPicklist::OnReplace() {
    const int selected = Selection();
    if (selected < 0) return;
    VARIANT value;
    VariantInit(&value);
    std::string shown;
    if (ConvertValue(&value, &shown)) {
        values_.Replace(static_cast<size_t>(selected), value, shown);
        FillList(selected);
    }
    VariantClear(&value);
    UpdateButtons();
}

void CArcDlgPicklist::OnDelete() {
    const int selected = Selection();
    if (selected < 0) return;
    values_.Remove(static_cast<size_t>(selected));
    // The entry that moves up takes over the selection. Deleting index 2 of three selects min(2,
    // 1) = 1; deleting the only one gives -1, no selection.
    FillList(std::min(selected, static_cast<int>(values_.Size()) - 1));
    UpdateButtons();
}

// The table stays until OK, when Save drops it for an empty list.
void CArcDlgPicklist::OnDeleteAll() {
    values_.Clear();
    FillList(-1);
    UpdateButtons();
    FocusValue();
}

void CArcDlgPicklist::OnUp() {
    const int selected = Selection();
    if (selected <= 0) return;
    // Moving up is a swap seen from the entry above: with index 2 selected, 1 and 2 change places
    // and 1 is selected.
    values_.SwapWithNext(static_cast<size_t>(selected - 1));
    FillList(selected - 1);
    UpdateButtons();
}

void CArcDlgPicklist::OnDown() {
    const int selected = Selection();
    // The last entry has no successor to swap with.
    if (selected < 0 || selected + 1 >= static_cast<int>(values_.Size())) return;
    values_.SwapWithNext(static_cast<size_t>(selected));
    FillList(selected + 1);
    UpdateButtons();
}

void CArcDlgPicklist::SortValues() {
    BeginWaitCursor();
    const int selected = Selection();
    // Sorting changes the indexes, so the selected entry is remembered by its text and looked up
    // again afterwards.
    const std::string shown = selected >= 0 ? values_.At(static_cast<size_t>(selected)).text : std::string();
    values_.Sort(ascending_);
    FillList(selected >= 0 ? values_.FindText(shown) : -1);
    EndWaitCursor();
    UpdateButtons();
}

void CArcDlgPicklist::OnSortNow() { SortValues(); }

// Switching on sorts at once; switching off leaves the order as it is and lets UpdateButtons
// enable moving again.
void CArcDlgPicklist::OnKeepSorted() {
    keepSorted_ = ::IsDlgButtonChecked(m_hWnd, arc_picklist_dialog::kKeepSorted) == BST_CHECKED;
    if (keepSorted_) SortValues();
    UpdateButtons();
}

// Without kept sorting the new direction moves nothing until OnSortNow, but Save still stores it.
void CArcDlgPicklist::OnAscending() {
    ascending_ = true;
    if (keepSorted_) SortValues();
}

void CArcDlgPicklist::OnDescending() {
    ascending_ = false;
    if (keepSorted_) SortValues();
}

void CArcDlgPicklist::OnHelp() { arcShowHelp(32097); }

// Writes the list as the table's rows, keys 0 to n - 1 in list order, or
// drops the table of an empty list; all or nothing.
bool CArcDlgPicklist::Save() {
    // The dialog's own recordset is closed before its table is emptied or dropped.
    CloseTable();
    const HDBDATABASE db = doc_->Database();
    CArcTransaction transaction(doc_->Workspace());
    HDBRECORDSET rs = 0;
    bool ok = transaction.Begin() == 0;
    if (ok && values_.Empty()) {
        ok = dbDeleteTable(db, table_.c_str()) == 0;
    } else if (ok) {
        const std::string clear = "delete * from [" + table_ + "];";
        // The old rows are deleted and the list written anew, so keys have no gaps: three values
        // get 0, 1 and 2. The loop below ends at the first failed call.
        ok = dbExecSQL(db, clear.c_str()) == 0 && dbOpenRecordset(&rs, db, table_.c_str(), 2, 641) == 0;
        for (size_t key = 0; ok && key < values_.Size(); ++key)
            ok = dbAddNewRec(rs) == 0 && dbSetField(rs, keyColumn_.c_str(), static_cast<int>(key)) == 0 &&
                 dbSetFieldVariant(rs, valueColumn_.c_str(), &values_.At(key).value) == 0 && dbUpdateRec(rs) == 0;
        if (ok) {
            // Closed before the commit. Zeroing rs keeps the error branch from closing it a second
            // time.
            ok = dbCloseRecordset(rs) == 0;
            rs = 0;
        }
    }
    if (ok) ok = transaction.Commit() == 0;
    if (!ok) {
        arcUtil().ReportDbError();
        if (rs) {
            // The failure may have come between dbAddNewRec and dbUpdateRec, so a pending record
            // is cancelled before closing.
            dbCancelUpdate(rs);
            dbCloseRecordset(rs);
        }
        transaction.Rollback();
        return false;
    }
    // Done only after the commit, so a failed save leaves the field's state as it was. For an
    // empty list bits stays 0 and the field loses its pick list bits, its other flags being kept.
    uint32_t bits = 0;
    if (!values_.Empty())
        bits = kFieldHasPicklist | (keepSorted_ ? kPicklistSorted : 0) | (ascending_ ? kPicklistAscending : 0);
    field_->state = (field_->state & ~kPicklistBits) | bits;
    return true;
}

// A failed save ends the dialog as well, with kPicklistFailed instead of IDOK.
void CArcDlgPicklist::OnOK() {
    if (Save()) {
        EndDialog(IDOK);
        return;
    }
    // The table is as before; one this dialog made goes again.
    if (created_ && dbDeleteTable(doc_->Database(), table_.c_str())) arcUtil().ReportDbError();
    EndDialog(kPicklistFailed);
}

void CArcDlgPicklist::OnCancel() {
    // The recordset is closed first because the table it reads may be deleted next. The edits need
    // no undoing, as they exist only in values_.
    CloseTable();
    if (created_ && dbDeleteTable(doc_->Database(), table_.c_str())) arcUtil().ReportDbError();
    EndDialog(IDCANCEL);
}
