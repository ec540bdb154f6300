// The archive window in the drag service: as a drop target it files image
// buffers and image files as new records and copies records from other
// archive windows; as a drag source it hands out its records' image files,
// the selected records in selection order.
#include <cstring>

#include "attach_documents_dialogs.h"
#include "attached_documents.h"
#include "copy_records.h"
#include "document.h"
#include "form_view.h"
#include "gallery_view.h"
#include "kpx/buffers.h"
#include "load_guard.h"
#include "main_window.h"
#include "main_window_insert.h"
#include "record_files.h"
#include "sheet_view.h"
#include "texts.h"
#include "util.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace arc_main_window_drag {

// The image manager's lists drag with this id.
constexpr DWORD kImageManagerDragId = 16;
// What a drop does: nothing, insert new records, attach to the current
// record.
enum DropMode { kDropNothing = 0, kDropInsert = 1, kDropAttach = 2 };
// The attach probe's answers: an image or image file, nothing.
constexpr int kAttachImage = 0, kAttachNothing = 11;
constexpr DWORD kImageFileFlags = 0x1000001;
// Records copied from another archive keep their documents and values.
constexpr int kCopyFromArchiveWindow = kCopyDocuments | kCopySameStructure;

// One drag at a time runs in the module.
struct DragState {
    // What the last feedback answer promised; OnDragDrop reads it and resets it.
    DropMode mode = kDropNothing;
    // This and insertable are found out when a drag enters a window and hold until the next entry.
    int attachCode = kAttachNothing;
    bool insertable = false;
    // Selected records without an image file that OnDragRequest has passed over so far in the
    // running enumeration.
    int skipped = 0;
};

// Shared by all archive windows: the target's feedback and drop handlers use the first three
// fields, the source's request handler the last.
DragState& state() {
    static DragState s;
    return s;
}

// A path marks the item as a file, so a buffer counts only when the path is empty, its number is
// not 0 and the buffer has a type.
bool holdsImage(const tagDRAGITEM& item) { return !item.szPath[0] && item.dwItem && bmpGetType(WORD(item.dwItem)); }

bool isImageFile(const tagDRAGITEM& item) { return item.szPath[0] && docIsImageFile(item.szPath, 0, kImageFileFlags); }

bool writable(CArcDoc* doc) { return doc && doc->Database() && !doc->IsReadOnly(); }

// Looks at the first item only. Attaching is offered just for drags from the image manager, and
// never for an archive that cannot be written.
int attachProbe(HWND self, HWND source, CArcDoc* doc) {
    tagDRAGITEM item;
    if (source == self || !writable(doc) || dragGetID(source) != kImageManagerDragId ||
        !dragReadItem(source, self, 0, 1, item))
        return kAttachNothing;
    return holdsImage(item) || isImageFile(item) ? kAttachImage : kAttachNothing;
}

// One usable item is enough; OnDragDrop later leaves out those that are neither an image buffer
// nor an image file.
bool insertProbe(HWND self, HWND source, CArcDoc* doc) {
    if (source == self || !writable(doc)) return false;
    tagDRAGITEM item;
    for (DWORD index = 0; dragReadItem(source, self, index, 1, item); ++index)
        if (holdsImage(item) || isImageFile(item)) return true;
    return false;
}

HCURSOR stockCursor(int index) { return static_cast<HCURSOR>(utlGetStockObject(index)); }

// The cursor shown while a record is about to take an attachment.
HCURSOR attachCursor() {
    // Loaded once at first use and then kept; the stock drop cursor stands in when the resource is
    // missing.
    static HCURSOR cursor = [] {
        HCURSOR own = ::LoadCursor(arc::resourceInstance(), MAKEINTRESOURCE(1020));
        return own ? own : stockCursor(UTL_STOCK_DROP);
    }();
    return cursor;
}

bool keyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The drag points are taken relative to the frame's client area, while the views test against
// their own, so each point is converted first.
CPoint toClient(CWnd* from, CWnd* to, POINT point) {
    CPoint p(point);
    ::MapWindowPoints(from->m_hWnd, to->m_hWnd, &p, 1);
    return p;
}

