#include "report_view.h"

#include "report_doc.h"

#include <afx/gdi.h>

IMPLEMENT_DYNCREATE(CZylReportView, CView)

void CZylReportView::OnDraw(CDC* dc) {
    auto* document = DYNAMIC_DOWNCAST(CZylReportDoc, GetDocument());
    if (!document || !dc || !m_viewport.IsDrawingEnabled()) return;
    document->GetModel().DrawPage(dc->GetSafeHdc());
}
