// The report controller's mouse and timer messages: the kit's selecting,
// moving and sizing first, then what the report adds to each.
#include "report_controller.h"

#include "insert_tools.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "selection_status.h"
#include "text_component.h"

#include <afx/winapp.h>
#include <hosa/module_calls.h>

#include <cstdlib>

BEGIN_MESSAGE_MAP(CZylReportController, CODController)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_MOUSEMOVE()
ON_COMMAND_RANGE(1602, 1610, &CZylReportController::OnInsertTool)
ON_COMMAND_RANGE(1617, 1617, &CZylReportController::OnInsertTool)
ON_UPDATE_COMMAND_UI_RANGE(1602, 1610, &CZylReportController::OnUpdateInsertTool)
ON_UPDATE_COMMAND_UI_RANGE(1617, 1617, &CZylReportController::OnUpdateInsertTool)
ON_COMMAND(CZylReportController::kPanCommand, &CZylReportController::OnPanTool)
ON_COMMAND(CZylReportController::kPasteCommand, &CZylReportController::OnEditPaste)
ON_UPDATE_COMMAND_UI(CZylReportController::kPasteCommand, &CZylReportController::OnUpdateEditPaste)
END_MESSAGE_MAP()

namespace {
// States in which the right button and the double click act as when idle.
bool idleLike(int state) { return state == OD_STATE_IDLE || state == 3 || state == 67; }
}  // namespace

void CZylReportController::showSelectionStatus() const { repUpdateSelectionStatus(repGetCurrentDoc(TRUE)); }

// A press on the one selected text, released without a drag, starts
// editing it once the delay has passed (unless a double click came first).
void CZylReportController::OnLButtonDown(UINT flags, CPoint point) {
    try {
        // Any press ends a pending click: a press elsewhere must not start
        // editing the text selected before.
        killClickTimer();
        const CZylReportModel* model = GetModel();
        m_lastCommandAtPress = model ? model->GetLastCommand() : nullptr;
        const CODComponentSet& selection = GetSelection();
        if (selection.GetSize() == 1 && dynamic_cast<CZylReportTextComponent*>(selection.GetAt(0))) {
            POINT logical = point;
            DPtoLP(&logical);
            if (HitTestComponent(logical) == selection.GetAt(0)) startClickTimer(flags, point);
        }
        CODController::OnLButtonDown(flags, point);
        pressInsertTool(point);
        if (GetState() == kStatePanArmed) PanButtonDown(flags, point);
        showSelectionStatus();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportController::OnLButtonUp(UINT flags, CPoint point) {
    try {
        // The kit's release ends its tracking, and with it a tool's drag.
        const int state = GetState();
        CODController::OnLButtonUp(flags, point);
        if (m_confined) ReleasePointer();
        releaseInsertTool(state, flags, point);
        // A drag is no click on the text.
        if (std::abs(point.x - m_clickPoint.x) > kHitPixels || std::abs(point.y - m_clickPoint.y) > kHitPixels)
            killClickTimer();
        if (state == kStatePanPressed || state == kStatePanDragging) PanButtonUp(flags, point);
        // Only an edit made by this press and release is looked at: a
        // plain click never undoes an older change.
        const CZylReportModel* model = GetModel();
        if (model && model->GetLastCommand() != m_lastCommandAtPress) UndoCollapsedComponent(GetSelection());
        showSelectionStatus();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportController::OnMouseMove(UINT flags, CPoint point) {
    CODController::OnMouseMove(flags, point);
    moveInsertTool(flags, point);
    const int state = GetState();
    if (state == kStatePanArmed || (state == kStateZoomArmed && m_zoomSourceRecord)) UpdatePointer(flags, point);
    if (state == kStatePanPressed || state == kStatePanDragging) PanMouseMove(flags, point);
}

void CZylReportController::OnRButtonUp(UINT flags, CPoint point) {
    try {
        if (const RepInsertTool* tool = repInsertToolOfState(GetState()); tool && GetState() == tool->armed) {
            // Leaving an armed tool inserts nothing.
            endTool(*tool);
            return;
        }
        if (!idleLike(GetState())) {
            CODController::OnRButtonUp(flags, point);
            showSelectionStatus();  // a drawing ended here selects its shape
            return;
        }
        POINT screen = point;
        if (GetWindow()) ::ClientToScreen(GetWindow(), &screen);
        HOSATrackMenu(kContextMenu, nullptr, screen.x, screen.y, 0, 0, 0x4000);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportController::OnLButtonDblClk(UINT flags, CPoint point) {
    try {
        killClickTimer();
        const int state = GetState();  // a drawing tool's double click ends it: no properties then
        CODController::OnLButtonDblClk(flags, point);
        if (GetEditedText() || !idleLike(state)) return;
        if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
            main->SendMessage(WM_COMMAND, kPropertiesCommand, 0);
    } catch (CException* e) {
        repReportException(e);
    }
}

// Only the controller's own click timer starts editing: other timers of
// the window pass through to the kit.
void CZylReportController::OnTimer(UINT_PTR id) {
    if (m_clickTimer != 0 && id == m_clickTimer) {
        killClickTimer();
        if (GetState() == OD_STATE_IDLE) StartTextEdit(m_clickFlags, m_clickPoint);
    }
    CODController::OnTimer(id);
}

void CZylReportController::startClickTimer(UINT flags, CPoint point) {
    killClickTimer();
    HWND window = GetWindow();
    if (!window) return;
    m_clickTimer = ::SetTimer(window, reinterpret_cast<UINT_PTR>(this), m_clickDelay, nullptr);
    m_clickFlags = flags;
    m_clickPoint = point;
}

void CZylReportController::killClickTimer() {
    if (m_clickTimer != 0 && GetWindow()) ::KillTimer(GetWindow(), m_clickTimer);
    m_clickTimer = 0;
}

void CZylReportController::UndoCollapsedComponent(const CODComponentSet& selection) {
    try {
        CZylReportModel* model = GetModel();
        if (!model || selection.GetSize() != 1) return;
        const CODEditProperties* edit = model->GetEditProperties();
        if (!edit || edit->IsReadOnly()) return;
        const CRect bounds = selection.GetAt(0)->GetBounds();
        if (bounds.left != bounds.right || bounds.top != bounds.bottom) return;
        // Through the history, so that the command can be redone and is
        // never undone twice.
        model->Undo();
    } catch (CException* e) {
        repReportException(e);
    }
}
