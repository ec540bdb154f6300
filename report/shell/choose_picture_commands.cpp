/*
 * Decides whether the two picture commands are offered and carries them out for the selected
 * component. Both pairs share one typed lookup of the selection: the state queries demand a single
 * selected component, the commands accept the first of several. The component runs the choice
 * itself, and its answer decides whether the report is marked as modified.
 */
#include "choose_picture_commands.h"

#include "diagram_component.h"
#include "graph_component.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_shell.h"
#include "spectrum_module.h"

#include <hosa/records.h>
#include <zylmain/documents.h>

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1;

// The first selected component as a component of that kind, or null;
// with `onlyOne` only when it is the one component selected.
template <class Component>
Component* selected(bool onlyOne) {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand()) return nullptr;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() == 0 || (onlyOne && selection->GetSize() != 1)) return nullptr;
    // The cast gives null for a component of another kind, so callers test one pointer for every
    // reason to refuse.
    return dynamic_cast<Component*>(selection->GetAt(0));
}

template <class Component, class Choose>
LRESULT chooseFor(Choose choose) {
    Component* component = selected<Component>(false);
    // A cancelled choice or an unsuitable selection leaves the modified mark alone, yet the
    // command still answers 1.
    if (component && (component->*choose)(TRUE)) {
        if (CZylReportModel* model = repGetCurrentModel(TRUE)) model->SetModified(TRUE);
    }
    return kDone;
}

}  // namespace

LRESULT repChooseDiagramState() {
    if (!selected<CZylReportDiagramComponent>(true)) return kDisabled;
    return docGetCount(DOCTYPE_DIAGRAM, FALSE) > 0 ? kEnabled : kDisabled;
}

LRESULT repChooseGraphState() {
    if (!selected<CZylReportSpectraComponent>(true)) return kDisabled;
    return repSpectraInUse().empty() ? kDisabled : kEnabled;
}

LRESULT repChooseDiagramOfSelection() {
    return chooseFor<CZylReportDiagramComponent>(&CZylReportDiagramComponent::ChooseDiagram);
}

LRESULT repChooseGraphOfSelection() {
    return chooseFor<CZylReportSpectraComponent>(&CZylReportSpectraComponent::ChooseGraph);
}
