/*
 * Looks up line, fill and font attributes of drawing kit components by id for the RTF export. Text
 * components are passed on to the text attribute functions. For the rest, the id's number range
 * picks a property record, and a small switch per record turns its field into the integer that the
 * id stands for.
 */
#include "rtf_kit_attributes.h"

#include "text_attributes.h"

namespace {

// The range tests rely on the ids of one record being numbered without a gap. 0 means that no
// record stands behind the id, so the caller has just the component's own value to ask for.
DWORD recordOf(DWORD id) {
    if (id >= REP_TEXT_LINE_COLOR && id <= REP_TEXT_LINE_STYLE) return OD_PROP_LINE;
    if (id >= REP_TEXT_FILL_COLOR && id <= REP_TEXT_FILL_BK_COLOR) return OD_PROP_FILL;
    if (id >= REP_TEXT_FACE_NAME && id <= REP_TEXT_FONT_STRIKEOUT) return OD_PROP_FONT;
    return 0;
}

// A PS_NULL line is reported in two parts: transparent 1 and style 0. A PS_DASH line gives
// transparent 0 and style 1.
BOOL fromLine(const CODLineProperties& line, DWORD id, int& value) {
    switch (id) {
        case REP_TEXT_LINE_COLOR: value = int(line.m_color); return TRUE;
        case REP_TEXT_LINE_TRANSPARENT: value = line.m_style == PS_NULL ? 1 : 0; return TRUE;
        case REP_TEXT_LINE_WIDTH: value = line.m_width; return TRUE;
        case REP_TEXT_LINE_STYLE: value = line.m_style == PS_NULL ? 0 : line.m_style; return TRUE;
        default: return FALSE;
    }
}

// The record supplies the colour and the filled flag, which is turned round here; the other ids
// get constants.
BOOL fromFill(const CODFillProperties& fill, DWORD id, int& value) {
    switch (id) {
        case REP_TEXT_FILL_COLOR: value = int(fill.m_color); return TRUE;
        case REP_TEXT_FILL_TRANSPARENT: value = fill.m_filled ? 0 : 1; return TRUE;
        case REP_TEXT_FILL_STYLE: value = 0; return TRUE;  // solid
        case REP_TEXT_FILL_HATCH: value = 0; return TRUE;
        case REP_TEXT_FILL_BK_MODE: value = TRANSPARENT; return TRUE;
        case REP_TEXT_FILL_BK_COLOR: value = int(RGB(255, 255, 255)); return TRUE;
        default: return FALSE;
    }
}

// The face name has no integer form and ends in the default; rtfGetKitFace reads it.
BOOL fromFont(const CODFontProperties& font, DWORD id, int& value) {
    switch (id) {
        case REP_TEXT_POINT_SIZE: value = font.m_pointSize; return TRUE;
        case REP_TEXT_FONT_COLOR: value = int(font.m_color); return TRUE;
        case REP_TEXT_FONT_WEIGHT: value = font.m_weight; return TRUE;
        case REP_TEXT_FONT_ITALIC: value = font.m_italic ? 1 : 0; return TRUE;
        case REP_TEXT_FONT_UNDERLINE: value = font.m_underline ? 1 : 0; return TRUE;
        case REP_TEXT_FONT_STRIKEOUT: value = 0; return TRUE;
        default: return FALSE;
    }
}

}  // namespace

BOOL rtfGetKitAttribute(const CODComponent& component, DWORD id, int& value, BOOL defaultRecords) {
    if (const auto* text = dynamic_cast<const CODTextComponent*>(&component))
        return repGetTextAttribute(*text, id, value);
    const DWORD record = recordOf(id);
    if (record == 0) return component.GetValue(id, value);
    if (component.GetProperty(id) && component.GetValue(id, value)) return TRUE;
    const CODProperty* held = component.GetProperty(record);
    if (record == OD_PROP_LINE && (held || defaultRecords)) return fromLine(component.GetLineProperties(), id, value);
    if (record == OD_PROP_FILL && (held || defaultRecords)) return fromFill(component.GetFillProperties(), id, value);
    // Unlike line and fill, a font is not made up from defaults: without a held record the answer
    // is FALSE even with defaultRecords.
    if (record == OD_PROP_FONT && held) return fromFont(component.GetFontProperties(), id, value);
    return FALSE;
}

BOOL rtfGetKitFace(const CODComponent& component, CString& face) {
    if (const auto* text = dynamic_cast<const CODTextComponent*>(&component)) return repGetTextFace(*text, face);
    if (!component.GetProperty(OD_PROP_FONT)) return FALSE;
    face = component.GetFontProperties().m_faceName;
    return TRUE;
}
