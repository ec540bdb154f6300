#pragma once
// The kit's property pages and the controls they are made of: a page base
// whose template may come from the kit's own resources, a list of point
// sizes that knows their heights, and a colour button that tells its
// parent the colour the user chose. The kit's texts and its font page
// template are resources of the kit's library.
#include <afx/controls.h>
#include <afx/propsheet.h>

// The kit library's module, whose resources hold the kit's templates and
// texts; make it current (CAfxResourceScope) while a page of the kit loads.
HINSTANCE odGetResourceHandle();
// A text of the kit's resources ("" when missing).
CString odLoadString(UINT id);

// The whole number in a page's field; FALSE when it holds none (blank or
// text).
BOOL odReadNumber(CWnd& page, int id, int& value);

// Shows a switch of the edited components in a three-state box: ticked or
// not when all have it alike (a plain box then, so a click turns it over),
// undetermined when they differ.
void odShowSwitch(CWnd& page, int id, BOOL same, BOOL on);

// Template and texts of the kit's font page.
inline constexpr UINT kOdFontPageTemplate = 22000;
inline constexpr UINT kOdStrBold = 22068, kOdStrBoldItalic = 22069, kOdStrFontSample = 22081, kOdStrItalic = 22090,
                      kOdStrRegular = 22107, kOdStrDefaultSize = 22134;

// The colour button's message to its parent: wParam its id, lParam the new
// colour; the parent answers 0.
#define OD_WM_COLOR_CHANGED 0x465

class CODPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CODPropertyPage)
public:
    CODPropertyPage() = default;
    explicit CODPropertyPage(UINT templateId) : CPropertyPage(templateId) {}
    // A page whose template is a resource of `templateModule` (the kit's
    // library for the kit's own pages).
    CODPropertyPage(UINT templateId, HINSTANCE templateModule) : CPropertyPage(templateId) {
        m_hTemplateModule = templateModule;
    }
};

// A drop-down list of point sizes; each item keeps its pixel height on the
// screen (a raster face's own height, or the height the points make).
class CODFontSizeList : public CComboBox {
public:
    // Appends "points" with the pixel height (0: computed from the points).
    int AddSize(int points, int pixelHeight = 0);
    // Sets the font's height for the selected size (a character height, as
    // a negative value); FALSE and the font unchanged without a selection.
    BOOL SetHeight(LOGFONT& font) const;
};

// An owner-drawn push button showing a colour. A click lets the user choose
// another in the colour dialog; the parent then gets OD_WM_COLOR_CHANGED.
class CODColorCtrl : public CButton {
public:
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);

protected:
    void DrawItem(LPDRAWITEMSTRUCT item);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = RGB(0, 0, 0);
};
