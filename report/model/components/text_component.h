#pragma once
// The text of a report page: free texts, the texts of frames, fields and
// tables and, through CZylReportAutoText, the automatic texts. It lays out
// its own lines: fixed font heights per point size, margins, word wrapping,
// per-line alignment and rotation, and on screen the widths lines will have
// on paper.
#include "text_layout.h"

#include <drawkit/drawkit.h>

#include <vector>

class CZylReportTextComponent : public CODTextComponent {
    DECLARE_SERIAL(CZylReportTextComponent)
public:
    CZylReportTextComponent() = default;

    // Attributes of a new text: Arial 9 pt, left and top aligned, several
    // lines with word wrapping, no outline and no fill; then the profile's
    // text defaults. Needs the current page viewport.
    virtual void InitDefaults();
    // Takes the text and nothing else: the rectangle stays as it is.
    void SetText(const CString& text) override { AssignText(text); }
    // The fill colour as the edit window's ground; none without a fill record.
    HBRUSH GetEditBrush(HDC dc) override;

    // The four margins (left, top, right, bottom) in page units; missing
    // margin records are made from the profile first.
    CRect GetTextMargins();
    // Width of the widest line + 5 by the sum of the line heights, measured
    // where the lines are laid out; 0 x 0 for an empty text.
    CSize GetTextExtent(HDC dc);
    // Fills `lines` by the text's rectangle less its margins; their count.
    // While the text is edited, the lines are those of the edited text.
    int BreakLines(HDC dc, std::vector<repTextLine>& lines) const;
    // Draws the lines in the font selected in `dc`, at the height of the
    // point size table.
    void DrawTextLines(HDC dc) const;

    // 1: lines are laid out on the printer's device context while nothing
    // prints, so that a line on screen is as wide as on paper. Read once
    // from the profile; never under the East Asian code pages.
    static int GetCharacterSpacingMode();
    // The mode is read again at its next use (after the options changed).
    static void ForgetCharacterSpacingMode();

    // In-place editing in a CZylTextEdit over the text, unturned and moved
    // onto the page where it stuck out; false when the window could not be
    // made (the text then stays where it was).
    BOOL StartEdit(CODViewport* viewport) override;
    // Both ends of editing put the text back where it stood.
    void EndEdit() override;
    void EndEditKeepingText() override;
    // How far the text was moved onto the page for editing.
    CSize GetEditShift() const { return CSize(m_editShiftX, m_editShiftY); }

protected:
    void OnDraw(HDC dc) const override;

private:
    void moveBackAfterEditing();
    // The edited text while editing (without soft line breaks), else the
    // stored one.
    CString laidOutText() const;
    CRect marginsForLayout() const;
    // The text rectangle, unturned, less the margins.
    CRect layoutRect() const;
    int m_editShiftX = 0;
    int m_editShiftY = 0;
    // The edit window's ground, made for its colour; a copy of the text
    // makes its own.
    struct EditBrush {
        EditBrush() = default;
        EditBrush(const EditBrush&) {}
        EditBrush& operator=(const EditBrush&) { return *this; }
        ~EditBrush();
        HBRUSH brush = nullptr;
        COLORREF colour = 0;
    } m_editBrush;
};

// Font height in page units for a point size of the current page viewport.
int repLogicalFontHeight(int pointSize);
