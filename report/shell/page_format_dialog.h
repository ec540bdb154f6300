#pragma once
// The page format dialog: paper, measuring unit, orientation, the four
// page margins, grid, rulers, page border, the numbers at which page
// numbering and automatic numbering start, and the decimals of scale
// bars. OK applies everything to the report options, the page model and
// the view; changed left or top margins move the components anchored to
// the margins by the difference.
#include <afx/controls.h>
#include <zylutil/dialogs.h>

inline constexpr UINT kPageFormatTemplate = 53;
inline constexpr int kPfPaper = 194, kPfUnit = 195, kPfOrientation = 196;
inline constexpr int kPfLeft = 201, kPfRight = 202, kPfTop = 203, kPfBottom = 204;
inline constexpr int kPfShowGrid = 170, kPfSnap = 171, kPfGridX = 172, kPfGridY = 173;
inline constexpr int kPfHRuler = 189, kPfVRuler = 190, kPfBorder = 191;
inline constexpr int kPfFirstPage = 176, kPfFirstAutoNumber = 218;
inline constexpr int kPfScaleDecimals = 236, kPfZScaleDecimals = 237;

class CRepPageFormatDlg : public CZylDialog {
public:
    explicit CRepPageFormatDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The values shown move into the unit chosen.
    afx_msg void OnUnitChange();
    DECLARE_MESSAGE_MAP()

private:
    // Limits and values of the margin fields in `unit`, the values taken
    // from `from` (the values are in millimetres when `from` is 4).
    void setUpMargins(WORD from, WORD unit, BOOL firstTime);
    void showUnitName(WORD unit);
    void takeFields();
    void apply();

    double m_gridX = 1.0, m_gridY = 1.0;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    int m_firstPage = 1, m_firstAutoNumber = 1;
    CComboBox m_paperBox, m_unitBox, m_orientationBox;
    WORD m_unit = 4;
};
