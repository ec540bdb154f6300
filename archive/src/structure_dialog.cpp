/*
 * Lets the user edit the fields of an archive on a working copy and writes them when OK is
 * pressed. The list box keeps in each entry the field's position in working_.fields; shown_ holds
 * that position for the field on display, and the handlers reach it through Shown(). Edits set
 * flags in field.state, which arcApplyStructure later turns into database changes. For the length
 * of the dialog the images recordset is closed and the record database opened exclusively;
 * CloseOwnDatabase reverses this. Handlers that change or leave a field first ask NameAccepted
 * and, where needed, call TakeDefaultValue.
 */
#include "structure_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "document.h"
#include "fields.h"
#include "picklist_editor.h"
#include "structure_apply.h"
#include "util.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNAMIC(CArcDlgStructure, CDialog)

BEGIN_MESSAGE_MAP(CArcInPlaceEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CArcDlgStructure, CDialog)
ON_LBN_SELCHANGE(1001, &CArcDlgStructure::OnFieldChange)
ON_BN_CLICKED(1010, &CArcDlgStructure::OnAdd)
ON_BN_CLICKED(1011, &CArcDlgStructure::OnDelete)
ON_EN_CHANGE(1004, &CArcDlgStructure::OnNameChange)
ON_CBN_SELCHANGE(1005, &CArcDlgStructure::OnTypeChange)
ON_BN_CLICKED(1020, &CArcDlgStructure::OnMandatory)
ON_CONTROL_RANGE(BN_CLICKED, 1025, 1027, &CArcDlgStructure::OnInputMode)
ON_CONTROL_RANGE(BN_CLICKED, 1028, 1029, &CArcDlgStructure::OnProposal)
ON_BN_CLICKED(1019, &CArcDlgStructure::OnArrangement)
ON_BN_CLICKED(1023, &CArcDlgStructure::OnPicklist)
ON_BN_CLICKED(9, &CArcDlgStructure::OnHelp)
END_MESSAGE_MAP()

namespace arc_structure_dialog {

// The engine types the type list offers, in its order (texts 3860 to 3864).
constexpr int kTypes[] = {DB_TEXT, DB_LONG, DB_DOUBLE, DB_DATE, DB_MEMO};

// Characters a field name may not hold (code page 1252): they mean
// something in SQL text, in criteria or in file names.
constexpr unsigned char kRefused[] = {0x5B, 0x5D, 0x2E, 0x21, 0x3B, 0x7C, 0x7B, 0x7D, 0x5C, 0x22, 0x27, 0x3C, 0x3E,
                                      0x7E, 0xB4, 0x60, 0x2A, 0x2B, 0x5E, 0xA7, 0x24, 0x26, 0x3F, 0x23, 0x40};

// The controls that change the structure.
constexpr int kStructureControls[] = {1010, 1011, 1004, 1005, 1026, 1025, 1027, 1020, 1021, 1002, 1028, 1029};

// At most one of the two bits is set; neither stands for the first input mode, button 1025.
constexpr uint32_t kInputModeBits = kFieldListOnly | kFieldOfferToAdd;

int typeIndex(int type) {
    for (size_t i = 0; i < std::size(kTypes); ++i)
        if (kTypes[i] == type) return static_cast<int>(i);
    // As a combo box index, -1 shows no type at all for a field whose type is not offered.
    return -1;
}

void copyText(char* target, size_t size, const std::string& text) {
    // One byte is kept for the terminator: a target of 256 bytes takes at most 255 of a longer
    // text. The size must not be 0.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

}  // namespace arc_structure_dialog

bool arcIsRefusedNameChar(unsigned char c) {
    using arc_structure_dialog::kRefused;
    return std::find(std::begin(kRefused), std::end(kRefused), c) != std::end(kRefused);
}

// Answers 0 for a usable name, otherwise the id of the message to show: 4065 for an empty name,
// 4077 for a bad length, leading space or character, 3922 for a duplicate. "Name" and "NAME" are
// duplicates; a name held by a deleted field is free.
int arcCheckFieldName(const char* name, const ArcWorkingFields* fields, int self) {
    if (!name || !*name) return 4065;
    const size_t length = std::strlen(name);
    if (length > 64 || name[0] == ' ') return 4077;
    for (size_t i = 0; i < length; ++i) {
        // Without the cast, characters such as 0xB4 could be negative, pass for control characters
        // and miss their entry in kRefused.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || arcIsRefusedNameChar(c)) return 4077;
    }
    // Without a list the form of the name is checked but not whether it is unique.
    if (fields)
        for (size_t i = 0; i < fields->size(); ++i)
            if (static_cast<int>(i) != self && !((*fields)[i].state & kEditDeleted) &&
                ::strcasecmp((*fields)[i].name, name) == 0)
                return 3922;
    return 0;
}

void CArcInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    int start = 0, end = 0;
    GetSel(start, end);
    // A space is refused just at the start, where arcCheckFieldName refuses it too. Pasted text
    // does not come through here as characters, so the later name check is still needed.
    if (ch < 0x100 && (arcIsRefusedNameChar(static_cast<unsigned char>(ch)) || (ch == ' ' && start == 0))) return;
    CEdit::OnChar(ch, repeat, flags);
}

