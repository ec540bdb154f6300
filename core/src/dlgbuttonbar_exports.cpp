// The flat interface of the dialog button bar, and the callbacks that
// libraries attach to host menu command ids.
#include <map>

#include "zylmain/dlgbuttonbar.h"

namespace {

// The map is built on the first call, so a library that registers while its own globals are being
// constructed still finds it ready.
std::map<WORD, MENUIDCALLBACK>& menuIdCallbacks() {
    static std::map<WORD, MENUIDCALLBACK> callbacks;
    return callbacks;
}

// Zero and anything wider than 16 bits is refused, because the callers cast the id to WORD: 65537
// would otherwise become 1 and reach another command's entry.
bool isMenuID(UINT id) { return id >= 1 && id <= 65535; }

// The new state travels in the low word of lParam, and any nonzero value is sent as 1. A null bar,
// or one without a window, gives FALSE, just like a message the toolbar turns down.
BOOL buttonRequest(CZylDlgButtonBar* bar, UINT message, UINT commandID, BOOL on) {
    return bar && bar->m_hWnd ? BOOL(bar->SendMessage(message, commandID, MAKELPARAM(on ? 1 : 0, 0))) : FALSE;
}

// FALSE can mean that the button lacks the state, or that there is no bar or window to ask.
BOOL buttonQuery(CZylDlgButtonBar* bar, UINT message, UINT commandID) {
    return bar && bar->m_hWnd ? BOOL(bar->SendMessage(message, commandID)) : FALSE;
}

}  // namespace

BOOL barRegisterMenuIDCallback(UINT id, MENUIDCALLBACK callback) {
    if (!isMenuID(id)) return FALSE;
    // A second registration for an id replaces the first. A null callback is stored as well:
    // looking it up gives 0, as for an unknown id, yet unregistering it still returns TRUE.
    menuIdCallbacks()[WORD(id)] = callback;
    return TRUE;
}

BOOL barUnRegisterMenuIDCallback(UINT id) { return isMenuID(id) && menuIdCallbacks().erase(WORD(id)) > 0; }

MENUIDCALLBACK barGetMenuIDCallback(UINT id) {
    if (!isMenuID(id)) return 0;
    // Using find instead of operator[] keeps a mere lookup from inserting an empty entry, which
    // unregistering would then report as a removed one.
    auto it = menuIdCallbacks().find(WORD(id));
    return it == menuIdCallbacks().end() ? 0 : it->second;
}

// The caller owns the returned bar and gives it back through sdbDestroy.
CZylDlgButtonBar* sdbCreate(HWND dialog, UINT id, SDBTOOLTIPPROC callback) {
    CWnd* parent = CWnd::FromHandle(dialog);
    if (!parent) return nullptr;
    auto* bar = new CZylDlgButtonBar;
    if (!bar->Create(parent, id)) {
        // The object exists even though its creation failed, so it is freed here; callers get
        // either null or a bar that was created.
        delete bar;
        return nullptr;
    }
    bar->SetCallback(callback);
    return bar;
}

void sdbDestroy(CZylDlgButtonBar* bar) {
    if (!bar) return;
    // The window goes first, while the object is still whole and can handle the messages of its
    // destruction. A bar whose window is already gone is only deleted.
    if (bar->m_hWnd) bar->DestroyWindow();
    delete bar;
}

BOOL sdbSetBitmapSize(CZylDlgButtonBar* bar, SIZE size) { return bar ? bar->SetBitmapSize(size) : FALSE; }

BOOL sdbChangeBitmap(CZylDlgButtonBar* bar, HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID) {
    return bar ? bar->ChangeBitmap(instance, bitmapID, image, commandID) : FALSE;
}

BOOL sdbAddButton(CZylDlgButtonBar* bar, UINT bitmapID, UINT image, UINT commandID, TBBUTTON* buttonTemplate,
                  HINSTANCE instance) {
    return bar ? bar->AddButton(bitmapID, image, commandID, buttonTemplate, instance) : FALSE;
}

BOOL sdbAddButtons(CZylDlgButtonBar* bar, const tagBUTTONBARBUTTON* records, UINT count, HINSTANCE instance) {
    return bar ? bar->AddButtons(records, count, instance) : FALSE;
}

BOOL sdbAddHosaButtons(CZylDlgButtonBar* bar, const tagHOSABUTTON* records, UINT count) {
    return bar ? bar->AddButtons(records, count) : FALSE;
}

// TRUE says only that a bar was given, not that the layout changed; the position and tooltip
// functions below report in the same way.
BOOL sdbSetRows(CZylDlgButtonBar* bar, int rows, BOOL larger, RECT* rect) {
    if (!bar) return FALSE;
    bar->SetRows(rows, larger, rect);
    return TRUE;
}

BOOL sdbAdjustPositionCoord(CZylDlgButtonBar* bar, int x, int y, DWORD flags) {
    if (!bar) return FALSE;
    bar->AdjustPositionCoord(x, y, flags);
    return TRUE;
}

BOOL sdbAdjustPositionHwnd(CZylDlgButtonBar* bar, HWND horizontal, HWND vertical, DWORD flags) {
    if (!bar) return FALSE;
    bar->AdjustPositionHwnd(horizontal, vertical, flags);
    return TRUE;
}

BOOL sdbDisplayToolTips(CZylDlgButtonBar* bar, BOOL show) {
    if (!bar) return FALSE;
    bar->DisplayToolTips(show);
    return TRUE;
}

BOOL sdbEnableButton(CZylDlgButtonBar* bar, UINT commandID, BOOL enable) {
    return buttonRequest(bar, TB_ENABLEBUTTON, commandID, enable);
}
BOOL sdbCheckButton(CZylDlgButtonBar* bar, UINT commandID, BOOL check) {
    return buttonRequest(bar, TB_CHECKBUTTON, commandID, check);
}
BOOL sdbPressButton(CZylDlgButtonBar* bar, UINT commandID, BOOL press) {
    return buttonRequest(bar, TB_PRESSBUTTON, commandID, press);
}
BOOL sdbHideButton(CZylDlgButtonBar* bar, UINT commandID, BOOL hide) {
    return buttonRequest(bar, TB_HIDEBUTTON, commandID, hide);
}
BOOL sdbIsButtonEnabled(CZylDlgButtonBar* bar, UINT commandID) { return buttonQuery(bar, TB_ISBUTTONENABLED, commandID); }
BOOL sdbIsButtonChecked(CZylDlgButtonBar* bar, UINT commandID) { return buttonQuery(bar, TB_ISBUTTONCHECKED, commandID); }
BOOL sdbIsButtonPressed(CZylDlgButtonBar* bar, UINT commandID) { return buttonQuery(bar, TB_ISBUTTONPRESSED, commandID); }
BOOL sdbIsButtonHidden(CZylDlgButtonBar* bar, UINT commandID) { return buttonQuery(bar, TB_ISBUTTONHIDDEN, commandID); }
