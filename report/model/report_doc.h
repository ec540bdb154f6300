#pragma once
// The report document: the page model lives in it; it keeps the report's
// time stamps and whether the user chose to discard the changes. The
// storage, editing and shell layers complete it.
#include "report_model.h"
#include "time_property.h"

#include <afx/document.h>

#include <memory>
#include <vector>

class CZylReportView;

class CZylReportDoc : public CDocument {
    DECLARE_DYNCREATE(CZylReportDoc)
public:
    CZylReportDoc();
    ~CZylReportDoc() override;

    CZylReportModel& GetModel() { return m_model; }
    // The document's first view when it is a report view, else null.
    CZylReportView* GetReportView() const;
    // Moves the model to page n, storing the page it leaves when asked.
    int GotoPage(LONG pageNumber, BOOL save) { return m_model.GotoPage(pageNumber, save); }
    // The time stamp with the id (saved, printed or created), made with the
    // current time when the document has none yet.
    CODTimeProperty* GetTimeProperty(int id);

    // Set while the user has chosen not to keep the changes.
    BOOL m_discardChanges = FALSE;

private:
    CZylReportModel m_model;
    std::vector<std::unique_ptr<CODTimeProperty>> m_times;
};