CArcDlgStructure::CArcDlgStructure(CWnd* parent, CArcDoc* doc) : CDialog(110u, parent), doc_(doc) {}

// Covers a dialog that ends without Finish; after Finish there is normally nothing left to close.
CArcDlgStructure::~CArcDlgStructure() { CloseOwnDatabase(); }

BOOL CArcDlgStructure::OnInitDialog() {
    CDialog::OnInitDialog();
    // Subclassed so that typed characters pass through CArcInPlaceEdit::OnChar.
    nameEdit_.SubclassDlgItem(1004, this);
    if (!doc_) doc_ = CArcUtil::GetActiveDoc();
    if (doc_) {
        doc_->LoadViewFieldSettings();
        // Editing happens on this copy. The document's table keeps the stored state until the
        // changes have been committed, so Cancel can simply drop the copy.
        working_.fields = doc_->FieldTable();
        for (int v = 0; v < kViewCount; ++v) working_.orders[v] = doc_->ViewMap(v);
        OpenOwnDatabase();
    }
    for (ARC_FIELD& field : working_.fields) {
        // While the dialog runs, state holds the editable attribute bits together with the edit
        // flags; OnOK copies the attribute bits back.
        field.state = field.attributes & kEditAttributeBits;
        // Remembers the ids in use, including those of fields deleted later, so that a new field
        // never takes over the id of an old one in this session.
        if (field.group == 2) usedIds_.push_back(field.id);
    }
    ::SendDlgItemMessage(m_hWnd, 1004, EM_LIMITTEXT, kFieldNameLimit, 0);
    // The texts are added in the order of kTypes, because OnTypeChange takes the combo box index
    // as an index into that table.
    for (UINT id = 3860; id <= 3864; ++id)
        ::SendDlgItemMessage(m_hWnd, 1005, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcUtil().GetString(id).c_str()));
    FillList();
    // Fields cannot be added or deleted without the exclusive database, because both change the
    // columns of the images table.
    if (!ownDb_)
        for (int id : {1010, 1011}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    if (!Editable())
        for (int id : arc_structure_dialog::kStructureControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    if (!doc_ || doc_->IsReadOnly()) ::EnableWindow(::GetDlgItem(m_hWnd, 1023), FALSE);
    if (!doc_) ::EnableWindow(::GetDlgItem(m_hWnd, 1019), FALSE);
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETCURSEL, 0, 0);
    ShowField(0);
    return TRUE;
}

bool CArcDlgStructure::Editable() const { return doc_ && doc_->IsExclusive() && !doc_->IsReadOnly(); }

void CArcDlgStructure::OpenOwnDatabase() {
    // A read-only archive keeps its images recordset open and is shown without an own database.
    if (doc_->IsReadOnly()) return;
    // The current record is noted before its recordset closes, so that CloseOwnDatabase can return
    // to it; -1 stands for an archive without records.
    rememberedId_ = doc_->RecordCount() > 0 ? doc_->GetCurrentRecordId(1) : -1;
    // The document's own recordset would stand in the way of the exclusive opening that follows.
    doc_->CloseImages();
    const std::string connect = ";PWD=" + doc_->Password();
    const int result =
        dbOpenDatabase(&ownDb_, doc_->Workspace(), doc_->Paths().GetRecordDbFile().c_str(), 1, 0, connect.c_str());
    if (result) {
        // A null handle is what the other methods test to see whether columns can be changed.
        ownDb_ = 0;
        // Another user holding the file open is no error here: the
        // structure then stays as it is.
        if ((result & 0xFFFF) != 3356) arcUtil().ReportDbError();
    }
}

