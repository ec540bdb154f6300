#pragma once
// The kit's pages of the component property sheet and the records they
// show: general data (name and type), line and fill. Each record holds the
// values of the first edited component and a "same" flag per value, set
// while every edited component has that value; a value that is not the
// same shows blank until the user sets it. A page hands back only what
// the user changed, as an undoable change of the edited components.
#include "drawkit/property_page.h"
#include "drawkit/properties.h"

#include <memory>

class CODCommand;
class CODComponent;
class CODComponentSet;
class CODModel;
class CODPropertyContainer;

// Templates and control ids of the kit's pages.
inline constexpr UINT kOdGeneralPageTemplate = 22001, kOdLinePageTemplate = 22002, kOdFillPageTemplate = 22003;
inline constexpr int kOdNameField = 1062, kOdTypeText = 1063, kOdImageColourLabel = 1068, kOdImageColour1 = 1066,
                     kOdImageColour2 = 1067;
inline constexpr int kOdLineColourLabel = 1069, kOdLineColour = 1070, kOdLineWidthLabel = 1071, kOdLineWidth = 1072,
                     kOdLineStyleLabel = 1073, kOdLineStyle = 1074, kOdLineOff = 1128;
inline constexpr int kOdFillColour = 1080, kOdFillTransparent = 1081;
// The two colours of an image (its figure and its ground) are values 310
// and 320 of the component; components that hold either show them.
inline constexpr DWORD kOdImageColourIds[2] = {310, 320};
BOOL odHasImageColours(const CODComponent& component);
// The component's image colour `index` (0 or 1); black and white without one.
COLORREF odImageColour(const CODComponent& component, int index);

// Type text of symbols; type text of a selection of several types.
inline constexpr UINT kOdStrSymbolType = 22131, kOdStrMixedTypes = 22132;

// The rectangle of a dialog's control in the dialog's client coordinates
// (empty when there is no such control); pages place added controls by it.
RECT odControlRect(CWnd& dialog, int id);

struct CODGeneralRecord {
    BOOL editable = TRUE;
    CString name;
    CString type;
    COLORREF imageColours[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    BOOL hasImageColours = FALSE;
    BOOL nameSame = TRUE;
    BOOL typeSame = TRUE;
    BOOL colourSame[2] = {TRUE, TRUE};
    BOOL hasImageFile = FALSE;
    CString imageFile;
    BOOL outsideReportFolder = FALSE;
    BOOL fileExists = FALSE;
};

struct CODLineRecord {
    BOOL editable = TRUE;
    COLORREF colour = RGB(0, 0, 0);
    int width = 1;
    int style = 0;
    BOOL colourSame = TRUE;
    BOOL widthSame = TRUE;
    BOOL styleSame = TRUE;
    int startArrow = 0;
    int endArrow = 0;
    BOOL arrowsApply = TRUE;  // every edited component draws arrow heads

    explicit CODLineRecord(const CODLineProperties& first, BOOL editableModel);
    // Clears the same flag of each value that differs from `other`.
    void Compare(const CODLineProperties& other);
};

// Besides the fill record a component may hold, as values of their own
// ids, its fill style (23), hatch (24) and second colour (26, the colour
// behind a hatch).
inline constexpr DWORD kOdFillStyleValue = 23, kOdFillHatchValue = 24, kOdFillBackColourValue = 26;
inline constexpr int kOdNotHatched = 255;

struct CODFillRecord {
    BOOL editable = TRUE;
    COLORREF colour = RGB(255, 255, 255);
    COLORREF colour2 = RGB(255, 255, 255);
    int hatch = kOdNotHatched;  // the hatch style while the fill is hatched
    BOOL filled = TRUE;
    BOOL colourSame = TRUE;
    BOOL colour2Same = TRUE;
    BOOL hatchSame = TRUE;
    BOOL filledSame = TRUE;

    // `values`: the records of the component (or set) the fill belongs to.
    CODFillRecord(const CODFillProperties& first, const CODPropertyContainer& values, BOOL editableModel);
    void Compare(const CODFillProperties& other, const CODPropertyContainer& values);
};

// Name and type of the selection; with image colours, two colour buttons.
class CODGeneralCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODGeneralCompPP)
public:
    explicit CODGeneralCompPP(CODGeneralRecord* record);
    CODGeneralRecord* GetRecord() const { return m_record; }
    // The image colours the user chose, on `targets` (components with
    // image colours), as one undoable change; null when none was chosen.
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& targets);

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnColourChanged(WPARAM id, LPARAM);
    DECLARE_MESSAGE_MAP()

    CODGeneralRecord* m_record;
    CODColorCtrl m_colours[2];
    BOOL m_colourChanged[2] = {FALSE, FALSE};
};

// Colour, width and style of lines and outlines, and a "no line" box.
class CODLineCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODLineCompPP)
public:
    explicit CODLineCompPP(CODLineRecord* record);
    CODLineRecord* GetRecord() const { return m_record; }
    // The state of box 1128: the edited lines are drawn with no pen.
    BOOL GetLineOff() const { return m_lineOff; }
    void SetLineOff(BOOL off) { m_lineOff = off; }
    // The colour the page shows now.
    COLORREF GetLineColour() const { return m_colour.GetColor(); }
    // The user's changes as one undoable change of `targets`, which the
    // record then holds; null when nothing changed (or the page was never
    // shown).
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& targets);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Shows the line-off state and enables the line's controls by it.
    void ShowLineOff();
    afx_msg LRESULT OnColourChanged(WPARAM, LPARAM);
    afx_msg void OnLineOffClicked();
    afx_msg void OnValueChanged();
    DECLARE_MESSAGE_MAP()

    CODLineRecord* m_record;
    BOOL m_lineOff = FALSE;
    BOOL m_colourChanged = FALSE;
    CODColorCtrl m_colour;
};

// Colour of the inside and a "transparent" switch (no fill).
class CODFillCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODFillCompPP)
public:
    explicit CODFillCompPP(CODFillRecord* record);
    CODFillRecord* GetRecord() const { return m_record; }
    // The transparent switch is ticked.
    BOOL IsTransparent() const;
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& targets);

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnColourChanged(WPARAM, LPARAM);
    afx_msg void OnTransparentClicked();
    DECLARE_MESSAGE_MAP()

    CODFillRecord* m_record;
    BOOL m_colourChanged = FALSE;
    CODColorCtrl m_colour;
};
