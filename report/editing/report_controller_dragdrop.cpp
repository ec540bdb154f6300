// Dragging the selection through the drag loop. The data is the press
// point on the page (two 32-bit logical coordinates) and the drag set in
// the kit's stored form, under the kit's component format, with the set's
// picture beside it. A move that did not land on this page takes the
// components away here. A selection that takes a detail zoom along only
// moves.
#include "report_controller.h"

#include "detail_zoom.h"
#include "rep_util.h"
#include "report_model.h"

#include <afx/archive.h>
#include <com/ole_data.h>

#include <memory>

namespace {

// Whatever happens in the drag, the page's marks, the drag set and the
// state are put back afterwards.
class DragScope {
public:
    explicit DragScope(CZylReportController& controller)
        : m_controller(controller), m_model(controller.GetModel()), m_state(controller.GetState()) {
        m_controller.SetState(OD_STATE_DRAG_DROP);
    }
    ~DragScope() {
        if (m_model) {
            m_model->SetDragSourceMark(0);
            m_model->SetSamePageMark(0);
        }
        m_controller.ClearDragSet();
        m_controller.SetState(m_state);
    }
    DragScope(const DragScope&) = delete;
    DragScope& operator=(const DragScope&) = delete;

private:
    CZylReportController& m_controller;
    CZylReportModel* m_model;
    int m_state;
};

bool holdsZoom(const CODComponentSet& set) {
    for (int i = 0; i < set.GetSize(); ++i)
        if (dynamic_cast<const CZylReportZoomComponent*>(set.GetAt(i))) return true;
    return false;
}

// The press point and the set through a storing archive, as a global block.
HGLOBAL dragData(POINT anchor, const CODComponentSet& set) {
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, 4096);
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar << LONG(anchor.x) << LONG(anchor.y);
        CODController::StoreComponents(ar, set);
    }
    return file.Detach();
}

}  // namespace

void CZylReportController::StartDragDrop() {
    CZylReportModel* model = GetModel();
    if (!model) return;
    showSelectionStatus();
    CODComponentSet linked = GetSelection();
    CRepUtil::AddLinkedComponents(linked);
    const bool moveOnly = holdsZoom(linked);
    DragScope scope(*this);
    BuildDragSet();
    COleDataSource data;
    HGLOBAL block = dragData(GetAnchorLogical(), GetDragSet());
    if (!block) return;
    data.CacheGlobalData(CLIPFORMAT(GetClipboardFormat()), block);
    if (IsDragPicture()) {
        STGMEDIUM picture{};
        picture.tymed = TYMED_ENHMF;
        picture.hEnhMetaFile = DrawSetPicture(GetDragSet());
        if (picture.hEnhMetaFile) data.CacheData(CF_ENHMETAFILE, &picture);
    }
    model->SetDragSourceMark(1);
    std::unique_ptr<COleDropSource> source(CreateDropSource());
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (source) {
        const DWORD allowed = DROPEFFECT_MOVE | DROPEFFECT_SCROLL | (moveOnly ? DWORD(0) : DWORD(DROPEFFECT_COPY));
        const CRect start = GetDragStartRect(GetAnchorDevice());
        effect = data.DoDragDrop(allowed, &start, source.get());
        if (effect != DROPEFFECT_NONE) killClickTimer();
    }
    EndDrag(effect);
    model->SetDragSourceMark(0);
    source.reset();
    if (effect == DROPEFFECT_NONE) {
        CancelDrag();
    } else if ((effect & DROPEFFECT_MOVE) && !model->GetSamePageMark()) {
        CODComponentSet moved = GetDragSet();
        DeleteComponents(moved);
    }
}
