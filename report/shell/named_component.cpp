/*
 * Finds a component by name on any page, lets the caller fill it and then puts the view back on
 * the page it showed. The model is updated and marked changed only after the caller's function
 * answers 0.
 */
#include "named_component.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"

BOOL repFillNamedComponent(LPCSTR componentName, bool topLevelOnly, const std::function<int(CODComponent&)>& fill) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model || !componentName) return FALSE;
    const LONG page = model->GetCurrentPage().m_pageNumber;
    const auto backToPage = [&] {
        if (model->GetCurrentPage().m_pageNumber != page) document->GotoPage(page);
    };
    BOOL filled = FALSE;
    try {
        CODComponent* component = model->FindComponentOnAnyPage(componentName, FALSE);
        // The order matters: the level is tested before `fill` runs, so a component at the wrong
        // level is left untouched.
        if (component && (!topLevelOnly || component->GetParent() == model) && fill(*component) == 0) {
            model->UpdateComponent(component);
            model->SetModified(TRUE);
            filled = TRUE;
        }
    } catch (CException*) {
        // The page is restored on this path too, before the same exception goes on to the caller.
        backToPage();
        throw;
    }
    backToPage();
    return filled;
}
