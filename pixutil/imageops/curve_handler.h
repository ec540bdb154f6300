#pragma once
// The curve control's state, one per control window (kept in its property
// "BmpxCurveHandler"): its curves, the current one, and the curve-set file
// last loaded or saved.
#include <afx/collections.h>
#include <windows.h>

#include "curve.h"

struct tagDLGFILEIO;

namespace pixutil {

constexpr char kCurveControlClass[] = "BmpxCurveControl";

class CBmpxCurveHandler : public CObject {
public:
    explicit CBmpxCurveHandler(HWND window) : m_window(window) {}
    ~CBmpxCurveHandler() override;
    CBmpxCurveHandler(const CBmpxCurveHandler&) = delete;
    CBmpxCurveHandler& operator=(const CBmpxCurveHandler&) = delete;

    // The handler of a curve control window; null for any other window.
    static CBmpxCurveHandler* Of(HWND window);

    // Takes the curve; its index.
    int Add(CBmpxCurve* curve) { return int(m_curves.Add(curve)); }
    int Count() const { return int(m_curves.GetSize()); }
    // Curve `index` (-1: the current one); null when there is none.
    CBmpxCurve* Curve(int index) const;
    CBmpxCurve* Current() const { return Curve(m_current); }
    int CurrentIndex() const { return m_current; }
    // Makes curve `index` current, recomputed and repainted; the previous
    // index, or 0 (nothing changed) when there is no such curve.
    int SetCurrent(unsigned index);

    void Repaint() const { ::InvalidateRect(m_window, nullptr, FALSE); }
    // Tells the parent that the current curve changed.
    void Notify() const;

    // The window procedure's work: each returns after its message is handled.
    void Paint();
    void ButtonDown(WPARAM keys, POINT at);
    void MouseMove(POINT at);
    void ButtonUp(POINT at);
    void Timer(UINT_PTR id);

    // Loads or saves the curve set through the utility library's file
    // dialog; its result.
    int UseFileIO(LPCSTR path, UINT flags, LPCSTR title);

private:
    static int CALLBACK FileIO(DWORD operation, tagDLGFILEIO* record);

    CObArray m_curves;
    HWND m_window;
    int m_current = -1;
    char m_lastFile[MAX_PATH] = "";
    char m_defaultExtension[256] = "crs";
};

// The window class "BmpxCurveControl" of `instance`; registered while the
// library is loaded.
bool registerCurveControlClass(HINSTANCE instance);
void unregisterCurveControlClass(HINSTANCE instance);

}  // namespace pixutil
