#pragma once
// The auto-text page of the component property sheet: kind and update mode
// of the one selected automatic text, applied as an undoable change when
// the sheet applies its pages.
#include <afx/controls.h>
#include <zylutil/property_sheets.h>

class CZylReportAutoText;

inline constexpr UINT kAutoTextPage = 70;
inline constexpr int kAutoPageKindList = 400, kAutoPageModeList = 401, kAutoPageRefreshBox = 391;

class CAutoTextPropertyPage : public CZylPropertyPage {
    DECLARE_DYNCREATE(CAutoTextPropertyPage)
public:
    CAutoTextPropertyPage();

    // The sheet applies its pages: a changed kind or mode reaches the sheet
    // as an undoable change of the auto text; otherwise the text is only
    // refreshed by its stored settings. Nothing without an auto text or
    // outside the component property sheet.
    void ApplyToSelection();

    // The auto text shown (null unless exactly one auto text is selected).
    CZylReportAutoText* GetAutoText() const { return m_autoText; }

protected:
    BOOL OnInitDialog() override;
    // The auto text is named after its kind.
    void OnOK() override;
    afx_msg void OnKindChanged();
    afx_msg void OnKindDoubleClick();
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    CString m_kindText;
    CString m_modeText;
    int m_staticMark = 0;
    CZylReportAutoText* m_autoText = nullptr;
    int m_kindChanged = 0;
    int m_modeChanged = 0;
    int m_kindShown = -1;
    int m_modeShown = -1;

    CListBox m_kinds;
    CListBox m_modes;
};
