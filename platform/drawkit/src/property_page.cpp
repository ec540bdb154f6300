/*
 * Provides what the kit's property pages share: resource access, reading numbers, showing
 * switches, a font size list and a colour button. The size list keeps a pixel height beside each
 * text so that a selection can go straight into a LOGFONT. The colour button paints itself from
 * m_color and tells its parent when the user confirms a colour.
 */
#include "drawkit/property_page.h"

#include <afx/commdlg.h>
#include <afx/gdi.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CODPropertyPage, CPropertyPage)

namespace {
const int kAnchor = 0;  // an address inside the kit's library
}  // namespace

HINSTANCE odGetResourceHandle() { return HINSTANCE(winModuleFromAddress(&kAnchor)); }

CString odLoadString(UINT id) {
    // The buffer starts empty, so an id without a string gives an empty text. Longer strings are
    // cut to 255 characters plus the terminator.
    char text[256] = "";
    LoadString(odGetResourceHandle(), id, text, sizeof text);
    return CString(text);
}

BOOL odReadNumber(CWnd& page, int id, int& value) {
    CString text;
    page.GetDlgItemText(id, text);
    text.Trim();
    if (text.IsEmpty()) return FALSE;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // The whole trimmed text has to be a number: "12pt" stops at the "p" and is refused. `value`
    // is written only on success.
    if (!end || *end != '\0') return FALSE;
    value = int(number);
    return TRUE;
}

void odShowSwitch(CWnd& page, int id, BOOL same, BOOL on) {
    // Once the components agree, the button gets two states only, so clicks cannot bring back the
    // indeterminate mark that stands for differing values.
    if (same) page.SendDlgItemMessage(id, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    page.CheckDlgButton(id, !same ? BST_INDETERMINATE : on ? BST_CHECKED : BST_UNCHECKED);
}

// ---- sizes ----

int CODFontSizeList::AddSize(int points, int pixelHeight) {
    // A height of 0 means derive it from the screen resolution: 12 points at 96 dots per inch give
    // 12 * 96 / 72 = 16 pixels.
    if (pixelHeight == 0) {
        HDC screen = GetDC(nullptr);
        pixelHeight = MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
    }
    CString text;
    text.Format("%d", points);
    const int index = AddString(text);
    if (index >= 0) SetItemData(index, DWORD_PTR(pixelHeight));
    return index;
}

BOOL CODFontSizeList::SetHeight(LOGFONT& font) const {
    const int index = GetCurSel();
    if (index < 0) return FALSE;
    // A negative lfHeight asks for the character height without internal leading, which is what a
    // point size means. Width 0 lets the font mapper choose a matching width.
    font.lfHeight = -LONG(GetItemData(index));
    font.lfWidth = 0;
    return TRUE;
}

// ---- colour ----

BEGIN_MESSAGE_MAP(CODColorCtrl, CButton)
    ON_WM_DRAWITEM_REFLECT()
    ON_CONTROL_REFLECT(BN_CLICKED, &CODColorCtrl::OnClicked)
END_MESSAGE_MAP()

void CODColorCtrl::SetColor(COLORREF color) {
    m_color = color;
    if (m_hWnd) Invalidate();
}

void CODColorCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    CRect r(item->rcItem);
    DrawEdge(dc, &r, (item->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    r.DeflateRect(3, 3);
    HBRUSH swatch = CreateSolidBrush(m_color);
    FillRect(dc, &r, swatch);
    DeleteObject(swatch);
    FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (item->itemState & ODS_FOCUS) {
        CRect focus(item->rcItem);
        focus.DeflateRect(2, 2);
        DrawFocusRect(dc, &focus);
    }
}

void CODColorCtrl::OnClicked() {
    CColorDialog dialog(m_color, CC_FULLOPEN, GetParent());
    if (dialog.DoModal() != IDOK) return;
    // The colour is set before the parent is told, so a handler that reads the control already
    // sees the new one. Cancelling sends nothing.
    SetColor(dialog.GetColor());
    if (CWnd* parent = GetParent())
        parent->SendMessage(OD_WM_COLOR_CHANGED, WPARAM(GetDlgCtrlID()), LPARAM(m_color));
}
