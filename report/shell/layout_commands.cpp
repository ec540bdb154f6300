#include "layout_commands.h"

#include "edit_rights.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_model.h"
#include "report_shell.h"
#include "selection_status.h"

namespace {

constexpr UINT kFirstLayout = 1591, kLastLayout = 1595;

// Each component must give moving and sizing (a fixed one only in a
// template report), and so must the page.
bool layoutAllowed(const CZylReportModel& model, const CODComponentSet& selection) {
    if (selection.GetSize() < 2) return false;
    if (model.GetEditFlag()) return true;
    for (int i = 0; i < selection.GetSize(); ++i) {
        const CODComponent& component = *selection.GetAt(i);
        if (!repRightAllowedUnfixed(model, component, CODEditProperties::CanMove) ||
            !repRightAllowedUnfixed(model, component, CODEditProperties::CanResize))
            return false;
    }
    return true;
}

}  // namespace

LRESULT repLayoutState(UINT id) {
    if (id < kFirstLayout || id > kLastLayout) return HOSASTATE_DISABLED;
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return HOSASTATE_DISABLED;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!selection || !repGetEditProperties(TRUE) || !model) return HOSASTATE_DISABLED;
    return layoutAllowed(*model, *selection) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
}

LRESULT repLayoutSelection(UINT id) {
    CZylReportController* controller = repGetCurrentController(FALSE);
    // The kit's operation may change the selection: it works on a copy.
    CODComponentSet selection = controller->GetSelection();
    controller->LayoutComponents(selection, int(id - kFirstLayout));
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return 1;
}
