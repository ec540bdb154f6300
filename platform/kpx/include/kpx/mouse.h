#pragma once
// KPX mouse tools: modal loops over the message queue on the focused view.
//
// A tool takes the mouse messages of the focused view's window (client
// coordinates, turned into image pixels at the view's zoom and scroll),
// shows its figure (a rubber band) over the image while the user works,
// and ends with the message that ended it: 513 (WM_LBUTTONDOWN, the left
// button), 516 (WM_RBUTTONDOWN, the right button) or 519 (WM_MBUTTONDOWN,
// the middle button). Escape cancels a tool as the middle button does.
// Every other message is dispatched as usual while the tool runs. Without
// a focused view a tool ends at once with 0 (tools that answer a double:
// DBL_MAX; a memory block: none).
//
// Point tools (mouGetPoint, mouGetLine, mouGetFullLine, mouGetRow,
// mouGetCol, mouGetCrossLW, mouGetAngle) end with their last point. Figure
// tools that the user may go on adjusting (mouGetRect, mouGetArbitraryRect,
// mouGetArbitraryEllipse) are confirmed with the right button (516).
// Polylines end with a double click or the right button.
#include "kpx/types.h"

#include <win/kernel.h>

extern "C" {

inline constexpr int KPX_MOUSE_LEFT = 0x201;    // 513
inline constexpr int KPX_MOUSE_RIGHT = 0x204;   // 516
inline constexpr int KPX_MOUSE_MIDDLE = 0x207;  // 519

// Mouse contexts (mouSetContext): a caller that takes the mouse for its own
// tools sets KPX_MOUSE_TAKEN (clicks on views then do not move the focus)
// and gives it back with KPX_MOUSE_GIVEN_BACK.
enum : LONG {
    KPX_MOUSE_TAKEN = 0x7FFFFFFF,
    KPX_MOUSE_GIVEN_BACK = 0x7FFFFFFE,
    KPX_MOUSE_TOOL = 0x7FFFFFFD,
};
LONG mouGetContext(void);
// The previous context (0 at start).
LONG mouSetContext(LONG context);

// Called with every mouse message a tool takes (the pixel under it and the
// message's key flags); the previous procedure.
typedef void (CALLBACK* KPXMOUSEPROC)(UINT message, int x, int y, WPARAM keys);
KPXMOUSEPROC mouSetCallBack(KPXMOUSEPROC proc);
// Called by mouGetArbitraryRect whenever its rectangle changes: its four
// corners as pixels and as eight doubles (x, y pairs).
typedef void (CALLBACK* KPXRECTPROC)(const POINT* corners, const double* exact);
KPXRECTPROC mouSetArbitraryRectCB(KPXRECTPROC proc);

// Hiding the cursor while a button is held in a tool (on at start); the
// previous state.
BOOL mouEnableAutoHide(BOOL on);
// Keeping the cursor inside the view while a tool runs (off at start); the
// previous state.
BOOL mouClipCursor(BOOL on);
// The overlay colour entries of the tools' figures: `which` 0 and 1 the
// first (14 at start), 2 the second (11). mouSetCursorColor answers the
// previous entry; -1 for another `which`.
int mouGetCursorColor(int which);
int mouSetCursorColor(int which, int index);
// Limits of the rectangles mouGetRect draws (0: none). FALSE when a
// minimum exceeds its maximum.
BOOL mouSetRectLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
// The key flags (MK_SHIFT 4, MK_CONTROL 8, ...) of the last mouse message a
// tool took.
DWORD mouGetCursorKey(void);

// Moves the cursor onto a pixel of the focused view; the tools start from
// it. FALSE without a focused view.
BOOL mouSetCursorPos(int x, int y);
// The pixel the tools start from, without moving the cursor.
BOOL mouSetLastCursorPos(const POINT* pixel);
// Waits for the next mouse message of the focused view: its pixel and the
// message (WM_MOUSEMOVE, a button message; 519 on Escape). `wait` is
// accepted for the callers' sake.
int mouGetCursorPos(POINT* pixel, int wait);
// Scrolls the focused view so that the pixel is shown (centred when it was
// not). TRUE when the view scrolled. `mode` is accepted for the callers' sake.
BOOL mouScrollPoint(POINT* pixel, int mode);

// A point: the pixel of the next button press.
int mouGetPoint(POINT* pixel);
// A line from (x0, y0) that follows the mouse; a press ends it at its pixel.
int mouGetLine(int x0, int y0, POINT* end);
// A line dragged with the left button (513 when released). `flags`:
// 0x8000000 horizontal, 0x10000000 vertical, 0x4000000 horizontal or
// vertical as the drag runs more; other bits are accepted. The two -1
// values are accepted for the callers' sake.
int mouGetFullLine(POINT* start, POINT* end, int reserved1, int reserved2, DWORD flags);
// A row or column that follows the mouse; a press picks it.
int mouGetRow(int* row);
int mouGetCol(int* column);
// A cross-hair that follows the mouse; a press ends it at its pixel. In
// `flags` (in and out) bit 24 tells whether Shift and bit 27 whether Ctrl
// was held at the press; the other bits stay. The two -1 values are
// accepted for the callers' sake.
int mouGetCrossLW(POINT* pixel, int reserved1, int reserved2, DWORD* flags);
// A rectangle (inclusive pixels) starting from `rect` when that holds one:
// the left button drags a new one, or moves it when pressed inside it;
// the right button confirms (516, `rect` set). The limits of
// mouSetRectLimits hold.
int mouGetRect(RECT* rect);
// The same; the two values are accepted for the callers' sake.
int mouGetSearchRect(RECT* rect, int reserved1, int reserved2);
// A rotated rectangle: the left button drags its first side, the mouse
// then sets its width and a left press fixes it; the right button confirms
// (516). Its corners in order (the first side from corner 0 to corner 1)
// as pixels and as eight doubles (with flag 0x20 in the image's calibrated
// units: pixel positions times "ScaleX" and "ScaleY"); either may be null.
// The values after `flags` are accepted for the callers' sake.
int mouGetArbitraryRect(POINT* corners, double* exact, DWORD flags, int reserved1, int reserved2, int reserved3,
                        int reserved4, int reserved5);
// The ellipse inside such a rectangle (flag 0x400: the circle over the
// first side): its centre, semi-axes and angle (radians, of the first side
// from the x axis, y downwards), in units that become pixels divided by
// `scaleX` and `scaleY`: the image's pixel sizes ("ScaleX", "ScaleY") with
// flag 0x20, else 1.0. Any output may be null.
int mouGetArbitraryEllipse(double* centre, double* a, double* b, double* angle, double* scaleX, double* scaleY,
                           DWORD flags);
// Two arms from a vertex: the left button drags the first arm, a press
// ends the second. The angle in degrees, 0 to 360, from arm 1 to arm 2
// counter-clockwise on the screen (flag 2: clockwise), with the points
// taken through the point mapper (CKpxSetPointMapper) when one is set;
// DBL_MAX without a result. The pixels go to the outputs (each may be null).
double mouGetAngle(POINT* vertex, POINT* end1, POINT* end2, int radius, DWORD colour, int reserved1, int reserved2,
                   DWORD flags);

// Moves the particles of the detection linked to `detection`
// (kpx/particles.h): their outline pixels are shown over the focused view and
// follow a drag with the left button. The release ends it with 513 and the
// drag's displacement in pixels to `dx` and `dy`; the right button (516),
// the middle button or Escape (519) end it with the outputs untouched. 0
// (outputs untouched) for a null output, a detection without particles or
// no focused view.
int mouMoveDetection(WORD detection, int* dx, int* dy);

// A polygon block: global memory holding a 32-bit count n followed by n
// pairs of 32-bit coordinates (zero). Null for a negative count or no
// memory. The caller frees it (GlobalFree).
HGLOBAL polyAlloc(int count);
// A polyline as a polygon block: each left press adds a vertex, moving
// with the left button held adds vertices as it goes; a double click (its
// point added) or the right button ends it. None without two vertices, or
// when cancelled. The values are accepted for the callers' sake.
HGLOBAL mouGetPolyLine(int option1, int option2, int reserved1, int reserved2, int reserved3, int reserved4);
HGLOBAL mouGetPolygon(int flags);
// A figure as a polygon block of its outline. Kinds: 0x4000000 polygon
// (variant 2 vertex by vertex, else dragged freehand), 0x8000000 smooth
// curve through the vertices, 0x10000000 smooth curve near the vertices
// (`tension` 0 to 100 their pull; both closed when `closure` is not 0),
// 0x2000000 ellipse and 0x1000000 circle in a dragged box, 0x400000
// rectangle, 0x80000 rotated ellipse, 0x800000 rotated rectangle and
// 0x100000 rotated square (drawn as mouGetArbitraryRect, ending with the
// press that fixes the width). None when cancelled or for another kind.
HGLOBAL mouGetShape(DWORD kind, int reserved1, int reserved2, int variant, double tension, int closure, DWORD flags);

// Figures shown over the focused view until mouClearObjects (in the first
// cursor colour). A full cross reaches `halfWidth` and `halfHeight` pixels
// from its centre (-1: across the image), leaving `gap` pixels free round
// it, drawn `width` pixels wide.
BOOL mouDrawLine(int x0, int y0, int x1, int y1);
BOOL mouDrawFullCross(int x, int y, int halfWidth, int halfHeight, int gap, int width);
BOOL mouDrawEllipse(int x, int y, int radiusX, int radiusY);
BOOL mouClearObjects(void);

// Maps a pixel position (two doubles, in place) to the caller's
// coordinates.
typedef void (CALLBACK* KPXPOINTMAPPER)(double* point, ULONG_PTR user, LONG reserved);

}  // extern "C"

// Installs a point mapper for its life (the one before comes back after).
class CKpxSetPointMapper {
public:
    CKpxSetPointMapper(KPXPOINTMAPPER mapper, ULONG_PTR user, LONG reserved);
    ~CKpxSetPointMapper();
    CKpxSetPointMapper(const CKpxSetPointMapper&) = delete;
    CKpxSetPointMapper& operator=(const CKpxSetPointMapper&) = delete;

private:
    KPXPOINTMAPPER previous_;
    ULONG_PTR previousUser_;
};
