#pragma once
// The report's print dialog: the printer's dialog extended by template 73
// (report pages) or 52 (the page of a page template) with the picture
// quality, full resolution (408) or reduced (409).
#include <zylutil/print_dialog.h>

class CReportPrint : public CZylPrintDialog {
    DECLARE_DYNAMIC(CReportPrint)
public:
    CReportPrint(BOOL printSetupOnly, DWORD flags, CWnd* parent);

    // Checks the quality's button and gives the collate picture the size of
    // its frame (230).
    BOOL OnInitDialog() override;

    // 2 full-resolution pictures, 1 reduced; taken from the buttons when
    // the dialog closes.
    int m_quality = 2;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
