/*
 * Answers whether the arrow-key move and the time refresh are available, and carries them out.
 * Each command is a pair: a state function that turns down a missing report, a running print
 * command or an unsuitable selection, and an action that works on the current selection. A move
 * goes through the controller, while a refresh changes the component directly and then has the
 * model update it.
 */
#include "move_selection_command.h"

#include "auto_text.h"
#include "edit_rights.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "selection_status.h"

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1;
constexpr int kStep = 1, kShiftStep = 5;

// A component on the page itself may be moved when its own switches let
// it and it is not fixed to the page template (which a template may move).
bool movable(const CODComponent& component, bool templateReport) {
    return repOwnSwitchesAllow(component, CODEditProperties::CanMove) && (templateReport || !repIsFixed(component));
}

// The top bit of the key state tells that Shift is held. With it, 1558 gives (0, -5) and 1560
// gives (-5, 0); an id that has no case of its own moves to the right.
CSize stepFor(UINT id) {
    const int d = (::GetKeyState(VK_SHIFT) & 0x8000) ? kShiftStep : kStep;
    switch (id) {
        case 1558: return CSize(0, -d);
        case 1559: return CSize(0, d);
        case 1560: return CSize(-d, 0);
        default: return CSize(d, 0);
    }
}

}  // namespace

LRESULT repMoveSelectionState(UINT) {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return kDisabled;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    const CODEditProperties* pageEdit = repGetEditProperties(TRUE);
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!selection || !pageEdit || !model || selection->GetSize() == 0) return kDisabled;
    if (model->IsLocked() || !pageEdit->Get(CODEditProperties::CanMove)) return kDisabled;
    const bool templateReport = model->GetReportType() == "Template";
    for (int i = 0; i < selection->GetSize(); ++i) {
        const CODComponent* component = selection->GetAt(i);
        // IndexOfChild is negative for a component that is no direct child of the model, so a
        // nested one passes without a look at its own switches.
        if (model->IndexOfChild(component) >= 0 && !movable(*component, templateReport)) return kDisabled;
    }
    return kEnabled;
}

LRESULT repMoveSelection(UINT id) {
    CZylReportController* controller = repGetCurrentController(FALSE);
    const CSize step = stepFor(id);
    controller->MoveComponents(controller->GetSelection(), step.cx, step.cy);
    // Runs after the move, so that the status is taken from the new position.
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return kDone;
}

LRESULT repRefreshAutoTextState() {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return kDisabled;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() != 1) return kDisabled;
    const auto* text = dynamic_cast<const CZylReportAutoText*>(selection->GetAt(0));
    int kind = 0;
    if (!text || !text->GetValue(REP_PROP_AUTO_TEXT_KIND, kind)) return kDisabled;
    return kind == REP_AUTO_PAGE_NUMBER || kind == REP_AUTO_LAST_PAGE ? kDisabled : kEnabled;
}

LRESULT repRefreshAutoTextTime() {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    // The cast gives null for another class of component; the command then changes nothing and
    // still answers done.
    auto* text = selection && selection->GetSize() > 0 ? dynamic_cast<CZylReportAutoText*>(selection->GetAt(0)) : nullptr;
    if (text && model) {
        text->SetCurrentTime();
        model->UpdateComponent(text);
    }
    return kDone;
}
