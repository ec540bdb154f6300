#pragma once
// The spectrum window's work overlays and modal picks: what processing and
// measuring commands show on the graph (a fitted curve with two marker
// lines, a channel range, guide lines), the conversions between x values,
// channels and the graph's logical coordinates (0 to 10000 on each axis),
// and the mouse picks, each a message loop of its own that ends on a
// button or when property 29 (the pick abort) becomes 1.
#include <windows.h>

#include "slot_types.h"
#include "spectra/spectra.h"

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

// The work items of the graph, kept in the renderer's graph state
// (renderer.cpp): the work curve and lines (not redrawn), the range marker
// and the guide lines (redrawn).
void vurSetWorkBand(LONG kind, double a, double b, double x1, DWORD shown1, double x2, DWORD shown2);
void vurSetRangeMarker(DWORD shown, LONG from, LONG to, DWORD asLines);
void vurSetGuideLines(const tagSPCGUIDELINES* guide);

// Logical coordinates.
LONG vurXToLogX(const tagSPCSLOT& slot, double x);
LONG vurLastLogX();
// A point of the view's client area in logical coordinates and back.
POINT vurViewToLogical(POINT client);
POINT vurLogicalToView(POINT logical);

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
// The label dialog's loops. A label's logical text rectangle moved with
// the mouse, which starts on its top-left corner, kept inside the plot or
// (`inPlot` 0) the view: TRUE and the moved rectangle, FALSE (unchanged)
// when it was not moved, Escape or the right button cancelled or the pick
// was aborted. The channel chosen as a label's anchor, a vertical line and
// a dotted one from the label's logical point `from` to the curve showing
// it, taken by the left button; -1 for Escape, the right button or an
// abort.
BOOL vurTrackLabelRect(RECT* logical, BOOL inPlot);
LONG vurPickAnchor(const tagSPCSLOT& slot, POINT from);

// ---- interactive tools on the view's graph

// The view's mouse messages, the cross-hair's end and the busy test are
// the calls of view_state.h (vurViewMouse, vurToolMouse, vurEndCrosshair,
// vurToolBusy).
// The cross-hair is shown while the mouse moves over the plot (the window
// turns it on and off).
void vurEnableCrosshair(DWORD on);
DWORD vurCrosshairEnabled();
// True while one of the dragging tools (cursors, stretch, cross-hair)
// holds the mouse.
bool vurToolRunning();

// Conversions of the tools: a logical x as an offset from the first
// displayed channel, a logical y as a value of the y display range.
LONG vurLogXToOffset(LONG logicalX, const tagSPCSLOT& slot);
double vurLogYToDisplayValue(LONG logicalY, const tagSPCSLOT& slot);

// The read-out texts: x (an x cursor), value (cross-hair, tracking line;
// `values` null for the slot's own), y (a y cursor at a logical y), range
// edge. Trailing zeros of the x value are removed.
void vurXReadout(const tagSPCSLOT& slot, LONG channel, char* out, size_t size);
void vurValueReadout(const tagSPCSLOT& slot, LONG channel, const double* values, char* out, size_t size);
void vurYReadout(const tagSPCSLOT& slot, LONG logicalY, char* out, size_t size);
void vurRangeEdgeReadout(const tagSPCSLOT& slot, LONG channel, char* out, size_t size);

// The read-out callback registered under the active slot's read-out key
// (none for a reciprocal x axis); bound again when the active slot or its
// key changes.
SPCCURSORINFOPROC vurBindCursorInfo();
// The registry of read-out callbacks lives from module start to its end.
void vurCursorInfoInit();
void vurCursorInfoExit();

// The y scroll state of a slot after its y display range changed: origin
// min(0, data minimum, y minimum); position (y minimum - origin) / full
// range in thousandths; page at least 1.
void vurUpdateYScroll(tagSPCSLOT& slot);

// ---- the view commands of the spectrum window (active slot)
void vurZoomInX();         // 7500
void vurZoomOutX();        // 7501
void vurZoomInY();         // 7504
void vurZoomOutY();        // 7505
void vurAutoScaleActive(); // 7506
void vurFullView();        // 7507
void vurToggleLogX();      // 7508
void vurToggleLogY();      // 7509
void vurFitOverlayY();     // 7512
void vurToggleAutoScaleY();  // 7578
// The scale dialog (7573): IDOK when the new ranges were set.
INT_PTR vurScaleDialog();

// Deactivating the application ends every modal pick (the abort request).
void vurAbortPicksOnDeactivate(WPARAM active);

// The rectangle editor: a logical rectangle of the plot moved and sized
// with the mouse until the right button goes up (TRUE, rectangle
// returned) or a middle button up or an abort (FALSE, unchanged).
BOOL vurEditRect(RECT* logical);
// The part of a logical rectangle (either orientation) a logical point
// hits, `margin` logical units around its edges counting as the edge.
enum class SpcRectHit { None, Inside, Left, Right, Bottom, Top, LeftBottom, RightBottom, LeftTop, RightTop };
SpcRectHit vurRectHit(const RECT& logical, POINT point, SIZE margin);
