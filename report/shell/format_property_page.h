#pragma once
// The position and size page of the component property sheet: where the
// selected components lie and how large they are, in the report's document
// unit, counted from the paper's corner or from the margins' corner (the
// anchor mode). Confirming it moves and sizes the selection as one
// undoable command and stores a newly chosen anchor mode.
#include <afx/controls.h>
#include <afx/propsheet.h>
#include <drawkit/drawkit.h>

inline constexpr UINT kFormatPageTemplate = 72;
inline constexpr int kFormatX = 450, kFormatY = 451, kFormatWidth = 454, kFormatHeight = 456, kFormatAnchor = 217;
inline constexpr int kAnchorPaper = 1, kAnchorMargins = 2, kAnchorMixed = 0;

class CFormatPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CFormatPropertyPage)
public:
    CFormatPropertyPage();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAnchorChange();
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    // The bounds of the component (one) or the selection, shown relative
    // to the anchor in the unit.
    void ShowBounds(int anchor);
    CRect bounds() const;
    void updateFields();
    // Moves and sizes the selection to the shown values in one command.
    void applyBounds(CODController& controller);
    void storeAnchor();

    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    CODComponent* m_component = nullptr;
    int m_anchorOpened = -1;
    // The anchor mode chosen: 1 paper, 2 margins, 0 mixed, -1 not known.
    double m_xOpened = 0, m_yOpened = 0, m_widthOpened = 0, m_heightOpened = 0;
    int m_anchor = -1;
    CODComponentSet* m_selection = nullptr;
    WORD m_unit = 4;
    CComboBox m_anchorBox;
};
