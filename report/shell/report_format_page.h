#pragma once
// The report page of the host's send options sheet: whether reports are
// sent as containers or as RTF documents, and the picture options of RTF
// documents. Its values live in the send settings of the profile; they are
// written only by an OK that follows the page's initialisation.
#include <zylutil/property_sheets.h>

inline constexpr UINT kReportFormatPageTemplate = 75;
inline constexpr int kSendContainers = 1007, kSendRtf = 1008;

class CSdemReportFormatPage : public CZylPropertyPage {
    DECLARE_DYNCREATE(CSdemReportFormatPage)
public:
    CSdemReportFormatPage();

    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Containers leave the picture options off; RTF lets the check boxes
    // decide.
    afx_msg void OnFormatOrOption();
    DECLARE_MESSAGE_MAP()
};
