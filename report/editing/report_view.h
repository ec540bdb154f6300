#pragma once
// The report view: the window of a report document, holding the page
// viewport. The editing layer completes it.
#include "report_viewport.h"

#include <afx/view.h>

class CZylReportView : public CView {
    DECLARE_DYNCREATE(CZylReportView)
public:
    CZylReportView() = default;
    CZylReportViewport& GetViewport() { return m_viewport; }
    // The document's page, unless the viewport's drawing is off.
    void OnDraw(CDC* dc) override;

private:
    CZylReportViewport m_viewport;
};
