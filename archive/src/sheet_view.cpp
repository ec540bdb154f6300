#include "sheet_view.h"

IMPLEMENT_DYNCREATE(CArcVwSheet, CFormView)

BEGIN_MESSAGE_MAP(CArcVwSheet, CFormView)
END_MESSAGE_MAP()

CArcVwSheet::CArcVwSheet() : CFormView(kTemplateId) {}

CArcVwSheet::~CArcVwSheet() = default;

void CArcVwSheet::OnInitialUpdate() { CFormView::OnInitialUpdate(); }

void CArcVwSheet::OnUpdate(CView*, LPARAM, CObject*) {}

void CArcVwSheet::OnViewSwitched(uint32_t) {}

int CArcVwSheet::RecordAt(CPoint, bool* overScrollBar) const {
    if (overScrollBar) *overScrollBar = false;
    return -1;
}
