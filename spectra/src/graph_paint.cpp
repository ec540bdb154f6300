// Fonts, texts, lines and pens of the graph's drawing steps.
#include "graph_paint.h"

#include <cstdlib>
#include <cstring>

#include "module.h"
#include "renderer.h"
#include "win/dbcs.h"

namespace spectra_renderer {

HFONT makeTextFont(LONG height, LONG escapement, LONG orientation, LONG weight) {
    LOGFONT lf{};
    // Arial has no glyphs for the double-byte scripts: there the system's
    // own dialog font is taken.
    if (!GetSystemMetrics(SM_DBCSENABLED) || !GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf)) {
        // Cleared again because a failed query may have left the structure unusable.
        lf = LOGFONT{};
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = FF_SWISS;
        std::strcpy(lf.lfFaceName, "Arial");
    }
    // These fields are set for either face, so the system font gives only its face and character
    // set, not its size or slant.
    lf.lfHeight = height;
    lf.lfWidth = 0;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = FALSE;
    return CreateFontIndirect(&lf);
}

HFONT makeFont(int which) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    const tagSPCGRAPHFONT& f = g.fonts.font[which];
    LONG escapement = f.escapement, orientation = f.orientation;
    // The placeable metafile export wants the y title running upwards.
    if (which == SPCFONT_VERTICAL && spectra::module().metafileExport) {
        // Angles are in tenths of a degree, so this is a half turn. Only the local copies change,
        // and the stored font stays as it is.
        escapement -= 1800;
        orientation -= 1800;
    }
    // With height 300 and aspect 1.5 the font is made 200 high; the aspect must not be zero.
    const int height = static_cast<int>(f.height / g.aspect);
    return makeTextFont(height, escapement, orientation, which == SPCFONT_TITLE ? FW_BOLD : FW_NORMAL);
}

void drawText(HDC dc, int which, LONG x, LONG y, UINT align, const std::string& text) {
    if (text.empty()) return;
    HFONT f = makeFont(which);
    HGDIOBJ old = SelectObject(dc, f);
    const UINT oldAlign = SetTextAlign(dc, align);
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SetTextAlign(dc, oldAlign);
    // The font has to leave the device context before it is deleted, because GDI does not free a
    // selected object.
    SelectObject(dc, old);
    DeleteObject(f);
}

SIZE textSize(HDC dc, int which, const std::string& text) {
    HFONT f = makeFont(which);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(f);
    // Signs are dropped so that callers can halve and subtract the extents directly.
    return SIZE{std::abs(size.cx), std::abs(size.cy)};
}

// The extent's height is that of the font's cell, so it does not depend on the letter measured.
LONG charHeight(HDC dc, int which) { return textSize(dc, which, "X").cy; }

void line(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Takes x relative to the plot and adds the offset itself; callers must not add it beforehand.
void plotHeightLine(HDC dc, LONG x) {
    const POINT o = vurGraphState().offset;
    line(dc, o.x + x, o.y, o.x + x, o.y + 10000);
}

// If the pen cannot be created nothing is selected, and the destructor then leaves the context
// alone.
PenScope::PenScope(HDC dc, int style, int width, COLORREF colour)
    : dc_(dc), pen_(CreatePen(style, width, colour)), owned_(true), old_(pen_ ? SelectObject(dc, pen_) : nullptr) {}

// The module keeps its pen: this scope only selects it and puts the previous one back.
PenScope::PenScope(HDC dc, ModulePen pen)
    : dc_(dc), pen_(spectra::module().pens[pen]), owned_(false), old_(pen_ ? SelectObject(dc, pen_) : nullptr) {}

PenScope::~PenScope() {
    if (!pen_) return;
    // The old pen goes back first, since a pen still selected cannot be deleted. Nested scopes
    // therefore have to end in reverse order.
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(pen_);
}

COLORREF overlayColour(unsigned index) {
    static constexpr COLORREF colours[7] = {RGB(0, 255, 0),   RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                                            RGB(0, 255, 255), RGB(0, 0, 128),   RGB(0, 128, 0)};
    // The colours repeat after seven, so index 9 gives the third one, blue.
    return colours[index % 7];
}

}  // namespace spectra_renderer
