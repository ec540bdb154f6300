/*
 * Lets the user enter the values of new records: the insert job derives values from its image, the
 * dialog shows them on tab pages, and OK collects them and has the job write them. A record row is
 * reserved ahead of the entry and its number is kept by dbInsertionRecord; leaving without
 * confirming deletes that row unless an image is being replaced. While more images are pending and
 * the values are not shared, OK reserves the next row and refills the same window instead of
 * closing it.
 */
#include "insert_dialog.h"

#include <afx/gdi.h>

#include <algorithm>
#include <utility>

#include "archive/insertion.h"
#include "document.h"
#include "fields.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "insert_job.h"
#include "insert_source.h"
#include "macro_lines.h"
#include "recent_input.h"
#include "record_lock.h"
#include "record_panel.h"
#include "settings.h"
#include "texts.h"
#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgInsert, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgInsert, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CArcDlgInsert::kNextImageId, &CArcDlgInsert::OnNextImage)
ON_BN_CLICKED(CArcDlgInsert::kHelpId, &CArcDlgInsert::OnHelp)
ON_NOTIFY(TCN_SELCHANGE, CArcDlgInsert::kTabId, &CArcDlgInsert::OnTabChanged)
END_MESSAGE_MAP()

namespace arc_insert_dialog {

constexpr int kNameField = 10, kFlagsField = 28;
constexpr uint32_t kSpectrumRecordFlag = 0x2;
constexpr UINT kReplaceCaption = 3826, kReplaceButton = 3827;
constexpr DWORD kHelpWithCaption = 32229, kHelpInsert = 32096;
constexpr DWORD kLockWait = 3000;

// Gives the control's place in the dialog's client coordinates. A missing control gives all zeros,
// which cannot win in LayOut's search for the largest bottom edge.
RECT childRect(HWND dialog, int id) {
    RECT r{};
    const HWND child = ::GetDlgItem(dialog, id);
    if (!child) return r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool anyMemo(CArcDoc* archive, const std::vector<ArcEntryField>& fields) {
    return std::any_of(fields.begin(), fields.end(), [archive](const ArcEntryField& f) {
        return archive->FieldTable()[static_cast<size_t>(f.position)].type == 12;
    });
}

// Makes record id the current row of the images recordset.
bool findRecord(CArcDoc* archive, int id) {
    // A database error and a missing row both answer false, so the caller cannot tell them apart.
    int found = 0;
    const std::string criteria = "[" + archive->GetFieldName(1, true) + "] = " + std::to_string(id);
    return dbFindFirst(archive->Images(), criteria.c_str(), &found) == 0 && found;
}

RECT panelFrame() { return arcRecordPanelFrame(arcUserSettings().galleryThumbnailSize); }

}  // namespace arc_insert_dialog

CArcDlgInsert::CArcDlgInsert(CArcInsertJob* job, CArcDoc* archive, std::string caption, CWnd* parent)
    : CDialog(kTemplateId, parent), job_(job), archive_(archive), caption_(std::move(caption)) {}

BOOL CArcDlgInsert::OnInitDialog() {
    using namespace arc_insert_dialog;
    CDialog::OnInitDialog();
    arcEntryLayoutUnits(m_hWnd);
    if (!caption_.empty()) SetWindowText(caption_.c_str());
    pages_.dialog = m_hWnd;
    pages_.dialogId = kTemplateId;
    pages_.fields = arcEntryFieldList(archive_, kInsertView);
    // The tab control never takes the focus when clicked, which leaves it in the entries;
    // PreTranslateMessage therefore offers the keys to the tab itself.
    pages_.tab =
        ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_RAGGEDRIGHT, 0, 0, 10, 10,
                         m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabId)), nullptr, nullptr);
    ::SendMessage(pages_.tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);

    const ArcEntryUnits units = arcEntryLayoutUnits();
    const RECT frame = panelFrame();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    firstTabRect_.left = frame.right - frame.left + 20;
    firstTabRect_.top = 10;
    // Widths follow the layout unit. With a unit of 200 the tab is 740 wide, and a memo field on
    // the pages adds 44 + 3 more.
    firstTabRect_.right = firstTabRect_.left + units.unit * 370 / 100;
    if (anyMemo(archive_, pages_.fields)) firstTabRect_.right += units.unit * 22 / 100 + 3;
    firstTabRect_.bottom = client.bottom - 10;
    // The pages must be built before ShowJobValues and FocusFirstEntry, which look up the entry
    // controls by their ids.
    LayOut();

    // This comes after the caller's caption was set, so the replacement caption wins over it.
    if (arcImageReplacementRunning()) {
        SetWindowText(arcUtil().GetString(kReplaceCaption).c_str());
        ::SetDlgItemText(m_hWnd, IDOK, arcUtil().GetString(kReplaceButton).c_str());
        CopyReplacedRecordToRecentInput();
    }
    ShowJobValues();
    ::EnableWindow(::GetDlgItem(m_hWnd, kNextImageId), !job_->sameValues);
    FocusFirstEntry();
    // FALSE keeps the dialog manager from moving the focus that FocusFirstEntry has just set.
    return FALSE;
}