void CArcDlgStructure::CloseOwnDatabase() {
    // The database must be closed before the images are opened on the same file again.
    if (ownDb_) dbCloseDatabase(ownDb_);
    ownDb_ = 0;
    // Calling this twice does no harm: the handle is null by then, and the images are reopened
    // only while they are closed.
    if (doc_ && !doc_->IsReadOnly() && !doc_->Images()) doc_->ReopenImages(rememberedId_);
}

void CArcDlgStructure::FillList() {
    HWND list = ::GetDlgItem(m_hWnd, 1001);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    // User fields are listed before system fields, so list index and field position differ. With
    // system fields at 0 and 1 and a user field at 2, the entries hold 2, 0, 1.
    for (int group : {2, 1})
        for (size_t i = 0; i < working_.fields.size(); ++i) {
            const ARC_FIELD& field = working_.fields[i];
            if (field.group != group || (field.attributes & kFieldHidden) || (field.state & kEditDeleted)) continue;
            const LRESULT item = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(field.name));
            ::SendMessage(list, LB_SETITEMDATA, item, static_cast<LPARAM>(i));
        }
}

// Counts with the conditions FillList uses for group 2, so the result is also the list index of
// the first system field. OnAdd inserts new fields there.
int CArcDlgStructure::ListedUserFields() const {
    int count = 0;
    for (const ARC_FIELD& field : working_.fields)
        if (field.group == 2 && !(field.attributes & kFieldHidden) && !(field.state & kEditDeleted)) ++count;
    return count;
}

int CArcDlgStructure::NewFieldId() const {
    // Takes the lowest free id from 100 up: with 100, 101 and 103 in use the answer is 102.
    int id = 100;
    while (std::find(usedIds_.begin(), usedIds_.end(), id) != usedIds_.end()) ++id;
    return id;
}

// The pointer leads into the vector, so it must not be kept across a push_back such as the one in
// OnAdd.
ARC_FIELD* CArcDlgStructure::Shown() {
    return shown_ >= 0 && static_cast<size_t>(shown_) < working_.fields.size() ? &working_.fields[shown_] : nullptr;
}

// True for an open, writable document. The callers then keep the view orders in working_ in step
// with the change they make to the fields.
bool CArcDlgStructure::InsertPageFirst() const { return doc_ && !doc_->IsReadOnly(); }

void CArcDlgStructure::ShowField(int item) {
    const LRESULT data = ::SendDlgItemMessage(m_hWnd, 1001, LB_GETITEMDATA, item, 0);
    // An empty list or a bad index answers LB_ERR; shown_ is then -1, Shown() is null and the
    // controls are cleared.
    shown_ = data == LB_ERR ? -1 : static_cast<int>(data);
    const ARC_FIELD* field = Shown();
    // Setting the name below sends a change message. The flag keeps OnNameChange from taking it
    // for typing and marking the field as renamed.
    showing_ = true;
    SetDlgItemText(1004, field ? field->name : "");
    SetDlgItemText(1014, "");
    SetDlgItemText(1015, "");
    ::SendDlgItemMessage(m_hWnd, 1005, CB_SETCURSEL, field ? arc_structure_dialog::typeIndex(field->type) : -1, 0);
    if (field) {
        const bool system = field->group != 2;
        SetDlgItemText(1015, arcUtil().GetString(system ? 3801 : 3802).c_str());
        // A shown field implies a document, because the working list is empty without one.
        SetDlgItemText(1014, system ? doc_->GetFieldName(field->id, false).c_str() : "-");
    }
    EnableControls(field);
    FormDefaultControl(true);
    showing_ = false;
}

