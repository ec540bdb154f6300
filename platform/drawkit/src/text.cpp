// Texts and labels.
#include "drawkit/text.h"

#include "drawing.h"
#include "drawkit/exception.h"
#include "drawkit/viewport.h"

#include <afx/archive.h>

#include <string>

IMPLEMENT_SERIAL(CODTextComponent, CODRectComponent, 1)
IMPLEMENT_SERIAL(CODLabelComponent, CODTextComponent, 1)

namespace {

// The low three bits hold the format flags and the top bit the auto-size switch; both share one
// stored DWORD.
constexpr DWORD kKnownFormat = 7, kAutoSizeBit = 1u << 31;

UINT drawTextFormat(DWORD format) {
    // Without DT_NOPREFIX, DrawText would take "&" as an underline mark and swallow it.
    UINT flags = DT_NOPREFIX;
    if (format & CODTextComponent::SingleLine) flags |= DT_SINGLELINE;
    if (format & CODTextComponent::WordBreak) flags |= DT_WORDBREAK;
    if (format & CODTextComponent::Centred) flags |= DT_CENTER;
    return flags;
}

// The text's own orientation record, 0 when there is none. OnDraw adds it to the component's
// rotation.
int orientationOf(const CODComponent& text) {
    const auto* record = dynamic_cast<const CODOrientationProperties*>(text.GetProperty(OD_PROP_ORIENTATION));
    return record ? record->m_angle : 0;
}

}  // namespace

CODTextComponent::~CODTextComponent() {
    // The window goes before the font, since the edit control still uses the font until then. The
    // saved angle is not applied, unlike in finishEditing.
    if (m_edit) DestroyWindow(m_edit);
    if (m_editFont) DeleteObject(m_editFont);
}

CString CODTextComponent::GetType() const { return "Text"; }

BOOL CODTextComponent::StartEdit(CODViewport* viewport) {
    // An existing m_edit means that editing is already under way; a second window would lose the
    // first handle.
    if (!viewport || !viewport->GetWindow() || m_edit) return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL;
    HWND edit = CreateWindowEx(0, "Edit", m_text.GetString(), style, 0, 0, 0, 0, viewport->GetWindow(), nullptr,
                               nullptr, nullptr);
    if (!edit) return FALSE;
    BeginEditing(edit, 0);
    // The window is created with no size and only placed here, because PlaceEditWindow needs the
    // handle that BeginEditing has just stored.
    PlaceEditWindow(*viewport);
    SetFocus(edit);
    return TRUE;
}

// Takes over an edit window. A nonzero savedAngle is passed to Rotate when editing ends, so a
// caller that has turned the text upright gives the angle to turn it back by.
void CODTextComponent::BeginEditing(HWND edit, int savedAngle) {
    m_edit = edit;
    m_editAngle = savedAngle;
}