bool isSelected(CArcDoc* doc, int position) {
    for (int selected : doc->Selection().Selected())
        if (selected == position) return true;
    return false;
}

// The path of a record's image file as composed from its volume, folder
// and file name, without looking whether it is there.
int composedImagePath(CArcDoc* doc, long recordId, const char* fileName, std::string* path) {
    std::string location;
    // A nonzero code is passed on as it is, and *path is then left unchanged.
    if (const int located = CArcImgFiles::HandleGetSafeVolLocation(&location, doc, recordId)) return located;
    const std::string directory = CArcUtil::JoinPath(
        location, CArcImgFiles::GetRecordDirectory(doc->ArchiveId(), doc, recordId, nullptr, true).c_str());
    *path = CArcUtil::JoinPath(directory, fileName);
    return 0;
}

// Attaches the dragged image buffers (as image documents) and files to the
// current record: true when something was attached.
bool attachItems(CArcDoc* doc, HWND source, HWND self) {
    CArcDocFiles files(doc);
    if (!files.FindDocumentsFolder()) return false;
    int attached = 0;
    tagDRAGITEM item;
    for (DWORD index = 0; dragReadItem(source, self, index, 0, item); ++index) {
        if (holdsImage(item)) {
            const ArcChosenDocument image = arcImageDocument(WORD(item.dwItem));
            // The results are added up, so a document that was not stored must count as 0 for the
            // final test to hold.
            attached += files.StoreDocument(image, arcProposedDocumentName(doc, image), true);
        } else if (item.szPath[0]) {
            // Unlike an insertion, this takes any file, not just images; only the first item had
            // to be an image for the drag to get here.
            attached += files.AttachFile(item.szPath);
        }
    }
    // Called even when nothing was attached, since the loop has no early way out.
    files.Finish();
    return attached > 0;
}

}  // namespace arc_main_window_drag

// Answers with the cursor to show and leaves in the shared state what a drop at this moment would
// do. The meaning of argument depends on the code: the source window on entry, the drag state
// while over the window.
LRESULT CArcMainMDI::OnDragFeedback(WPARAM code, LPARAM argument) {
    using namespace arc_main_window_drag;
    DragState& s = state();
    CArcDoc* doc = Archive();
    if (code == DRAG_FEEDBACK_LEAVE) {
        s.mode = kDropNothing;
        return reinterpret_cast<LRESULT>(stockCursor(UTL_STOCK_NODROP));
    }
    if (code == DRAG_FEEDBACK_ENTER) {
        const HWND source = reinterpret_cast<HWND>(argument);
        // Probing reads items from the source, so it is done once on entry and not on every mouse
        // move.
        s.attachCode = attachProbe(m_hWnd, source, doc);
        s.insertable = insertProbe(m_hWnd, source, doc);
    }
    // Shift is read on each call, so pressing or releasing it during the drag changes the mode. If
    // nothing can be attached, Shift has no effect and the insertion test below decides.
    if (keyDown(VK_SHIFT) && s.attachCode != kAttachNothing) {
        int record = -1;
        // On entry there is no position yet, so in the gallery a Shift drag shows the no-drop
        // cursor until the first call with a point. The form and sheet always use the current
        // record.
        if (code == DRAG_FEEDBACK_OVER && viewKind_ == kGalleryView && gallery_) {
            const auto* at = reinterpret_cast<const tagDRAGSTATE*>(argument);
            record = gallery_->RecordAt(toClient(this, gallery_, POINT{at->x, at->y}));
        } else if (doc && viewKind_ != kGalleryView) {
            record = doc->CurrentPosition();
        }
        if (record < 0) {
            s.mode = kDropNothing;
            return reinterpret_cast<LRESULT>(stockCursor(UTL_STOCK_NODROP));
        }
        // gallery_ cannot be null here: in the gallery view, record is 0 or more only after
        // RecordAt was called on it. Selecting the record shows which one would take the
        // attachment.
        if (viewKind_ == kGalleryView) gallery_->SelectRecordAlone(record);
        s.mode = kDropAttach;
        return reinterpret_cast<LRESULT>(attachCursor());
    }
    if (s.insertable) {
        s.mode = kDropInsert;
        return reinterpret_cast<LRESULT>(stockCursor(UTL_STOCK_DROP));
    }
    s.mode = kDropNothing;
    return reinterpret_cast<LRESULT>(stockCursor(doc && doc->IsReadOnly() ? UTL_STOCK_LOCKED : UTL_STOCK_NODROP));
}

