#pragma once
// The record-entry dialog (dialog 127): the new record's thumbnail beside
// the pages of the archive's insert view, where the user types its values.
#include <afx/dialog.h>

#include <string>

#include "entry_pages.h"

class CArcDoc;
class CArcInsertJob;

class CArcDlgInsert : public CDialog {
  DECLARE_DYNAMIC(CArcDlgInsert)
public:
  static constexpr UINT kTemplateId = 127;
  static constexpr int kNextImageId = 1000;
  static constexpr int kHelpId = 9;

  // caption: the dialog's caption in place of the template's ("" keeps it).
  CArcDlgInsert(CArcInsertJob *job, CArcDoc *archive, std::string caption = {},
                CWnd *parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  const ArcEntryPages &Pages() const { return pages_; }

private:
  CArcInsertJob *job_;
  CArcDoc *archive_;
  std::string caption_;
  ArcEntryPages pages_;
};
