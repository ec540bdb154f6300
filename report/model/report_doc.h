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
    // The time stamp with the id (saved, printed or created), made not set
    // when the document has none yet.
    CODTimeProperty* GetTimeProperty(int id);

    // Set while the user has chosen not to keep the changes.
    BOOL m_discardChanges = FALSE;

private:
    CZylReportModel m_model;
    std::vector<std::unique_ptr<CODTimeProperty>> m_times;

    // ---- pages, selection status and document information ----
public:
    // Makes page n current without changing whether the report counts as
    // modified; 0, or the error number after the failure was reported.
    int GotoPage(LONG pageNumber);
    // A page after the last (marking the report modified) or before the
    // current one, from the template for new pages; with `ask` the user
    // may choose the template; `copyFrom` as the model takes it. 0, or the
    // error number after the failure was reported.
    int AppendPage(BOOL ask, LONG copyFrom);
    int InsertPage(LONG copyFrom);
    // Shows position and size in the report frame's status panes: 0, or
    // 1001 when the document has no report frame.
    int ShowStatus(double x, double y, double width, double height);
    // The values the status panes show last (-1 each before any).
    const double* GetShownStatus() const { return m_shownStatus; }
    // Creation time, author and company of a new report.
    void InitDocumentInfo();
    // Last saved (or printed) time and user; a saved report gets an author,
    // a title and a company when it has none.
    void StampSaved();
    void StampPrinted();
    // The stamp with the id, or null when it was never set.
    const CODTimeProperty* FindSetTimeProperty(int id) const;

    // Commands of the document's message map.
    afx_msg void OnFileOpen();
    afx_msg void OnEditUndo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditUndo(CCmdUI* ui);
    afx_msg void OnUpdateEditDelete(CCmdUI* ui);
    afx_msg void OnUpdateEditCut(CCmdUI* ui) { OnUpdateEditDelete(ui); }
    afx_msg void OnUpdateEditCopy(CCmdUI* ui);

private:
    double m_shownStatus[4] = {-1, -1, -1, -1};
    DECLARE_MESSAGE_MAP()
};
