#pragma once
// KPX overlays: drawing kept with an image and shown over it in every view.
//
// An image's overlay has 16 planes (0 to 15). Each plane records what was
// drawn into it through an overlay drawing context, in order; the number of
// figures recorded is the plane's record position, and setting an earlier
// position takes back what was drawn since (undo). The overlay belongs to
// the image: it is copied, swapped and dropped with it (kpxCopyImage,
// bmpSwap, imgMove, bmpCreate, bmpFree, imgFree) but not by imgDuplicate.
// Which planes the views show is one setting for the display
// (ovlShowPlane).
//
// Coordinates are image pixels. Lines, polygons and markers join pixel
// centres; rectangles and ellipses cover the pixel area (x, y, width,
// height) and texts start at the pixel's top-left corner. Views draw them
// at their zoom; line widths, marker sizes (with kind bit 0x100) and texts
// keep their size in display pixels.
//
// Colours are overlay colour values: 0x80000000 + index, or a bare index
// 0 to 15, names an entry of the 16-colour table (ovlGetColorRef); any
// other value is a colour (0x00BBGGRR). The table is the standard
// 16-colour display: 0 black, 1 maroon, 2 green, 3 olive, 4 navy,
// 5 purple, 6 teal, 7 silver, 8 grey, 9 red, 10 lime, 11 yellow, 12 blue,
// 13 fuchsia, 14 aqua, 15 white.
#include "kpx/types.h"

#include <win/gdi.h>

