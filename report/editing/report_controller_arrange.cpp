// Deleting, ungrouping, lining up, stacking, turning and fitting on the
// report page: the report's own commands, which keep image frames with
// their detail zooms and connector lines.
#include "report_controller.h"

#include "detail_zoom.h"
#include "edit_rights.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_errors.h"
#include "report_frame_commands.h"
#include "report_kit_commands.h"
#include "report_model.h"
#include "report_order_command.h"
#include "report_property_ids.h"
#include "report_rotate_command.h"

namespace {

constexpr int kMissing = 1001;
constexpr LONG kConnectorWithoutZoom = 5140061, kConnectorOfNoZoom = 5140062;

// The detail zoom a connector line names; null for any other component.
// A connector naming no zoom of the page is an error.
CZylReportZoomComponent* zoomOfConnector(const CODModel& model, const CODComponent* component) {
    int id = 0;
    if (!dynamic_cast<const CODLineComponent*>(component) || !component->GetValue(REP_PROP_CONNECTOR_ZOOM, id))
        return nullptr;
    CODComponent* found = model.FindById(DWORD(id));
    if (!found) repThrowError(kMissing, kConnectorWithoutZoom);
    auto* zoom = dynamic_cast<CZylReportZoomComponent*>(found);
    if (!zoom) repThrowError(kMissing, kConnectorOfNoZoom);
    return zoom;
}

void addOnce(CODComponentSet& set, CODComponent* component) {
    if (set.Find(component) < 0) set.Add(component);
}

// The set with everything that must go with it: a zoom's target chain and
// connectors, a frame's zooms, a record's frames' zooms, and the zoom of a
// connector line with its links. The connectors chosen are checked before
// any zoom is detached, so that an error leaves the page as it was.
CODComponentSet withZoomLinks(const CODModel& model, const CODComponentSet& set) {
    for (int i = 0; i < set.GetSize(); ++i) zoomOfConnector(model, set.GetAt(i));
    CODComponentSet extended = set;
    for (int i = 0; i < extended.GetSize(); ++i) {  // the set grows while it is walked
        CODComponent* component = extended.GetAt(i);
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) zoom->CollectZoomLinks(extended);
        else if (auto* frame = dynamic_cast<CZylReportImage*>(component)) frame->CollectZoomLinks(extended);
        else if (auto* record = dynamic_cast<CZylReportRecord*>(component)) record->CollectZoomLinks(extended);
        else if (CZylReportZoomComponent* named = zoomOfConnector(model, component)) {
            addOnce(extended, named);
            named->CollectZoomLinks(extended);
        }
    }
    return extended;
}

}  // namespace

CODCommand* CZylReportController::DeleteComponents(CODComponentSet& set) {
    CZylReportModel* model = GetModel();
    if (!model || set.GetSize() == 0) return nullptr;
    const CODComponentSet deleted = withZoomLinks(*model, set);
    auto* command = new CZylReportKitCommand15(model);
    command->GetComponents() = deleted;
    CODCommand* done = ExecuteCommand(command);
    if (done) model->UpdateAllViews(OD_UPDATE_ALL);
    return done;
}

BOOL CZylReportController::CanDeleteComponents(const CODComponentSet& set) const {
    const CZylReportModel* model = GetModel();
    if (!model || set.GetSize() == 0) return FALSE;
    for (int i = 0; i < set.GetSize(); ++i)
        if (!repRightAllowedUnfixed(*model, *set.GetAt(i), CODEditProperties::CanDelete)) return FALSE;
    return TRUE;
}

CODCommand* CZylReportController::UngroupComponents(CODComponentSet& set) {
    CZylReportModel* model = GetModel();
    if (!model) return nullptr;
    CODComponentSet members;
    for (int i = 0; i < set.GetSize(); ++i)
        for (int c = 0; c < set.GetAt(i)->GetChildCount(); ++c) members.Add(set.GetAt(i)->GetChild(c));
    auto* command = new CZylReportUngroupCommand(model);
    command->GetComponents() = set;
    CODCommand* done = ExecuteCommand(command);
    if (done) {
        ClearSelection();
        for (int i = 0; i < members.GetSize(); ++i)
            if (members.GetAt(i)->GetParent() == model) Select(members.GetAt(i), TRUE);
    }
    return done;
}

CODCommand* CZylReportController::ExecuteOrderCommand(CODComponentSet& set, int mode) {
    auto* command = new CZylReportKitCommand18(GetModel(), OrderCommandMode(mode));
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

CODCommand* CZylReportController::ExecuteRotate(CODComponentSet& set, int angle) {
    // The turn is about the middle of the set's bounds. The angle counts
    // clockwise, as the image frames count their turns (Rotate Right is
    // +900); the kit counts counter-clockwise.
    const CRect bounds = GetSetBounds(set);
    auto* command = new CZylReportRotateCommand(GetModel(), -angle, (bounds.left + bounds.right) / 2.f,
                                                (bounds.top + bounds.bottom) / 2.f);
    command->GetComponents() = set;
    return ExecuteCommand(command);
}

CODCommand* CZylReportController::ExecuteFitFrame(CZylReportImage* frame) {
    if (!frame) return nullptr;
    auto* command = new CZylReportFitFrameCommand(GetModel());
    command->GetComponents().Add(frame);
    return ExecuteCommand(command);
}
