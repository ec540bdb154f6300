/*
 * Lets the user pick one font for the selected components and tracks which parts of it were
 * touched. Opening the page enumerates the installed faces with GDI, then the styles and sizes of
 * the selected face, and lays the given settings over them. The message handlers then record each
 * choice with its changed-flag, mark the page modified and rebuild the preview font.
 * GetFontChanges turns values and flags into the result; because the lists die with the window,
 * OnDestroy takes a snapshot for later calls.
 */
#include "font_page.h"

#include <afx/gdi.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CZylReportFontCompPP, CODPropertyPage)

BEGIN_MESSAGE_MAP(CZylFontPreview, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZylReportFontCompPP, CODPropertyPage)
    ON_WM_DESTROY()
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &CZylReportFontCompPP::OnColourChanged)
    ON_CBN_SELCHANGE(kFontFaces, &CZylReportFontCompPP::OnFaceChanged)
    ON_CBN_SELCHANGE(kFontSizes, &CZylReportFontCompPP::OnSizeChanged)
    ON_CBN_SELCHANGE(kFontStyles, &CZylReportFontCompPP::OnStyleChanged)
    ON_BN_CLICKED(kFontStrikeOut, &CZylReportFontCompPP::OnStrikeOutClicked)
    ON_BN_CLICKED(kFontUnderline, &CZylReportFontCompPP::OnUnderlineClicked)
END_MESSAGE_MAP()

namespace {

constexpr int kStandardSizes[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct StyleName {
    int style;
    UINT text;
};
// In the order the style list shows them.
constexpr StyleName kStyleNames[] = {
    {kRepStyleRegular, kOdStrRegular},
    {kRepStyleBold, kOdStrBold},
    {kRepStyleItalic, kOdStrItalic},
    {kRepStyleBoldItalic, kOdStrBoldItalic},
};

// The style a code stands for: bold and italic together, bold, italic, else regular.
int styleOfCode(int code) {
    // Both bits must be tested first: bold italic is 0x21, which contains bold 0x20, so the next
    // test would report it as plain bold.
    if ((code & kRepStyleBoldItalic) == kRepStyleBoldItalic) return kRepStyleBoldItalic;
    if (code & kRepStyleBold) return kRepStyleBold;
    if (code & kRepStyleItalic) return kRepStyleItalic;
    return kRepStyleRegular;
}

// The styles a face offers beyond those it has: regular can be made bold
// and italic, bold or italic can be made bold italic.
int completedStyles(int available) {
    // A face with only a regular font goes from 0x40 to 0x61 here, so all four entries of
    // kStyleNames pass the filter in fillStylesAndSizes.
    if (available & kRepStyleRegular) available |= kRepStyleBold | kRepStyleItalic | kRepStyleBoldItalic;
    if (available & (kRepStyleBold | kRepStyleItalic)) available |= kRepStyleBoldItalic;
    return available;
}

// A semi-bold font of weight 600 lies below FW_BOLD (700) and counts as regular or italic.
int styleOfFont(const TEXTMETRIC& metrics) {
    const bool italic = metrics.tmItalic != 0;
    if (metrics.tmWeight >= FW_BOLD) return italic ? kRepStyleBoldItalic : kRepStyleBold;
    return italic ? kRepStyleItalic : kRepStyleRegular;
}

}  // namespace

// The settings pointer is only stored here and read in OnInitDialog, so it must stay valid until
// then.
CZylReportFontCompPP::CZylReportFontCompPP(int fontTypes, tagREPFONTSETTINGS* settings)
    : CODPropertyPage(kOdFontPageTemplate, odGetResourceHandle()),
      m_fontTypes(fontTypes),
      m_settings(settings),
      m_sizeText(odLoadString(kOdStrDefaultSize)) {}

CZylReportFontCompPP::~CZylReportFontCompPP() = default;

BOOL CZylReportFontCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    m_faces.SubclassDlgItem(kFontFaces, this);
    m_sizes.SubclassDlgItem(kFontSizes, this);
    m_styles.SubclassDlgItem(kFontStyles, this);
    m_strikeOutBox.SubclassDlgItem(kFontStrikeOut, this);
    m_underlineBox.SubclassDlgItem(kFontUnderline, this);
    m_colourButton.SubclassDlgItem(kFontColour, this);
    // Set before subclassing, because OnPaint can run from then on and reaches drawSample through
    // this pointer.
    m_preview.m_page = this;
    m_preview.SubclassDlgItem(kFontPreview, this);
    fillFaces();
    if (m_settings) {
        loadSettings(*m_settings);
    } else {
        m_styleIndex = 0;
        showEffects();
        updatePreview();
    }
    return TRUE;
}

