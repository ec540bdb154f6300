// The curve control's exported functions, each on the handler of the
// control window it is given.
#include <pixutil/curve_control.h>
#include <zylutil/file_io.h>

#include <new>

#include "curve_handler.h"

using pixutil::CBmpxCurve;
using pixutil::CBmpxCurveHandler;

// The new curve holds the control points of its type but an empty table, because the constructor
// does not compute one. Adding it does not make it current either: crvctlSetCurrentCurve does
// both. The handler takes ownership of the pointer. The fourth argument is ignored.
extern "C" int crvctlAddCurve(HWND hwnd, int type, COLORREF curveColour, COLORREF, COLORREF endPointColour,
                              COLORREF selectedColour, COLORREF innerPointColour)
{
    CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    if (handler == nullptr) return 0;
    auto* curve = new (std::nothrow) CBmpxCurve(type);
    if (curve == nullptr) return 0;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // A client area 258 pixels wide gives left 1 and right 256, a width of 255, so a curve with x
    // maximum 255 gets exactly one pixel per unit.
    curve->SetDrawRect(RECT{client.left + 1, client.top + 1, client.right - 2, client.bottom - 2});
    curve->SetColours(curveColour, endPointColour, selectedColour, innerPointColour);
    return handler->Add(curve);
}

extern "C" int crvctlSetCurrentCurve(HWND hwnd, unsigned index)
{
    CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    return handler != nullptr ? handler->SetCurrent(index) : -1;
}

extern "C" int crvctlGetCurrentCurve(HWND hwnd)
{
    const CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    return handler != nullptr ? handler->CurrentIndex() : -1;
}

// Hands out the curve's own table, not a copy: the next ComputeTable rewrites it in place. The
// count is in points, so the array holds twice as many ints.
extern "C" BOOL crvctlGetCurve(HWND hwnd, int index, int** points, unsigned* count)
{
    const CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    CBmpxCurve* curve = handler != nullptr ? handler->Curve(index) : nullptr;
    if (curve == nullptr) return FALSE;
    // The table's points are pairs of ints: x and y alternate.
    if (points != nullptr) *points = const_cast<int*>(&curve->Table()->x);
    if (count != nullptr) *count = curve->TableCount();
    return TRUE;
}

extern "C" BOOL crvctlResetCurve(HWND hwnd, int type)
{
    const CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    CBmpxCurve* curve = handler != nullptr ? handler->Current() : nullptr;
    if (curve == nullptr) return FALSE;
    curve->Reset(type);
    curve->ComputeTable();
    handler->Repaint();
    handler->Notify();
    return TRUE;
}

// Sets the flag alone. The table keeps its old shape until something calls ComputeTable, for
// example crvctlResetCurve.
extern "C" BOOL crvctlSetEnableCurveLinear(HWND hwnd, BOOL enable)
{
    const CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    CBmpxCurve* curve = handler != nullptr ? handler->Current() : nullptr;
    if (curve == nullptr) return FALSE;
    curve->SetLinear(enable != FALSE);
    return TRUE;
}

extern "C" int crvctlUseFileIO(HWND hwnd, LPCSTR path, UINT flags, LPCSTR title)
{
    CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(hwnd);
    if (handler == nullptr) return 0;
    const int result = handler->UseFileIO(path, flags, title);
    if (result == DLGFIO_LOADED) {
        // Builds the current curve's table anew from the loaded control points, so that it
        // replaces the one stored in the file before the repaint and the parent's notification.
        if (CBmpxCurve* curve = handler->Current()) curve->ComputeTable();
        handler->Repaint();
        handler->Notify();
    }
    return result;
}
