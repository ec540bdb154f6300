// Turning the selection by the mouse on a report page: the rights asked
// when a press starts the turn, and the report's own rotate command with
// its page guard at the release.
#include "report_controller.h"

#include "diagram_component.h"
#include "edit_rights.h"
#include "graph_component.h"
#include "image_frame.h"
#include "page_turn.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"

namespace {
constexpr WORD kStrOffThePage = 430;
constexpr int kQuarterTurn = 900;  // tenths of a degree

bool holdsFrame(const CODComponent& component) {
    if (dynamic_cast<const CZylReportImage*>(&component)) return true;
    for (int i = 0; i < component.GetChildCount(); ++i)
        if (holdsFrame(*component.GetChild(i))) return true;
    return false;
}
}  // namespace

int CZylReportController::GetDragAngleStep() const {
    const CODComponentSet& selection = GetSelection();
    for (int i = 0; i < selection.GetSize(); ++i)
        if (holdsFrame(*selection.GetAt(i))) return kQuarterTurn;
    return CODController::GetDragAngleStep();
}

// As the Rotate commands of the menus: graphs and diagrams do not turn.
BOOL CZylReportController::rotateAllowedForSelection(const CODComponent& component) const {
    const CZylReportModel* model = GetModel();
    if (!model) return FALSE;
    if (model->GetEditFlag()) return TRUE;
    const CODComponentSet& selection = GetSelection();
    for (int i = 0; i < selection.GetSize(); ++i)
        if (dynamic_cast<const CZylReportSpectraComponent*>(selection.GetAt(i)) ||
            dynamic_cast<const CZylReportDiagramComponent*>(selection.GetAt(i)))
            return FALSE;
    return repRightAllowed(*model, component, CODEditProperties::CanRotate) && repSetUnfixed(*model, selection);
}

CODCommand* CZylReportController::RotateComponents(CODComponentSet& set, int angle) {
    const CZylReportModel* model = GetModel();
    if (!model || set.GetSize() == 0) return nullptr;
    if (!repTurnStaysOnPage(repGetSelectionBounds(&set), angle, model->GetPageSettings())) {
        repMessageBox(kStrOffThePage, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return nullptr;
    }
    return ExecuteRotate(set, angle);
}