// ---- faces, styles and sizes ----

int CALLBACK CZylReportFontCompPP::addFace(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
    auto* page = reinterpret_cast<CZylReportFontCompPP*>(data);
    // Returning 1 continues the enumeration, so a face of an unwanted type or a name already
    // listed is merely skipped.
    if (!page->passes(fontType) || page->m_faces.FindStringExact(-1, font->lfFaceName) >= 0) return 1;
    const int index = page->m_faces.AddString(font->lfFaceName);
    if (index < 0) return 1;
    // Each record has its own allocation, so the pointer kept as item data stays valid when the
    // vector grows.
    page->m_faceRecords.push_back(std::make_unique<FaceRecord>(FaceRecord{fontType, *font}));
    page->m_faces.SetItemDataPtr(index, page->m_faceRecords.back().get());
    return 1;
}

void CZylReportFontCompPP::fillFaces() {
    // The entries go before the records they point to, so none is left with a dangling pointer.
    m_faces.ResetContent();
    m_faceRecords.clear();
    HDC screen = ::GetDC(nullptr);
    EnumFontFamilies(screen, nullptr, &addFace, reinterpret_cast<LPARAM>(this));
    ::ReleaseDC(nullptr, screen);
    m_faces.SetCurSel(0);
    if (m_faces.GetCount() == 0) {
        for (CWnd* control : {static_cast<CWnd*>(&m_faces), static_cast<CWnd*>(&m_sizes),
                              static_cast<CWnd*>(&m_styles), static_cast<CWnd*>(&m_strikeOutBox),
                              static_cast<CWnd*>(&m_underlineBox)})
            control->EnableWindow(FALSE);
        return;
    }
    fillStylesAndSizes();
}

int CALLBACK CZylReportFontCompPP::addStyleAndSize(const LOGFONT*, const TEXTMETRIC* metrics, DWORD fontType,
                                                   LPARAM data) {
    auto* page = reinterpret_cast<CZylReportFontCompPP*>(data);
    if (!page->passes(fontType)) return 1;
    if (fontType & RASTER_FONTTYPE) {
        HDC screen = ::GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        // Without its internal leading, a cell of 16 pixels with 3 of leading at 96 dpi is 13 * 72
        // / 96 = 9.75, which MulDiv rounds to 10 points.
        const int points = MulDiv(metrics->tmHeight - metrics->tmInternalLeading, 72, pixelsPerInch);
        page->m_sizes.AddSize(points, metrics->tmHeight - metrics->tmInternalLeading);
    }
    page->m_availableStyles |= styleOfFont(*metrics);
    return 1;
}

void CZylReportFontCompPP::fillStylesAndSizes() {
    m_styles.ResetContent();
    m_sizes.ResetContent();
    // addStyleAndSize only adds bits, so those of the previous face have to be cleared first.
    m_availableStyles = 0;
    const FaceRecord* face = selectedFace();
    if (face) {
        HDC screen = ::GetDC(nullptr);
        EnumFontFamilies(screen, face->font.lfFaceName, &addStyleAndSize, reinterpret_cast<LPARAM>(this));
        ::ReleaseDC(nullptr, screen);
        if (!(face->fontType & RASTER_FONTTYPE))
            for (int points : kStandardSizes) m_sizes.AddSize(points);
    }
    const int available = completedStyles(m_availableStyles);
    for (const StyleName& name : kStyleNames) {
        if (!(available & name.style)) continue;
        const int index = m_styles.AddString(odLoadString(name.text));
        if (index >= 0) m_styles.SetItemData(index, DWORD_PTR(name.style));
    }
    // A size this face lacks gives -1 and clears the selection, but m_sizeText keeps it for a
    // later face that has it.
    m_sizes.SetCurSel(m_sizes.FindStringExact(-1, m_sizeText));
    // A face without the style kept shows its first style.
    if (selectStyle(m_styleToKeep) < 0) {
        // m_styleToKeep is left alone here, so the wanted style returns with the next face that
        // offers it.
        m_styles.SetCurSel(0);
        m_style = kRepStyleRegular;
    }
    updatePreview();
}

// Searches by item data, since positions shift when a face lacks a style. On -1 the selection and
// m_style are unchanged.
int CZylReportFontCompPP::selectStyle(int style) {
    for (int i = 0; i < m_styles.GetCount(); ++i)
        if (int(m_styles.GetItemData(i)) == style) {
            m_styles.SetCurSel(i);
            m_style = style;
            return i;
        }
    return -1;
}

