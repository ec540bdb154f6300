/*
 * Reads and writes the drawing attributes of a report text by numeric id, whether they live in a
 * format flag, in a field of the line, fill or font record, or as a value stored on the component.
 * Getter and setter settle flags and alignments first, then map the id to its record and try an
 * int field, a colour field and last a stored value. Reading adds nothing to the component;
 * setting makes a missing record, and from then on the other attributes of that group exist too.
 */
#include "text_attributes.h"

#include "report_errors.h"

namespace {

// Both ends of a range count, so the order of the ids matters: 0x17 lies between 0x15 and 0x1a and
// gives the fill record. Flags, alignments and unknown ids give 0.
DWORD recordOf(DWORD id) {
    if (id >= REP_TEXT_LINE_COLOR && id <= REP_TEXT_LINE_STYLE) return OD_PROP_LINE;
    if (id >= REP_TEXT_FILL_COLOR && id <= REP_TEXT_FILL_BK_COLOR) return OD_PROP_FILL;
    if (id >= REP_TEXT_FACE_NAME && id <= REP_TEXT_FONT_HEIGHT) return OD_PROP_FONT;
    return 0;
}

bool isFlagOrAlignment(DWORD id) {
    return id == REP_TEXT_HORZ_ALIGNMENT || id == REP_TEXT_VERT_ALIGNMENT || id == REP_TEXT_WORD_BREAK ||
           id == REP_TEXT_MULTILINE;
}

// The field of a record an attribute is kept in; null for those kept as
// values of their own.
int* fieldOf(CODProperty* record, DWORD id) {
    // A null record fails both casts and gives null. The pointer leads into the record itself, so
    // writing through it changes the text.
    if (auto* line = dynamic_cast<CODLineProperties*>(record)) {
        if (id == REP_TEXT_LINE_WIDTH) return &line->m_width;
        if (id == REP_TEXT_LINE_STYLE) return &line->m_style;
    }
    if (auto* font = dynamic_cast<CODFontProperties*>(record)) {
        if (id == REP_TEXT_POINT_SIZE) return &font->m_pointSize;
        if (id == REP_TEXT_FONT_WEIGHT) return &font->m_weight;
        if (id == REP_TEXT_FONT_ITALIC) return &font->m_italic;
        if (id == REP_TEXT_FONT_UNDERLINE) return &font->m_underline;
    }
    return nullptr;
}

// Kept apart from fieldOf because COLORREF is unsigned and cannot be handed out as a pointer to
// int.
COLORREF* colourOf(CODProperty* record, DWORD id) {
    if (auto* line = dynamic_cast<CODLineProperties*>(record); line && id == REP_TEXT_LINE_COLOR) return &line->m_color;
    if (auto* fill = dynamic_cast<CODFillProperties*>(record); fill && id == REP_TEXT_FILL_COLOR) return &fill->m_color;
    if (auto* font = dynamic_cast<CODFontProperties*>(record); font && id == REP_TEXT_FONT_COLOR) return &font->m_color;
    return nullptr;
}

// Values of their own: what a record without one means.
int defaultOf(DWORD id) {
    // The two transparency ids fall to 0, so a line or fill record without such a value counts as
    // opaque.
    switch (id) {
        case REP_TEXT_FILL_BK_MODE: return TRANSPARENT;
        case REP_TEXT_FILL_BK_COLOR: return int(RGB(255, 255, 255));
        case REP_TEXT_FONT_HEIGHT: return 0;
        default: return 0;
    }
}

// A new record starts from the properties the text reports at that moment, so the fields not being
// set keep those values.
CODProperty* ensureRecord(CODTextComponent& text, DWORD record) {
    if (CODProperty* held = text.GetProperty(record)) return held;
    if (record == OD_PROP_LINE) text.AddProperty(new CODLineProperties(text.GetLineProperties()));
    if (record == OD_PROP_FILL) text.AddProperty(new CODFillProperties(text.GetFillProperties()));
    if (record == OD_PROP_FONT) text.AddProperty(new CODFontProperties(text.GetFontProperties()));
    return text.GetProperty(record);
}

}  // namespace

BOOL repHasTextAttribute(const CODTextComponent& text, DWORD id) {
    if (isFlagOrAlignment(id)) return TRUE;
    const DWORD record = recordOf(id);
    return record != 0 && text.GetProperty(record) != nullptr;
}

BOOL repGetTextAttribute(const CODTextComponent& text, DWORD id, int& value) {
    if (id == REP_TEXT_WORD_BREAK) {
        value = (text.GetFormat() & CODTextComponent::WordBreak) ? 1 : 0;
        return TRUE;
    }
    if (id == REP_TEXT_MULTILINE) {
        value = (text.GetFormat() & CODTextComponent::SingleLine) ? 0 : 1;
        return TRUE;
    }
    if (id == REP_TEXT_HORZ_ALIGNMENT || id == REP_TEXT_VERT_ALIGNMENT) {
        value = 0;
        text.GetValue(id, value);
        return TRUE;
    }
    // The face is a string and does not fit an int; repGetTextFace reads it. On FALSE `value`
    // keeps what the caller put there.
    if (id == REP_TEXT_FACE_NAME || !repHasTextAttribute(text, id)) return FALSE;
    CODProperty* record = text.GetProperty(recordOf(id));
    if (const int* field = fieldOf(record, id)) {
        value = *field;
    } else if (const COLORREF* colour = colourOf(record, id)) {
        value = int(*colour);
    } else {
        value = defaultOf(id);
        text.GetValue(id, value);
    }
    return TRUE;
}

BOOL repGetTextFace(const CODTextComponent& text, CString& face) {
    const auto* font = dynamic_cast<const CODFontProperties*>(text.GetProperty(OD_PROP_FONT));
    if (!font) return FALSE;
    face = font->m_faceName;
    return TRUE;
}

BOOL repSetTextAttribute(CODTextComponent& text, DWORD id, int value) {
    if (id == REP_TEXT_WORD_BREAK || id == REP_TEXT_MULTILINE) {
        const DWORD flag = id == REP_TEXT_WORD_BREAK ? CODTextComponent::WordBreak : CODTextComponent::SingleLine;
        // Multi-line is the inverse of the SingleLine flag: a value of 1 makes `set` false and
        // clears the flag, 0 sets it.
        const bool set = id == REP_TEXT_WORD_BREAK ? value != 0 : value == 0;
        text.SetFormat(set ? (text.GetFormat() | flag) : (text.GetFormat() & ~flag));
        return TRUE;
    }
    if (id == REP_TEXT_HORZ_ALIGNMENT || id == REP_TEXT_VERT_ALIGNMENT) {
        text.SetValue(id, value);
        return TRUE;
    }
    const DWORD recordId = recordOf(id);
    // Tested before ensureRecord, so a refused id leaves no new record behind.
    if (recordId == 0 || id == REP_TEXT_FACE_NAME) return FALSE;
    CODProperty* record = ensureRecord(text, recordId);
    if (int* field = fieldOf(record, id)) {
        *field = value;
    } else if (COLORREF* colour = colourOf(record, id)) {
        *colour = COLORREF(value);
    } else {
        text.SetValue(id, value);
    }
    return TRUE;
}

BOOL repSetTextFace(CODTextComponent& text, const CString& face) {
    static_cast<CODFontProperties*>(ensureRecord(text, OD_PROP_FONT))->m_faceName = face;
    return TRUE;
}

void repRequireTextAttribute(BOOL set, LONG location) {
    if (!set) repThrowError(1001, location);
}