void CArcDlgStructure::EnableControls(const ARC_FIELD* field) {
    const auto enable = [this](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); };
    const auto check = [this](int id, bool on) { ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); };
    const bool editable = Editable();
    if (editable) enable(1010, ownDb_ && ListedUserFields() < kMaxUserFields);
    // No field at all is treated like a system field, so the controls for editing are disabled.
    const bool system = !field || field->group != 2;
    const uint32_t state = field ? field->state : 0;
    const bool hasList = !system && (state & kFieldHasPicklist);
    if (system) {
        for (int id : {1004, 1005, 1002, 1011, 1020, 1025, 1026, 1027, 1023, 1028, 1029}) enable(id, false);
        check(1020, field && (state & kFieldMandatory));
    } else {
        const bool isNew = state & kEditNew;
        // The name of an existing field is also a column name, so renaming needs the exclusive
        // database. A new field has no column yet.
        enable(1004, editable && (isNew || ownDb_));
        // The type can be chosen until the field is stored; no step changes the type of an
        // existing column.
        enable(1005, editable && isNew);
        // A fixed default has no use while the last value is proposed.
        enable(1002, editable && !(state & kFieldProposeLast));
        enable(1011, editable && ownDb_);
        enable(1020, editable);
        check(1020, state & kFieldMandatory);
        // The pick list needs just a writable document, not exclusive use.
        enable(1023, doc_ && !doc_->IsReadOnly());
        for (int id : {1025, 1026, 1027}) enable(id, editable && hasList);
        enable(1028, editable);
        enable(1029, editable);
        // The proposed name is selected so that typing replaces it.
        if (editable && isNew) ::SendDlgItemMessage(m_hWnd, 1004, EM_SETSEL, 0, -1);
    }
    // Without a pick list the first mode is shown whatever the bits say; with one, list-only goes
    // before offer-to-add.
    const int mode = !hasList ? 1025 : (state & kFieldListOnly) ? 1027 : (state & kFieldOfferToAdd) ? 1026 : 1025;
    ::CheckRadioButton(m_hWnd, 1025, 1027, mode);
    ::CheckRadioButton(m_hWnd, 1028, 1029, !system && (state & kFieldProposeLast) ? 1028 : 1029);
    SetDlgItemText(1024, arcUtil().GetString(hasList ? 3787 : 3786).c_str());
}

