#pragma once
// The drawing attributes of report texts under the kit's attribute ids.
// Line (0x0b-0x0e), fill (0x15-0x1a) and font (0x1f-0x26) attributes exist
// while the component holds the line (10), fill (20) or font (30) record;
// those the records have no field for are values of their own id beside
// them. Alignments are values; word break and multi-line are the text's
// format flags.
#include <drawkit/drawkit.h>

enum repTextAttribute : DWORD {
    REP_TEXT_LINE_COLOR = 0x0b,
    REP_TEXT_LINE_TRANSPARENT = 0x0c,
    REP_TEXT_LINE_WIDTH = 0x0d,
    REP_TEXT_LINE_STYLE = 0x0e,
    REP_TEXT_FILL_COLOR = 0x15,
    REP_TEXT_FILL_TRANSPARENT = 0x16,
    REP_TEXT_FILL_STYLE = 0x17,
    REP_TEXT_FILL_HATCH = 0x18,
    REP_TEXT_FILL_BK_MODE = 0x19,
    REP_TEXT_FILL_BK_COLOR = 0x1a,
    REP_TEXT_FACE_NAME = 0x1f,
    REP_TEXT_POINT_SIZE = 0x20,
    REP_TEXT_FONT_COLOR = 0x21,
    REP_TEXT_FONT_WEIGHT = 0x22,
    REP_TEXT_FONT_ITALIC = 0x23,
    REP_TEXT_FONT_UNDERLINE = 0x24,
    REP_TEXT_FONT_STRIKEOUT = 0x25,
    REP_TEXT_FONT_HEIGHT = 0x26,
    REP_TEXT_HORZ_ALIGNMENT = 0xd2,
    REP_TEXT_VERT_ALIGNMENT = 0xdc,
    REP_TEXT_WORD_BREAK = 0xe6,
    REP_TEXT_MULTILINE = 0xf0,
};

// FALSE when the text has no such attribute.
BOOL repHasTextAttribute(const CODTextComponent& text, DWORD id);
BOOL repGetTextAttribute(const CODTextComponent& text, DWORD id, int& value);
BOOL repGetTextFace(const CODTextComponent& text, CString& face);
// Makes the record an attribute belongs to when it is missing; FALSE for
// an id that is no text attribute.
BOOL repSetTextAttribute(CODTextComponent& text, DWORD id, int value);
BOOL repSetTextFace(CODTextComponent& text, const CString& face);
// Error 1001 at `location` unless the attribute was set.
void repRequireTextAttribute(BOOL set, LONG location);
