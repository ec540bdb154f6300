/*
 * Edits the archive's current record in place. arcEditRecord runs the sequence: Reserve puts the
 * images recordset into edit mode, OnInitDialog copies the cached row twice and fills the entry
 * pages, OnOK collects the entries and Write stores them. The member editing_ says whether this
 * dialog still has an edit open on that shared recordset, and ReleaseEdit cancels only then. Under
 * vault security the written record must also be checked in, or Undo writes the first copy back.
 */
#include "edit_record_dialog.h"

#include <afx/oledatetime.h>

#include <cmath>

#include "document.h"
#include "entry_dialog_frame.h"
#include "record_bar.h"
#include "record_panel.h"
#include "settings.h"
#include "texts.h"
#include "util.h"
#include "vault.h"
#include "vault_dialogs.h"
#include "checkout_db.h"

IMPLEMENT_DYNAMIC(CArcDlgEditRecord, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgEditRecord, CDialog)
ON_BN_CLICKED(CArcDlgEditRecord::kHelpId, &CArcDlgEditRecord::OnHelp)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_NOTIFY(TCN_SELCHANGE, 1010, &CArcDlgEditRecord::OnTabChanged)
ON_COMMAND_EX_RANGE(1100, 1199, &CArcDlgEditRecord::OnLongText)
END_MESSAGE_MAP()

namespace arc_edit_record {

constexpr int kInsertView = 5;
// Field ids, not positions: FindFieldIndex turns them into positions in the field table, which may
// be negative when the archive lacks the field.
constexpr int kTitleField = 4, kNameField = 10, kFlagsField = 28, kChangeDateField = 32, kChangeTimeField = 33;
// The record's name was made from the archive's name template.
constexpr long kNameFromTemplate = 0x4;
constexpr int kComboListStyle = CBS_DROPDOWNLIST;
// Edit modes of a recordset.
constexpr int kNotEditing = 0;
// Another station holds the row.
constexpr int kRowLocked = 3260, kRowLockedByUser = 3218;

// Returns one value per field table entry, so the result is indexed by table position. A negative
// row leaves every value VT_EMPTY. VariantCopy gives the caller its own strings, which clearValues
// must free.
std::vector<VARIANT> copyRow(CArcDoc* archive, int row) {
    std::vector<VARIANT> values(archive->FieldTable().size());
    for (size_t i = 0; i < values.size(); ++i) {
        VariantInit(&values[i]);
        if (row >= 0) VariantCopy(&values[i], &archive->CacheValue(row, static_cast<int>(i)));
    }
    return values;
}

void clearValues(std::vector<VARIANT>* values) {
    for (VARIANT& value : *values) VariantClear(&value);
    values->clear();
}

// VT_DATE owns no memory, so the temporaries that Write passes on need no VariantClear.
VARIANT dateValue(double days) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DATE;
    value.date = days;
    return value;
}

bool nameFromTemplate(CArcDoc* archive, int row) {
    const int flags = archive->FindFieldIndex(kFlagsField);
    if (flags < 0) return false;
    const VARIANT& value = archive->CacheValue(row, flags);
    // The type test comes first because lVal means something only in a VT_I4; a null flags value
    // counts as not made from the template.
    return value.vt == VT_I4 && (value.lVal & kNameFromTemplate);
}

bool nameBecomesTitle(CArcDoc* archive) { return archive->Settings().GetNameBecomesTitle(); }

// Takes the record's values afresh from its data file in the vault.
void refreshFromVault(CArcDoc* archive) {
    ArcFileRef ref;
    ref.recordId = archive->GetCurrentRecordId(1);
    ref.kind = kArcFileData;
    std::string local;
    // Without a valid record id or a successful check-out the record keeps the values it has. The
    // check-out serves only to read the file, so it is undone right after the sync.
    if (ref.recordId <= 0 || arcCheckOut(ref, &local) != 0) return;
    CArcCheckOutDb(archive).SyncRecord(ref.recordId);
    arcUndoCheckOut(ref);
}

}  // namespace arc_edit_record

