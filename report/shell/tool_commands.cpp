#include "tool_commands.h"

#include "exports_tools.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_model.h"
#include "report_shell.h"
#include "selection_status.h"

#include <afx/module_state.h>
#include <hosa/commands.h>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr LRESULT kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1, kNotDone = 0;
constexpr UINT kGraphTool = 1598;
constexpr UINT kSpectrumCommand = 7543;  // the graphs' module offers its windows
constexpr UINT kImageKindUnused = 0;

// A tool command: the kind it switches to (rtInsertImageI for the image
// frame) and the controller states that check it.
struct ToolRow {
    UINT id;
    UINT kind;
    bool image;
    std::initializer_list<int> states;
};
const ToolRow kTools[] = {
    {1562, 4, false, {0x49}},
    {1563, 16, false, {0x10, 0x12}},
    {1564, 15, false, {0x13, 0x15}},
    {1565, 1, false, {0x0A, 0x0B, 0x0C}},
    {1566, 14, false, {0x16, 0x17, 0x18}},
    {1567, 10, false, {0x19, 0x1A, 0x1B}},
    {1568, 12, false, {0x1C, 0x1D, 0x1E}},
    {1569, 2, false, {0x36}},
    {1570, 0, true, {0x32}},
    {1597, 22, false, {0x37}},
    {1600, 23, false, {0x38}},
    {1598, 24, false, {0x39}},
};

const ToolRow* toolOf(UINT id) {
    for (const ToolRow& row : kTools)
        if (row.id == id) return &row;
    return nullptr;
}

// States in which the select command shows as the current tool.
bool selecting(int state) { return state == 0 || state == 0x43 || state == 0x44 || state == 0x45; }

LRESULT checkedIf(LRESULT base, bool checked) {
    return base | (checked ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED);
}

void showSelectionStatus() {
    if (CZylReportDoc* doc = repGetCurrentDoc(TRUE)) repUpdateSelectionStatus(doc);
}

}  // namespace

LRESULT repSelectToolState(UINT) {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return kDisabled;
    const CZylReportController* controller = repGetCurrentController(TRUE);
    if (!controller) return kDisabled;
    return checkedIf(HOSASTATE_ENABLED, selecting(controller->GetState()) && !controller->IsPanOffered());
}

LRESULT repSelectTool(UINT) {
    rtSelectI();
    showSelectionStatus();
    return kDone;
}

// Every tool, the table and diagram tools too, follows the page's lock:
// an insert on a locked page would be refused by the page anyway.
LRESULT repToolState(UINT id) {
    const ToolRow* tool = toolOf(id);
    if (!tool || !repGetCurrentDoc(TRUE) || !repGetCurrentSelection(TRUE) || !repGetEditProperties(TRUE))
        return kDisabled;
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model || repIsExecutingPrintCommand() || repIsReadOnly()) return kDisabled;
    if (id == kGraphTool && HOSAGetModuleState(kSpectrumCommand) == 0) return kDisabled;
    const LRESULT base = model->GetEditFlag() || !model->IsLocked() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    const int state = repGetCurrentController(FALSE)->GetState();
    return checkedIf(base, std::find(tool->states.begin(), tool->states.end(), state) != tool->states.end());
}

LRESULT repSwitchTool(UINT id) {
    const ToolRow* tool = toolOf(id);
    if (!tool) return kNotDone;
    LONG error = 0;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        error = tool->image ? rtInsertImageI(kImageKindUnused) : rtInsertObjectI(tool->kind);
    }
    showSelectionStatus();
    return error == 0 ? kDone : kNotDone;
}