const CZylReportFontCompPP::FaceRecord* CZylReportFontCompPP::selectedFace() const {
    const int index = m_faces.GetCurSel();
    return index < 0 ? nullptr : static_cast<const FaceRecord*>(m_faces.GetItemDataPtr(index));
}

// ---- the settings shown ----

void CZylReportFontCompPP::showEffects() {
    m_strikeOutBox.SetCheck(m_strikeOut ? BST_CHECKED : BST_UNCHECKED);
    m_underlineBox.SetCheck(m_underline ? BST_CHECKED : BST_UNCHECKED);
    m_colourButton.SetColor(m_colour);
}

// The style has to change first: a two-state box has no indeterminate state to show.
void CZylReportFontCompPP::showIndeterminate(CButton& box) {
    box.SetButtonStyle(BS_AUTO3STATE);
    box.SetCheck(BST_INDETERMINATE);
}

// Selects each value first and then blanks those the selection does not share. The index members
// keep the entries shown at the start, against which the handlers detect a change.
void CZylReportFontCompPP::loadSettings(const tagREPFONTSETTINGS& settings) {
    m_strikeOut = settings.strikeOut ? 1 : 0;
    m_underline = settings.underline ? 1 : 0;
    m_colour = settings.colour;
    m_sizeText.Format("%i", settings.size);
    showEffects();

    const int face = m_faces.FindStringExact(-1, settings.face);
    if (face >= 0) {
        m_faces.SetCurSel(face);
        fillStylesAndSizes();
        m_faceIndex = face;
    }
    // Only the selection is blanked; the style and size lists stay filled for the user to choose
    // from.
    if (!settings.faceSet) {
        m_faces.SetCurSel(-1);
        m_faceIndex = -1;
    }

    m_styleToKeep = styleOfCode(settings.style);
    m_styleIndex = selectStyle(m_styleToKeep);
    if (!settings.styleSet) {
        m_styles.SetCurSel(-1);
        m_styleIndex = -1;
    }

    m_sizeIndex = m_sizes.FindStringExact(-1, m_sizeText);
    m_sizes.SetCurSel(m_sizeIndex);
    if (!settings.sizeSet) {
        m_sizes.SetCurSel(-1);
        m_sizeIndex = -1;
    }

    if (!settings.strikeOutSet) showIndeterminate(m_strikeOutBox);
    if (!settings.underlineSet) showIndeterminate(m_underlineBox);
    updatePreview();
    EnableWindow(settings.valid ? TRUE : FALSE);
}

// ---- what the user does ----

void CZylReportFontCompPP::OnFaceChanged() {
    // Going back to the face shown at the start clears the flag again.
    m_faceChanged = m_faces.GetCurSel() != m_faceIndex;
    fillStylesAndSizes();
    SetModified(TRUE);
}

void CZylReportFontCompPP::OnSizeChanged() {
    const int index = m_sizes.GetCurSel();
    if (index >= 0) m_sizes.GetLBText(index, m_sizeText);
    updatePreview();
    m_sizeChanged = index != m_sizeIndex;
    SetModified(TRUE);
}

void CZylReportFontCompPP::OnStyleChanged() {
    const int index = m_styles.GetCurSel();
    if (index >= 0) m_style = m_styleToKeep = int(m_styles.GetItemData(index));
    m_styleChanged = index != m_styleIndex;
    updatePreview();
    SetModified(TRUE);
}

