// Drawing of report texts: the outline, then the lines, each aligned on
// its own, turned with the component and, with character spacing, as wide
// as it will be on paper.
#include "text_attributes.h"
#include "text_component.h"
#include "text_measuring.h"

#include <algorithm>

namespace {

// Size of the placement arrays and the most characters handed to GetCharacterPlacement in one
// call.
constexpr int kMaxPlacedCharacters = 1024;

// Line and fill of the outline; none where they are transparent.
class OutlineTools {
public:
    // The state is saved before anything is selected, so the destructor can bring back pen, brush,
    // drawing mode and background in one step.
    OutlineTools(HDC dc, const CZylReportTextComponent& text) : m_dc(dc), m_saved(SaveDC(dc)) {
        if (text.IsTracking()) {
            m_pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
            SelectObject(dc, m_pen);
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            // Drawing the same outline a second time in this mode restores the pixels beneath,
            // which lets a tracked shape be moved without repainting.
            SetROP2(dc, R2_NOTXORPEN);
            SetBkMode(dc, TRANSPARENT);
            return;
        }
        // The 1 holds only if the attribute cannot be read. With a line record the getter writes
        // the stored value, or 0 when none is stored, and the outline is then drawn.
        int transparent = 1;
        if (repHasTextAttribute(text, REP_TEXT_LINE_COLOR) &&
            !(repGetTextAttribute(text, REP_TEXT_LINE_TRANSPARENT, transparent) && transparent)) {
            const CODLineProperties line = text.GetLineProperties();
            m_pen = CreatePen(line.m_style, line.m_width, line.m_color);
        }
        // The null pen has to be selected explicitly; otherwise Polygon would use whatever pen the
        // device context already holds.
        SelectObject(dc, m_pen ? static_cast<HGDIOBJ>(m_pen) : GetStockObject(NULL_PEN));
        SetBkMode(dc, TRANSPARENT);
        // Set again because the line's answer may have left 0 here.
        transparent = 1;
        if (repHasTextAttribute(text, REP_TEXT_FILL_COLOR) &&
            !(repGetTextAttribute(text, REP_TEXT_FILL_TRANSPARENT, transparent) && transparent)) {
            int colour = 0, mode = TRANSPARENT, background = 0;
            repGetTextAttribute(text, REP_TEXT_FILL_COLOR, colour);
            repGetTextAttribute(text, REP_TEXT_FILL_BK_MODE, mode);
            repGetTextAttribute(text, REP_TEXT_FILL_BK_COLOR, background);
            m_brush = CreateSolidBrush(COLORREF(colour));
            // The brush is solid, so background mode and colour show in the gaps of a dashed or
            // dotted outline.
            SetBkMode(dc, mode);
            SetBkColor(dc, COLORREF(background));
        }
        SelectObject(dc, m_brush ? static_cast<HGDIOBJ>(m_brush) : GetStockObject(NULL_BRUSH));
    }
    // Restores first, so that pen and brush are no longer selected when they are deleted. Stock
    // objects never reach the two members and are left alone.
    ~OutlineTools() {
        RestoreDC(m_dc, m_saved);
        if (m_pen) DeleteObject(m_pen);
        if (m_brush) DeleteObject(m_brush);
    }
    // A copy would restore the device context and delete the tools twice.
    OutlineTools(const OutlineTools&) = delete;
    OutlineTools& operator=(const OutlineTools&) = delete;

private:
    HDC m_dc;
    int m_saved;
    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
};

// Draws one line at (x, y) with the advances the printer gives it.
void drawPrinterSpaced(HDC dc, HDC printer, int x, int y, const char* text, int length) {
    // One trailing space is left out of the width but still placed: for "Total " 5 characters are
    // measured and 6 are fitted into that width. A line of a single space is measured as it is.
    int measured = length;
    if (measured > 1 && text[measured - 1] == ' ') --measured;
    SIZE onPaper{0, 0};
    GetTextExtentPoint32(printer, text, measured, &onPaper);
    // Static and shared by all calls, so drawing has to stay on one thread.
    static int advances[kMaxPlacedCharacters];
    static char classes[kMaxPlacedCharacters];
    GCP_RESULTS placement{};
    placement.lStructSize = sizeof placement;
    placement.lpDx = advances;
    placement.lpClass = classes;
    placement.nGlyphs = kMaxPlacedCharacters;
    std::fill(classes, classes + kMaxPlacedCharacters, char(GCPCLASS_LATIN));
    const int placed = std::min(length, kMaxPlacedCharacters);
    // The advances come from the printer but are drawn on `dc`, which gives the line its paper
    // width. If placement fails, the whole line is drawn with the device context's own spacing.
    if (GetCharacterPlacement(printer, text, placed, onPaper.cx, &placement, GCP_JUSTIFY | GCP_MAXEXTENT) != 0)
        ExtTextOut(dc, x, y, 0, nullptr, text, UINT(placed), advances);
    else
        TabbedTextOut(dc, x, y, text, length, 0, nullptr, 0);
}

}  // namespace

