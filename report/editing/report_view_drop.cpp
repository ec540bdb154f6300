// The report view as a drop target of the drag service: image buffers and
// graphs dragged out of the image manager, records dragged out of the image
// database window. One item fills the component under the pointer; several
// buffers or records are placed automatically.
#include "report_view.h"

#include "detail_zoom.h"
#include "graph_component.h"
#include "image_component.h"
#include "image_frame.h"
#include "placement_job.h"
#include "record_component.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_shell.h"
#include "selection_status.h"
#include "diagram_component.h"
#include "table_component.h"

#include "../../archive/include/archive/selection.h"
#include <zylbase/image_buffers.h>
#include <zylutil/drag_service.h>
#include <zylutil/stock_objects.h>

#include <vector>

namespace report_view_drop {

// Drag ids: the view's own, the image manager's lists, the image database
// window.
constexpr DWORD kViewDragId = 0x100;
constexpr DWORD kImageManagerDragId = 16;
constexpr DWORD kImageDatabaseDragId = 1024;
constexpr DWORD kAcceptedDragIds[] = {kImageManagerDragId, kImageDatabaseDragId};
constexpr DWORD kDropTargetFlags = 0x2028;
// Item types of the image manager's visible page.
constexpr int kBufferPage = 1;
constexpr int kGraphPage = 2;
// The image database selection could not be read.
constexpr WORD kStrSelectionFailed = 2524;

// The stock object itself travels back as the message result, so the drag handlers can return this
// call directly.
LRESULT cursor(int code) { return reinterpret_cast<LRESULT>(utlGetStockObject(code)); }

// The item values of the image database window that name records.
bool isRecordValue(DWORD value) { return value == 0 || value == 2 || value == 3 || value == 4; }

// Told once for each failing call: a failed step followed by a failed close shows the message
// twice.
void selectionFailed() { repMessageBox(kStrSelectionFailed, nullptr, MB_OK | MB_ICONHAND, IDOK); }

// The record ids of the image database selection, in walk order; a call
// that fails is told and ends the walk, keeping the ids collected so far.
std::vector<uint32_t> selectedRecordIds() {
    std::vector<uint32_t> ids;
    tagDBSELREC record{};
    uintptr_t walk = 0;
    // When this first call fails, the empty list goes back without a close, and dropRecords then
    // does nothing.
    if (CRepUtil::DbGetFirstSelectedRecord(&walk, &record, 0) != 0) {
        selectionFailed();
        return ids;
    }
    ids.push_back(uint32_t(record.recordId));
    for (;;) {
        // Reset on each round; zero after a successful call ends the walk.
        int more = 0;
        if (CRepUtil::DbGetNextSelectedRecord(&more, walk, &record) != 0) {
            selectionFailed();
            break;
        }
        if (!more) break;
        ids.push_back(uint32_t(record.recordId));
    }
    // Reached after the normal end and after a failed step alike, so a started walk is closed
    // once.
    if (CRepUtil::DbGetSelectedRecordClose(walk) != 0) selectionFailed();
    return ids;
}

// The buffers selected in the image manager, in their order.
std::vector<uint32_t> selectedBuffers() {
    std::vector<uint32_t> buffers;
    // 0xFFFF marks the end, also when nothing is selected; each step needs the buffer before it.
    for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b)) buffers.push_back(b);
    return buffers;
}

}  // namespace report_view_drop

void CZylReportView::registerDropTarget() {
    using namespace report_view_drop;
    // The count 2 is the length of kAcceptedDragIds and has to change along with that list.
    dragRegister(m_hWnd, kDropTargetFlags, kViewDragId, kAcceptedDragIds, 2, nullptr);
}

// m_dragKind keeps its old value: OnDragOver uses it only while both pointers are set, and
// entering sets it anew.
void CZylReportView::ClearDragState() {
    m_dragSource = nullptr;
    m_dragDocument = nullptr;
}

// Walks from the last component to the first, so where two overlap the one with the higher index
// wins. Hidden components let the point through to those beneath.
CODComponent* CZylReportView::ComponentAt(POINT client) {
    CODModel* model = m_viewport.GetModel();
    if (!model) return nullptr;
    // Component bounds are in logical units, so the window's pixels are converted once before the
    // search.
    const POINT at = m_viewport.DeviceToLogical(client);
    for (int i = model->GetComponentCount() - 1; i >= 0; --i) {
        CODComponent* component = model->GetComponent(i);
        if (component && component->IsVisible() && component->GetBounds().PtInRect(at)) return component;
    }
    return nullptr;
}

