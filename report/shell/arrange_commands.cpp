/*
 * Decides whether the commands for turning, mirroring, aligning, ordering, fitting and clearing
 * selected components are offered, and carries them out. Each command has a state function and an
 * executing one. Rotate, align and order share one check of document, selection and printing and
 * then look at the edit flag, rights or lock; fit and clear need a writable report and exactly one
 * selected component. The executing functions do not test rights or printing again, so the state
 * has to be asked first.
 */
#include "arrange_commands.h"

#include "diagram_component.h"
#include "edit_rights.h"
#include "field_component.h"
#include "graph_component.h"
#include "image_frame.h"
#include "page_turn.h"
#include "record_component.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "selection_status.h"
#include "table_component.h"

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1, kNotDone = 0;
constexpr UINT kRotateMenu = 1541, kRotateLeft = 1542, kRotateRight = 1543, kMirrorX = 1544, kMirrorY = 1545;
// The command's number within its group is its distance from these ids: 1548 is alignment 2, and
// 1554 is order command 2.
constexpr UINT kAlignFirst = 1546, kOrderFirst = 1552;
constexpr WORD kStrOffThePage = 430;
constexpr int kQuarterTurn = 900;  // tenths of a degree

LRESULT stateOf(bool offered) { return offered ? kEnabled : kDisabled; }

// The model of an open report whose page has a selection and edit
// switches, while no print command runs; null otherwise.
CZylReportModel* arrangeableModel() {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return nullptr;
    // Callers may dereference the selection without a null test once this has passed. An empty
    // selection passes as well, so they still have to look at its size.
    if (!repGetCurrentSelection(TRUE) || !repGetEditProperties(TRUE)) return nullptr;
    return repGetCurrentModel(TRUE);
}

// Null gives false, which repClearContentsState relies on when no single component is selected.
bool isChart(const CODComponent* component) {
    return dynamic_cast<const CZylReportSpectraComponent*>(component) ||
           dynamic_cast<const CZylReportDiagramComponent*>(component);
}

// Null for an empty selection and for several components alike, so the states built on it offer
// their command for exactly one.
CODComponent* onlySelected() {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    return selection && selection->GetSize() == 1 ? selection->GetAt(0) : nullptr;
}

CODComponent* firstSelected() {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    return selection && selection->GetSize() > 0 ? selection->GetAt(0) : nullptr;
}

// A table, record or field: groups that empty their members.
CZylReportGroupComponent* clearableGroup(CODComponent* component) {
    // The static_cast is unchecked: a type added to this test must derive from
    // CZylReportGroupComponent.
    if (dynamic_cast<CZylReportTableComponent*>(component) || dynamic_cast<CZylReportRecord*>(component) ||
        dynamic_cast<CZylReportField*>(component))
        return static_cast<CZylReportGroupComponent*>(component);
    return nullptr;
}

bool writableAndIdle() { return repGetCurrentDoc(TRUE) && !repIsReadOnly() && !repIsExecutingPrintCommand(); }

void showSelectionStatus() { repUpdateSelectionStatus(repGetCurrentDoc(TRUE)); }

// The step on a copy of the current selection (the step may change the
// selection itself), then the selection's status; done.
template <class Step>
LRESULT withSelection(Step step) {
    CZylReportController* controller = repGetCurrentController(FALSE);
    CODComponentSet selection = controller->GetSelection();
    step(*controller, selection);
    showSelectionStatus();
    return kDone;
}

}  // namespace

LRESULT repRotateState(UINT id) {
    if (id < kRotateMenu || id > kMirrorY) return kDisabled;
    const CZylReportModel* model = arrangeableModel();
    if (!model) return kDisabled;
    const CODComponentSet& selection = *repGetCurrentSelection(FALSE);
    // The edit flag lifts both the chart test and the rights below, so any selection that is not
    // empty will do.
    if (model->GetEditFlag()) return stateOf(selection.GetSize() > 0);
    // Graphs and diagrams do not turn; one of them anywhere in the
    // selection holds the command back.
    for (int i = 0; i < selection.GetSize(); ++i)
        if (isChart(selection.GetAt(i))) return kDisabled;
    // One component that may turn is enough here, whereas repAlignState wants the right for every
    // one. An empty selection falls through to disabled.
    for (int i = 0; i < selection.GetSize(); ++i)
        if (repRightAllowedUnfixed(*model, *selection.GetAt(i), CODEditProperties::CanRotate)) return kEnabled;
    return kDisabled;
}