// A box that showed the selection's mixed state is an ordinary box once
// clicked: the click chose a value for every component.
void CZylReportFontCompPP::takeEffect(CButton& box, int& value, int& changed) {
    // The check state is read before the style changes. An automatic three-state box goes from
    // indeterminate to unchecked on a click, so the first click on a mixed box yields value 0 with
    // changed set.
    if (box.GetButtonStyle() == BS_AUTO3STATE || box.GetButtonStyle() == BS_3STATE) {
        const int state = box.GetCheck();
        box.SetButtonStyle(BS_AUTOCHECKBOX);
        box.SetCheck(state == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    value = box.GetCheck() == BST_CHECKED ? 1 : 0;
    // No starting value is compared here, so a second click that restores the old state leaves the
    // flag set.
    changed = 1;
    updatePreview();
    SetModified(TRUE);
}

void CZylReportFontCompPP::OnStrikeOutClicked() { takeEffect(m_strikeOutBox, m_strikeOut, m_strikeOutChanged); }

void CZylReportFontCompPP::OnUnderlineClicked() { takeEffect(m_underlineBox, m_underline, m_underlineChanged); }

LRESULT CZylReportFontCompPP::OnColourChanged(WPARAM, LPARAM colour) {
    m_colour = COLORREF(colour);
    m_colourButton.SetColor(m_colour);
    updatePreview();
    m_colourChanged = 1;
    SetModified(TRUE);
    return 0;
}

// ---- preview ----

void CZylReportFontCompPP::updatePreview() {
    LOGFONT font{};
    if (const FaceRecord* face = selectedFace()) font = face->font;
    m_sizes.SetHeight(font);
    font.lfWeight = (m_style & kRepStyleBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = BYTE((m_style & kRepStyleItalic) ? 1 : 0);
    font.lfUnderline = BYTE(m_underline);
    font.lfStrikeOut = BYTE(m_strikeOut);
    // A CFont holds one GDI object, so the old font has to go before the next is created.
    // drawSample restores its DC, so the font is not left selected there.
    m_previewFont.DeleteObject();
    m_previewFont.CreateFontIndirect(&font);
    if (!m_preview.m_hWnd) return;
    m_preview.Invalidate();
    m_preview.UpdateWindow();
}

void CZylFontPreview::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    CRect frame;
    GetClientRect(&frame);
    FillRect(dc, &frame, GetSysColorBrush(COLOR_3DFACE));
    // BF_ADJUST shrinks the rectangle to the area inside the edge, where drawSample centres and
    // clips.
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT | BF_ADJUST);
    if (m_page) m_page->drawSample(dc, frame);
    ::EndPaint(m_hWnd, &paint);
}

void CZylReportFontCompPP::drawSample(HDC dc, const CRect& frame) {
    if (!m_previewFont.GetSafeHandle()) return;
    const CString sample = odLoadString(kOdStrFontSample);
    const int saved = SaveDC(dc);
    SelectObject(dc, HFONT(m_previewFont));
    SetTextColor(dc, m_colour);
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SIZE extent{};
    GetTextExtentPoint32(dc, sample, sample.GetLength(), &extent);
    int x = frame.left;
    // A sample 120 wide in a frame 200 wide starts 40 from its left; one that does not fit starts
    // at the left edge, so its beginning stays visible.
    if (extent.cx > 0 && extent.cx < frame.Width()) x = frame.left + (frame.Width() - extent.cx) / 2;
    // The letters without their internal leading stand in the middle; the
    // baseline never lies below the frame.
    int baseline = frame.bottom - (frame.Height() - (metrics.tmAscent - metrics.tmInternalLeading)) / 2;
    // With 24 of letter height in a frame 60 high the baseline sits 18 above the bottom; with 80
    // it would fall 10 below and is held at the bottom.
    if (baseline > frame.bottom) baseline = frame.bottom;
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    TextOut(dc, x, baseline, sample, sample.GetLength());
    RestoreDC(dc, saved);
}

// ---- the changes ----

void CZylReportFontCompPP::GetFontChanges(tagREPFONTSETTINGS* out) const {
    if (!out) return;
    if (m_saved) {
        *out = *m_saved;
        return;
    }
    out->valid = m_faceChanged || m_styleChanged || m_sizeChanged || m_strikeOutChanged || m_underlineChanged ||
                 m_colourChanged;
    // Without a change only valid is written; the other fields keep what the caller had.
    if (!out->valid) return;
    out->faceSet = m_faceChanged;
    out->styleSet = m_styleChanged;
    out->sizeSet = m_sizeChanged;
    out->strikeOutSet = m_strikeOutChanged;
    out->underlineSet = m_underlineChanged;
    out->colourSet = m_colourChanged;
    // The values are filled in whether or not they changed, so a caller must go by the set flags.
    // A list without selection leaves its field alone.
    const int face = m_faces.GetCurSel();
    if (face >= 0) m_faces.GetLBText(face, out->face);
    const int size = m_sizes.GetCurSel();
    if (size >= 0) {
        CString text;
        m_sizes.GetLBText(size, text);
        out->size = atoi(text);
    }
    out->style = m_style;
    out->strikeOut = m_strikeOut;
    out->underline = m_underline;
    out->colour = m_colour;
}

void CZylReportFontCompPP::OnDestroy() {
    // Filled before the base class handler runs, while the lists can still be read; GetFontChanges
    // answers from it afterwards.
    auto saved = std::make_unique<tagREPFONTSETTINGS>();
    GetFontChanges(saved.get());
    m_saved = std::move(saved);
    CODPropertyPage::OnDestroy();
}
