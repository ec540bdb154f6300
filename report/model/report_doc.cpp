#include "report_doc.h"

#include "report_module.h"
#include "report_view.h"

IMPLEMENT_DYNCREATE(CZylReportDoc, CDocument)

CZylReportDoc::CZylReportDoc() { m_model.SetDocument(this); }

CZylReportDoc::~CZylReportDoc() {
    if (repGetModule().GetCurrentDoc() == this) repGetModule().SetCurrentDoc(nullptr);
}

CZylReportView* CZylReportDoc::GetReportView() const {
    POSITION position = GetFirstViewPosition();
    if (!position) return nullptr;
    CView* first = GetNextView(position);
    return DYNAMIC_DOWNCAST(CZylReportView, first);
}

CODTimeProperty* CZylReportDoc::GetTimeProperty(int id) {
    for (const auto& time : m_times)
        if (time->HasId(id)) return time.get();
    // A stamp that nobody set stays empty, also once stored and read again.
    m_times.push_back(std::make_unique<CODTimeProperty>(id));
    m_times.back()->Clear();
    return m_times.back().get();
}
