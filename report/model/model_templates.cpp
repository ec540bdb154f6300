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

// The model keeps no names of component templates yet (they come with the
// record and field components); a failure is shown here.
void CZylReportModel::DeleteComponentTemplate(const CString& name, LONG kind) {
    try {
        m_database.DeleteComponentTemplate(name, kind);
    } catch (CException* e) {
        repReportException(e);
    }
}
