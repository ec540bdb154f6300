#pragma once
// The confirmation box before a whole archive is deleted (dialog 137): the
// archive's name and number of records beside two stop icons.
#include <afx/dialog.h>

class CArcDoc;

class CArcDlgDeleteArchive : public CDialog {
    DECLARE_DYNAMIC(CArcDlgDeleteArchive)
public:
    explicit CArcDlgDeleteArchive(CArcDoc* doc);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CArcDoc* doc_;
    HICON icon_ = nullptr;
};
