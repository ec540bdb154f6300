#pragma once
// Arrow heads at the ends of report lines, in page units: the shape of a
// head for its style and the line's pen width w, its drawing and what it
// adds to the line's outline. A head sits at the tip T with the shaft
// coming from F.
#include <windows.h>

#include <vector>

enum repArrowStyle : int {
    REP_ARROW_NONE = 0,
    REP_ARROW_TRIANGLE = 1,  // filled, length max(2w, 15), half-angle 26 degrees
    REP_ARROW_OPEN = 2,      // two strokes from the tip, length max(4w, 15)
    REP_ARROW_BAR = 3,       // across the end, half-length max(1.5w, 8)
    REP_ARROW_BARBED = 4,    // filled tip, corner, notch, corner; length max(2w, 15)
    REP_ARROW_DOT = 5,       // filled circle, radius max(w, 5)
    REP_ARROW_DIAMOND = 6,   // filled, centred on the tip, half-length max(1.5w, 5)
};

struct RepArrowHead {
    int style = REP_ARROW_NONE;
    // Triangle: T, C1, C2. Open arrow and bar: T, C1, C2 for the strokes
    // T-C1 and T-C2. Barbed: T, C1, notch, C2. Diamond: the point behind
    // the tip, C1, the point beyond it, C2. C1 and C2 are the back corners.
    std::vector<POINT> points;
    // Dot: the circle's box.
    RECT box{};
};

// The head of that style; style none for other styles, and for heads that
// need the shaft's direction when F and T coincide.
RepArrowHead repMakeArrowHead(POINT from, POINT tip, int style, int width);
// Whether the line's end moves back by the pen width under such a head.
bool repArrowCutsLine(int style);
// The points that the head adds to the line's outline: the polygon of a
// triangle or barbed head, the dot's box, a square about the tip for the
// others (half-side max(4w, 15), max(1.5w, 8), max(1.5w, 5)).
std::vector<POINT> repArrowOutline(POINT from, POINT tip, int style, int width);
// Draws the head with geometric pens of the width in the brush's colour;
// filled heads take the brush selected in the DC.
void repDrawArrowHead(HDC dc, POINT from, POINT tip, int style, int width, const LOGBRUSH& brush);