CArcDlgEditRecord::CArcDlgEditRecord(CArcDoc* archive, CWnd* parent)
    : CDialog(kTemplateId, parent), archive_(archive) {}

CArcDlgEditRecord::~CArcDlgEditRecord() {
    // Covers the ways out that end the dialog without OnCancel, such as OnOK finding the row gone
    // from the cache; after a finished write or a cancel it does nothing.
    ReleaseEdit();
    arc_edit_record::clearValues(&values_);
    arc_edit_record::clearValues(&before_);
}

int CArcDlgEditRecord::CachedRow() const {
    // With the record at position 120 and the cache starting at 100 the row is 20, valid only
    // while more than 20 rows are cached.
    const int row = archive_->CurrentPosition() - archive_->CacheTop();
    return row >= 0 && row < archive_->CachedRows() ? row : -1;
}

bool CArcDlgEditRecord::Reserve() {
    using namespace arc_edit_record;
    const HDBRECORDSET images = archive_->Images();
    int mode = kNotEditing;
    if (!images || dbGetEditMode(images, &mode)) {
        arcUtil().ReportDbError();
        return false;
    }
    // An edit already open on this recordset belongs to someone else, and moving or starting a
    // second edit would drop its pending values. So the mode is tested before dbMoveTo.
    if (mode != kNotEditing) {
        arcMessageBox(3955, nullptr, MB_ICONSTOP, IDOK);
        return false;
    }
    if (dbMoveTo(images, archive_->CurrentPosition())) {
        arcUtil().ReportDbError();
        return false;
    }
    const int edit = dbEditRec(images);
    // A row held by another station gets the same message as a recordset already in edit mode;
    // other errors go to the database error report.
    if (edit == kRowLocked || edit == kRowLockedByUser) {
        arcMessageBox(3955, nullptr, MB_ICONSTOP, IDOK);
        return false;
    }
    if (edit) {
        arcUtil().ReportDbError();
        return false;
    }
    // From here on ReleaseEdit has an edit to cancel. The flag is set only after dbEditRec
    // succeeded, so a refused reservation leaves nothing to undo.
    editing_ = true;
    const int row = CachedRow();
    picture_ = row >= 0 ? archive_->CacheThumbnail(row) : nullptr;
    return true;
}

void CArcDlgEditRecord::ReleaseEdit() {
    if (!editing_) return;
    // Cleared before the call, so that a failing cancel is reported once and not tried again by
    // the destructor.
    editing_ = false;
    if (dbCancelUpdate(archive_->Images())) arcUtil().ReportDbError();
}

BOOL CArcDlgEditRecord::OnInitDialog() {
    CDialog::OnInitDialog();
    pages_.dialog = m_hWnd;
    pages_.dialogId = static_cast<int>(kTemplateId);
    // The dialog handle, template id and field list must be set before arcFrameEntryDialog, which
    // creates the controls from them.
    pages_.fields = arcEntryFieldList(archive_, arc_edit_record::kInsertView);
    const RECT panel = arcRecordPanelFrame(arcUserSettings().galleryThumbnailSize);
    arcFrameEntryDialog(pages_, archive_, panel.right - panel.left + 20, panel.bottom + 10, {IDOK, IDCANCEL, kHelpId});
    const int row = CachedRow();
    // Two separate copies: arcCollectEntryValues overwrites values_, while before_ stays as it was
    // for Undo.
    values_ = arc_edit_record::copyRow(archive_, row);
    before_ = arc_edit_record::copyRow(archive_, row);
    if (row >= 0) ShowValues(row);
    // Comes after ShowValues so that the selection covers the text just filled in. FALSE then
    // tells the dialog manager to leave this focus alone.
    arcFocusFirstEntry(pages_);
    return FALSE;
}