// The tests run in order and a later match overwrites an earlier answer, so their sequence matters
// for a component that fits several classes. A component that fits none is refused.
BOOL CZylReportView::AcceptsFrameBufferDrop(CODComponent* component, DWORD value) {
    using namespace report_view_drop;
    if (!component) return FALSE;
    BOOL accepts = FALSE;
    if (dynamic_cast<CZylReportImageComponent*>(component)) accepts = TRUE;
    if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) accepts = zoom->SourceAcceptsFrameBuffer();
    if (auto* group = dynamic_cast<CZylReportGroupComponent*>(component)) {
        accepts = group->AcceptsFrameBuffer(int(value));
        // A visible type of 0 refuses the drop, whatever the group answered.
        if (repImageManagerVisibleType() == 0) accepts = FALSE;
    }
    if (dynamic_cast<CZylReportSpectraComponent*>(component)) accepts = repImageManagerVisibleType() == kGraphPage;
    return accepts;
}

BOOL CZylReportView::AcceptsDatabaseDrop(CODComponent* component) {
    if (!component) return FALSE;
    BOOL accepts = FALSE;
    if (dynamic_cast<CZylReportImageComponent*>(component)) accepts = FALSE;
    if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) accepts = zoom->SourceAcceptsDatabaseImage();
    if (auto* group = dynamic_cast<CZylReportGroupComponent*>(component)) accepts = group->AcceptsDatabaseImage();
    // Unlike the tests above, this one can only raise the answer: without the field value function
    // the earlier result stands.
    if (dynamic_cast<CZylReportSpectraComponent*>(component) || dynamic_cast<CZylReportTableComponent*>(component) ||
        dynamic_cast<CZylReportDiagramComponent*>(component)) {
        if (CRepUtil::HasDbGetFieldValue()) accepts = TRUE;
    }
    return accepts;
}

// The argument changes its meaning with the phase: the source's window on entering, a pointer to
// the drag state while moving over, unused on leaving. Entering stores the source, document and
// kind that the later moves rely on.
LRESULT CZylReportView::OnDragOver(WPARAM phase, LPARAM argument) {
    using namespace report_view_drop;
    switch (phase) {
    case DRAG_FEEDBACK_ENTER:
        ClearDragState();
        m_dragSource = reinterpret_cast<HWND>(argument);
        m_dragDocument = repGetCurrentDoc(TRUE);
        m_dragKind = dragGetID(m_dragSource);
        return cursor(UTL_STOCK_NODROP);
    case DRAG_FEEDBACK_LEAVE: ClearDragState(); return cursor(UTL_STOCK_NODROP);
    case DRAG_FEEDBACK_OVER: {
        // Without a preceding enter, or when there was no current document at that time, the
        // answer stays no-drop.
        if (!m_dragDocument || !m_dragSource) return cursor(UTL_STOCK_NODROP);
        const auto* at = reinterpret_cast<const tagDRAGSTATE*>(argument);
        if (!at) return cursor(UTL_STOCK_NODROP);
        // A CException from reading the item is reported here and answered with the no-drop
        // cursor, so it does not leave the message handler.
        try {
            tagDRAGITEM block;
            dragReadItem(m_dragSource, m_hWnd, 0, 1, block);
            return dragCursor(block.dwItem, POINT{at->x, at->y});
        } catch (CException* e) {
            repReportException(e);
            return cursor(UTL_STOCK_NODROP);
        }
    }
    default: return 0;
    }
}

// Gives no-drop without a component or in a read-only report, drop where the item is taken, and
// locked over a component that refuses it. A buffer (kind 16) over a plain image component gives
// drop while the visible type is 1, but locked when it is 3. A database item of value 1 gives
// locked, since isRecordValue refuses it.
LRESULT CZylReportView::dragCursor(DWORD value, POINT client) {
    using namespace report_view_drop;
    CODComponent* component = ComponentAt(client);
    if (!component || repIsReadOnly()) return cursor(UTL_STOCK_NODROP);
    const int visible = repImageManagerVisibleType();
    const bool buffers = m_dragKind == kImageManagerDragId && AcceptsFrameBufferDrop(component, value) &&
                         (visible == kBufferPage || visible == kGraphPage);
    const bool records =
        m_dragKind == kImageDatabaseDragId && AcceptsDatabaseDrop(component) && isRecordValue(value);
    return cursor(buffers || records ? UTL_STOCK_DROP : UTL_STOCK_LOCKED);
}

