// The insert tools' arming and command states, their ends, and what every
// tool does with its new component: keep it inside the page and insert it
// as one undoable command.
#include "report_controller.h"

#include "image_frame.h"
#include "insert_tools.h"
#include "record_component.h"
#include "report_errors.h"
#include "report_kit_commands.h"
#include "report_model.h"
#include "report_module.h"

#include <afx/cmdtarget.h>

#include <algorithm>

void CZylReportController::OnInsertTool(UINT id) {
    const RepInsertTool* tool = repInsertToolOfCommand(id);
    if (!tool) return;
    try {
        switch (tool->tool) {
            case RepTool::Record:
                if (!dynamic_cast<CZylReportRecord*>(GetPrototype())) SetPrototype(new CZylReportRecord);
                break;
            case RepTool::Field:
                if (!armField()) return;
                break;
            case RepTool::DetailZoom:
                if (!armDetailZoom()) return;
                break;
            default: break;
        }
        SetRotateMode(FALSE);
        SetState(tool->armed);
        SetCursorById(tool->cursor);
    } catch (CException* e) {
        repReportException(e);
    }
}

// Offered while the page may be changed; checked in any of the tool's states.
void CZylReportController::OnUpdateInsertTool(CCmdUI* ui) {
    const RepInsertTool* tool = repInsertToolOfCommand(ui->m_nID);
    const CZylReportModel* model = GetModel();
    const bool enabled = tool && model && (model->GetEditFlag() || !model->IsLocked());
    ui->Enable(enabled);
    ui->SetCheck(enabled && repInsertToolOfState(GetState()) == tool ? 1 : 0);
    // Every new arming of the field tool asks for the field again.
    if (tool && tool->tool == RepTool::Field && GetState() != tool->armed) repFieldTool().askAgain = true;
}

// The zoom tool draws on the picture of the selected frame, or of the
// frame of the selected record that the press hits.
BOOL CZylReportController::armDetailZoom() {
    const CODComponentSet& selection = GetSelection();
    if (selection.GetSize() == 0) return FALSE;
    auto* frame = dynamic_cast<CZylReportImage*>(selection.GetAt(0));
    auto* record = dynamic_cast<CZylReportRecord*>(selection.GetAt(0));
    if (!frame && !record) return FALSE;
    m_zoomSourceFrame = frame;
    m_zoomSourceRecord = record;
    if (frame && !frame->GetPicture()) return FALSE;
    if (frame) ConfinePointer(frame->GetPicture()->GetBounds(), frame);
    else ConfinePointer(record->GetBounds(), record);
    return TRUE;
}

void CZylReportController::EndTool() {
    EndTracking();
    SetState(OD_STATE_IDLE);
    SetCursorById(kArrowCursor);
}

void CZylReportController::EndInsertTool() {
    SetPrototype(nullptr);
    EndTool();
}

void CZylReportController::CancelZoomTool() {
    SetPrototype(nullptr);
    m_zoomSourceFrame = nullptr;
    m_zoomSourceRecord = nullptr;
    EndTool();
    ReleasePointer();
}

CODCommand* CZylReportController::InsertComponents(CODComponentSet& set, int flag) {
    CZylReportModel* model = GetModel();
    auto* command = new CZylReportKitCommand14(model);
    command->SetFlag(flag);
    command->GetComponents() = set;
    if (!model) {
        delete command;
        return nullptr;
    }
    for (int i = 0; i < set.GetSize(); ++i) model->MakeUniqueName(set.GetAt(i), FALSE);
    return ExecuteCommand(command);
}

CODCommand* CZylReportController::InsertComponent(CODComponent* component, int flag) {
    CODComponentSet set;
    set.Add(component);
    return InsertComponents(set, flag);
}

// The left and top margins are kept first; a component wider (higher)
// than the printable area then ends on the right (bottom) margin.
void CZylReportController::KeepInsidePage(CODComponent* component) {
    const CZylReportModel* model = GetModel();
    if (!component || !model) return;
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    repGetModule().m_options.GetPrintMargins(&marginLeft, &marginRight, &marginTop, &marginBottom);
    const CPoint origin = model->GetLogOrigin();
    const CSize page = model->GetPageExtent();
    const CRect printable(origin.x + LONG(marginLeft * 10.0), origin.y + LONG(marginTop * 10.0),
                          origin.x + page.cx - LONG(marginRight * 10.0), origin.y + page.cy - LONG(marginBottom * 10.0));
    const CRect bounds = component->GetBounds();
    CPoint corner = bounds.TopLeft();
    corner.x = std::max(corner.x, printable.left);
    corner.y = std::max(corner.y, printable.top);
    if (corner.x + bounds.Width() > printable.right) corner.x = printable.right - bounds.Width();
    if (corner.y + bounds.Height() > printable.bottom) corner.y = printable.bottom - bounds.Height();
    if (corner == bounds.TopLeft()) corner = SnapPoint(corner);
    component->Translate(corner.x - bounds.left, corner.y - bounds.top);
}
