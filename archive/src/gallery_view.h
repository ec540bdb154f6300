#pragma once
// The archive window's gallery: a page of thumbnail cells of the archive's
// records with their names, document badges and selection frames, its own
// vertical scroll bar, keyboard and mouse selection and double-click
// actions. The behaviour lives in GalleryModel; this is its window.
#include <afx/controls.h>
#include <afx/view.h>

#include <cstdint>
#include <memory>

#include "gallery_document.h"
#include "gallery_model.h"

class CArcDoc;

class CArcVwGallery : public CView {
  DECLARE_DYNCREATE(CArcVwGallery)
public:
  CArcVwGallery();
  ~CArcVwGallery() override;

  CArcDoc *Archive() const;
  // The window shows the gallery again after another view (previousKind
  // is CArcMainMDI's kind of that view): the current record is brought
  // onto the page and the thumbnails are reloaded.
  void OnViewSwitched(uint32_t previousKind);
  // The record position under a client point, -1 for none.
  int RecordAt(CPoint client) const;
  // Selects the record alone and makes it current, repainting the
  // frames that changed (a drop with Shift attaching to one record).
  void SelectRecordAlone(int position);
  // The palette changed: the whole view is painted again.
  void RedrawAfterPalette();

  BOOL PreCreateWindow(CREATESTRUCT &cs) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView *sender, LPARAM hint, CObject *hintObject) override;
  void OnDraw(CDC *dc) override;

  GalleryModel *Model() { return model_.get(); }

protected:
  DECLARE_MESSAGE_MAP()

private:
  std::unique_ptr<GalleryDocument> archive_;
  std::unique_ptr<GalleryModel> model_;
};
