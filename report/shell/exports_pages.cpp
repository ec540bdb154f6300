#include "exports_pages.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_view.h"
#include "selection_status.h"

namespace {

constexpr LONG kPageOutside = 5200161;

// The page template that repSavePage gives the page it stores (empty: the
// page keeps its own); set by repSetPageTemplate, kept for the module's
// lifetime.
CString& exportTemplateName() {
    static CString name;
    return name;
}

// The name as the report knows it: one of its page templates, or the
// empty one that every report has.
BOOL isReportTemplate(const CZylReportModel& model, LPCSTR name) {
    if (repIsEmptyTemplateName(name)) return TRUE;
    for (const CString& known : model.GetPageTemplateNames())
        if (known.CompareNoCase(name) == 0) return TRUE;
    return FALSE;
}

// Pages of a report count from 1; a report without pages has no range.
BOOL isReportPage(const CZylPageRecord& page, LONG pageNumber) {
    return pageNumber >= 1 && pageNumber >= page.m_lowestPage && pageNumber <= page.m_highestPage;
}

}  // namespace

extern "C" {

BOOL WINAPI repGotoPage(LONG pageNumber) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model) return FALSE;
    if (!isReportPage(model->GetCurrentPage(), pageNumber)) return FALSE;
    return document->GotoPage(pageNumber) == 0;
}

BOOL WINAPI repNewPage(int where, LPCSTR templateName) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model || (where != 0 && where != 1)) return FALSE;
    if (templateName) {
        if (!isReportTemplate(*model, templateName)) return FALSE;
        model->SetPageTemplateName(templateName);
    }
    const int answer = where == 0 ? model->InsertPage(FALSE, -2) : model->AppendPage(FALSE, -2);
    if (answer != 0) return FALSE;
    repUpdateSelectionStatus(document);
    CZylReportView* view = document->GetReportView();
    if (view && view->GetSafeHwnd()) view->Invalidate();
    return TRUE;
}

void WINAPI repSetPageTemplate(LPCSTR templateName, LONG templateId) {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    exportTemplateName() = templateName ? templateName : "";
    CZylPageRecord& page = model->GetCurrentPageRecord();
    page.SetTemplateName(exportTemplateName());
    page.m_templateId = templateId;
}

void WINAPI repSavePage(LONG pageNumber) {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CZylPageRecord& page = model->GetCurrentPageRecord();
    if (pageNumber > -1) {
        // Stored under a number outside the report, the page would leave a
        // gap in the numbers that every other page relies on.
        if (!isReportPage(page, pageNumber)) repThrowError(1011, kPageOutside);
        page.m_pageNumber = pageNumber;
    }
    // A name never set leaves the page with the template it has.
    if (!exportTemplateName().IsEmpty()) page.SetTemplateName(exportTemplateName());
    model->SavePage(nullptr);
}

void WINAPI repLoadPage(LONG pageNumber) { repGetCurrentModel(FALSE)->LoadPage(pageNumber); }

void WINAPI repSavePageAsTemplate(LPCSTR templateName) {
    repGetCurrentModel(FALSE)->SavePageAsTemplate(templateName ? templateName : "");
}

void WINAPI repSaveGlobals(void) { repGetCurrentModel(FALSE)->SaveGlobals(); }

void WINAPI repLoadGlobals(void) { repGetCurrentModel(FALSE)->LoadGlobals(); }

}  // extern "C"
