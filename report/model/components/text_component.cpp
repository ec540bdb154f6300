/*
 * Sets up new report texts and works out where their lines go. The layout path runs from the
 * turned page corners back to an upright rectangle, takes off the margins and hands the remaining
 * width to the line breaker, whose lines GetTextExtent then measures. Margins come from the
 * component or, where it has none, from the profile. The character spacing mode is one value
 * shared by all texts, read at first use and held until it is forgotten.
 */
#include "text_component.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "text_attributes.h"
#include "text_defaults.h"
#include "text_measuring.h"

#include <afx/archive.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(CZylReportTextComponent, CODTextComponent, 2 | VERSIONABLE_SCHEMA)

namespace {

// One location per attribute, so that error 1001 tells which setting in InitDefaults failed.
constexpr LONG kLineTransparentNotSet = 5080021;
constexpr LONG kFillTransparentNotSet = 5080022;
constexpr LONG kPointSizeNotSet = 5080023;
constexpr LONG kFontHeightNotSet = 5080024;
constexpr LONG kHorzAlignmentNotSet = 5080025;
constexpr LONG kVertAlignmentNotSet = 5080026;
constexpr LONG kMultilineNotSet = 5080027;
constexpr LONG kWordBreakNotSet = 5080028;
constexpr LONG kFaceNotSet = 5080029;
constexpr int kDefaultMargin = 10;

// The order left, top, right, bottom is that of the CRect constructor; marginsForLayout fills its
// four values by index, so reordering the rows would swap margins.
constexpr struct {
    DWORD id;
    const char* key;
} kMargins[] = {
    {REP_PROP_TEXT_MARGIN_LEFT, "TextMarginLeft"},
    {REP_PROP_TEXT_MARGIN_TOP, "TextMarginTop"},
    {REP_PROP_TEXT_MARGIN_RIGHT, "TextMarginRight"},
    {REP_PROP_TEXT_MARGIN_BOTTOM, "TextMarginBottom"},
};

// -1 means not read yet.
int& heldSpacingMode() {
    static int mode = -1;
    return mode;
}

// Reads a margin without storing anything, so const layout code can use it. A missing record gives
// the profile's value; a record that cannot be read, by FALSE or by exception, gives 10.
int marginValue(const CODComponent& text, DWORD id, const char* key) {
    if (!text.GetProperties().HasProperty(id)) return appGetProfileInt("Report", key, kDefaultMargin, 0);
    int value = kDefaultMargin;
    try {
        if (!text.GetValue(id, value)) value = kDefaultMargin;
    } catch (CException* e) {
        e->Delete();
        value = kDefaultMargin;
    }
    return value;
}

}  // namespace

int repLogicalFontHeight(int pointSize) {
    return repGetUnitConverter(FALSE)->LogicalHeightForPoints(pointSize);
}

// The order matters. The first calls make the line, fill and font records, and Apply passes over
// attributes whose record is missing, so the profile's defaults must come last to take effect and
// to win over these values.
void CZylReportTextComponent::InitDefaults() {
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_LINE_TRANSPARENT, 1), kLineTransparentNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_FILL_TRANSPARENT, 1), kFillTransparentNotSet);
    repRequireTextAttribute(repSetTextFace(*this, "Arial"), kFaceNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_POINT_SIZE, 9), kPointSizeNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_FONT_HEIGHT, repLogicalFontHeight(9)),
                            kFontHeightNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_HORZ_ALIGNMENT, 0), kHorzAlignmentNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_VERT_ALIGNMENT, 0), kVertAlignmentNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_MULTILINE, 1), kMultilineNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_WORD_BREAK, 1), kWordBreakNotSet);
    CZylTextDefaults(this).Apply(kRepAllTextDefaults);
}

// Unlike marginsForLayout this writes to the component: once stored, a margin no longer follows
// later changes of the profile.
CRect CZylReportTextComponent::GetTextMargins() {
    for (const auto& margin : kMargins)
        if (!GetProperties().HasProperty(margin.id))
            SetValue(margin.id, appGetProfileInt("Report", margin.key, kDefaultMargin, 0));
    return marginsForLayout();
}

CRect CZylReportTextComponent::marginsForLayout() const {
    int values[4];
    for (int i = 0; i < 4; ++i) values[i] = marginValue(*this, kMargins[i].id, kMargins[i].key);
    return CRect(values[0], values[1], values[2], values[3]);
}

// Turns the page corners back about the centre of the bounds and takes the box around them. An
// unturned text at 100..300 by 50..90 with margins of 10 gives 110..290 by 60..80.
CRect CZylReportTextComponent::layoutRect() const {
    const CRect margins = marginsForLayout();
    // The rectangle where it stands on the page, without the turn.
    const int angle = GetRotation();
    const std::vector<POINT> corners = PageCorners();
    const CRect bounds = GetBounds();
    const float cx = (bounds.left + bounds.right) / 2.0f, cy = (bounds.top + bounds.bottom) / 2.0f;
    const CODTransform back = CODTransform::Rotation(-angle, cx, cy);
    // Starts inside out, so the first corner replaces all four sides.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (POINT p : corners) {
        const POINT q = back.Apply(p);
        box.left = std::min(box.left, LONG(q.x));
        box.top = std::min(box.top, LONG(q.y));
        box.right = std::max(box.right, LONG(q.x));
        box.bottom = std::max(box.bottom, LONG(q.y));
    }
    return CRect(box.left + margins.left, box.top + margins.top, box.right - margins.right,
                 box.bottom - margins.bottom);
}

CString CZylReportTextComponent::laidOutText() const { return IsEditing() ? GetEditText() : GetText(); }

int CZylReportTextComponent::BreakLines(HDC dc, std::vector<repTextLine>& lines) const {
    const CRect rect = layoutRect();
    const CString text = laidOutText();
    // DrawTextLines passes the same width + 1; the two must agree, or measured and drawn lines
    // would break at different places.
    return repBreakLines(dc, text.GetString(), int(text.GetLength()), (GetFormat() & SingleLine) != 0,
                         (GetFormat() & WordBreak) != 0, rect.Width() + 1, lines);
}

CSize CZylReportTextComponent::GetTextExtent(HDC dc) {
    const CString text = laidOutText();
    if (text.IsEmpty()) return CSize(0, 0);
    const int saved = SaveDC(dc);
    HFONT font = repCreateTextFont(*this, 0);
    SelectObject(dc, font);
    repTextMeasuring measuring(dc);
    std::vector<repTextLine> lines;
    BreakLines(measuring.dc(), lines);
    int widest = 0, height = 0;
    for (const repTextLine& line : lines) {
        const SIZE size = measuring.extent(text.GetString() + line.start, line.length);
        widest = std::max(widest, int(size.cx));
        height += size.cy;
    }
    // Restoring takes the font out of the device context first; GDI objects should not be deleted
    // while selected.
    RestoreDC(dc, saved);
    DeleteObject(font);
    return CSize(widest + 5, height);
}

int CZylReportTextComponent::GetCharacterSpacingMode() {
    int& mode = heldSpacingMode();
    if (mode < 0) {
        const UINT codePage = GetACP();
        // These Chinese and Japanese code pages give 0 without a look at the profile; elsewhere
        // the fallback is 1.
        const bool eastAsian = codePage == 932 || codePage == 936 || codePage == 950;
        mode = eastAsian ? 0 : appGetProfileInt("Report", "CharacterSpacing", 1, 0);
    }
    return mode;
}

void CZylReportTextComponent::ForgetCharacterSpacingMode() { heldSpacingMode() = -1; }