LRESULT repRotateSelection(UINT id) {
    if (id < kRotateMenu || id > kMirrorY) return kNotDone;
    CZylReportController* controller = repGetCurrentController(FALSE);
    // Rotate arms the mode in which a drag on a component turns the selection.
    if (id == kRotateMenu) {
        controller->OnDrawTool(CODController::kRotateCommand);
        return kDone;
    }
    CRepWaitCursor wait;
    CODComponentSet selection = controller->GetSelection();
    const CZylReportModel* model = repGetCurrentModel(FALSE);
    // Tested before anything is changed, so a refused command leaves the components as they were.
    if (!repTurnStaysOnPage(repGetSelectionBounds(&selection), kQuarterTurn, model->GetPageSettings())) {
        repMessageBox(kStrOffThePage, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return kNotDone;
    }
    switch (id) {
        // Angles are tenths of a degree, so -900 is a quarter turn to the left. Mirroring scales
        // one axis by -1 about the centre handle, which keeps the size. With the id range checked
        // and Rotate already handled, only kRotateRight reaches the default.
        case kRotateLeft: controller->ExecuteRotate(selection, -kQuarterTurn); break;
        case kMirrorX: controller->ScaleComponents(selection, -1.f, 1.f, CODController::kCentreHandle); break;
        case kMirrorY: controller->ScaleComponents(selection, 1.f, -1.f, CODController::kCentreHandle); break;
        default: controller->ExecuteRotate(selection, kQuarterTurn); break;
    }
    return kDone;
}

LRESULT repAlignState(UINT) {
    const CZylReportModel* model = arrangeableModel();
    if (!model) return kDisabled;
    const CODComponentSet& selection = *repGetCurrentSelection(FALSE);
    if (model->GetEditFlag()) return stateOf(selection.GetSize() > 0);
    // Without the edit flag at least two components are needed, and a single one that may not move
    // disables the command for the whole selection.
    if (selection.GetSize() < 2) return kDisabled;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (!repRightAllowedUnfixed(*model, *selection.GetAt(i), CODEditProperties::CanMove)) return kDisabled;
    return kEnabled;
}

LRESULT repAlignSelection(UINT id) {
    return withSelection(
        [id](CZylReportController& c, CODComponentSet& s) { c.AlignComponents(s, int(id - kAlignFirst)); });
}

LRESULT repOrderState(UINT) {
    const CZylReportModel* model = arrangeableModel();
    if (!model || repGetCurrentSelection(FALSE)->GetSize() == 0) return kDisabled;
    // Ordering asks for no right of the single components: the report must be unlocked, or the
    // edit flag must lift the lock.
    return stateOf(model->GetEditFlag() || !model->IsLocked());
}

LRESULT repOrderSelection(UINT id) {
    return withSelection(
        [id](CZylReportController& c, CODComponentSet& s) { c.ExecuteOrderCommand(s, int(id - kOrderFirst)); });
}

LRESULT repFitFrameState() {
    // The cast of a null component is null, so no selection or several components give disabled.
    return stateOf(writableAndIdle() && dynamic_cast<CZylReportImage*>(onlySelected()));
}

LRESULT repFitSelectedFrame() {
    // The first selected component alone decides whether the fitting is called; it then finds the
    // frames to fit by itself.
    if (dynamic_cast<CZylReportImage*>(firstSelected())) repFitSelectedFrames();
    showSelectionStatus();
    return kNotDone;
}

LRESULT repClearContentsState() {
    if (!writableAndIdle()) return kDisabled;
    CODComponent* component = onlySelected();
    // A frame that shows a detail zoom's area takes its picture from there.
    if (auto* frame = dynamic_cast<CZylReportImage*>(component)) return stateOf(frame->GetZoomLink() == nullptr);
    return stateOf(isChart(component) || clearableGroup(component));
}

LRESULT repClearSelectedContents() {
    CODComponent* component = firstSelected();
    // The branches cover the same types that repClearContentsState offers, so a new type has to be
    // added in both places. The zoom link of a frame is not looked at again here. With nothing
    // selected each cast gives null and nothing is cleared.
    if (auto* frame = dynamic_cast<CZylReportImage*>(component)) frame->ClearImage(TRUE);
    else if (auto* graph = dynamic_cast<CZylReportSpectraComponent*>(component)) graph->DetachPicture();
    else if (auto* diagram = dynamic_cast<CZylReportDiagramComponent*>(component)) diagram->ClearPicture();
    else if (CZylReportGroupComponent* group = clearableGroup(component)) group->ClearContents();
    // The views are told after the contents are gone, so that they draw the emptied components.
    if (CZylReportModel* model = repGetCurrentModel(TRUE)) model->UpdateAllViews(OD_UPDATE_ALL);
    showSelectionStatus();
    return kNotDone;
}
