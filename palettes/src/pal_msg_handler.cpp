// The hook that answers the palette messages of a window.
#include <zylpal/msg_hook.h>
#include <zylpal/palette.h>

#include "palette_state.h"

#include <afx/frame.h>
#include <afx/view.h>

namespace zylpal {

namespace {

BOOL CALLBACK sendPaletteChangedTo(HWND window, LPARAM message) {
    const MSG* m = reinterpret_cast<const MSG*>(message);
    SendMessage(window, m->message, m->wParam, m->lParam);
    return TRUE;
}

}  // namespace

}  // namespace zylpal

IMPLEMENT_DYNAMIC(CPalMsgHandler, CMsgHook)

CPalMsgHandler::CPalMsgHandler() = default;
CPalMsgHandler::~CPalMsgHandler() = default;

// A null callback keeps the one registered earlier, and a null window detaches the handler, as
// HookWindow does.
BOOL CPalMsgHandler::Register(CWnd* window, CPalette*, PALREALIZEPROC callback) {
    if (callback != nullptr) m_pRealizeCallback = callback;
    return HookWindow(window);
}

int CPalMsgHandler::Unregister(CWnd*) { return 0; }

LRESULT CPalMsgHandler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DISPLAYCHANGE:
        // The colour depth may have changed with the display mode, so the kept true-colour flag is
        // renewed before the hooks and the procedure behind this one see the message.
        palCheckDisplayBitsPerPixel();
        return CMsgHook::WindowProc(message, wParam, lParam);
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTEISCHANGING:
    case WM_PALETTECHANGED:
        // For these messages wParam is the window that causes the change, not the one receiving
        // the message.
        OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    default: return CMsgHook::WindowProc(message, wParam, lParam);
    }
}

void CPalMsgHandler::OnPaletteChanged(CWnd* focusWindow) {
    HWND hooked = GetHookedHandle();
    HWND focus = focusWindow ? focusWindow->GetSafeHwnd() : nullptr;
    // The window that caused the change must not answer it: realising again would send out another
    // change message, and so on without end.
    if (focus == hooked) return;
    // Only a top-level window passes the message down, and only when its own realisation changed
    // no colours.
    if (DoRealizePalette(TRUE) == 0 && hooked != nullptr && ::GetParent(hooked) == nullptr) {
        // A copy, because each hooked child that receives the message overwrites the framework's
        // current record while it handles it. WM_PALETTEISCHANGING also goes down as
        // WM_PALETTECHANGED, with wParam still naming the causing window.
        MSG message = *GetCurrentMessage();
        message.message = WM_PALETTECHANGED;
        EnumChildWindows(hooked, zylpal::sendPaletteChangedTo, reinterpret_cast<LPARAM>(&message));
    }
}

BOOL CPalMsgHandler::OnQueryNewPalette() {
    if (DoRealizePalette(FALSE) == 0 && m_pWndHooked != nullptr && ::GetParent(GetHookedHandle()) == nullptr) {
        // Null for a hooked window that is not a frame; the query then goes no further.
        auto* frame = dynamic_cast<CFrameWnd*>(m_pWndHooked);
        CFrameWnd* active = frame ? frame->GetActiveFrame() : nullptr;
        CView* view = active ? active->GetActiveView() : nullptr;
        if (view != nullptr) ::SendMessage(view->GetSafeHwnd(), WM_QUERYNEWPALETTE, 0, 0);
    }
    return TRUE;
}

void CPalMsgHandler::OnSetFocus(CWnd*) {
    if (m_pWndHooked != nullptr) ::SetForegroundWindow(GetHookedHandle());
    DoRealizePalette(FALSE);
    // Default sends the current message through the virtual WindowProc again, which hands a focus
    // message on. A case there that called this method would recurse without end.
    Default();
}

// Returns the number of colours changed, and 0 also when nothing was tried: realisation switched
// off (as during animation), no hooked window, or no palette. Both palette message handlers take 0
// as the cue to pass the message on.
int CPalMsgHandler::DoRealizePalette(BOOL background) {
    zylpal::PaletteManager& m = zylpal::manager();
    if (!m.realisationEnabled || m_pWndHooked == nullptr) return 0;
    CPalette* palette = palGetPalette(PAL_TYPE_CURRENT);
    if (m.liveMode == 7) background = TRUE;
    // The callback comes before the null check, so it must cope with a null palette.
    if (m_pRealizeCallback != nullptr) return m_pRealizeCallback(m_pWndHooked, palette, background);
    if (palette == nullptr) return 0;
    HWND hwnd = GetHookedHandle();
    HDC dc = ::GetDC(hwnd);
    HPALETTE old = SelectPalette(dc, *palette, background);
    UINT realised = RealizePalette(dc);
    // GDI_ERROR is an all-ones value; unfiltered, it would turn into a bogus count.
    int changed = realised == GDI_ERROR ? 0 : int(realised);
    SelectPalette(dc, old, TRUE);
    int recorded = palSetNumColorChanged(changed);
    if (recorded > 0 || changed > 0) {
        UpdateColors(dc);
        ::InvalidateRect(hwnd, nullptr, FALSE);
    }
    ::ReleaseDC(hwnd, dc);
    return changed;
}
