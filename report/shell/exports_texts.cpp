#include "exports_texts.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"
#include "text_component.h"

extern "C" {

BOOL WINAPI repSetText(LPCSTR componentName, LPCSTR text) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model || !componentName || !text) return FALSE;
    const LONG page = model->GetCurrentPage().m_pageNumber;
    const auto backToPage = [&] {
        if (model->GetCurrentPage().m_pageNumber != page) document->GotoPage(page);
    };
    BOOL set = FALSE;
    try {
        auto* target = dynamic_cast<CZylReportTextComponent*>(model->FindComponentOnAnyPage(componentName, FALSE));
        if (target) {
            target->SetText(text);
            model->UpdateComponent(target);
            model->SetModified(TRUE);
            set = TRUE;
        }
    } catch (CException*) {
        backToPage();
        throw;
    }
    backToPage();
    return set;
}

}  // extern "C"