void CODTextComponent::SetEditFont(HFONT font) {
    // The component owns the font from the call on, so without an edit window it is deleted at
    // once and does not leak.
    if (!m_edit) {
        DeleteObject(font);
        return;
    }
    // The control switches to the new font before the old one is deleted, so it never draws with a
    // dead handle.
    SendMessage(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (m_editFont) DeleteObject(m_editFont);
    m_editFont = font;
}

// Converts both corners to device units, so the window follows the viewport's scale as well as its
// position. Has to be called again when either changes.
void CODTextComponent::PlaceEditWindow(const CODViewport& viewport) const {
    if (!m_edit) return;
    const CRect bounds = GetBounds();
    const POINT topLeft = viewport.LogicalToDevice(POINT{bounds.left, bounds.top});
    const POINT bottomRight = viewport.LogicalToDevice(POINT{bounds.right, bounds.bottom});
    MoveWindow(m_edit, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, TRUE);
}

HBRUSH CODTextComponent::GetEditBrush(HDC) { return nullptr; }

CString CODTextComponent::GetEditText() const {
    if (!m_edit) return m_text;
    const int length = GetWindowTextLength(m_edit);
    std::string text(size_t(length) + 1, '\0');
    // Windows needs room for the terminator, hence the extra character; the resize then cuts the
    // string to the count really copied.
    text.resize(size_t(GetWindowText(m_edit, text.data(), length + 1)));
    // An edit control can mark its soft line wraps with "\r\r\n". They are no part of the text and
    // are removed, while real breaks, "\r\n", stay.
    for (size_t at = text.find("\r\r\n"); at != std::string::npos; at = text.find("\r\r\n", at)) text.erase(at, 3);
    return CString(text.c_str());
}

void CODTextComponent::EndEditKeepingText() { finishEditing(); }

void CODTextComponent::EndEdit() {
    if (!m_edit) return;
    // The text must be read while the window exists; after finishEditing, GetEditText would return
    // the old m_text.
    const CString edited = GetEditText();
    finishEditing();
    SetText(edited);
}

void CODTextComponent::finishEditing() {
    if (!m_edit) return;
    HWND edit = m_edit;
    // Cleared first because DestroyWindow can send messages to the parent, such as the loss of
    // focus. A nested call that ends the edit then finds no window and returns.
    m_edit = nullptr;
    DestroyWindow(edit);
    if (m_editFont) DeleteObject(m_editFont);
    m_editFont = nullptr;
    if (m_editAngle != 0) Rotate(m_editAngle);
    m_editAngle = 0;
}

void CODTextComponent::SetText(const CString& text) {
    m_text = text;
    if (m_autoSize) fitToText();
}

void CODTextComponent::SetAutoSize(BOOL on) {
    m_autoSize = on != 0;
    if (m_autoSize) fitToText();
}

// Measures with the upright font and keeps the top left corner. The height starts at 0 and
// DrawText extends it. With auto-size on, word breaks are ignored and the text sets the width;
// otherwise wrapping uses the present width.
CRect CODTextComponent::MeasureText() const {
    const CRect rect = GetRect();
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = drawkit::createFont(GetFontProperties(), 0);
    HGDIOBJ old = SelectObject(dc, font);
    RECT measured{rect.left, rect.top, rect.right, rect.top};
    const UINT format = drawTextFormat(m_format) | DT_CALCRECT;
    DrawText(dc, m_text.GetString(), -1, &measured, m_autoSize ? (format & ~UINT(DT_WORDBREAK)) : format);
    // A font cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return CRect(measured.left, measured.top, measured.right, measured.bottom);
}

void CODTextComponent::fitToText() { SetRect(MeasureText()); }

void CODTextComponent::OnDraw(HDC dc) const {
    // A frame and an area only where the text has records for them.
    if (GetProperty(OD_PROP_LINE) || GetProperty(OD_PROP_FILL)) {
        drawkit::ShapeTools tools(dc, *this, GetProperty(OD_PROP_FILL) != nullptr);
        if (!GetProperty(OD_PROP_LINE)) SelectObject(dc, GetStockObject(NULL_PEN));
        const std::vector<POINT> corners = PageCorners();
        Polygon(dc, corners.data(), int(corners.size()));
    }
    const CODFontProperties fontRecord = GetFontProperties();
    // Angles are in tenths of a degree: a rotation of 2700 and an orientation of 1800 make 4500,
    // which wraps to 900, a quarter turn.
    const int angle = (GetRotation() + orientationOf(*this)) % 3600;
    const int saved = SaveDC(dc);
    HFONT font = drawkit::createFont(fontRecord, angle);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fontRecord.m_color);
    if (angle == 0) {
        RECT box = GetBounds();
        DrawText(dc, m_text.GetString(), -1, &box, drawTextFormat(m_format));
    } else {
        // A turned text starts at the turned top left corner of its
        // rectangle and stays inside it (clip regions are in device units).
        std::vector<POINT> corners = PageCorners();
        // Copied before LPtoDP converts the corners in place, since TextOut still needs logical
        // units.
        const POINT at = corners[0];
        LPtoDP(dc, corners.data(), int(corners.size()));
        HRGN inside = CreatePolygonRgn(corners.data(), int(corners.size()), ALTERNATE);
        // GDI combines a copy of the region with the clipping, so the region can be deleted right
        // away. RestoreDC later removes the clip.
        ExtSelectClipRgn(dc, inside, RGN_AND);
        DeleteObject(inside);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        TextOut(dc, at.x, at.y, m_text.GetString(), int(m_text.GetLength()));
    }
    RestoreDC(dc, saved);
    DeleteObject(font);
}

void CODTextComponent::Serialize(CArchive& ar) {
    CODRectComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_text << DWORD(m_format | (m_autoSize ? kAutoSizeBit : 0));
        return;
    }
    DWORD format;
    ar >> m_text >> format;
    // Unknown bits are refused, not dropped, so a drawing with other flags does not load with a
    // changed meaning.
    if (format & ~(kKnownFormat | kAutoSizeBit)) ODThrowException("Unknown text format.");
    m_format = format & kKnownFormat;
    // Only the switch is set; no measuring happens here, so the rectangle read above stays as
    // stored.
    m_autoSize = (format & kAutoSizeBit) != 0;
}

CString CODLabelComponent::GetType() const { return "Label"; }
