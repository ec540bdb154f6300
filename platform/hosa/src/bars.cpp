// The host's tool bars: the calls of hosa/bars.h, done by the handlers the
// host program installs, with the registered bars and the bar windows the
// host names.
#include <strings.h>

#include <algorithm>
#include <vector>

#include "host_state.h"
#include "hosa/bars.h"

namespace {

// Passes bar calls on to the handlers the host program installed and answers questions about bars
// from the shared host state. That state knows a bar by its id in two independent ways: the
// registration, with buttons and title, and the window the host named for it; either may exist
// without the other. A call that is only passed on answers 0 while its handler is null.
// HOSAModifyButton edits the registered buttons first and then hands over whole button lists, so
// the registration changes even without a handler.
const hosa::BarHandlers& handlers() { return hosa::detail::state().barHandlers; }

const hosa::RegisteredBar* registeredBar(UINT barID) {
    for (const hosa::RegisteredBar& bar : hosa::detail::state().bars)
        if (bar.barID == barID) return &bar;
    return nullptr;
}

std::string windowText(HWND window) {
    char text[256] = "";
    if (window) GetWindowText(window, text, sizeof text);
    return text;
}

std::string registeredTitle(const hosa::RegisteredBar& bar) {
    char text[256] = "";
    // The title given at registration wins; one set separately for the bar id serves only when
    // that is 0.
    const UINT title = bar.titleID ? bar.titleID : hosa::barTitleID(bar.barID);
    if (title) LoadString(bar.instance, title, text, sizeof text);
    return text;
}

// The bar id of a name: a host bar whose window text or registered title
// it is; 0 when none.
UINT barOfName(LPCSTR name) {
    // An empty name has to stop here, because a bar without a title yields an empty text and would
    // match it.
    if (!name || !*name) return 0;
    for (const auto& [id, window] : hosa::detail::state().barWindows)
        if (strcasecmp(windowText(window).c_str(), name) == 0) return id;
    for (const hosa::RegisteredBar& bar : hosa::detail::state().bars)
        if (strcasecmp(registeredTitle(bar).c_str(), name) == 0) return bar.barID;
    return 0;
}

}  // namespace

namespace hosa {

void setBarHandlers(const BarHandlers& barHandlers) { detail::state().barHandlers = barHandlers; }

void setBarWindow(UINT barID, HWND window) {
    if (window)
        detail::state().barWindows[barID] = window;
    else
        detail::state().barWindows.erase(barID);
}

HWND barWindow(UINT barID) {
    auto it = detail::state().barWindows.find(barID);
    // The entry of a destroyed window stays in the map, so the handle is tested at each lookup.
    return it == detail::state().barWindows.end() || !IsWindow(it->second) ? nullptr : it->second;
}

}  // namespace hosa

BOOL HOSAUpdateBarSize(CToolBar* bar, DWORD mode) {
    return handlers().updateBarSize ? handlers().updateBarSize(bar, mode) : FALSE;
}

BOOL HOSAUpdateFlatStyle(CToolBar* bar, DWORD mode) {
    return bar && handlers().updateFlatStyle ? handlers().updateFlatStyle(bar, mode) : FALSE;
}

DWORD HOSABarCallback(DWORD code, CToolBar* bar, DWORD data) {
    return handlers().barChanged ? handlers().barChanged(code, bar, data) : 0;
}

BOOL HOSARefreshBar(UINT barID) { return handlers().refreshBar ? handlers().refreshBar(barID) : FALSE; }

BOOL HOSAGetBarInfo(tagHOSABARINFO* info) {
    if (!info) return FALSE;
    // A nonzero id wins and the name is then not looked at.
    const UINT id = info->nBarID ? UINT(info->nBarID) : barOfName(info->pszName);
    const HWND window = id ? hosa::barWindow(id) : nullptr;
    const hosa::RegisteredBar* registered = id ? registeredBar(id) : nullptr;
    // One source is enough: a bar with only a registration reports a null window and no shown
    // flag, one with only a window reports command 0.
    if (!window && !registered) return FALSE;
    info->nBarID = id;
    info->hWnd = window;
    info->nFlags = window && IsWindowVisible(window) ? HOSABAR_SHOWN : 0;
    info->nCommand = registered ? registered->command : 0;
    return TRUE;
}

BOOL HOSAShowBar(UINT barID, BOOL show) { return handlers().showBar ? handlers().showBar(barID, show) : FALSE; }

BOOL HOSARenameBar(UINT barID, LPCSTR title, DWORD) {
    return title && handlers().renameBar ? handlers().renameBar(barID, title) : FALSE;
}

BOOL HOSASetButtons(CToolBar* bar, UINT barID) {
    const hosa::RegisteredBar* registered = registeredBar(barID);
    if (!bar || !registered || !handlers().setButtons) return FALSE;
    const std::vector<tagHOSABUTTON> buttons = registered->buttons;  // the handler may register again
    return handlers().setButtons(bar, barID, buttons.data(), UINT(buttons.size()));
}

BOOL HOSAModifyButton(const tagHOSABUTTON* from, const tagHOSABUTTON* to) {
    if (!from || !to) return FALSE;
    // Bitmap 0 in `from` matches by command alone: {0, 0, 500} finds {7, 3, 500}, while {7, 2,
    // 500} does not, as the image differs.
    auto matches = [from](const tagHOSABUTTON& b) {
        if (b.nCommand != from->nCommand) return false;
        return from->nBitmapID == 0 || (b.nBitmapID == from->nBitmapID && b.nImage == from->nImage);
    };
    // Ids are kept instead of pointers, since a handler that registers bars could move the list;
    // each bar is looked up afresh before its call.
    std::vector<UINT> changed;
    for (hosa::RegisteredBar& bar : hosa::detail::state().bars) {
        bool any = false;
        for (tagHOSABUTTON& b : bar.buttons)
            if (matches(b)) {
                b = *to;
                any = true;
            }
        if (any) changed.push_back(bar.barID);
    }
    for (UINT id : changed) {
        const hosa::RegisteredBar* bar = registeredBar(id);
        if (bar && handlers().setButtons) {
            const std::vector<tagHOSABUTTON> buttons = bar->buttons;
            // The null bar asks the handler to fill every bar with this id.
            handlers().setButtons(nullptr, id, buttons.data(), UINT(buttons.size()));
        }
    }
    return !changed.empty();
}
