#pragma once
// The spectrum window's work overlays and modal picks: what processing and
// measuring commands show on the graph (a fitted curve with two marker
// lines, a channel range, guide lines), the conversions between x values,
// channels and the graph's logical coordinates (0 to 10000 on each axis),
// and the mouse picks, each a message loop of its own that ends on a
// button or when property 29 (the pick abort) becomes 1.
#include <windows.h>

#include "slot_types.h"

// The guide part of the measuring record: line A and line B (x1, y1, x2,
// y2), point A and point B (x, y), in logical coordinates; kind bit 0 draws
// line A, bit 1 line B, bit 2 the segment from point A to point B; the pen.
struct tagSPCGUIDELINES {
    LONG lineA[4];
    LONG lineB[4];
    LONG pointA[2];
    LONG pointB[2];
    DWORD kind;
    HPEN pen;
};

// The working record of one measuring tool run.
struct tagSPCMEASURE {
    WORD number;            // the slot's number
    tagSPCSLOT* slot;
    tagSPCHEADER* header;
    const double* values;
    LONG channelA, channelB;
    double levelA, levelB;
    HWND sheet;
    LONG row, column;
    tagSPCGUIDELINES guide;
};

// The module-wide flags of the picks: set while a position dialog is open
// (the view then ignores its own mouse actions), the measuring mode.
DWORD& vurPickModeFlag();
DWORD& vurMeasuringMode();
// The module's black and blue pens.
HPEN vurBlackPen();
HPEN vurBluePen();

// Overlays (stored; the setters that the Parts say redraw do so).
void vurSetWorkBand(LONG kind, double a, double b, double x1, DWORD shown1, double x2, DWORD shown2);
void vurSetRangeMarker(DWORD shown, LONG from, LONG to, DWORD asLines);
void vurSetGuideLines(const tagSPCGUIDELINES* guide);
// Draws the overlays of the active slot into the plot (logical mapping set,
// the plot at `origin`).
// The vertical line that follows the mouse while a position is picked (-1 none).
void vurSetTrackingLine(LONG logicalX);
void vurDrawWorkOverlays(HDC dc, tagSPCSLOT& slot, POINT origin);

// Logical coordinates.
LONG vurXToLogX(const tagSPCSLOT& slot, double x);
LONG vurLastLogX();
// A point of the view's client area in logical coordinates and back.
POINT vurViewToLogical(POINT client);
POINT vurLogicalToView(POINT logical);

// The displayed channels of a slot (0 the active one) from two x values.
DWORD vurScaleX(WORD number, double xFrom, double xTo, DWORD fitY);

// Picks. A position: the channel under the mouse when the left button goes
// up, its x in *x; 0 (and *x unchanged) when aborted. With `limited` the
// mouse stays on the start's side of the logical x `limit`.
LONG vurPickPosition(DWORD limited, LONG limit, double* x);
// One edge of a channel range (0 the first, 1 the second), kept 2 channels
// from the other edge; the range shown as the range marker.
void vurPickRangeEdge(tagSPCSLOT& slot, WORD edge, LONG* channel, LONG other, DWORD asLines);
// A point of a measurement: channel A or B (level A or B in mode 3); the
// callback after every move. The message that ended it: 0x201 confirms,
// 0x205 and 0x208 cancel (0x208 also after an abort).
typedef void (*SPCPICKCALLBACK)(tagSPCMEASURE* record, DWORD first);
DWORD vurPickRange(tagSPCMEASURE* record, DWORD first, SPCPICKCALLBACK callback);
// True while one of the picks runs (tests drive them with posted mouse messages).
bool vurPickRunning();
