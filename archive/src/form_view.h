#pragma once
// The archive window's form view: the current record's thumbnail panel at
// the left and, beside it, tab pages of read-only field controls built from
// the archive's form arrangement (field view 1).
#include <afx/view.h>

#include <cstdint>

class CArcDoc;

class CArcVwForm : public CFormView {
  DECLARE_DYNCREATE(CArcVwForm)
public:
  CArcVwForm();
  ~CArcVwForm() override;

  // The archive window made this view the visible one: the current record
  // is brought into the cache and shown.
  void OnViewSwitched(uint32_t previousKind);
  // The thumbnail panel's picture rectangle in client co-ordinates, the
  // scroll position applied.
  CRect ImageRect() const;
  // Shows the record at a position of the archive.
  void ShowRecord(int position);

  CArcDoc *Archive() const;

  void OnDraw(CDC *dc) override;

  DECLARE_MESSAGE_MAP()
};

extern "C" {
// Loads the image file of a record of the active archive into an image
// buffer (0: the image manager's buffer of operand role 3). 0 on success;
// -1 without an active archive, without the record's image file, or when
// loading fails.
int dbLoadImage(uint16_t imageBuffer, int recordNumber);
}
