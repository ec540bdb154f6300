/*
 * Answers the state of three commands that turn record and field groups into component templates,
 * and runs them. Two work on the queue held by the model, one filling it and one saving what waits
 * there; the third bypasses the queue and saves the selected group directly after asking its name.
 * State and execution are separate calls, and running a queue command does not repeat the checks
 * on document, write access and printing.
 */
#include "record_queue_commands.h"

#include "component_template_dialogs.h"
#include "exports_records.h"
#include "field_component.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "selection_status.h"

#include <afx/module_state.h>

namespace {

constexpr LRESULT kQueueOn = HOSASTATE_ENABLED, kQueueOff = HOSASTATE_DISABLED;
constexpr UINT kQueueRecord = 1581, kSaveQueued = 1582, kSaveComponent = 1618;
constexpr LONG kRecordKind = 1, kFieldKind = 2;

// The one selected record or field; null for any other selection.
CZylReportGroupComponent* selectedRecordOrField() {
    // The set itself can be null as well as empty, and two selected records count as no usable
    // selection.
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() != 1) return nullptr;
    CODComponent* component = selection->GetAt(0);
    // The dynamic casts establish the type first, which is what makes the static cast to the
    // common base valid.
    if (dynamic_cast<CZylReportRecord*>(component) || dynamic_cast<CZylReportField*>(component))
        return static_cast<CZylReportGroupComponent*>(component);
    return nullptr;
}

bool openWritableIdle() { return repGetCurrentDoc(TRUE) && !repIsReadOnly() && !repIsExecutingPrintCommand(); }

void refreshed(CZylReportModel& model) {
    model.RefreshView();
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
}

// The group is saved under a name the person gives, which joins the
// names of its kind as the last one chosen.
LRESULT saveSelectedComponent() {
    CZylReportGroupComponent* group = selectedRecordOrField();
    if (!group) return 0;
    CZylReportModel* model = repGetCurrentModel(FALSE);
    const LONG kind = dynamic_cast<CZylReportField*>(group) ? kFieldKind : kRecordKind;
    CDlgRecordName dialog;
    dialog.SetModel(model, kind);
    {
        CAfxResourceScope resources(repGetResourceHandle());
        if (dialog.DoModal() != IDOK) return 2;
    }
    // Saving comes first, so an exception from it leaves the list of names and the last chosen
    // name unchanged.
    repSaveRecord(dialog.m_name, group);
    model->AddComponentTemplateName(kind, dialog.m_name);
    dialog.StoreLastName(model, kind);
    return 1;
}

}  // namespace

LRESULT repRecordTemplateState(UINT id) {
    if (id == kSaveComponent) return selectedRecordOrField() ? kQueueOn : kQueueOff;
    // Saving the selected component was answered above by the selection alone; the queue commands
    // also need a writable document and no running print command.
    CZylReportModel* model = openWritableIdle() ? repGetCurrentModel(TRUE) : nullptr;
    if (!model) return kQueueOff;
    CZylRecordQueue& queue = model->GetRecordQueue();
    if (id == kQueueRecord) return queue.CanQueueSelection(nullptr) ? kQueueOn : kQueueOff;
    return id == kSaveQueued && queue.HasEntries() ? kQueueOn : kQueueOff;
}

LRESULT repRunRecordTemplateCommand(UINT id) {
    if (id == kSaveComponent) return saveSelectedComponent();
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CZylRecordQueue& queue = model->GetRecordQueue();
    if (id == kQueueRecord) {
        model->RefreshView();
        queue.Add(nullptr);
        refreshed(*model);
        return 1;
    }
    // An empty queue is skipped, yet view and status are still refreshed.
    if (queue.HasEntries()) repSaveQueuedRecords(FALSE, TRUE);
    refreshed(*model);
    return 0;
}