void CArcDlgEditRecord::ShowValues(int row) {
    const auto& table = archive_->FieldTable();
    for (size_t i = 0; i < pages_.fields.size(); ++i) {
        const int position = pages_.fields[i].position;
        const ARC_FIELD& field = table[static_cast<size_t>(position)];
        // Control ids count along pages_.fields, not along the field table, hence i here and
        // position for the value.
        const HWND control = ::GetDlgItem(m_hWnd, pages_.ids.control + static_cast<int>(i));
        std::string text;
        arcUtil().FormatFieldValue(field.type, archive_->CacheValue(row, position), &text, 0);
        // The low two bits hold the combo box kind, 3 being the list without an edit box. The edit
        // controls of these pages have neither bit set. Such a list ignores a window text, so the
        // entry is selected instead; a text not in the list gives CB_ERR, which clears the
        // selection.
        if ((::GetWindowLong(control, GWL_STYLE) & 3) == arc_edit_record::kComboListStyle) {
            const LRESULT entry = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
            ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        } else {
            ::SetWindowText(control, text.c_str());
        }
        if (field.id == arc_edit_record::kNameField && arc_edit_record::nameFromTemplate(archive_, row))
            ::EnableWindow(control, FALSE);
    }
}

BOOL CArcDlgEditRecord::PreTranslateMessage(MSG* message) {
    // The page keys are taken before the dialog's own key handling can use them up.
    if (arcTabKeys(pages_.tab, message, true)) return TRUE;
    return CDialog::PreTranslateMessage(message);
}

void CArcDlgEditRecord::OnTabChanged(NMHDR*, LRESULT* result) {
    arcShowEntryPage(pages_, archive_);
    *result = 0;
}

BOOL CArcDlgEditRecord::OnLongText(UINT id) {
    // The subtraction is unsigned, so an id below the button base wraps to a huge number and fails
    // the same range test as one past the last field.
    const size_t i = id - static_cast<UINT>(pages_.ids.button);
    if (i >= pages_.fields.size()) return FALSE;
    const int controlId = pages_.ids.control + static_cast<int>(i);
    std::string text = arcEntryText(pages_, i);
    const ARC_FIELD& field = archive_->FieldTable()[static_cast<size_t>(pages_.fields[i].position)];
    // Only the entry control changes here; the record gets the text when OnOK writes it.
    if (arcEditLongText(m_hWnd, field.name, &text, true)) ::SetDlgItemText(m_hWnd, controlId, text.c_str());
    ::SetFocus(::GetDlgItem(m_hWnd, controlId));
    return TRUE;
}

void CArcDlgEditRecord::OnHelp() { arcShowHelp(32055); }

void CArcDlgEditRecord::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    arcPaintRecordPanel(dc, client, archive_, picture_, ArcPanelMode::Edit, nullptr);
    ::EndPaint(m_hWnd, &paint);
}

HBRUSH CArcDlgEditRecord::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    const int id = window ? window->GetDlgCtrlID() : -1;
    // Labels and mandatory markers show the dialog's face through them.
    if (id >= pages_.ids.label && id < pages_.ids.control) {
        // The transparent text mode and the null brush belong together: with an opaque background
        // the text would still be drawn on a filled box.
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(dc, window, kind);
}

