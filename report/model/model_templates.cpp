// The templates of the report as the model offers them: deleting them by
// name, the names of component templates with the last one chosen, and
// taking up a page template for editing and going back from it.
#include "report_errors.h"
#include "report_model.h"

#include <algorithm>

namespace {

constexpr int kTemplateInUse = 1066;

}  // namespace

// A template that pages still use stays, in the report and in the names,
// and the caller hears why. Any other failure is shown here; the name goes
// from the list all the same.
void CZylReportModel::DeletePageTemplate(const CString& name) {
    RefreshView();
    try {
        m_database.DeletePageTemplate(name);
    } catch (CException* e) {
        if (repErrorNumber(e) == kTemplateInUse) throw;
        repReportException(e);
    }
    const auto known = std::find(m_pageTemplates.begin(), m_pageTemplates.end(), name);
    if (known != m_pageTemplates.end()) m_pageTemplates.erase(known);
}

const std::vector<CString>& CZylReportModel::GetComponentTemplateNames(LONG kind) const {
    static const std::vector<CString> none;
    return kind == 1 || kind == 2 ? m_componentTemplates[kind - 1] : none;
}

// A failure is shown here; the name goes from the list all the same.
void CZylReportModel::DeleteComponentTemplate(const CString& name, LONG kind) {
    try {
        m_database.DeleteComponentTemplate(name, kind);
    } catch (CException* e) {
        repReportException(e);
    }
    if (kind != 1 && kind != 2) return;
    std::vector<CString>& names = m_componentTemplates[kind - 1];
    const auto known = std::find(names.begin(), names.end(), name);
    if (known != names.end()) names.erase(known);
}

void CZylReportModel::AddComponentTemplateName(LONG kind, const CString& name) {
    if (kind != 1 && kind != 2) return;
    std::vector<CString>& names = m_componentTemplates[kind - 1];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void CZylReportModel::SetLastComponentTemplate(LONG kind, const CString& name) {
    if (kind == 1 || kind == 2) m_lastComponentTemplates[kind - 1] = name;
}

void CZylReportModel::BeginTemplateEdit(const CString& name, BOOL blank) {
    const LONG shown = m_current.m_pageNumber;
    const CString layer = m_current.m_templateName;
    ApplyPageTemplate(blank ? CString("empty") : name);
    m_returnPage = shown;
    m_returnTemplate = layer;
    m_newPageTemplate = name;
    m_current.m_templateName = name;
    m_current.m_pageNumber = kTemplatePageNumber;
    UpdateAllViews(OD_UPDATE_ALL);
}

void CZylReportModel::EndTemplateEdit() {
    const LONG back = m_returnPage;
    m_returnPage = 0;
    if (GetPageNumberRange() == 1 && back != kTemplatePageNumber && back != 0) {
        GotoPage(back, FALSE);
    } else {
        // A page never stored: empty again, over the template layer it showed.
        ResetPage(TRUE);
        m_current.m_pageNumber = back;
        m_current.m_templateName = m_returnTemplate;
        if (!m_returnTemplate.IsEmpty() && !repIsEmptyTemplateName(m_returnTemplate))
            readPageFile(CZylPageRecord(m_returnTemplate), REP_READ_TEMPLATE | REP_READ_BACKGROUND);
    }
    SetPageBackground(FALSE);
    UpdateAllViews(OD_UPDATE_ALL);
}
