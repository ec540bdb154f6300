// The pan tool: a drag on a frame's picture moves the image inside it, as
// far as the image reaches; the pan is recorded as one undoable step.
#include "report_controller.h"

#include "image_frame.h"
#include "record_component.h"
#include "report_frame_commands.h"
#include "report_model.h"

#include <algorithm>
#include <memory>

void CZylReportController::OnPanTool() {
    SetState(kStatePanArmed);
    SetCursorById(kCursorPanArmed);
}

void CZylReportController::PanButtonDown(UINT, CPoint point) {
    // Hit testing works in logical units. A hit record is asked for the image under the point; a
    // hit without a picture leaves m_panFrame null, and PanMouseMove then moves nothing.
    POINT p = point;
    DPtoLP(&p);
    CODComponent* hit = HitTestComponent(p);
    m_panFrame = dynamic_cast<CZylReportImage*>(hit);
    if (auto* record = dynamic_cast<CZylReportRecord*>(hit)) m_panFrame = record->HitTestImage(p.x, p.y);
    CZylReportImageComponent* picture = m_panFrame ? m_panFrame->GetPicture() : nullptr;
    if (!picture) m_panFrame = nullptr;
    if (picture && GetWindow()) {
        m_panStart = CPoint(picture->GetPanX(), picture->GetPanY());
        const CRect part = picture->GetBounds();
        const int spareX = picture->GetPictureWidth() - part.Width();
        const int spareY = picture->GetPictureHeight() - part.Height();
        // Where the pointer can go before the image's edge reaches the part's.
        CRect range;
        // Keeps the horizontal offset between 0 and spareX. With spareX 200, a starting pan of 50
        // and a press at 1000, the range is 850 to 1050: at 850 the offset is 50 + 150 = 200, at
        // 1050 it is 0. The minimum width of 1 matters because IntersectRect fails on an empty
        // rectangle.
        range.left = p.x + m_panStart.x - spareX;
        range.right = range.left + std::max(1, spareX);
        range.bottom = p.y + m_panStart.y + spareY;
        range.top = range.bottom - std::max(1, spareY);
        CRect allowed;
        if (!allowed.IntersectRect(&range, &part)) allowed = part;
        POINT a = allowed.TopLeft(), b = allowed.BottomRight();
        LPtoDP(&a);
        LPtoDP(&b);
        ::ClientToScreen(GetWindow(), &a);
        ::ClientToScreen(GetWindow(), &b);
        // A mapping whose y axis points up swaps top and bottom, so the corners are put in order
        // again for ClipCursor.
        RECT screen{std::min(a.x, b.x) + 3, std::min(a.y, b.y) + 3, std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2};
        ::ClipCursor(&screen);
    }
    SetState(kStatePanPressed);
    SetCursorById(kCursorPanning);
    BeginTracking();
}

void CZylReportController::PanMouseMove(UINT, CPoint point) {
    SetState(kStatePanDragging);
    CZylReportImageComponent* picture = m_panFrame ? m_panFrame->GetPicture() : nullptr;
    if (!picture) return;
    // The offset is worked out from the press each time, not added to the last one, so rounding
    // does not build up over a long drag.
    POINT from = GetAnchorDevice(), to = point;
    DPtoLP(&from);
    DPtoLP(&to);
    // The image follows the pointer: the offset grows against the motion.
    picture->SetPanOffset(m_panStart.x + (from.x - to.x), m_panStart.y + (from.y - to.y));
    if (CZylReportModel* model = GetModel()) model->UpdateComponent(picture);
    if (HWND window = GetWindow()) ::UpdateWindow(window);
}

void CZylReportController::PanButtonUp(UINT, CPoint) {
    EndTracking();
    ::ClipCursor(nullptr);
    SetState(OD_STATE_IDLE);
    SetCursorById(kArrowCursor);
    CZylReportModel* model = GetModel();
    if (CZylReportImage* frame = m_panFrame) {
        m_panFrame = nullptr;
        frame->UpdateDetailZooms(0, 1);
        if (model) model->UpdateAllViews(OD_UPDATE_ALL);
        // The picture already has its new offset from the drag, so the command is given the old
        // one for undo. m_panStart may be reset only after this.
        ExecutePan(frame, m_panStart.x, m_panStart.y);
        m_panStart = CPoint(0, 0);
    }
    if (model) model->SetModified(TRUE);
}

CODCommand* CZylReportController::ExecutePan(CZylReportImage* frame, int oldX, int oldY) {
    CZylReportModel* model = GetModel();
    if (!model || !frame) return nullptr;
    auto command = std::make_unique<CZylReportPanCommand>(model);
    command->GetComponents().Add(frame);
    command->SetOldPosition(oldX, oldY);
    // A command that fails is deleted by the unique_ptr; one that succeeds must outlive this call,
    // so it is released.
    if (!model->ExecuteCommand(command.get())) return nullptr;
    return command.release();
}