// Once the source is known to be a window, the answer is 0 only after an exception; a drop that
// filled nothing still answers 1. The success and failure paths each tell the source that the drag
// is done, never both.
LRESULT CZylReportView::OnDrop(WPARAM sourceWindow, LPARAM position) {
    using namespace report_view_drop;
    const HWND source = reinterpret_cast<HWND>(sourceWindow);
    // Leaves before the wait cursor starts, so that its begin and end stay paired.
    if (!source || !::IsWindow(source)) return 0;
    BeginWaitCursor();
    // Declared outside the try block because the status update at the end needs it; it is still
    // null if reading the kind throws.
    CZylReportDoc* document = nullptr;
    LRESULT answer = 1;
    try {
        // Asked from the source itself, so the drop does not depend on what OnDragOver stored.
        const DWORD kind = dragGetID(source);
        document = repGetCurrentDoc(TRUE);
        // Two values are read: this one is handed on to the drop methods, while block.dwItem
        // decides whether a database item names records.
        const DWORD item = DWORD(dragRequest(source, 0, 0));
        tagDRAGITEM block;
        dragReadItem(source, nullptr, 0, 0, block);
        const auto* at = reinterpret_cast<const tagDRAGSTATE*>(position);
        CODComponent* component = at ? ComponentAt(POINT{at->x, at->y}) : nullptr;
        if (component && !repIsReadOnly()) {
            if (kind == kImageManagerDragId)
                dropFromImageManager(component, item);
            else if (kind == kImageDatabaseDragId && isRecordValue(block.dwItem))
                dropRecords(component, item, document);
        }
    } catch (CException* e) {
        answer = 0;
        // The source is told before the error is shown, and only if its window still exists.
        if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        ClearDragState();
        repReportException(e);
    }
    if (answer) {
        ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        ClearDragState();
    }
    repUpdateSelectionStatus(document);
    EndWaitCursor();
    return answer;
}

void CZylReportView::dropFromImageManager(CODComponent* component, DWORD item) {
    using namespace report_view_drop;
    const int visible = repImageManagerVisibleType();
    // With several buffers selected, the selection is placed and the dragged item's own number is
    // not used.
    if (visible == kBufferPage && imgAreMultiSelected()) {
        repPlaceFrameBuffers(component, selectedBuffers());
    } else if (visible == kBufferPage) {
        const WORD buffer = WORD(item);
        // These casts are independent tests: a component that fits several classes gets the buffer
        // through each of them, and one that fits none is left as it was.
        if (auto* part = dynamic_cast<CZylReportImageComponent*>(component)) part->SetFrameBuffer(buffer);
        if (auto* frame = dynamic_cast<CZylReportImage*>(component)) frame->SetFrameBuffer(buffer);
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) zoom->SetSourceFrameBuffer(buffer);
        if (auto* record = dynamic_cast<CZylReportRecord*>(component)) record->SetFrameBuffer(buffer);
    } else if (visible == kGraphPage) {
        if (auto* graph = dynamic_cast<CZylReportSpectraComponent*>(component)) graph->SetGraph(WORD(item));
    } else {
        // Any other visible type changes nothing, so the redraw is skipped.
        return;
    }
    m_viewport.SetBufferDirty();
    m_viewport.Redraw();
}

void CZylReportView::dropRecords(CODComponent* component, DWORD item, CZylReportDoc* document) {
    using namespace report_view_drop;
    // Read before the component is checked, so a failing selection is told even over a component
    // that would refuse the records.
    const std::vector<uint32_t> ids = selectedRecordIds();
    if (ids.empty() || (!AcceptsFrameBufferDrop(component, item) && !AcceptsDatabaseDrop(component))) return;
    CZylReportModel* model = repGetCurrentModel(FALSE);
    // The component takes the whole list itself for a single record, while records are queued, or
    // in a report of another type. Three records on an ordinary page of a "Document" report with
    // an empty queue go to repPlaceRecords instead.
    if (ids.size() == 1 || repHasQueuedRecords() || model->GetReportType() != "Document") {
        // Only the first matching class is filled, so a record component is never treated as a
        // mere frame as well.
        if (auto* record = dynamic_cast<CZylReportRecord*>(component))
            record->SetDatabaseRecord(ids, TRUE);
        else if (auto* frame = dynamic_cast<CZylReportImage*>(component))
            frame->SetDatabaseImage(ids);
        else if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component))
            zoom->SetSourceDatabaseImage(ids);
    } else if (model->GetCurrentPage().m_pageNumber != kTemplatePageNumber) {
        // On the template page several records are not placed at all; the page is still redrawn.
        repPlaceRecords(component, ids);
        repUpdateSelectionStatus(document);
    }
    m_viewport.SetBufferDirty();
    m_viewport.Redraw();
}
