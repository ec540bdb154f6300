#pragma once
// The curve editor control, window class "BmpxCurveControl" (registered
// while the library is loaded): transfer curves mapping 0..255 to 0..255,
// edited by dragging their control points. A control holds curves added
// with crvctlAddCurve; the current one is shown and edited. Every finished
// edit is told to the parent as WM_COMMAND with the control's id in the low
// word of wParam, CRVCTL_CHANGED in the high word and the control's window
// in lParam: at the end of a drag, one second after the last move of a
// paused drag, after a Shift-click deleted a point, a reset and a load.
// Mouse: a press selects the control point under it (or inserts one on the
// curve) and drags it, keeping 4 units from its neighbours in x;
// Shift-click deletes an inner point (a beep when none is within 4 units).
#include <windows.h>

#define CRVCTL_CHANGED 100

// Reset types: the control points (0, 0)-(w, h), (0, h)-(w, h), (0, 0)-(w, 0),
// (0, h)-(w, 0), (0, h)-(w/2, 0)-(w, h), (0, 0)-(w/2, h)-(w, 0); any other
// type is the first.
#define CRVCTL_IDENTITY 0
#define CRVCTL_HIGH_LINE 1
#define CRVCTL_LOW_LINE 2
#define CRVCTL_INVERSE 3
#define CRVCTL_VALLEY 4
#define CRVCTL_PEAK 5
#define CRVCTL_DEFAULT_TYPE (-1)

extern "C" {

// Appends a curve reset to `type`, spline (not linear), drawn in the
// control's client rectangle less one pixel at the left and top and two at
// the right and bottom, in the curve colour with end points, the selected
// point and the inner points' outlines in theirs (`spareColour` is not
// used). Its index; 0 when the window is no curve control. The current
// curve stays as it was.
int crvctlAddCurve(HWND hwnd, int type, COLORREF curveColour, COLORREF spareColour, COLORREF endPointColour,
                   COLORREF selectedColour, COLORREF innerPointColour);
// Makes curve `index` current, recomputed and repainted. The previous
// current index (-1 for none); 0, nothing changed, when there is no curve
// `index`; -1 when the window is no curve control.
int crvctlSetCurrentCurve(HWND hwnd, unsigned index);
// The current index; -1 for none or when the window is no curve control.
int crvctlGetCurrentCurve(HWND hwnd);
// The table of curve `index` (-1: the current one): the curve's point (x,
// y alternating) at every x from its first control point's to its last
// one's. The table stays the control's and holds until the curve changes.
// Either output may be null. 1, or 0 when there is no such curve.
BOOL crvctlGetCurve(HWND hwnd, int index, int** points, unsigned* count);
// Resets the current curve to `type` (CRVCTL_DEFAULT_TYPE: the type it
// was added with), recomputed, repainted and told to the parent. 1, or 0
// without a current curve.
BOOL crvctlResetCurve(HWND hwnd, int type);
// Straight lines between the current curve's control points instead of the
// spline, from its next recomputation on. 1, or 0 without a current curve.
BOOL crvctlSetEnableCurveLinear(HWND hwnd, BOOL enable);
// Loads or saves the control's curves as a curve set (default extension
// "crs") through the utility library's file dialog (zylutil/file_io.h),
// starting from `path` (null: the file last loaded or saved; a name
// without folder lies in the configuration folder's "Oper"), with the
// dialog's `flags` and `title` (may be null). With DLGFIO_DEFAULTNAME a
// set named "default" takes the extension "$rs". The dialog's result (4
// loaded: the current curve is recomputed, repainted and told to the
// parent; 8 saved); 0 when the window is no curve control.
int crvctlUseFileIO(HWND hwnd, LPCSTR path, UINT flags, LPCSTR title);

// The curve control test dialog ("BmpxCurveControl"): one curve to edit,
// "&Reset" and "&File..." (load or save it as a set), a beep for every
// change the control tells. The dialog's result.
INT_PTR bmpxTestSliderEdit(void);

}  // extern "C"
