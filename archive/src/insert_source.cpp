/*
 * Holds the queues of images waiting to be filed and runs the checklist dialog that fills one of
 * them. One long-lived object is both queue and dialog: the list is built from the open image
 * windows, and OK moves the checked entries into the buffer queue. Items then leave from the
 * front, while the item count keeps the original number so that the first item can be told from
 * later ones. Adding only appends, so a new batch needs a Reset first.
 */
#include "insert_source.h"

#include <cstdio>

#include "document.h"
#include "insert_mode_dialog.h"
#include "kpx/buffers.h"
#include "win/checklist_box.h"
#include "texts.h"
#include "util.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylmain/documents.h"

IMPLEMENT_DYNAMIC(CArcDlgInsertSource, CDialog)

namespace arc_insert_source {

constexpr UINT kFftRefused = 3994;
constexpr WORD kFftType = 2048;
constexpr UINT kTitleProperty = 1;
constexpr DWORD kHelpContext = 32064;

// Removes and returns the front item of a list, or the empty value.
template <typename Item>
Item takeFront(std::deque<Item>& list) {
    // The empty value is 0 for buffers and records and an empty text for files. It does not by
    // itself tell an exhausted list from a stored 0, so HasPending is the test for remaining
    // items.
    if (list.empty()) return Item{};
    Item item = std::move(list.front());
    list.pop_front();
    // An emptied list gives its storage back.
    if (list.empty()) std::deque<Item>().swap(list);
    return item;
}

// Travels through docEnum as an LPARAM and lives on the stack of FillDocumentList, so it is valid
// only during the enumeration.
struct Listing {
    HWND list;
    bool bySelection;
    WORD scratch;  // the buffer files are loaded into: no image of the user
};

BOOL CALLBACK listImage(HWND, DWORD subDoc, LPARAM lParam) {
    auto* listing = reinterpret_cast<Listing*>(lParam);
    const WORD buffer = static_cast<WORD>(subDoc);
    const WORD type = bmpGetType(buffer);
    // Type 0 and the scratch buffer are passed over silently, whereas an FFT image below is
    // refused with a message.
    if (type == 0 || buffer == listing->scratch) return TRUE;
    char title[MAX_PATH] = "";
    imgGetPropStr(buffer, kTitleProperty, title, sizeof title);
    if (type == kFftType) {
        arcMessageWithText(kFftRefused, title, MB_ICONEXCLAMATION, IDOK);
        return TRUE;
    }
    const std::string entry = arcInsertSourceEntry(buffer, title);
    const LRESULT at = ::SendMessage(listing->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // LB_ADDSTRING reports failure as a negative number. Otherwise it gives the position the entry
    // received, which in a sorted list need not be the last, so the buffer number and check mark
    // are set by that index.
    if (at < 0) return TRUE;
    ::SendMessage(listing->list, LB_SETITEMDATA, static_cast<WPARAM>(at), buffer);
    // Without the selection switch each listed image starts checked; with it, only those selected.
    const bool checked = !listing->bySelection || imgGetSelection(buffer);
    ::SendMessage(listing->list, CLB_SETCHECK, static_cast<WPARAM>(at), checked);
    return TRUE;
}

}  // namespace arc_insert_source

std::string arcInsertSourceEntry(WORD buffer, const std::string& title) {
    char number[16] = "";
    // Width 3 lines the numbers up: buffer 7 becomes "   7. ". The largest WORD, 65535, takes
    // eight characters, well within the array.
    std::snprintf(number, sizeof number, " % 3u. ", static_cast<unsigned>(buffer));
    return number + title;
}

CArcDlgInsertSource::CArcDlgInsertSource() : CDialog(kTemplateId, nullptr) {}

CArcDlgInsertSource::~CArcDlgInsertSource() {
    if (scratch_ != kNoBuffer) imgFree(scratch_);
}

bool CArcDlgInsertSource::HasPending() const { return !buffers_.empty() || !files_.empty() || !records_.empty(); }

bool CArcDlgInsertSource::IsAtStart() const {
    // True until an item has been taken: with three buffers and a count of 3 it holds at size 3
    // and fails at size 2. The count must therefore be set with the list, and the question asked
    // before the item is removed.
    const size_t count = static_cast<size_t>(itemCount_);
    switch (kind_) {
        case kBuffers: return buffers_.size() == count;
        case kFiles:
        case kRecords: return files_.size() == count;
        default: return false;
    }
}

bool CArcDlgInsertSource::WantsDialog() const {
    switch (mode_) {
        case kDialogEach: return true;
        case kDialogFirst: return IsAtStart();
        default: return false;
    }
}

WORD CArcDlgInsertSource::NextImageBuffer() { return arc_insert_source::takeFront(buffers_); }
std::string CArcDlgInsertSource::NextFile() { return arc_insert_source::takeFront(files_); }
int CArcDlgInsertSource::NextRecordNumber() { return arc_insert_source::takeFront(records_); }

bool CArcDlgInsertSource::EnsureScratchBuffer() {
    // An existing buffer is reused. After a refusal scratch_ is still kNoBuffer, so the next call
    // tries again.
    if (scratch_ == kNoBuffer) scratch_ = imgAlloc(1, 1, 1);
    return scratch_ != kNoBuffer;
}

void CArcDlgInsertSource::Reset() {
    // Swapping with an empty list also gives back the storage, which clear need not do.
    std::deque<WORD>().swap(buffers_);
    std::deque<std::string>().swap(files_);
    std::deque<int>().swap(records_);
    kind_ = kBuffers;
    mode_ = kDialogEach;
    itemCount_ = 0;
    sourceArchive_ = nullptr;
    copyFieldValues_ = continueNumbering_ = recordsOnly_ = copyDocuments_ = resave_ = quiet_ = false;
    documentsRoot_.clear();
    if (scratch_ != kNoBuffer) imgFree(scratch_);
    // Forgetting the freed buffer keeps the destructor or a second Reset from freeing it twice.
    scratch_ = kNoBuffer;
}

// The stored mode changes only on OK. A cancelled dialog or a missing view gives -1 and leaves it
// as it was.
int CArcDlgInsertSource::AskMode(bool ask, CArcDoc* archive) {
    if (!ask) return mode_;
    if (!archive) archive = CArcUtil::GetActiveDoc();
    CWnd* view = arcActiveMainView();
    if (!view) return -1;
    arc::ResourceScope resources;
    CArcDlgInsertMode dialog(view, archive, mode_);
    if (dialog.DoModal() != IDOK) return -1;
    mode_ = static_cast<WORD>(dialog.Mode());
    // The views behind the closed dialog are drawn again before the run.
    MSG message;
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&message);
    return mode_;
}

