#pragma once
// The line page of the component property sheet: the kit's line page with
// two pickers of arrow heads (start and end) for report lines. The pickers
// are owner-drawn drop-down lists of the six styles, each drawn from its
// cell of the arrow bitmap in the page's line colour. When the selection
// holds anything but report lines, both are disabled and show no head.
#include <drawkit/comp_pages.h>

class CZylLineCompPP;

inline constexpr int kArrowStartPicker = 1168, kArrowEndPicker = 1169, kArrowStartLabel = 1170,
                     kArrowEndLabel = 1171;
inline constexpr int kArrowStyleCount = 6;
// Sibling query codes of the line page: asks whether another page decides
// the line-off box (0), tells the others it changed (1), sets it (2).
inline constexpr WPARAM kLineQueryOwner = 0, kLineQueryChanged = 1, kLineQuerySet = 2;

// A drop-down list of the arrow styles of one end of a line.
class CZylArrowPicker : public CComboBox {
public:
    CZylArrowPicker(CZylLineCompPP& page, bool atEnd) : m_page(page), m_atEnd(atEnd) {}
    void DrawItem(LPDRAWITEMSTRUCT item);
    // The style shown (0 when none is).
    int GetStyle() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CZylLineCompPP& m_page;
    bool m_atEnd;
};

class CZylLineCompPP : public CODLineCompPP {
    DECLARE_DYNAMIC(CZylLineCompPP)
public:
    explicit CZylLineCompPP(CODLineRecord* record);
    ~CZylLineCompPP() override;

    // The arrow command of the styles the pickers show, for the line
    // components of `selection`: none when the selection is not all lines,
    // the page was never shown or the user chose no other style. The record
    // keeps the styles.
    CODCommand* CreateArrowCommand(CODModel* model, const CODComponentSet& selection);
    // Draws the cell of the style at the point (the figure in the page's
    // line colour; its ground left as it is).
    void DrawArrow(HDC dc, int style, bool atEnd, POINT topLeft) const;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnRefreshArrows(WPARAM, LPARAM);
    afx_msg void OnLineOffChanged();
    afx_msg void OnArrowChanged();
    afx_msg LRESULT OnQuerySiblings(WPARAM code, LPARAM value);
    DECLARE_MESSAGE_MAP()

private:
    void AddArrowControls();

    HBITMAP m_arrows = nullptr;
    CZylArrowPicker m_startPicker{*this, false};
    CZylArrowPicker m_endPicker{*this, true};
};
