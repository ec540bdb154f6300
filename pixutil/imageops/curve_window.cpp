// The curve control's window: its class, its handler made and dropped with
// the window, a black frame around it, painting and the mouse on the
// current curve, and the notification of changes to the parent.
#include <pixutil/curve_control.h>

#include "curve_handler.h"

namespace pixutil {
namespace {

// Implements the curve control as a window class whose state is a heap-allocated handler, kept in
// a window property so that the window procedure can find it by window handle. A press starts a
// drag on the current curve, moves continue it and restart the curve's timer, and the parent is
// told when the timer fires or the button is released. The handler lives from WM_CREATE to
// WM_DESTROY; messages outside that span get default handling alone.
constexpr char kHandlerProperty[] = "BmpxCurveHandler";
// CS_GLOBALCLASS lets other modules of the process create the control by its class name; the
// redraw flags repaint all of it when its size changes.
constexpr UINT kClassStyle = CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | SS_BLACKFRAME;

POINT positionOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void create(HWND window)
{
    auto* handler = new CBmpxCurveHandler(window);
    ::SetProp(window, kHandlerProperty, handler);
    // The frame child reaches one pixel beyond the client area on all sides: a client area of 200
    // by 100 gets a frame of 202 by 102 at (-1, -1).
    RECT client{};
    ::GetClientRect(window, &client);
    ::CreateWindow("static", "", kFrameStyle, -1, -1, client.right + 2, client.bottom + 2, window, nullptr,
                   reinterpret_cast<HINSTANCE>(::GetWindowLongPtr(window, GWLP_HINSTANCE)), nullptr);
}

void destroy(HWND window)
{
    // The handler is looked up through the property, so it has to be deleted before the property
    // is removed.
    delete CBmpxCurveHandler::Of(window);
    ::RemoveProp(window, kHandlerProperty);
}

LRESULT CALLBACK curveControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        create(window);
    } else if (message == WM_DESTROY) {
        destroy(window);
    } else if (CBmpxCurveHandler* handler = CBmpxCurveHandler::Of(window)) {
        switch (message) {
        case WM_PAINT: handler->Paint(); break;
        case WM_LBUTTONDOWN: handler->ButtonDown(wParam, positionOf(lParam)); break;
        case WM_MOUSEMOVE: handler->MouseMove(positionOf(lParam)); break;
        case WM_LBUTTONUP: handler->ButtonUp(positionOf(lParam)); break;
        case WM_TIMER: handler->Timer(wParam); break;
        default: break;
        }
    }
    // Handled messages come here too; for WM_PAINT, BeginPaint has already validated the region by
    // then.
    return ::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

CBmpxCurveHandler::~CBmpxCurveHandler()
{
    for (INT_PTR i = 0; i < m_curves.GetSize(); ++i) delete m_curves[i];
}

CBmpxCurveHandler* CBmpxCurveHandler::Of(HWND window)
{
    return window != nullptr ? static_cast<CBmpxCurveHandler*>(::GetProp(window, kHandlerProperty)) : nullptr;
}

CBmpxCurve* CBmpxCurveHandler::Curve(int index) const
{
    // -1 stands for the current curve; if none is current, the range check below turns the result
    // into null.
    if (index == -1) index = m_current;
    if (index < 0 || index >= m_curves.GetSize()) return nullptr;
    return static_cast<CBmpxCurve*>(m_curves[index]);
}

int CBmpxCurveHandler::SetCurrent(unsigned index)
{
    // An index out of range changes nothing and returns 0, the same value as when curve 0 was
    // current before.
    if (index >= unsigned(m_curves.GetSize())) return 0;
    const int previous = m_current;
    m_current = int(index);
    Current()->ComputeTable();
    Repaint();
    return previous;
}

void CBmpxCurveHandler::Notify() const
{
    const WORD id = WORD(::GetDlgCtrlID(m_window));
    ::SendMessage(::GetParent(m_window), WM_COMMAND, MAKEWPARAM(id, CRVCTL_CHANGED), reinterpret_cast<LPARAM>(m_window));
}

void CBmpxCurveHandler::Paint()
{
    PAINTSTRUCT paint{};
    // BeginPaint runs even without a curve, since an unvalidated region would bring WM_PAINT back
    // again and again.
    HDC dc = ::BeginPaint(m_window, &paint);
    if (CBmpxCurve* curve = Current()) curve->Draw(dc);
    ::EndPaint(m_window, &paint);
}

void CBmpxCurveHandler::ButtonDown(WPARAM keys, POINT at)
{
    CBmpxCurve* curve = Current();
    if (curve == nullptr) return;
    // Shift turns the press into a deletion. No drag follows whose release could tell the parent,
    // so a successful deletion notifies at once.
    if (keys & MK_SHIFT) {
        if (!curve->DeletePointNear(m_window, at)) {
            ::MessageBeep(0);
            return;
        }
        Repaint();
        Notify();
        return;
    }
    // Keeps the mouse within the control during the drag; ButtonUp lifts the limit.
    RECT confine{};
    ::GetWindowRect(m_window, &confine);
    ::ClipCursor(&confine);
    curve->BeginDrag(m_window, at);
    Repaint();
}

void CBmpxCurveHandler::MouseMove(POINT at)
{
    CBmpxCurve* curve = Current();
    if (curve == nullptr || !curve->Dragging()) return;
    curve->DragTo(m_window, at);
    curve->RestartTimer(m_window);
    Repaint();
}

void CBmpxCurveHandler::ButtonUp(POINT at)
{
    CBmpxCurve* curve = Current();
    if (curve == nullptr || !curve->Dragging()) return;
    // The release notifies the parent itself, so the pause timer is no longer needed.
    curve->StopTimer(m_window);
    curve->EndDrag(m_window, at);
    Repaint();
    ::ClipCursor(nullptr);
    Notify();
}

void CBmpxCurveHandler::Timer(UINT_PTR id)
{
    // A Windows timer repeats until it is killed; stopping it here gives one notification per
    // pause. Killing the id as well covers a timer that is not the current curve's.
    if (CBmpxCurve* curve = Current()) curve->StopTimer(m_window);
    ::KillTimer(m_window, id);
    Notify();
}

bool registerCurveControlClass(HINSTANCE instance)
{
    WNDCLASS control{};
    control.style = kClassStyle;
    control.lpfnWndProc = &curveControlProcedure;
    control.cbWndExtra = 4;
    control.hInstance = instance;
    control.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    control.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // With the null brush, erasing paints nothing and the background is left to the curve's Draw.
    control.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    control.lpszClassName = kCurveControlClass;
    return ::RegisterClass(&control) != 0;
}

void unregisterCurveControlClass(HINSTANCE instance) { ::UnregisterClass(kCurveControlClass, instance); }

}  // namespace pixutil