extern "C" {

typedef struct KpxOverlayContext* HOVRDC;

enum : int {
    KPX_OVERLAY_PLANES = 16,
    KPX_OVERLAY_ERASE = 0x8000,  // ovrGetDC: the plane is erased first
};

// Marker kinds (ovrMarker): the low byte gives the shape; bit 0x100 keeps
// the size in display pixels at every zoom.
enum : int {
    KPX_MARKER_CROSS = 1,     // +
    KPX_MARKER_DIAGONAL = 2,  // x
    KPX_MARKER_SQUARE = 3,
    KPX_MARKER_DIAMOND = 4,
    KPX_MARKER_STAR = 5,      // + and x
    KPX_MARKER_FIXED_SIZE = 0x100,
};

// The colour of table entry 0 to 15; CLR_INVALID for another index.
COLORREF ovlGetColorRef(int index);
// The table entry nearest to a colour (least squared distance, the lower
// entry on a tie).
int ovlCvtColorRef(COLORREF colour);
// The planes the views show, bit p for plane p (-1: every plane); the
// previous setting (0xFFFF at start). The views are painted anew.
int ovlShowPlane(int planes);

// The bytes the image's overlay records take (0 without an overlay or
// image).
DWORD ovlGetSize(WORD buffer);
// Erases a plane of the image's overlay (-1: every plane). FALSE for a
// buffer without an image or another plane.
BOOL ovlDelete(WORD buffer, int plane);
// Drops the image's whole overlay. FALSE for a buffer without an image.
BOOL ovlFree(WORD buffer);
// The destination's overlay becomes a copy of the source's. FALSE when
// either holds no image.
BOOL ovlCopy(WORD source, WORD destination);
// Draws the shown planes of the overlay into the image's current frame:
// RGB pixels take the colours drawn, one-byte pixels the nearest colour of
// their lookup table (binary pixels 0 or 255). The overlay stays. FALSE for
// other kinds or a buffer without an image. `reserved` is accepted for the
// callers' sake.
BOOL ovlPlayToBmp(WORD buffer, int reserved = 0);

// A drawing context on a plane of an image's overlay; `flags`
// KPX_OVERLAY_ERASE erases the plane first. Null for a buffer without an
// image or another plane. Release it with ovrReleaseDC. Drawing with it
// records figures; ovrDrawView shows them.
HOVRDC ovrGetDC(WORD buffer, int plane, int flags);
BOOL ovrReleaseDC(HOVRDC context);
// The same context under the other pair of names.
HOVRDC ovrCreateDC(WORD buffer, int plane, int flags);
BOOL ovrDeleteDC(HOVRDC context);

// The settings of a context (a new one: colour entry 9, a solid pen one
// pixel wide, no fill, transparent text background of entry 0). Each
// answers the previous value, or 0 for a context that does not exist (the
// BOOL ones FALSE).
DWORD ovrSetColor(HOVRDC context, DWORD colour);
// Pen style (PS_SOLID, PS_DASH, PS_DOT, ...) and width in display pixels.
BOOL ovrSetPen(HOVRDC context, int style, int width);
// Fill of rectangles, ellipses and polygons: style 0 solid in `colour`,
// 1 none.
BOOL ovrSetBrush(HOVRDC context, int style, DWORD colour);
// Text background: 1 transparent, 2 opaque.
int ovrSetBkMode(HOVRDC context, int mode);
DWORD ovrSetBkColor(HOVRDC context, DWORD colour);

// Figures. Each FALSE for a context that does not exist or a null pointer.
BOOL ovrMoveTo(HOVRDC context, int x, int y);
// A line from the current point (which moves to the end).
BOOL ovrLineTo(HOVRDC context, int x, int y);
BOOL ovrLine(HOVRDC context, int x0, int y0, int x1, int y1);
BOOL ovrRectangle(HOVRDC context, int x, int y, int width, int height);
BOOL ovrEllipse(HOVRDC context, int x, int y, int width, int height);
// At least one point; the polygon is closed.
BOOL ovrPolygon(HOVRDC context, const POINT* points, int count);
BOOL ovrPolyline(HOVRDC context, const POINT* points, int count);
BOOL ovrTextOut(HOVRDC context, int x, int y, LPCSTR text);
// The size of a text in the overlay font.
BOOL ovrGetTextExtent(HOVRDC context, LPCSTR text, SIZE* size);
// A marker of half-size `size` drawn with a pen `width` wide.
BOOL ovrMarker(HOVRDC context, int x, int y, int kind, int size, int width);
// A line with an arrow head of `head` pixels at its end.
BOOL ovrLineArrow(HOVRDC context, int x0, int y0, int x1, int y1, int head);
// Two arms from the vertex to the ends in `armColour`, and the arc of
// radius `radius` between them in `arcColour`: with flag 4 from arm 1 to
// arm 2 counter-clockwise on the screen, else (flag 2) clockwise. `buffer`
// and `reserved` are accepted for the callers' sake.
BOOL ovrDrawAngle(WORD buffer, HOVRDC context, int vertexX, int vertexY, int x1, int y1, int x2, int y2, int radius,
                  DWORD armColour, DWORD arcColour, int reserved, DWORD flags);
// A rotated ellipse: centre (two doubles), semi-axes and angle (radians,
// the first axis from the x axis) in units that become pixels divided by
// `scaleX` and `scaleY` (each 1.0 when 0 or less).
BOOL ovrDrawArbitraryEllipse(HOVRDC context, const double* centre, double a, double b, double angle, double scaleX,
                             double scaleY);
// Values drawn as a curve along a line of points: the line in `lineColour`,
// and at each point its value standing off the line to its left (on the
// screen), the smallest value on the line and the largest `height` pixels
// away, joined in `curveColour`.
BOOL ovrDrawArbitraryDiagram(HOVRDC context, const POINT* points, const double* values, int count, double height,
                             DWORD lineColour, DWORD curveColour);

// The record position of the context's plane (-1 for a context that does
// not exist).
int ovrGetRecordPos(HOVRDC context);
// Takes back what was drawn into the plane after `position`. FALSE for a
// position beyond the record.
BOOL ovrSetRecordPos(HOVRDC context, int position);
// The text of the plane's figure `index` (0 the first drawn), copied cut
// to size - 1 characters when `text` is given: its whole length, or -1 when
// that figure is no text or there is none.
int ovrGetRecordText(HOVRDC context, int index, LPSTR text, int size);
// Erases the context's plane.
BOOL ovrReset(HOVRDC context);
// Shows the plane's figures in the views of its image at once (view 0:
// every view of it). `mode` is accepted for the callers' sake.
BOOL ovrDrawView(HOVRDC context, int view, int mode);

// Draws the outlines of every particle of the detection linked to
// `detection` (kpx/particles.h, as orvDrawOutlineParticle) into a plane of the image's overlay in an
// overlay colour value, in place of what the plane held, and repaints the
// image's views. The detection may belong to another buffer of the image's
// size (a shape drawn over the image); without particles the plane is left
// empty. FALSE for a buffer without an image or another plane.
BOOL ovrDrawDetection(WORD image, int plane, WORD detection, DWORD colour);

// The mouse tools' figures (kpx/mouse.h): whether any is shown, and
// recording them into plane 15 of an image's overlay.
BOOL dynsIsVisible(void);
BOOL dynsToOverlay(WORD buffer);

}  // extern "C"
