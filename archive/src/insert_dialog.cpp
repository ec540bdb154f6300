#include "insert_dialog.h"

#include <utility>

IMPLEMENT_DYNAMIC(CArcDlgInsert, CDialog)

CArcDlgInsert::CArcDlgInsert(CArcInsertJob *job, CArcDoc *archive,
                             std::string caption, CWnd *parent)
    : CDialog(kTemplateId, parent), job_(job), archive_(archive),
      caption_(std::move(caption)) {}

BOOL CArcDlgInsert::OnInitDialog() { return CDialog::OnInitDialog(); }
void CArcDlgInsert::OnOK() { CDialog::OnOK(); }
void CArcDlgInsert::OnCancel() { CDialog::OnCancel(); }
