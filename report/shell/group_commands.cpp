/*
 * Decides whether the selection can be grouped or ungrouped, and does it. Before grouping,
 * withLinked widens the selection by what hangs together with its members, and the controller then
 * groups the widened set. The new group gets a unique name and, if linked components were added, a
 * switch that forbids resizing. repGroupSelection uses the controller and the model without
 * testing them, so repGroupState must have allowed the command first.
 */
#include "group_commands.h"

#include "detail_zoom.h"
#include "field_component.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "selection_status.h"
#include "table_component.h"

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1;
constexpr UINT kUngroupCommand = 1556;

// Ignores null, so that callers can pass on a source or connector that may not exist, and appends
// at the end, which the loop in withLinked relies on.
void addOnce(CODComponentSet& set, CODComponent* component) {
    if (component && set.Find(component) < 0) set.Add(component);
}

void addDetailZooms(CODComponentSet& set, CZylReportImage* frame) {
    CODComponentSet zooms;
    frame->CollectDetailZooms(zooms);
    for (int i = 0; i < zooms.GetSize(); ++i) addOnce(set, zooms.GetAt(i));
}

// What must share a group with the component: a record's frames with
// their zooms, a zoom's source frame and connectors, a frame's zooms, and
// the zoom of a connector line with its target and connectors.
void addLinked(CODComponentSet& set, CODComponent* component, const CODModel& model) {
    if (auto* record = dynamic_cast<CZylReportRecord*>(component)) {
        for (int i = 0; i < record->GetChildCount(); ++i)
            if (auto* frame = dynamic_cast<CZylReportImage*>(record->GetChild(i))) {
                addOnce(set, frame);
                addDetailZooms(set, frame);
            }
    } else if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) {
        addOnce(set, zoom->GetSource());
        addOnce(set, zoom->GetConnector(0));
        addOnce(set, zoom->GetConnector(1));
    } else if (auto* frame = dynamic_cast<CZylReportImage*>(component)) {
        addDetailZooms(set, frame);
    } else if (int id = 0; dynamic_cast<CODLineComponent*>(component) && component->GetValue(REP_PROP_CONNECTOR_ZOOM, id)) {
        // The line names its zoom by id. If the model has no such component, or it is no zoom,
        // nothing is added.
        if (auto* named = dynamic_cast<CZylReportZoomComponent*>(model.FindById(DWORD(id)))) named->AddWithParts(&set, FALSE);
    }
}

// The set with everything linked to its members, and to those, each once.
CODComponentSet withLinked(const CODComponentSet& selection, const CODModel& model) {
    CODComponentSet extended = selection;
    // The size is read anew on each round, so components appended by addLinked are visited in
    // their turn. A selected zoom brings its source frame, and the frame then brings its other
    // zooms. Adding each component once keeps a frame and its zoom from bringing each other in for
    // ever.
    for (int i = 0; i < extended.GetSize(); ++i) addLinked(extended, extended.GetAt(i), model);
    return extended;
}

// A frame, record, field or table keeps its parts: it is no group to
// dissolve.
bool dissolvable(const CODComponent* component) {
    return component->GetChildCount() > 0 && !dynamic_cast<const CZylReportImage*>(component) &&
           !dynamic_cast<const CZylReportRecord*>(component) && !dynamic_cast<const CZylReportField*>(component) &&
           !dynamic_cast<const CZylReportTableComponent*>(component);
}

void group(CZylReportController& controller, CZylReportModel& model) {
    // A copy, because the controller's own selection is cleared and rebuilt below while the old
    // size and members are still needed.
    const CODComponentSet selected = controller.GetSelection();
    CODComponentSet extended = withLinked(selected, model);
    const bool extendedBy = extended.GetSize() > selected.GetSize();
    controller.ClearSelection();
    for (int i = 0; i < extended.GetSize(); ++i) controller.Select(extended.GetAt(i), TRUE);
    if (!controller.GroupComponents(extended)) return;
    const CODComponentSet& now = controller.GetSelection();
    // After grouping, the new group is expected to be the sole selected component and to have
    // children; otherwise there is nothing to name.
    CODComponent* made = now.GetSize() == 1 ? now.GetAt(0) : nullptr;
    if (!made || made->GetChildCount() == 0) return;
    model.MakeUniqueName(made, TRUE);
    if (!extendedBy) return;
    // A group that holds frames with their zooms is not sized: the zooms'
    // areas and connectors would no longer meet their pictures.
    auto* edit = new CODEditProperties;
    // The same switch is asked for by sizeLocked on the position and size page.
    edit->Set(CODEditProperties::CanResize, FALSE);
    made->AddProperty(edit);
}

}  // namespace

LRESULT repGroupState(UINT id) {
    // Both commands are off without a document, during a print command and while records are
    // queued.
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand() || repHasQueuedRecords()) return kDisabled;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!selection || !repGetEditProperties(TRUE) || !model) return kDisabled;
    if (id == kUngroupCommand) {
        if (model->IsLocked()) return kDisabled;
        // One member that must keep its parts disables ungrouping for the whole selection.
        for (int i = 0; i < selection->GetSize(); ++i)
            if (!dissolvable(selection->GetAt(i))) return kDisabled;
        return kEnabled;
    }
    // Grouping takes at least two components. A set edit flag permits it on a locked model, which
    // ungrouping above does not accept.
    return selection->GetSize() > 1 && (model->GetEditFlag() || !model->IsLocked()) ? kEnabled : kDisabled;
}

LRESULT repGroupSelection(UINT id) {
    CZylReportController* controller = repGetCurrentController(FALSE);
    CZylReportModel* model = repGetCurrentModel(FALSE);
    if (id == kUngroupCommand) {
        CODComponentSet selection = controller->GetSelection();
        controller->UngroupComponents(selection);
    } else {
        group(*controller, *model);
    }
    // The views are redrawn first and the status of the selection follows, for both commands,
    // since either one changes what is selected.
    model->UpdateAllViews(OD_UPDATE_ALL);
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return kDone;
}
