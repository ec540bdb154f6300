#pragma once
// The font page of the component property sheet: the common font of the
// selected components (face, size, style, strike-out, underline, colour)
// with a preview. It hands back only what the user changed, each value
// with its own changed-flag, so that just those attributes change on every
// selected component. Template, style names and sample text are the
// drawing kit's.
#include <drawkit/property_page.h>

#include <memory>
#include <vector>

// Style codes.
inline constexpr int kRepStyleRegular = 0x40, kRepStyleBold = 0x20, kRepStyleItalic = 0x01,
                     kRepStyleBoldItalic = 0x21;

// The font the sheet and the page exchange. In: `valid` the selection has a
// font; the "set" flags tell which values are common to the selection
// (`colourSet` is not read). Out: `valid` some value changed; the "set"
// flags tell which.
struct tagREPFONTSETTINGS {
    int valid = 0;
    CString face;
    int size = 0;
    int style = kRepStyleRegular;
    int strikeOut = 0;
    int underline = 0;
    COLORREF colour = RGB(0, 0, 0);
    int faceSet = 0;
    int sizeSet = 0;
    int styleSet = 0;
    int strikeOutSet = 0;
    int underlineSet = 0;
    int colourSet = 0;
};

// Control ids of the kit's font page.
inline constexpr int kFontColour = 1050, kFontFaces = 1052, kFontSizes = 1054, kFontPreview = 1055,
                     kFontStrikeOut = 1057, kFontStyles = 1058, kFontUnderline = 1060;

class CZylReportFontCompPP;

// The page's preview frame: an etched frame with the sample inside.
class CZylFontPreview : public CStatic {
public:
    CZylReportFontCompPP* m_page = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CZylReportFontCompPP : public CODPropertyPage {
    DECLARE_DYNCREATE(CZylReportFontCompPP)
public:
    // `fontTypes`: -1 every face, else a mask of font types (TRUETYPE_FONTTYPE
    // ...). `settings` (may be null, not owned) is what the page shows.
    explicit CZylReportFontCompPP(int fontTypes = -1, tagREPFONTSETTINGS* settings = nullptr);
    ~CZylReportFontCompPP() override;

    // The user's changes; after the window is gone, those it had at its end.
    void GetFontChanges(tagREPFONTSETTINGS* out) const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnColourChanged(WPARAM, LPARAM colour);
    afx_msg void OnFaceChanged();
    afx_msg void OnSizeChanged();
    afx_msg void OnStyleChanged();
    afx_msg void OnStrikeOutClicked();
    afx_msg void OnUnderlineClicked();
    DECLARE_MESSAGE_MAP()

private:
    friend class CZylFontPreview;
    struct FaceRecord {
        DWORD fontType;
        LOGFONT font;
    };

    bool passes(DWORD fontType) const { return m_fontTypes == -1 || (fontType & DWORD(m_fontTypes)) != 0; }
    static int CALLBACK addFace(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM page);
    static int CALLBACK addStyleAndSize(const LOGFONT*, const TEXTMETRIC* metrics, DWORD fontType, LPARAM page);
    void fillFaces();
    void fillStylesAndSizes();
    void loadSettings(const tagREPFONTSETTINGS& settings);
    void showEffects();
    void showIndeterminate(CButton& box);
    void takeEffect(CButton& box, int& value, int& changed);
    void updatePreview();
    // The sample in the preview font and colour, within `frame`.
    void drawSample(HDC dc, const CRect& frame);
    const FaceRecord* selectedFace() const;
    int selectStyle(int style);

    int m_fontTypes;
    tagREPFONTSETTINGS* m_settings;
    std::unique_ptr<tagREPFONTSETTINGS> m_saved;
    std::vector<std::unique_ptr<FaceRecord>> m_faceRecords;

    CComboBox m_faces;
    CODFontSizeList m_sizes;
    CComboBox m_styles;
    CButton m_strikeOutBox;
    CButton m_underlineBox;
    CODColorCtrl m_colourButton;
    CZylFontPreview m_preview;

    int m_faceIndex = -1;
    int m_sizeIndex = -1;
    int m_styleIndex = -1;
    CString m_sizeText;
    COLORREF m_colour = RGB(0, 0, 0);
    int m_strikeOut = 0;
    int m_underline = 0;
    int m_style = kRepStyleRegular;
    int m_styleToKeep = kRepStyleRegular;
    int m_availableStyles = 0;
    CFont m_previewFont;

    int m_faceChanged = 0;
    int m_styleChanged = 0;
    int m_sizeChanged = 0;
    int m_strikeOutChanged = 0;
    int m_underlineChanged = 0;
    int m_colourChanged = 0;
};
