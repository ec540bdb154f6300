#include "gallery_view.h"

#include "document.h"

IMPLEMENT_DYNCREATE(CArcVwGallery, CView)

BEGIN_MESSAGE_MAP(CArcVwGallery, CView)
END_MESSAGE_MAP()

CArcVwGallery::CArcVwGallery() = default;
CArcVwGallery::~CArcVwGallery() = default;

CArcDoc *CArcVwGallery::Archive() const {
  return dynamic_cast<CArcDoc *>(GetDocument());
}

void CArcVwGallery::OnViewSwitched(uint32_t) {}

int CArcVwGallery::RecordAt(CPoint) const { return -1; }

void CArcVwGallery::SelectRecordAlone(int) {}

void CArcVwGallery::RedrawAfterPalette() {}

BOOL CArcVwGallery::PreCreateWindow(CREATESTRUCT &cs) {
  return CView::PreCreateWindow(cs);
}

void CArcVwGallery::OnInitialUpdate() { CView::OnInitialUpdate(); }

void CArcVwGallery::OnUpdate(CView *sender, LPARAM hint, CObject *hintObject) {
  CView::OnUpdate(sender, hint, hintObject);
}

void CArcVwGallery::OnDraw(CDC *) {}