bool CArcDlgInsertSource::SetQuiet(bool quiet) {
    const bool previous = quiet_;
    quiet_ = quiet;
    return previous;
}

void CArcDlgInsertSource::AddImageBuffer(WORD buffer) { buffers_.push_back(buffer); }
void CArcDlgInsertSource::AddFile(std::string path) { files_.push_back(std::move(path)); }
void CArcDlgInsertSource::AddRecordNumber(int record) { records_.push_back(record); }

INT_PTR CArcDlgInsertSource::ChooseDocuments(CWnd* parent, CArcDoc* archive) {
    arc::ResourceScope resources;
    // The object outlives the dialog, so the archive and parent are set for this one run and
    // cleared afterwards; otherwise they would remain as stale pointers.
    dialogArchive_ = archive;
    m_pParentWnd = parent;
    const INT_PTR answer = DoModal();
    m_pParentWnd = nullptr;
    dialogArchive_ = nullptr;
    return answer;
}

BOOL CArcDlgInsertSource::OnInitDialog() {
    CDialog::OnInitDialog();
    // OnOK appends, so the queue has to start empty. Cancelling therefore also leaves no buffers
    // behind.
    std::deque<WORD>().swap(buffers_);
    itemCount_ = 0;
    CheckRadioButton(kModeEachId, kModeNoneId, kModeEachId);
    const CArcInsertModeChoice choice = arcInsertModeChoice(dialogArchive_);
    ::EnableWindow(::GetDlgItem(m_hWnd, kModeFirstId), choice.dialogFirst);
    ::EnableWindow(::GetDlgItem(m_hWnd, kModeNoneId), choice.noDialog);
    // The list must be filled first, because the state of the OK button is read from its check
    // marks.
    FillDocumentList();
    EnableOkByChecks();
    return TRUE;
}

void CArcDlgInsertSource::FillDocumentList() {
    arc_insert_source::Listing listing{::GetDlgItem(m_hWnd, kListId), selection_, scratch_};
    ::SendMessage(listing.list, LB_RESETCONTENT, 0, 0);
    docEnum(&arc_insert_source::listImage, reinterpret_cast<LPARAM>(&listing), DOCTYPE_VIEWPORT, DOCENUM_SUBDOCS);
}

void CArcDlgInsertSource::CheckEvery(bool check) {
    const HWND list = ::GetDlgItem(m_hWnd, kListId);
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    // All entries now share one state, so the OK button follows from check and the count without
    // reading the list again.
    for (int i = 0; i < count; ++i) ::SendMessage(list, CLB_SETCHECK, static_cast<WPARAM>(i), check);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), check && count > 0);
}

void CArcDlgInsertSource::EnableOkByChecks() {
    const HWND list = ::GetDlgItem(m_hWnd, kListId);
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    bool any = false;
    for (int i = 0; i < count && !any; ++i) any = ::SendMessage(list, CLB_GETCHECK, static_cast<WPARAM>(i), 0) == 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), any);
}

BOOL CArcDlgInsertSource::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCheckAllId: CheckEvery(true); return TRUE;
        case kUncheckAllId: CheckEvery(false); return TRUE;
        // The notification code is ignored, so whatever the list reports brings the OK button up
        // to date.
        case kListId: EnableOkByChecks(); return TRUE;
        case kHelpId: arcShowHelp(arc_insert_source::kHelpContext); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CArcDlgInsertSource::OnOK() {
    const HWND list = ::GetDlgItem(m_hWnd, kListId);
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (::SendMessage(list, CLB_GETCHECK, static_cast<WPARAM>(i), 0) == 1)
            buffers_.push_back(static_cast<WORD>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    // Counted after the queue is filled, so IsAtStart holds when the run begins.
    itemCount_ = static_cast<int>(buffers_.size());
    const int checked = GetCheckedRadioButton(kModeEachId, kModeNoneId);
    // Ids are turned into modes by their distance from 1003, so 1004 gives 1; with no button
    // checked the dialog is shown for each item.
    mode_ = static_cast<WORD>(checked ? checked - kModeEachId : kDialogEach);
    CDialog::OnOK();
}

// The object is made on the first call and never deleted, so its destructor does not run and Reset
// is what frees its scratch buffer.
CArcDlgInsertSource& arcInsertSource() {
    // Lives as long as the module; its scratch buffer goes with each reset.
    static auto* source = new CArcDlgInsertSource;
    return *source;
}
