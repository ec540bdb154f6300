/*
 * Carries text attributes between a report text and the profile, where they serve as defaults for
 * new texts. One table ties each integer attribute to its profile key and mask bit, and both
 * directions walk it; the font face is a string and is handled beside it. Both do nothing unless
 * the component is a report text, and both pass over attributes the text does not have, so neither
 * makes a record.
 */
#include "text_defaults.h"

#include "text_attributes.h"
#include "text_component.h"

#include <zylutil/profile.h>

namespace {

constexpr const char* kSection = "Report";
constexpr const char* kFaceKey = "TextDefaultFontFaceName";
constexpr DWORD kFaceBit = 0x1, kPointSizeBit = 0x2;
constexpr int kFaceLength = 260;

// The integer defaults in the order they are applied and stored.
constexpr struct {
    const char* key;
    DWORD bit;
    DWORD attribute;
} kIntegerDefaults[] = {
    {"TextDefaultFontPointSize", kPointSizeBit, REP_TEXT_POINT_SIZE},
    {"TextDefaultFontColor", 0x4, REP_TEXT_FONT_COLOR},
    {"TextDefaultFontWeight", 0x8, REP_TEXT_FONT_WEIGHT},
    {"TextDefaultFontItalic", 0x10, REP_TEXT_FONT_ITALIC},
    {"TextDefaultFontUnderline", 0x20, REP_TEXT_FONT_UNDERLINE},
    {"TextDefaultFontStrikeout", 0x40, REP_TEXT_FONT_STRIKEOUT},
    {"TextDefaultHorzAlignment", 0x80, REP_TEXT_HORZ_ALIGNMENT},
    {"TextDefaultVertAlignment", 0x100, REP_TEXT_VERT_ALIGNMENT},
    {"TextDefaultMultiline", 0x200, REP_TEXT_MULTILINE},
    {"TextDefaultWordbreak", 0x400, REP_TEXT_WORD_BREAK},
    {"TextDefaultLineTransparent", 0x10000, REP_TEXT_LINE_TRANSPARENT},
    {"TextDefaultLineColor", 0x20000, REP_TEXT_LINE_COLOR},
    {"TextDefaultLineWidth", 0x40000, REP_TEXT_LINE_WIDTH},
    {"TextDefaultLineStyle", 0x80000, REP_TEXT_LINE_STYLE},
    {"TextDefaultFillTransparent", 0x1000000, REP_TEXT_FILL_TRANSPARENT},
    {"TextDefaultFillColor", 0x2000000, REP_TEXT_FILL_COLOR},
    {"TextDefaultFillBkColor", 0x10000000, REP_TEXT_FILL_BK_COLOR},
    {"TextDefaultFillBkMode", 0x20000000, REP_TEXT_FILL_BK_MODE},
    {"TextDefaultFillStyle", 0x4000000, REP_TEXT_FILL_STYLE},
    {"TextDefaultFillHatch", 0x8000000, REP_TEXT_FILL_HATCH},
};

}  // namespace

// The test also covers a null component, and the static casts in Apply and Save rely on it.
bool CZylTextDefaults::IsTextComponent() const {
    return m_component && m_component->IsKindOf(RUNTIME_CLASS(CZylReportTextComponent));
}

void CZylTextDefaults::Apply(DWORD mask) {
    if (!IsTextComponent()) return;
    auto& text = *static_cast<CZylReportTextComponent*>(m_component);
    if ((mask & kFaceBit) && repHasTextAttribute(text, REP_TEXT_FACE_NAME)) {
        char face[kFaceLength] = "";
        appGetProfileString(kSection, kFaceKey, "", face, sizeof face, 0);
        // An empty name means there is no default, and the text keeps its face.
        if (face[0]) repSetTextFace(text, face);
    }
    for (const auto& entry : kIntegerDefaults) {
        if (!(mask & entry.bit) || !repHasTextAttribute(text, entry.attribute)) continue;
        // The fallback marks a missing key, so an attribute without a default stays untouched
        // instead of becoming 0.
        const int value = appGetProfileInt(kSection, entry.key, kRepNoTextDefault, 0);
        if (value == kRepNoTextDefault) continue;
        repSetTextAttribute(text, entry.attribute, value);
        // The height is derived from the point size and has no key of its own, so it has to follow
        // each change of size.
        if (entry.bit == kPointSizeBit) repSetTextAttribute(text, REP_TEXT_FONT_HEIGHT, repLogicalFontHeight(value));
    }
}

// Takes no mask: whatever the text has is written. Where a record is missing, the key is not
// written and an earlier default stays in the profile.
void CZylTextDefaults::Save() {
    if (!IsTextComponent()) return;
    const auto& text = *static_cast<const CZylReportTextComponent*>(m_component);
    CString face;
    if (repGetTextFace(text, face)) appWriteProfileString(kSection, kFaceKey, face, 0);
    for (const auto& entry : kIntegerDefaults) {
        int value = kRepNoTextDefault;
        // A value equal to the marker is not stored, since Apply would read it as no default.
        if (repGetTextAttribute(text, entry.attribute, value) && value != kRepNoTextDefault)
            appWriteProfileInt(kSection, entry.key, value, 0);
    }
}