LRESULT CArcMainMDI::OnDragDrop(WPARAM sourceWindow, LPARAM) {
    using namespace arc_main_window_drag;
    const HWND source = reinterpret_cast<HWND>(sourceWindow);
    // Taken and reset at once, so that one feedback answer serves a single drop.
    const DropMode mode = state().mode;
    state().mode = kDropNothing;
    if (source == m_hWnd) return 0;
    MDIActivate();
    CArcDoc* doc = Archive();
    LRESULT result = 0;
    if (writable(doc)) {
        // Tested before the mode: records from another archive window are copied whatever the last
        // feedback was. Only windows of this process have a permanent object, so other sources
        // give null and go on by mode.
        if (auto* other = dynamic_cast<CArcMainMDI*>(CWnd::FromHandlePermanent(source))) {
            CArcDoc* from = other->Archive();
            result = from && arcCopyRecords(from, doc, kCopyFromArchiveWindow) == 0 ? 1 : 0;
        } else if (mode == kDropInsert) {
            ArcDropInsertion insertion(doc, (dragGetProps(source) & DRAG_FILESOURCE) != 0);
            tagDRAGITEM item;
            for (DWORD index = 0; insertion.Going() && dragReadItem(source, m_hWnd, index, 0, item); ++index) {
                if (holdsImage(item))
                    insertion.AddBuffer(WORD(item.dwItem));
                else if (isImageFile(item))
                    insertion.AddFile(item.szPath);
            }
            result = insertion.Finish() ? 1 : 0;
        } else if (mode == kDropAttach) {
            result = attachItems(doc, source, m_hWnd) ? 1 : 0;
        }
    }
    // Sent even when nothing was taken, so that the source can end its drag. The source window may
    // have gone in the meantime, hence the test.
    if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return result;
}

LRESULT CArcMainMDI::OnDragBegin(WPARAM subCode, LPARAM argument) {
    const auto* at = reinterpret_cast<const tagDRAGSTATE*>(argument);
    if (!at) return 0;
    const LRESULT answer = MayDragFrom(static_cast<int>(subCode), POINT{at->x, at->y});
    CArcDoc* doc = Archive();
    // The drag service starts the drag on this answer: images loaded by the
    // target from now on carry their record's database link.
    if (answer == 1 && doc && !dragGuard_) dragGuard_ = new CArcLoadGuard(doc, 1);
    return answer;
}

LRESULT CArcMainMDI::MayDragFrom(int subCode, POINT point) {
    using namespace arc_main_window_drag;
    // Cleared on every attempt, so that only a drag from the form leaves a position and the other
    // views serve the selection.
    dragRecord_ = -1;
    CArcDoc* doc = Archive();
    if (!doc) return 0;
    switch (viewKind_) {
    case kGalleryView: {
        if (!gallery_ || keyDown(VK_SHIFT) || keyDown(VK_CONTROL)) return 0;
        const int record = gallery_->RecordAt(toClient(this, gallery_, point));
        if (record < 0) return 0;
        // With sub code 0 a drag from an unselected record is refused; with any other code it may
        // start.
        return subCode == 0 && !isSelected(doc, record) ? -1 : 1;
    }
    case kFormView: {
        if (!form_ || !form_->ImageRect().PtInRect(toClient(this, form_, point))) return 0;
        dragRecord_ = doc->CurrentPosition();
        return 1;
    }
    default: {
        if (!sheet_) return 0;
        bool overScrollBar = false;
        const int record = sheet_->RecordAt(toClient(this, sheet_, point), &overScrollBar);
        if (overScrollBar || record < 0) return 0;
        // Differs from the gallery: an unselected record is refused for every sub code except -1.
        return subCode != -1 && !isSelected(doc, record) ? -1 : 1;
    }
    }
}

