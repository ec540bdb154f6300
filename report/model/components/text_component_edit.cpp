// In-place editing of report texts.
#include "report_accessors.h"
#include "text_attributes.h"
#include "text_component.h"
#include "text_edit_window.h"

#include <drawkit/viewport.h>

#include <cstring>

namespace {

DWORD editStyle(const CZylReportTextComponent& text) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL;
    int multiline = 0, wordBreak = 0, alignment = 1;
    repGetTextAttribute(text, REP_TEXT_MULTILINE, multiline);
    repGetTextAttribute(text, REP_TEXT_WORD_BREAK, wordBreak);
    // A multi-line edit control wraps at its edge only without horizontal scrolling, so the style
    // is left out just when the text itself wraps.
    if (!(multiline && wordBreak)) style |= ES_AUTOHSCROLL;
    repGetTextAttribute(text, REP_TEXT_HORZ_ALIGNMENT, alignment);
    style |= alignment == 0 ? ES_LEFT : alignment == 2 ? ES_RIGHT : ES_CENTER;
    return style;
}

// The text's font at the viewport's vertical zoom, in screen pixels.
HFONT editFont(const CODFontProperties& font, const CODViewport& viewport) {
    POINT zoom{100, 100};
    viewport.GetMagnification(&zoom);
    // Whole points only: 9 pt at 150 percent gives 13.
    const int pointSize = font.m_pointSize * int(zoom.y) / 100;
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONT lf{};
    // The 36 rounds to the nearest pixel: 18 pt at 96 dpi is 1764 / 72 = 24. The minus asks for
    // character height rather than cell height.
    lf.lfHeight = -LONG((pointSize * pixelsPerInch + 36) / 72);
    lf.lfWeight = font.m_weight;
    lf.lfItalic = font.m_italic ? 1 : 0;
    lf.lfUnderline = font.m_underline ? 1 : 0;
    // The structure was zeroed and one byte is spared, so a long face name still ends in a null.
    std::strncpy(lf.lfFaceName, font.m_faceName.GetString(), sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

// The distance that brings `from`..`to` inside 0..`size`; where it sticks
// out on both sides, its start comes to 0.
int shiftOnto(LONG from, LONG to, LONG size) {
    // With size 2100, 2000..2200 gives -100 and -30..50 gives 30. The start is tested last, so it
    // wins for -30..2200 and gives 30.
    int shift = 0;
    if (to > size) shift = int(size - to);
    if (from < 0) shift = int(-from);
    return shift;
}

}  // namespace

// The window is created hidden and shown only once text, font and position are set.
BOOL CZylReportTextComponent::StartEdit(CODViewport* viewport) {
    if (!viewport || IsEditing()) return FALSE;
    // Paper sizes are in hundredths of a millimetre, the page in tenths.
    // Read first: without a page nothing is begun.
    const CODPageSettings page = repGetPageSettings();
    HWND edit = CZylTextEdit::Create(this, editStyle(*this), viewport->GetWindow());
    if (!edit) return FALSE;
    // From here the control puts soft line breaks into the text it returns.
    SendMessage(edit, EM_FMTLINES, TRUE, 0);
    SetWindowText(edit, GetText().GetString());
    const int angle = GetRotation();
    BeginEditing(edit, angle);
    if (GetProperty(OD_PROP_FONT)) SetEditFont(editFont(GetFontProperties(), *viewport));
    SendMessage(edit, EM_SETSEL, 0, 0xFFFF);
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    // Must come before the bounds are read, since the shift is worked out for the upright
    // rectangle.
    if (angle != 0) Rotate(-angle);
    const CRect bounds = GetBounds();
    // A paper height of 29700 becomes 2970 page units.
    m_editShiftY = shiftOnto(bounds.top, bounds.bottom, page.m_paperHeight / 10);
    m_editShiftX = shiftOnto(bounds.left, bounds.right, page.m_paperWidth / 10);
    if (m_editShiftX || m_editShiftY) Translate(m_editShiftX, m_editShiftY);
    PlaceEditWindow(*viewport);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return TRUE;
}

void CZylReportTextComponent::EndEdit() {
    // Checked before the base class ends the editing, so a repeated call does nothing.
    if (!IsEditing()) return;
    CODTextComponent::EndEdit();
    moveBackAfterEditing();
}

void CZylReportTextComponent::EndEditKeepingText() {
    if (!IsEditing()) return;
    CODTextComponent::EndEditKeepingText();
    moveBackAfterEditing();
}

void CZylReportTextComponent::moveBackAfterEditing() {
    if (m_editShiftX || m_editShiftY) Translate(-m_editShiftX, -m_editShiftY);
    // Cleared so that the shift cannot be undone twice.
    m_editShiftX = m_editShiftY = 0;
}

// The brush stays the component's own and is kept until the fill colour changes or the text is
// destroyed; callers must not delete it.
HBRUSH CZylReportTextComponent::GetEditBrush(HDC dc) {
    const auto* fill = dynamic_cast<const CODFillProperties*>(GetProperty(OD_PROP_FILL));
    if (!fill) return nullptr;
    if (!m_editBrush.brush || m_editBrush.colour != fill->m_color) {
        if (m_editBrush.brush) DeleteObject(m_editBrush.brush);
        m_editBrush.brush = CreateSolidBrush(fill->m_color);
        m_editBrush.colour = fill->m_color;
    }
    // The ground behind the characters has to match the brush, or each would sit in a box of
    // another colour.
    SetBkColor(dc, fill->m_color);
    return m_editBrush.brush;
}

CZylReportTextComponent::EditBrush::~EditBrush() {
    if (brush) DeleteObject(brush);
}