bool CArcDlgEditRecord::Write(const std::vector<VARIANT>& values, bool stampChange) {
    using namespace arc_edit_record;
    const HDBRECORDSET images = archive_->Images();
    const auto& table = archive_->FieldTable();
    int result = 0;
    const auto set = [&](int position, const VARIANT& value) {
        // The first error sticks in result and turns the remaining calls into no-ops, so the
        // update below runs only when every field was accepted. Fields the archive lacks have a
        // negative position and are skipped.
        if (!result && position >= 0) result = dbSetFieldVariant(images, table[static_cast<size_t>(position)].name, &value);
    };
    for (const ArcEntryField& shown : pages_.fields) {
        const ARC_FIELD& field = table[static_cast<size_t>(shown.position)];
        // arcCollectEntryValues skips the same fields, so they are neither read nor written.
        if (field.attributes & kFieldNotInEntry) continue;
        set(shown.position, values[static_cast<size_t>(shown.position)]);
        if (field.id == kNameField && nameBecomesTitle(archive_))
            set(archive_->FindFieldIndex(kTitleField), values[static_cast<size_t>(shown.position)]);
    }
    const int changeDate = archive_->FindFieldIndex(kChangeDateField);
    const int changeTime = archive_->FindFieldIndex(kChangeTimeField);
    if (stampChange) {
        // An OLE date counts days in its whole part and the time of day in its fraction: 45000.75
        // is stored as date 45000 and time 0.75, which is 18:00.
        const double now = COleDateTime::GetCurrentTime();
        set(changeDate, dateValue(std::floor(now)));
        set(changeTime, dateValue(now - std::floor(now)));
    } else {
        // The position is tested here as well as in set, because values would be indexed before
        // set could refuse it.
        for (int position : {changeDate, changeTime})
            if (position >= 0) set(position, values[static_cast<size_t>(position)]);
    }
    if (!result) result = dbUpdateRec(images);
    if (result) {
        // The failed edit is closed at once and editing_ cleared, so the destructor does not
        // cancel a second time.
        dbCancelUpdate(images);
        editing_ = false;
        arcMessageBox(3928, nullptr, MB_ICONSTOP, IDOK);
        return false;
    }
    editing_ = false;
    const int row = CachedRow();
    // The cache still holds the old values; rereading the row lets later readers of CacheValue see
    // the stored ones.
    if (row >= 0) archive_->CacheReadRow(row);
    return true;
}

void CArcDlgEditRecord::Undo() {
    const HDBRECORDSET images = archive_->Images();
    // Write has ended the edit by its update, so the record is looked up and opened for editing
    // again.
    if (dbMoveTo(images, archive_->CurrentPosition()) || dbEditRec(images)) {
        arcUtil().ReportDbError();
        return;
    }
    editing_ = true;
    // Without the stamp the former change date and time go back too, instead of the moment of the
    // undo.
    Write(before_, false);
}

void CArcDlgEditRecord::OnOK() {
    // With the row outside the cache, values_ may hold nothing but empty values, so nothing is
    // written.
    if (CachedRow() < 0) {
        EndDialog(0);
        return;
    }
    bool changed = false;
    // A refused entry keeps the dialog and its edit open; the refused field has the focus.
    if (!arcCollectEntryValues(pages_, values_.data(), archive_, &changed)) return;
    if (!Write(values_, true)) {
        EndDialog(0);
        return;
    }
    if (!arcIsFdaSecurity()) {
        CDialog::OnOK();
        return;
    }
    // Under vault security a change counts only once checked in; one that
    // cannot be checked in is taken back.
    CArcDlgCheckIn comment;
    const bool checkedIn = comment.DoModal(m_hWnd) == IDOK &&
                           arcCheckInRecordData(archive_->GetCurrentRecordId(1), comment.comment) == 0;
    if (checkedIn) {
        CDialog::OnOK();
        return;
    }
    // The write has already reached the database at this point. Ending with 0 instead of IDOK
    // keeps arcEditRecord from refreshing the views.
    Undo();
    EndDialog(0);
}

void CArcDlgEditRecord::OnCancel() {
    // Releases the row before the dialog closes; the destructor's own call then finds editing_
    // false.
    ReleaseEdit();
    CDialog::OnCancel();
}

void CArcDoc::OnEditRecord() { arcEditRecord(this); }

void CArcDoc::OnUpdateEditRecord(CCmdUI* command) { command->Enable(!IsReadOnly() && RecordCount() > 0); }

int arcEditRecord(CArcDoc* doc) {
    if (!doc || !doc->Images()) return -1;
    // Must precede Reserve and the dialog, whose copies of the values are taken from the cache
    // when it opens.
    if (arcIsFdaSecurity()) arc_edit_record::refreshFromVault(doc);
    arc::ResourceScope resources;
    CArcDlgEditRecord dialog(doc, CArcUtil::GetDocFrame(doc));
    if (!dialog.Reserve()) return -1;
    // Any other result, such as a cancel, a failed write or a failed check-in, skips the refresh
    // but still counts as having run.
    if (dialog.DoModal() == IDOK) {
        doc->UpdateAllViews(nullptr, 6);
        arcRecordBarRefresh(doc);
    }
    return 0;
}
