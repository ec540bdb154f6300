/*
 * Offers and runs the saving of a text's attributes as defaults; both functions pick the component
 * through selectedText, so they follow the same rule for the selection.
 */
#include "text_defaults_command.h"

#include "report_accessors.h"
#include "report_model.h"
#include "report_shell.h"
#include "text_defaults.h"

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1;

// The first selected component when it is a text; null otherwise.
CODComponent* selectedText() {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() == 0) return nullptr;
    CODComponent* first = selection->GetAt(0);
    return CZylTextDefaults(first).IsTextComponent() ? first : nullptr;
}

}  // namespace

LRESULT repSaveTextDefaultsState() {
    if (!repGetCurrentDoc(TRUE) || repIsReadOnly() || repIsExecutingPrintCommand() || !selectedText())
        return kDisabled;
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    const CODEditProperties* edit = repGetEditProperties(TRUE);
    // Either source is enough, and a missing one counts as no.
    const bool editable = (model && model->GetEditFlag()) || (edit && !edit->IsReadOnly());
    return editable ? kEnabled : kDisabled;
}

LRESULT repSaveTextDefaults() {
    // Looked up afresh, because the selection may have changed since the state was asked.
    if (CODComponent* text = selectedText()) CZylTextDefaults(text).Save();
    return kDone;
}
