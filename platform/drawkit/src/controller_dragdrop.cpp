// Dragging the selection through the drag loop: the switch that allows it,
// the set that travels, its picture, the drop source and the steps after
// the loop. The program that starts the drag writes the data and runs the
// loop (its components may carry links the kit does not know).
#include "drawkit/controller.h"

#include "drawkit/model.h"
#include "drop_target.h"

#include <afx/wnd.h>

void CODController::EnableDragDrop(BOOL on) {
    m_dragDropEnabled = on != 0;
    if (!m_dragDropEnabled) {
        m_dropTarget.reset();
        return;
    }
    if (m_dropTarget) return;
    // Only a window the framework knows can take drops.
    CWnd* window = GetWindow() ? CWnd::FromHandlePermanent(GetWindow()) : nullptr;
    if (!window) return;
    auto target = std::make_unique<CODDropTarget>(this);
    if (target->Register(window)) m_dropTarget = std::move(target);
}

void CODController::BuildDragSet() {
    m_dragSet.RemoveAll();
    m_dragLeftStart = false;
    const CODModel* model = GetKitModel();
    if (!model) return;
    // In page order, so that a drop stacks them alike.
    for (int i = 0; i < model->GetComponentCount(); ++i)
        if (IsSelected(model->GetComponent(i))) m_dragSet.Add(model->GetComponent(i));
}

HENHMETAFILE CODController::DrawSetPicture(const CODComponentSet& set) {
    if (set.GetSize() == 0) return nullptr;
    const CRect bounds = GetSetBounds(set);
    // The frame in hundredths of a millimetre; the page's units are tenths.
    const RECT frame{bounds.left * 10, bounds.top * 10, bounds.right * 10, bounds.bottom * 10};
    HDC dc = ::CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    if (!dc) return nullptr;
    for (int i = 0; i < set.GetSize(); ++i) set.GetAt(i)->Draw(dc);
    return ::CloseEnhMetaFile(dc);
}

COleDropSource* CODController::CreateDropSource() { return new CODDropSource(this); }

CRect CODController::GetDragStartRect(POINT device) const {
    POINT screen = device;
    if (HWND window = GetWindow()) ::ClientToScreen(window, &screen);
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    return CRect(screen.x - cx, screen.y - cy, screen.x + cx + 1, screen.y + cy + 1);
}

void CODController::EndDrag(DROPEFFECT effect) {
    EraseFeedback();
    if (effect != DROPEFFECT_NONE) m_pressedOnSelection = nullptr;
}

void CODController::CancelDrag() {
    CODComponent* const pressed = m_pressedOnSelection;
    m_pressedOnSelection = nullptr;
    // A click on one of several selected components keeps it alone, as a
    // press released without moving does.
    if (!m_dragLeftStart && pressed && m_selection.GetSize() > 1) Select(pressed, FALSE);
}