// Runs once at the start and again for each further image. It begins from firstTabRect_ because
// tabRect is stretched below, and a stretch for one image must not carry over to the next.
void CArcDlgInsert::LayOut() {
    using namespace arc_insert_dialog;
    pages_.tabRect = firstTabRect_;
    // Starts as the whole tab; TCM_ADJUSTRECT then shrinks it to the area inside, below the tab
    // labels.
    pages_.pageRect = firstTabRect_;
    ::SendMessage(pages_.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pages_.pageRect));
    ::SendMessage(pages_.tab, TCM_SETCURSEL, 0, 0);
    arcBuildEntryPages(pages_, archive_);

    const RECT frame = panelFrame();
    // The tab must reach below both the thumbnail panel and the Help button. A panel 200 high and
    // a Help button ending at 180 give a minimum of 210.
    const int minimum = std::max<int>(frame.bottom - frame.top + 10, childRect(m_hWnd, kHelpId).bottom);
    RECT& tab = pages_.tabRect;
    tab.bottom = std::max<int>(tab.bottom, minimum);
    ::SetWindowPos(pages_.tab, HWND_BOTTOM, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top,
                   SWP_NOACTIVATE);
    // The buttons move before the window is measured, because its width is taken from the right
    // edge of the OK button.
    MoveButtons(tab.right + 10);

    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    // Borders are the difference between window and client width. With 6 pixels of them and OK
    // ending at 600, the window becomes 618 wide.
    const int frameWidth = (window.right - window.left) - (client.right - client.left);
    const int width = childRect(m_hWnd, IDOK).right + 12 + frameWidth;
    const int height = ::GetSystemMetrics(SM_CYCAPTION) + std::max<int>(tab.bottom, minimum) + 14;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

