/*
 * Offers and runs the choice of a spreadsheet for a selected table. The state query checks report,
 * printing, selection and open sheets, while the command looks only at the selection and leaves
 * the dialog to the table.
 */
#include "choose_sheet_command.h"

#include "report_accessors.h"
#include "report_shell.h"
#include "table_component.h"

#include <hosa/commands.h>
#include <zylmain/documents.h>

namespace {

// The first selected component when it is a table; null otherwise.
CZylReportTableComponent* selectedTable(bool onlyOne) {
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() == 0 || (onlyOne && selection->GetSize() != 1)) return nullptr;
    return dynamic_cast<CZylReportTableComponent*>(selection->GetAt(0));
}

}  // namespace

LRESULT repChooseSheetState() {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand() || !selectedTable(true)) return HOSASTATE_DISABLED;
    return docGetCount(DOCTYPE_SHEET, FALSE) > 0 ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
}

LRESULT repChooseSheetOfSelection() {
    // Without a table at the front of the selection nothing happens, and the answer is still 1.
    if (CZylReportTableComponent* table = selectedTable(false)) table->ChooseSheet(TRUE);
    return 1;
}