void CArcDlgStructure::FormDefaultControl(bool refill) {
    const ARC_FIELD* field = Shown();
    const uint32_t state = field ? field->state : 0;
    // Form 0 is a plain edit box, 1 a combo box with free text, 2 a combo box limited to its list.
    const int form = !(state & kFieldHasPicklist) ? 0 : (state & kFieldListOnly) ? 2 : 1;
    HWND old = ::GetDlgItem(m_hWnd, 1002);
    std::string text = field ? field->defaultValue : "";
    // An edit box cannot be turned into a combo box, so a changed form replaces the control,
    // keeping its id, place and enabled state.
    if (form != defaultForm_ && old) {
        RECT r{};
        ::GetWindowRect(old, &r);
        POINT corner{r.left, r.top};
        ::ScreenToClient(m_hWnd, &corner);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const DWORD disabled = ::IsWindowEnabled(old) ? 0 : WS_DISABLED;
        // The window before the old control is noted because a new child's place in the order
        // decides where Tab reaches it.
        HWND after = ::GetWindow(old, GW_HWNDPREV);
        ::DestroyWindow(old);
        // For a combo box the height includes the dropped-down list, hence 17 times the height of
        // the old control.
        HWND made = form == 0
                        ? ::CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", "",
                                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | disabled,
                                           corner.x, corner.y, width, height, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(1002)), nullptr, nullptr)
                        : ::CreateWindowEx(0, "COMBOBOX", "",
                                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL |
                                               (form == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | disabled,
                                           corner.x, corner.y, width, height * 17, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(1002)), nullptr, nullptr);
        if (made) {
            ::SendMessage(made, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
            if (after) ::SetWindowPos(made, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        defaultForm_ = form;
        // A new control is empty, so its content is filled even if the caller did not ask for it.
        refill = true;
    }
    HWND control = ::GetDlgItem(m_hWnd, 1002);
    if (form != 0 && refill && field && doc_) {
        ::SendMessage(control, CB_RESETCONTENT, 0, 0);
        arcUtil().FillFieldCombo(m_hWnd, doc_, shown_, 1002, field);
        // A default that is not in the list leaves the combo box without a selection; form 1 can
        // still show it as free text, form 2 cannot.
        const LRESULT at = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessage(control, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
        if (at == CB_ERR && form == 1) ::SetWindowText(control, text.c_str());
    } else if (form == 0) {
        ::SetWindowText(control, text.c_str());
    }
}

void CArcDlgStructure::MarkChanged(ARC_FIELD& field) {
    // A new field is written whole when it is added, so it needs no update of its own.
    if (!(field.state & kEditNew)) field.state |= kEditChanged;
}

// Typing in the default control is not followed by any handler. Its text has to be fetched here
// before another field is shown or the dialog is confirmed, or it is lost.
void CArcDlgStructure::TakeDefaultValue() {
    ARC_FIELD* field = Shown();
    if (!field || field->group != 2) return;
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, 1002, text, sizeof text);
    // An equal text must not mark the field, or merely looking at it would cause a database write.
    if (std::strcmp(text, field->defaultValue) == 0) return;
    arc_structure_dialog::copyText(field->defaultValue, sizeof field->defaultValue, text);
    MarkChanged(*field);
}

bool CArcDlgStructure::NameAccepted() {
    const ARC_FIELD* field = Shown();
    // Names of system fields cannot be edited here, so they never hold the user back.
    if (!field || field->group != 2) return true;
    const int refusal = arcCheckFieldName(field->name, &working_.fields, shown_);
    if (!refusal) return true;
    arcMessageBox(refusal, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
    ::SetFocus(::GetDlgItem(m_hWnd, 1004));
    ::SendDlgItemMessage(m_hWnd, 1004, EM_SETSEL, 0, -1);
    return false;
}

void CArcDlgStructure::OnFieldChange() {
    const int item = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, LB_GETCURSEL, 0, 0));
    // The list box has already moved its selection when this message comes, so the refused change
    // is undone by finding the entry that holds shown_.
    if (!NameAccepted()) {
        // The list shows the field whose name must be mended.
        const int count = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (::SendDlgItemMessage(m_hWnd, 1001, LB_GETITEMDATA, i, 0) == shown_)
                ::SendDlgItemMessage(m_hWnd, 1001, LB_SETCURSEL, i, 0);
        return;
    }
    // Must run before ShowField, which changes shown_ and overwrites the control.
    TakeDefaultValue();
    ShowField(item);
}

void CArcDlgStructure::OnAdd() {
    if (!doc_ || !ownDb_ || !NameAccepted()) return;
    TakeDefaultValue();
    ARC_FIELD field;
    // Clears the whole structure, names and flags included; ARC_FIELD must stay a plain type for
    // this to be valid.
    std::memset(&field, 0, sizeof field);
    field.type = DB_TEXT;
    field.size = 255;
    field.id = NewFieldId();
    field.group = 2;
    field.state = kEditNew;
    const std::string section = arcUtil().GetString(4000), key = arcUtil().GetString(4059);
    // A missing profile entry gives 3, so the last value is proposed for new fields only when the
    // entry is 0.
    if (appGetProfileInt(section.c_str(), key.c_str(), 0, 3) == 0) field.state |= kFieldProposeLast;
    const int listed = ListedUserFields();
    // Counting starts after the listed user fields: with three of them number 4 is tried first,
    // then 5 if that name is taken.
    for (int n = 1;; ++n) {
        const std::string name = arcUtil().Format(3795, listed + n);
        const bool taken = std::any_of(working_.fields.begin(), working_.fields.end(), [&](const ARC_FIELD& f) {
            return !(f.state & kEditDeleted) && name == f.name;
        });
        if (taken) continue;
        arc_structure_dialog::copyText(field.name, sizeof field.name, name);
        break;
    }
    // Reserved at once, so that the next field added gets another id.
    usedIds_.push_back(field.id);
    working_.fields.push_back(field);
    const int position = static_cast<int>(working_.fields.size()) - 1;
    // The new field goes before the first system field of the list.
    const int item = listed;
    ::SendDlgItemMessage(m_hWnd, 1001, LB_INSERTSTRING, item, reinterpret_cast<LPARAM>(field.name));
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETITEMDATA, item, position);
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETCURSEL, item, 0);
    ShowField(item);
    ::SetFocus(::GetDlgItem(m_hWnd, 1004));
    if (InsertPageFirst()) arcArrangementAddField(&working_, position, field);
    // Makes OnOK offer the arrangement sheet, so that the new field can be placed in the views.
    added_ = true;
}

