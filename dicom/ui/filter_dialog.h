#pragma once
// The filter of the STUDY query: the dialog that defines it and its one
// line of description.
#include "query/query_session.h"

#include <afx/controls.h>
#include <afx/dialog.h>

#include <string>

// The kept filter (for the library's lifetime). A name filter's text ends
// with "^*"; a date filter holds eight digits, or two joined by " - ".
extern DicomFilterType g_filterType;
extern std::string g_filterText;

class CFilterDlg : public CDialog {
    DECLARE_DYNAMIC(CFilterDlg)
public:
    CFilterDlg();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Sets a date picker to a date of eight digits (year, month, day).
    void SetDateControl(UINT id, const std::string& date);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTypeNone();
    afx_msg void OnTypeName();
    afx_msg void OnTypeBirthday();
    afx_msg void OnTypeCreation();
    afx_msg void OnRange();
    afx_msg void OnExact();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyType(DicomFilterType type);
    void ApplyDateMode(bool range);
    void EnableDates(bool enable);

    // The type chosen in the dialog; it becomes the filter's only by OK.
    DicomFilterType m_type = dfNone;
    CButton m_none, m_name, m_birthday, m_creation, m_range, m_exact;
    CEdit m_familyName;
    CWnd m_start, m_exactDate, m_end;
};

// The description line of the kept filter, in the current language.
std::string DicomFilterDescription();
