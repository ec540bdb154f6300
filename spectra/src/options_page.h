#pragma once
// The spectrum page of the host's options sheet (dialog 10026): slot count,
// the image manager tab's style, the two questions and the hatched
// background of empty graphs.
#include <windows.h>

#include "zylutil/property_sheets.h"

class COptDlg : public CZylPropertyPage {
    DECLARE_DYNCREATE(COptDlg)
public:
    COptDlg();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

    afx_msg void OnVersion();
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const;
    void Check(int id, bool on);
};