void CZylReportTextComponent::OnDraw(HDC dc) const {
    {
        // The inner block ends the tools before the text is drawn, so their pen and background
        // settings do not reach it.
        OutlineTools tools(dc, *this);
        const std::vector<POINT> corners = PageCorners();
        Polygon(dc, corners.data(), int(corners.size()));
    }
    // A tracked text shows its outline alone.
    if (IsTracking()) return;
    const int saved = SaveDC(dc);
    HFONT font = repCreateTextFont(*this, GetRotation());
    // DrawTextLines starts from the font selected here, so this must come before the call.
    SelectObject(dc, font);
    SetTextColor(dc, GetFontProperties().m_color);
    DrawTextLines(dc);
    RestoreDC(dc, saved);
    DeleteObject(font);
}

// Lays the lines out upright in layoutRect and turns just the starting point of each; the turned
// font does the rest. Breaking and measuring share one device context, so widths, wrapping and
// alignment agree with each other.
void CZylReportTextComponent::DrawTextLines(HDC dc) const {
    const CString text = laidOutText();
    const int angle = GetRotation();
    const int saved = SaveDC(dc);
    // The selected font at the height of the point size and turned with the
    // component.
    LOGFONT selected{};
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof selected, &selected);
    LOGFONT wanted = selected;
    int height = 0;
    // Without a font record, or for a point size the table does not know, the selected font keeps
    // its height.
    if (GetProperty(OD_PROP_FONT) && repFontHeightForPointSize(GetFontProperties().m_pointSize, height))
        wanted.lfHeight = height;
    // Escapement and orientation count in tenths of a degree, so the rotation is used in that
    // unit.
    wanted.lfEscapement = wanted.lfOrientation = angle;
    HFONT turned = nullptr;
    if (wanted.lfHeight != selected.lfHeight || wanted.lfEscapement != selected.lfEscapement ||
        wanted.lfOrientation != selected.lfOrientation) {
        turned = CreateFontIndirect(&wanted);
        SelectObject(dc, turned);
    }
    {
        repTextMeasuring measuring(dc);
        const CRect rect = layoutRect();
        std::vector<repTextLine> lines;
        repBreakLines(measuring.dc(), text.GetString(), int(text.GetLength()), (GetFormat() & SingleLine) != 0,
                      (GetFormat() & WordBreak) != 0, rect.Width() + 1, lines);
        std::vector<SIZE> sizes;
        int blockHeight = 0;
        for (const repTextLine& line : lines) {
            sizes.push_back(measuring.extent(text.GetString() + line.start, line.length));
            blockHeight += sizes.back().cy;
        }
        int horizontal = 0, vertical = 0;
        repGetTextAttribute(*this, REP_TEXT_HORZ_ALIGNMENT, horizontal);
        repGetTextAttribute(*this, REP_TEXT_VERT_ALIGNMENT, vertical);
        int y = rect.top;
        // Vertical alignment applies to single-line texts; others start at the top. With top 60,
        // bottom 100 and a block 20 high, centred gives y = 70 and bottom gives 80.
        if (GetFormat() & SingleLine) {
            if (vertical == 1) y = rect.top + (rect.bottom - blockHeight - rect.top) / 2;
            if (vertical == 2) y = rect.bottom - blockHeight;
        }
        SetBkMode(dc, TRANSPARENT);
        std::vector<POINT> corners = PageCorners();
        // Clip regions are in device units, so the corners are converted first.
        LPtoDP(dc, corners.data(), int(corners.size()));
        HRGN inside = CreatePolygonRgn(corners.data(), int(corners.size()), WINDING);
        // Narrows the existing clip region instead of replacing it. It works on a copy, so the
        // region can be deleted at once.
        ExtSelectClipRgn(dc, inside, RGN_AND);
        DeleteObject(inside);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        const CRect bounds = GetBounds();
        // The centre must be the one layoutRect turned back about, or the lines would drift off
        // the outline.
        const CODTransform turn =
            CODTransform::Rotation(angle, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
        for (size_t i = 0; i < lines.size(); ++i) {
            const char* start = text.GetString() + lines[i].start;
            const int length = lines[i].length;
            int x = rect.left;
            if (horizontal == 1) x = rect.left + (rect.right - sizes[i].cx - rect.left) / 2;
            if (horizontal == 2) x = rect.right - sizes[i].cx;
            const POINT at = turn.Apply(POINT{x, y});
            if (measuring.onPrinter())
                drawPrinterSpaced(dc, measuring.dc(), at.x, at.y, start, length);
            else
                TextOut(dc, at.x, at.y, start, length);
            // Advances in the upright layout; the turn is applied anew to each line's start.
            y += sizes[i].cy;
        }
    }
    RestoreDC(dc, saved);
    if (turned) DeleteObject(turned);
}