// One distance, taken from the OK button, moves all four, so their arrangement stays. From 500 to
// 620 it is 120; a second call with the same target moves nothing.
void CArcDlgInsert::MoveButtons(int okLeft) {
    const int shift = okLeft - arc_insert_dialog::childRect(m_hWnd, IDOK).left;
    for (int id : {IDOK, kNextImageId, IDCANCEL, kHelpId}) {
        const RECT r = arc_insert_dialog::childRect(m_hWnd, id);
        if (const HWND button = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(button, nullptr, r.left + shift, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CArcDlgInsert::ShowJobValues() {
    using namespace arc_insert_dialog;
    // The image's values go in before ApplyDefaults runs, and both must be done before the loop
    // formats the values.
    job_->FillFromImage();
    job_->ApplyDefaults(false);
    // The name entry is locked when the archive has this setting and the job has an image; without
    // an image the user can type the name.
    const bool nameByTemplate = archive_->Settings().GetColumn3687() != 0 && !job_->noImage;
    for (size_t i = 0; i < pages_.fields.size(); ++i) {
        const size_t position = static_cast<size_t>(pages_.fields[i].position);
        const ARC_FIELD& field = archive_->FieldTable()[position];
        std::string text;
        // A field beyond the job's values keeps an empty text, which clears what the entry showed
        // for the previous image.
        if (position < job_->fieldValues.size())
            arcUtil().FormatFieldValue(field.type, job_->fieldValues[position], &text, 0);
        const HWND control = ::GetDlgItem(m_hWnd, pages_.ids.control + static_cast<int>(i));
        // Both low style bits set means a drop-down list, which takes no free text, so the
        // matching entry is selected instead. Without an exact match the selection is cleared.
        if ((::GetWindowLong(control, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
            const LRESULT entry = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
            ::SendMessage(control, CB_SETCURSEL, entry == CB_ERR ? static_cast<WPARAM>(-1) : entry, 0);
        } else {
            ::SetWindowText(control, text.c_str());
        }
        if (field.id == kNameField) ::EnableWindow(control, !nameByTemplate);
    }
}

// Tries the first two fields only: the second serves when the first is disabled, as a locked name
// entry is. The text is selected whole so that typing replaces it.
void CArcDlgInsert::FocusFirstEntry() {
    for (int i = 0; i < 2 && i < static_cast<int>(pages_.fields.size()); ++i) {
        const HWND control = ::GetDlgItem(m_hWnd, pages_.ids.control + i);
        if (!::IsWindowEnabled(control)) continue;
        ::SetFocus(control);
        ::SendMessage(control, EM_SETSEL, 0, -1);
        return;
    }
}

void CArcDlgInsert::CopyReplacedRecordToRecentInput() {
    arcCopyRecordToRecentInput(job_->recordNumber, archive_, kRecentCopy | kRecentKeepPosition);
}

BOOL CArcDlgInsert::PreTranslateMessage(MSG* msg) {
    if (arcTabKeys(pages_.tab, msg, true)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CArcDlgInsert::OnTabChanged(NMHDR*, LRESULT* result) {
    arcShowEntryPage(pages_, archive_);
    *result = 0;
}

// The long-text buttons have consecutive ids in field order: were the first 2000, id 2003 would
// mean field 3. A nonzero lParam shows that a control sent the message and not a menu or
// accelerator key.
BOOL CArcDlgInsert::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int field = id - pages_.ids.button;
    if (lParam && HIWORD(wParam) == BN_CLICKED && field >= 0 && field < static_cast<int>(pages_.fields.size())) {
        EditLongText(field);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CArcDlgInsert::EditLongText(int field) {
    const HWND control = ::GetDlgItem(m_hWnd, pages_.ids.control + field);
    const int length = ::GetWindowTextLength(control);
    // GetWindowText also writes a closing zero, so a text of 5 characters needs 6 here; the resize
    // below drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowText(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    const char* caption = archive_->FieldTable()[static_cast<size_t>(pages_.fields[field].position)].name;
    // The entry changes only when the editor was confirmed.
    if (arcEditLongText(m_hWnd, caption, &text, true)) ::SetWindowText(control, text.c_str());
    ::SetFocus(control);
}

void CArcDlgInsert::OnOK() {
    using namespace arc_insert_dialog;
    // -2 only reads the reserved number. The images recordset may stand on another row by now, so
    // the reserved one is made current before anything is written.
    const int reserved = dbInsertionRecord(-2);
    if (reserved >= 0 && !findRecord(archive_, reserved)) return Abandon();
    if (job_->Step(false, true) < 0) return Abandon();
    bool changed = false;
    // A failure here leaves the dialog open with its row still reserved, so the user can correct
    // the entry; the failures around it end the run.
    if (!arcCollectEntryValues(pages_, job_->fieldValues.data(), archive_, &changed)) return;
    std::vector<int> positions;
    for (const ArcEntryField& entry : pages_.fields) positions.push_back(entry.position);
    arcWriteRecentInput(positions, archive_, m_hWnd, pages_.ids.control);
    const int record = dbInsertionRecord(-2);
    // The values are written before the hook is raised and the image file stored, so handlers of
    // the hook are called for a record that already has its fields.
    if (job_->WriteFields() != 0) return Abandon();
    CArcDlgInsertSource& source = arcInsertSource();
    if (!job_->noImage && !source.RecordsOnly()) {
        tagARCRECORDINSERTEDHOOK inserted{};
        inserted.record = static_cast<uint32_t>(record);
        menuCallFirstHook(ARC_HOOK_RECORD_INSERTED, reinterpret_cast<LPARAM>(&inserted));
        if (job_->StoreImageFile() != 0) return Abandon();
    }
    // Success is 1 here, while WriteFields and StoreImageFile answer 0.
    if (source.CopyDocuments() && job_->CopyDocuments() != 1) return Abandon();
    tagHOSACMD info{};
    if (HOSAGetOnCommandInfo(3465, &info) && !job_->sourceFilePath.empty())
        arcRecordCommand(3465, {job_->sourceFilePath});
    // Returning without EndDialog keeps the window open for the next image. When all images share
    // the same values, the dialog closes after this first entry.
    if (!job_->sameValues && source.HasPending()) {
        if (!ContinueWithNextImage()) Abandon();
        return;
    }
    arcSetInsertionImage(kArcNoImageBuffer);
    archive_->NoteConfirmedInsertion();
    EndDialog(IDOK);
}

bool CArcDlgInsert::ContinueWithNextImage() {
    const HDBRECORDSET images = archive_->Images();
    int id = -1;
    // The steps run in order and stop at the first failure. The number is read while the new row
    // is still being added, and dbUpdateRec then stores the row; on failure the pending addition
    // is cancelled.
    if (arcLockedRecordOp(images, kRecordAdd, arc_insert_dialog::kLockWait) != 0 ||
        dbGetField(images, archive_->GetFieldName(1, true).c_str(), &id) != 0 || dbUpdateRec(images) != 0) {
        arcUtil().ReportDbError();
        dbCancelUpdate(images);
        return false;
    }
    // From here on Cancel and Abandon apply to the new row, so the number must be set before Step
    // can fail.
    dbInsertionRecord(id);
    if (arcImageReplacementRunning()) CopyReplacedRecordToRecentInput();
    if (job_->Step(true, false) < 0) return false;
    // Same order as in OnInitDialog: pages first, then values, then focus.
    LayOut();
    ShowJobValues();
    FocusFirstEntry();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}

// Moves on to another image but keeps the reserved row, so no record is added for the image passed
// over. With nothing pending it acts as Cancel.
void CArcDlgInsert::OnNextImage() {
    if (!arcInsertSource().HasPending()) return OnCancel();
    if (job_->Step(true, false) < 0) return Abandon();
    ShowJobValues();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CArcDlgInsert::OnCancel() {
    DeleteHalfMadeRecord();
    job_->editing = false;
    arcSetInsertionImage(kArcNoImageBuffer);
    CDialog::OnCancel();
}

// Ends with 0, which differs from both IDOK and the IDCANCEL of a cancelled dialog, so the caller
// can tell a failure from the user's choice.
void CArcDlgInsert::Abandon() {
    arcSetInsertionImage(kArcNoImageBuffer);
    DeleteHalfMadeRecord();
    EndDialog(0);
}

void CArcDlgInsert::DeleteHalfMadeRecord() {
    const int record = dbInsertionRecord(-2);
    // During a replacement the number belongs to a record that existed before, which must stay.
    if (record < 0 || arcImageReplacementRunning()) return;
    // The number is cleared before the deletion, so a second call finds -1 and deletes nothing.
    dbInsertionRecord(-1);
    arcDeleteHalfMadeRecord(*job_, record);
}

void CArcDlgInsert::OnHelp() {
    arcShowHelp(caption_.empty() ? arc_insert_dialog::kHelpInsert : arc_insert_dialog::kHelpWithCaption);
}

void CArcDlgInsert::OnPaint() {
    // CPaintDC must be made even if little is drawn: it validates the window, and without it
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ArcPanelRecord record;
    const int flagsField = archive_->FindFieldIndex(arc_insert_dialog::kFlagsField);
    // Without the flags field or a 32-bit value in it, the panel record keeps its default flags.
    if (flagsField >= 0 && static_cast<size_t>(flagsField) < job_->fieldValues.size()) {
        const VARIANT& flags = job_->fieldValues[static_cast<size_t>(flagsField)];
        if (flags.vt == VT_I4) record.recordFlags = static_cast<uint32_t>(flags.lVal);
    }
    record.spectrum = (record.recordFlags & arc_insert_dialog::kSpectrumRecordFlag) != 0;
    arcPaintRecordPanel(dc.GetSafeHdc(), client, archive_, job_->thumbnailPicture, ArcPanelMode::Insert, &record);
}

HBRUSH CArcDlgInsert::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const int id = wnd ? wnd->GetDlgCtrlID() : -1;
    // Label and marker ids run in field order from their bases: with base 3000 and 4 fields, 3000
    // to 3003 match.
    const bool label = id >= pages_.ids.label && id < pages_.ids.label + static_cast<int>(pages_.fields.size());
    const bool marker = id >= pages_.ids.marker && id < pages_.ids.marker + static_cast<int>(pages_.fields.size());
    if (label || marker) {
        // Transparent over the page: the page's own colour behind the text.
        dc->SetBkMode(TRANSPARENT);
        // The system owns this brush, so it is returned without being kept or deleted.
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
