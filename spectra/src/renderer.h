#pragma once
// The graph renderer: a slot drawn as a graph (frame, cursors, overlays,
// curve with its factor steps, zero line, model curves, work, range, guide
// and marker lines, labels with arrows, axes with their ticks and numbers,
// units, axis titles and the title) into any device context, and the
// bitmaps and metafiles made with it. The module-wide graph state below is
// shared by every rendering and set by the tools, dialogs and commands.
#include <windows.h>

#include "graph_tools.h"
#include "slot_types.h"

// The plot spans 0 to 10000 logical units on each axis inside a drawing of
// 12500 by 12500; margins 2000 left, 500 right, 1500 below, 1000 above.
constexpr LONG kGraphSpan = 12500;

// The default size of drawings made while the spectrum window does not
// exist (metafiles for exports and other modules).
constexpr int kDefaultGraphWidth = 800;
constexpr int kDefaultGraphHeight = 600;

// Polylines of this many points or more are drawn in pieces of
// kPolylinePiece points (each piece starting at the previous one's last
// point) unless the system draws long polylines in one call (the module's
// runningOnNT).
constexpr int kPolylineLimit = 16384;
constexpr int kPolylinePiece = 14336;

// One graph font: height in logical units (negative: character height),
// escapement and orientation in tenths of a degree.
struct tagSPCGRAPHFONT {
    LONG height;
    LONG escapement;
    LONG orientation;
};

// The axis font, the vertical font (the y-axis title) and the title font.
enum SpcGraphFont { SPCFONT_AXIS = 0, SPCFONT_VERTICAL = 1, SPCFONT_TITLE = 2 };

struct tagSPCGRAPHFONTS {
    tagSPCGRAPHFONT font[3];
};

// The view's fonts: (-320, 0, 0), (-320, 2700, 2700), (-400, 0, 0).
tagSPCGRAPHFONTS vurDefaultGraphFonts();

// A model curve over the displayed channels: y = p1 x + p2, p1 x^p2 or
// p1 e^(p2 x).
enum SpcModelStyle { SPCMODEL_LINEAR = 0, SPCMODEL_POWER = 1, SPCMODEL_EXPONENTIAL = 2 };

struct tagSPCBACKGROUND {
    DWORD shown;
    LONG style;  // SpcModelStyle
    double p1;
    double p2;
};

// The module-wide graph state: one for all slots, living as long as the module.
struct tagSPCGRAPHSTATE {
    DWORD drawing = 0;          // a rendering runs: a nested one and the mapping set-up do nothing
    DWORD metafileLayout = 0;   // the layout of the current or last rendering
    DWORD interactive = 1;      // the current rendering draws cursors and overlays
    POINT offset{0, 0};         // the plot's offset: 0/0, or 2000/1500 in the metafile layout
    double aspect = 1.0;        // max(1, 4 h / 3 w) of the target: font heights are divided by it
    // Recorded by renderings into the view, in device units.
    RECT xStrip{}, yStrip{}, plot{};
    RECT toolPlot{};  // the plot rectangle for the interactive tools
    // The view sets its fonts at its first initial update; drawings made
    // before the spectrum window exists take them too.
    tagSPCGRAPHFONTS fonts = vurDefaultGraphFonts();
    // The range marker: a highlighted (inverted) band or two lines.
    DWORD rangeLines = 0, rangeHighlighted = 0;
    LONG rangeFrom = 0, rangeTo = -1;
    tagSPCGUIDELINES guide{};
    // The work curve (style -1 none) and the two work lines (x values).
    LONG workStyle = -1;
    double workP1 = 0, workP2 = 0;
    double workLineX[2] = {0, 0};
    DWORD workLineShown[2] = {0, 0};
    tagSPCBACKGROUND background[2] = {{0, SPCMODEL_LINEAR, 0, 0}, {0, SPCMODEL_LINEAR, 0, 0}};
    LONG markerLines[4] = {-1, -1, -1, -1};  // channels, -1 none
    double logYNumberStep = 10;  // the kept number step of logarithmic y axes over several decades
};

tagSPCGRAPHSTATE& vurGraphState();
// Back to the defaults (module start).
void vurResetGraphState();

// Sets the mapping of the current layout on a device context (rectangle in
// device units, null: the view's client rectangle) and, when asked, records
// the strips and the tool plot rectangle. Nothing while a rendering runs.
void vurSetGraphMapping(HDC dc, const RECT* rect, DWORD recordStrips);

// Hands the current fonts to `old` (when given), then takes `fonts`.
void vurSetGraphFonts(const tagSPCGRAPHFONTS* fonts, tagSPCGRAPHFONTS* old);

// The axes of a rendering (the mapping set): ticks and numbers of both
// axes, then units, axis titles and (when asked) the title.
void vurDrawAxisTicks(HDC dc, tagSPCSLOT& slot);
void vurDrawAxisTexts(HDC dc, const tagSPCSLOT& slot, DWORD withTitle);

// A polyline, in pieces unless the system draws long ones in one call.
void vurPolyline(HDC dc, const POINT* points, int count);