void CArcDlgStructure::OnDelete() {
    ARC_FIELD* field = Shown();
    if (!field || field->group != 2 || !ownDb_) return;
    // Records lose the field's content, so the user is asked, with No as the default button. An
    // empty archive needs no question.
    if (doc_->RecordCount() > 0 &&
        arcMessageBox(0, arcUtil().Format(4076, doc_->RecordCount()).c_str(),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDYES) != IDYES)
        return;
    // The field is marked and stays in the vector. Erasing it would shift the positions kept in
    // the list entries and view orders, and the apply step still needs its name and id.
    field->state |= kEditDeleted;
    if (InsertPageFirst()) arcArrangementRemoveField(&working_, shown_);
    const int item = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, LB_GETCURSEL, 0, 0));
    ::SendDlgItemMessage(m_hWnd, 1001, LB_DELETESTRING, item, 0);
    // The entry above is shown next, or the new first one. If the list is now empty, ShowField
    // clears the controls.
    const int next = item > 0 ? item - 1 : 0;
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETCURSEL, next, 0);
    ShowField(next);
}

void CArcDlgStructure::OnNameChange() {
    ARC_FIELD* field = Shown();
    if (showing_ || !field || field->group != 2) return;
    char text[65] = {};
    ::GetDlgItemText(m_hWnd, 1004, text, sizeof text);
    arc_structure_dialog::copyText(field->name, sizeof field->name, text);
    // Set even when the old name is typed again; the rename step compares the names and then
    // leaves the column alone.
    field->state |= kEditRenamed;
    const int item = static_cast<int>(::SendDlgItemMessage(m_hWnd, 1001, LB_GETCURSEL, 0, 0));
    // The new name is already kept in the field at this point; just the list entry is left as it
    // is. Otherwise the entry is replaced, since a list box cannot change the text of one in
    // place.
    if (item < 0) return;
    ::SendDlgItemMessage(m_hWnd, 1001, LB_DELETESTRING, item, 0);
    ::SendDlgItemMessage(m_hWnd, 1001, LB_INSERTSTRING, item, reinterpret_cast<LPARAM>(field->name));
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETITEMDATA, item, shown_);
    ::SendDlgItemMessage(m_hWnd, 1001, LB_SETCURSEL, item, 0);
}

void CArcDlgStructure::OnTypeChange() {
    ARC_FIELD* field = Shown();
    if (showing_ || !field || !NameAccepted()) return;
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, 1005, CB_GETCURSEL, 0, 0);
    if (index < 0 || index >= static_cast<LRESULT>(std::size(arc_structure_dialog::kTypes))) return;
    field->type = arc_structure_dialog::kTypes[index];
    MarkChanged(*field);
}

void CArcDlgStructure::OnMandatory() {
    ARC_FIELD* field = Shown();
    if (!field || !NameAccepted()) return;
    const bool on = ::IsDlgButtonChecked(m_hWnd, 1020) == BST_CHECKED;
    field->state = on ? (field->state | kFieldMandatory) : (field->state & ~kFieldMandatory);
    // The arrangement keeps its own view of mandatory fields and has to learn of the change.
    if (InsertPageFirst()) arcArrangementSetMandatory(&working_, shown_, on);
    MarkChanged(*field);
}

void CArcDlgStructure::OnInputMode(UINT id) {
    ARC_FIELD* field = Shown();
    if (!field || !NameAccepted()) return;
    // Both bits are cleared first, so button 1025 leaves neither and the other two set exactly
    // one.
    field->state &= ~arc_structure_dialog::kInputModeBits;
    if (id == 1026) field->state |= kFieldOfferToAdd;
    if (id == 1027) field->state |= kFieldListOnly;
    // Going to or from list-only changes the form and rebuilds the control; between the other two
    // modes it stays as it is.
    FormDefaultControl(false);
    MarkChanged(*field);
}

void CArcDlgStructure::OnProposal(UINT id) {
    ARC_FIELD* field = Shown();
    if (!field || !NameAccepted()) return;
    field->state = id == 1028 ? (field->state | kFieldProposeLast) : (field->state & ~kFieldProposeLast);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1002), id != 1028);
    MarkChanged(*field);
}

