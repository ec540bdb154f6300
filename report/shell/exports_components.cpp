/*
 * Lends a component found by name to a callback and records a change only when that callback
 * answers TRUE.
 */
#include "exports_components.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"

BOOL repChangeNamedComponent(LPCSTR componentName, bool topLevelOnly,
                             const std::function<BOOL(CODComponent&)>& change) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model || !componentName) return FALSE;
    const LONG page = model->GetCurrentPage().m_pageNumber;
    // Compares the page numbers first, so that no page switch happens when the search and the
    // change left the page alone.
    const auto backToPage = [&] {
        if (model->GetCurrentPage().m_pageNumber != page) document->GotoPage(page);
    };
    BOOL changed = FALSE;
    try {
        CODComponent* component = model->FindComponentOnAnyPage(componentName, FALSE);
        if (component && (!topLevelOnly || component->GetParent() == model) && change(*component)) {
            model->UpdateComponent(component);
            model->SetModified(TRUE);
            changed = TRUE;
        }
    } catch (CException*) {
        backToPage();
        // The bare throw passes on the same exception object, so it must not be deleted here.
        throw;
    }
    backToPage();
    return changed;
}
