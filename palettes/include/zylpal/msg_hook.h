#pragma once
// Window message hooks. A CMsgHook takes over an existing window's
// messages without subclassing it in C++: the first hook of a window puts
// the hook procedure in place of the window's procedure, later hooks chain
// in front of it, and every hook passes what it does not take to the one
// installed before it and finally to the window's own procedure. When the
// window is destroyed (WM_NCDESTROY) all its hooks leave and its procedure
// comes back.
//
// CPalMsgHandler answers the palette messages by realising the palette
// manager's current palette (or through its owner's callback).
#include <afx/wnd.h>

class CPalette;

class CMsgHook : public CWnd {
    DECLARE_DYNAMIC(CMsgHook)
public:
    CMsgHook();
    ~CMsgHook() override;

    // Attaches the hook to `window`, or detaches it with null; TRUE.
    virtual BOOL HookWindow(CWnd* window);
    // Passes the message on: to the next hook, else to the window's
    // procedure of before the first hook.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The message being handled, passed on through WindowProc.
    LRESULT Default();
    BOOL IsHooked() const { return m_pWndHooked != nullptr; }
    HWND GetHookedHandle() const { return m_hWndHooked; }

    // The hook has no window of its own: these do nothing.
    void DoDataExchange(CDataExchange*) override {}

protected:
    friend LRESULT CALLBACK msgHookWindowProc(HWND, UINT, WPARAM, LPARAM);
    CMsgHook* m_pNext = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
    CWnd* m_pWndHooked = nullptr;

private:
    // The handle the hook was attached to: the window object may have let
    // go of it by the time the window is destroyed.
    HWND m_hWndHooked = nullptr;
};

// The callback that realises a palette for its window: the number of
// colours changed.
typedef int (*PALREALIZEPROC)(CWnd* window, CPalette* palette, BOOL background);

class CPalMsgHandler : public CMsgHook {
    DECLARE_DYNAMIC(CPalMsgHandler)
public:
    CPalMsgHandler();
    ~CPalMsgHandler() override;

    // Keeps a non-null callback and hooks the window; TRUE. The palette is
    // not used: the handler realises the manager's current palette.
    BOOL Register(CWnd* window, CPalette* palette, PALREALIZEPROC callback);
    // Changes nothing: destroying the window detaches the handler.
    int Unregister(CWnd* window);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnPaletteChanged(CWnd* focusWindow);
    virtual BOOL OnQueryNewPalette();
    virtual void OnSetFocus(CWnd* oldWindow);
    virtual int DoRealizePalette(BOOL background);

protected:
    PALREALIZEPROC m_pRealizeCallback = nullptr;
};