bool CArcDlgStructure::RunArrangement() {
    const bool confirmed = arcRunArrangementSheet(doc_, kArrangeForEditing, kEntryView, &working_) == IDOK;
    // Once confirmed, the orders are stored on OK even if the sheet is opened again and cancelled.
    if (confirmed) confirmed_ = true;
    // The user has seen the sheet, so OnOK does not ask about it until another field is added.
    added_ = false;
    return confirmed;
}

void CArcDlgStructure::OnArrangement() {
    if (!doc_ || !NameAccepted()) return;
    TakeDefaultValue();
    RunArrangement();
}

void CArcDlgStructure::OnPicklist() {
    ARC_FIELD* field = Shown();
    if (!field || !doc_ || !NameAccepted()) return;
    TakeDefaultValue();
    const uint32_t before = field->state;
    // The undo copy lets arcEndPicklistEdit bring the old list back when the dialog is cancelled
    // or the apply run fails.
    arcRunPicklistEditor(doc_, field, nullptr, kPicklistKeepUndoCopy);
    // The exclusive or shows whether the editor created or removed the list. A removed list takes
    // the input mode bits with it, since they mean nothing without one.
    if ((before ^ field->state) & kFieldHasPicklist) {
        if (field->state & kFieldHasPicklist)
            field->state |= kEditListCreated;
        else
            field->state &= ~arc_structure_dialog::kInputModeBits;
    }
    if (before != field->state) MarkChanged(*field);
    showing_ = true;
    EnableControls(field);
    FormDefaultControl(true);
    showing_ = false;
}

void CArcDlgStructure::OnHelp() {
    if (NameAccepted()) arcShowHelp(32063);
}

void CArcDlgStructure::OnOK() {
    if (!doc_) {
        Finish(IDOK);
        return;
    }
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    if (!NameAccepted()) return;
    TakeDefaultValue();
    // Looked up again because added_ stays set when the new field has been deleted since.
    const bool newFields = std::any_of(working_.fields.begin(), working_.fields.end(), [](const ARC_FIELD& f) {
        return (f.state & kEditNew) && !(f.state & kEditDeleted);
    });
    if (added_ && newFields && Editable() &&
        arcMessageBox(3931, nullptr, MB_YESNO | MB_ICONQUESTION, IDNO) == IDYES) {
        RunArrangement();
        // The dialog stays open after the sheet, so the user presses OK once more to store the
        // structure.
        return;
    }
    // Attribute bits outside the mask keep their stored value, and the edit flags do not get into
    // the attributes.
    for (ARC_FIELD& field : working_.fields)
        field.attributes = (field.attributes & ~kEditAttributeBits) | (field.state & kEditAttributeBits);
    const int result = arcApplyStructure(doc_, ownDb_, working_, confirmed_);
    if (result == kArchiveClosed) {
        // The document has been closed. With both members cleared, the destructor finds nothing to
        // close or reopen.
        ownDb_ = 0;
        doc_ = nullptr;
        EndDialog(IDOK);
        return;
    }
    // The record database is closed before the images recordset opens on
    // it again, and the views follow once it is open.
    CloseOwnDatabase();
    if (result == 0) arcStructureShown(doc_);
    // The dialog ends after a failed run too; arcApplyStructure has already reported the failure
    // and restored the pick lists.
    Finish(IDOK);
}

void CArcDlgStructure::OnCancel() {
    // Pick lists are changed while the dialog runs, unlike the fields, so they need to be put back
    // explicitly.
    if (doc_) arcEndPicklistEdit(doc_, working_.fields, false);
    Finish(IDCANCEL);
}

void CArcDlgStructure::Finish(int result) {
    CloseOwnDatabase();
    EndDialog(result);
}

LRESULT CALLBACK arcCmdStructure(tagHOSACMD* command) {
    constexpr LRESULT kEnabled = 1, kDisabled = 2;
    // The host asks with the same command whether it is available; that call must answer without
    // opening the dialog.
    if (HOSAAsksForState(command)) return CArcUtil::GetActiveDoc() ? kEnabled : kDisabled;
    CArcDlgStructure dialog(nullptr, CArcUtil::GetActiveDoc());
    dialog.DoModal();
    return 1;
}
