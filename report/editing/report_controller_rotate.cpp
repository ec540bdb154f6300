// Turning the selection by the mouse on a report page: the rights asked
// when a press starts the turn, and the report's own rotate command with
// its page guard at the release.
#include "report_controller.h"

#include "edit_rights.h"
#include "page_turn.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"

namespace {
constexpr WORD kStrOffThePage = 430;
}  // namespace

BOOL CZylReportController::rotateAllowedForSelection(const CODComponent& component) const {
    const CZylReportModel* model = GetModel();
    if (!model) return FALSE;
    if (model->GetEditFlag()) return TRUE;
    return repRightAllowed(*model, component, CODEditProperties::CanRotate) && repSetUnfixed(*model, GetSelection());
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
