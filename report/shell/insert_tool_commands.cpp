/*
 * Answers whether each insert tool is available and current, and switches to a tool by calling its
 * rt function. The state query combines document-wide conditions, the tool's own condition from
 * offered, and the controller's state number. The select tool goes its own way: it ignores the
 * page lock and counts as current in several states.
 */
#include "insert_tool_commands.h"

#include "exports_tools.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "selection_status.h"

#include <afx/module_state.h>

namespace {

constexpr UINT kFieldTool = 1511, kRecordTool = 1576, kAutoTextTool = 1584, kDetailZoomTool = 1599,
               kPanTool = 1601;
constexpr LRESULT kToolOff = HOSASTATE_DISABLED;

// The controller state in which each tool is the current one.
int toolState(UINT id) {
    // kPanTool does not get here, because repInsertToolState answers it first.
    switch (id) {
        case kFieldTool: return 0x34;
        case kRecordTool: return 0x33;
        case kAutoTextTool: return 0x46;
        default: return 0x3A;
    }
}

bool selectingState(int state) { return state == 0 || state == 0x43 || state == 0x44 || state == 0x45; }

// A field goes into the record group that waits: offered only while the
// newest waiting group is a record or field group.
bool fieldOffered(CZylReportModel& model) {
    const CZylRecordQueue& queue = model.GetRecordQueue();
    const LONG type = queue.NewestType();
    return queue.HasEntries() && (type == 1 || type == 2);
}

bool detailZoomOffered() {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() == 0) return false;
    // Only the first selected component decides; the others may be of another kind.
    const CODComponent* first = selection->GetAt(0);
    return dynamic_cast<const CZylReportImage*>(first) || dynamic_cast<const CZylReportRecord*>(first);
}

bool offered(UINT id, CZylReportModel& model) {
    switch (id) {
        case kFieldTool: return fieldOffered(model);
        case kRecordTool: return !repHasQueuedRecords();
        case kDetailZoomTool: return detailZoomOffered();
        default: return true;
    }
}

}  // namespace

LRESULT repInsertToolState(UINT id) {
    if (!repGetCurrentDoc(TRUE) || repIsReadOnly() || repIsExecutingPrintCommand()) return kToolOff;
    CZylReportModel* model = repGetCurrentModel(TRUE);
    const CZylReportController* controller = repGetCurrentController(TRUE);
    // The null tests must stay ahead of offered, which takes the model by reference.
    if (!model || !controller || !offered(id, *model)) return kToolOff;
    const int state = controller->GetState();
    if (id == kPanTool)
        return HOSASTATE_ENABLED |
               (selectingState(state) && controller->IsPanOffered() ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED);
    // The edit flag overrides the lock. A locked page without it still reports whether the tool is
    // current, unlike the plain kToolOff above.
    const LRESULT base = model->GetEditFlag() || !model->IsLocked() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    return base | (state == toolState(id) ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED);
}

LRESULT repSwitchInsertTool(UINT id) {
    CAfxResourceScope resources(repGetResourceHandle());
    switch (id) {
        case kFieldTool: rtInsertFieldI(); return 0;
        case kRecordTool: rtInsertRecordI(); return 0;
        case kAutoTextTool: rtInsertAutoTextI(""); return 0;
        case kDetailZoomTool: rtInsertDetailzoomI(); return 0;
        case kPanTool:
            // Panning is allowed first, so the status update that follows already sees the new
            // setting. Without a document the update is skipped, yet the answer is still 1.
            rtAllowPanI();
            if (CZylReportDoc* doc = repGetCurrentDoc(TRUE)) repUpdateSelectionStatus(doc);
            return 1;
        default: return 0;
    }
}
