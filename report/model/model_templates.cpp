// Deleting templates of the report by name, from the report database and
// from the names the model offers.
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