LRESULT CArcMainMDI::OnDragRequest(WPARAM, LPARAM argument) {
    using namespace arc_main_window_drag;
    auto* item = reinterpret_cast<tagDRAGITEM*>(argument);
    CArcDoc* doc = Archive();
    // Detached until an item has really been delivered; the successful end of the loop sets the
    // archive again.
    if (dragGuard_) dragGuard_->SetArchive(nullptr);
    if (!item || !doc) return 0;
    DragState& s = state();
    // Index 0 begins a new enumeration. The count is right only if the indexes are then asked for
    // in rising order.
    if (item->dwIndex == 0) s.skipped = 0;
    const bool namesOnly = (item->dwKind & 1) != 0;
    const std::vector<int>& selected = doc->Selection().Selected();
    const bool oneRecord = dragRecord_ >= 0;
    if (oneRecord && item->dwIndex != 0) return 0;
    // The place in the selection is the index plus the records passed over. With three selected
    // records, the first without an image, index 0 tries place 0, skips it and serves place 1;
    // index 1 serves place 2; index 2 gives place 3, past the end, and returns 0.
    for (size_t at = size_t(item->dwIndex) + size_t(s.skipped);; at = size_t(item->dwIndex) + size_t(++s.skipped)) {
        if (!oneRecord && at >= selected.size()) return 0;
        const int position = oneRecord ? dragRecord_ : selected[at];
        int id = -1;
        char fileName[261] = {};
        if (dbMoveTo(doc->Images(), position) || dbGetField(doc->Images(), doc->GetFieldName(1, true).c_str(), &id) ||
            dbGetField(doc->Images(), doc->GetFieldName(3, true).c_str(), fileName, sizeof fileName)) {
            if (!namesOnly) arcUtil().ReportDbError();
            return 0;
        }
        if (!fileName[0]) {
            if (oneRecord) return 0;
            continue;  // a record without an image file is passed over
        }
        std::string path;
        // A request for names only gets the composed path without a look at the file, and its
        // database errors are not reported above.
        const int found = namesOnly ? composedImagePath(doc, id, fileName, &path)
                                    : CArcImgFiles::GetImageFile(&path, doc, id, 0, true);
        // A path as long as the field would leave no room for the terminating null, so it is
        // refused like a missing file.
        if (found != 0 || path.size() >= sizeof item->szPath) return 0;
        std::memset(item->szPath, 0, sizeof item->szPath);
        std::memcpy(item->szPath, path.c_str(), path.size());
        // No buffer number: together with the path this marks the item as a file.
        item->dwItem = 0;
        if (dragGuard_) dragGuard_->SetArchive(doc);
        return 1;
    }
}

bool CArcMainMDI::EndDragFromHere() {
    // Both OnDragDone and OnDragEnd come here, and whichever is second finds no guard and has
    // nothing left to do.
    if (!dragGuard_) return true;
    // Read before the guard is deleted. It is null when the last request delivered nothing, and
    // the window's own archive is then used.
    CArcDoc* doc = dragGuard_->Archive();
    if (!doc) doc = Archive();
    delete dragGuard_;
    dragGuard_ = nullptr;
    dragRecord_ = -1;
    // Serving the items moved the recordset: back to the current record.
    if (doc && dbMoveTo(doc->Images(), doc->CurrentPosition())) {
        arcUtil().ReportDbError();
        return false;
    }
    return true;
}

LRESULT CArcMainMDI::OnDragDone(WPARAM, LPARAM) { return EndDragFromHere() ? 1 : 0; }

LRESULT CArcMainMDI::OnDragEnd(WPARAM, LPARAM) { return EndDragFromHere() ? 1 : 0; }
