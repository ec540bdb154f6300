#include "form_view.h"

#include "document.h"

IMPLEMENT_DYNCREATE(CArcVwForm, CFormView)

BEGIN_MESSAGE_MAP(CArcVwForm, CFormView)
END_MESSAGE_MAP()

CArcVwForm::CArcVwForm() : CFormView(102u) {}

CArcVwForm::~CArcVwForm() = default;

void CArcVwForm::OnViewSwitched(uint32_t) {}

CRect CArcVwForm::ImageRect() const { return CRect(); }

void CArcVwForm::ShowRecord(int) {}

CArcDoc *CArcVwForm::Archive() const {
  return static_cast<CArcDoc *>(GetDocument());
}

void CArcVwForm::OnDraw(CDC *) {}

int dbLoadImage(uint16_t, int) { return -1; }
