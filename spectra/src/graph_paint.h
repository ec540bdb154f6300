#pragma once
// What the drawing steps of a rendering share: the graph fonts made for
// one text, texts and lines in logical units of the graph, pens. Every
// font is made for its text and deleted after it.
#include <windows.h>

#include <string>

namespace spectra_renderer {

// A font of the graph and of the printed texts: Arial (true-type
// precision, proof quality, swiss family), or on a system with a
// double-byte character set (SM_DBCSENABLED) the stock default GUI font's
// description, with the given height, escapement, orientation and weight,
// upright and plain. The caller deletes it.
HFONT makeTextFont(LONG height, LONG escapement, LONG orientation, LONG weight);

// The graph font `which` (SpcGraphFont), its height divided by the aspect
// factor; the caller deletes it.
HFONT makeFont(int which);

// A text at a logical point with an alignment (TA_*), in a font made for it.
void drawText(HDC dc, int which, LONG x, LONG y, UINT align, const std::string& text);

// The extent of a text in a graph font, in logical units (both positive).
SIZE textSize(HDC dc, int which, const std::string& text);

// The character height h of the texts' placing: that of "X" in the font.
LONG charHeight(HDC dc, int which);

void line(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2);

// A vertical line over the full plot height at the plot's logical x.
void plotHeightLine(HDC dc, LONG x);

// The module's pens (made at its start): the frame, cursor 1, cursor 2,
// the curve and the dotted pen.
enum ModulePen { PEN_FRAME = 0, PEN_CURSOR1 = 1, PEN_CURSOR2 = 2, PEN_CURVE = 3, PEN_DOTTED = 4 };

// Selects a pen for its scope: a new one (deleted at the end) or one of
// the module's.
class PenScope {
public:
    PenScope(HDC dc, int style, int width, COLORREF colour);
    PenScope(HDC dc, ModulePen pen);
    ~PenScope();
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
    bool ok() const { return pen_ != nullptr; }

private:
    HDC dc_;
    HPEN pen_;
    bool owned_;
    HGDIOBJ old_;
};

constexpr COLORREF kCurveColour = RGB(255, 0, 0);
constexpr COLORREF kArrowColour = RGB(128, 128, 128);
constexpr COLORREF kStepTextColour = RGB(0, 0, 255);

// The colour of an overlay by its colour index 0 to 6.
COLORREF overlayColour(unsigned index);

}  // namespace spectra_renderer
