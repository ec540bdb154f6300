// The host's stages in the frame windows' command routing.
#include "hosa/routing.h"
#include "afx/wnd.h"
#include "hosa/host.h"
#include "host_state.h"

using namespace hosa::detail;

namespace {

constexpr int kCommand = 0;  // the framework's notification code of a command

// The command as the host runs it right now: the window command's record
// when one runs under that id.
tagHOSACMD recordOf(UINT id) {
    if (RunningCommand* running = runningCommand(id)) return running->record;
    tagHOSACMD record{};
    record.nSize = sizeof record;
    record.nID = id;
    return record;
}

// The entries of each dynamic menu that the popup holds, renewed from the
// labels its procedure gives now: an entry with a label shows it, one
// without is left out. When none has a label the first entry stays, with
// its command's text, so that the list keeps its place in the popup.
void renewDynamicEntries(HMENU menu) {
    for (const tagHOSADYNMENU& dynamic : state().dynMenus) {
        const auto holds = [&](UINT id) { return id >= dynamic.nFirstID && id - dynamic.nFirstID < dynamic.nCount; };
        int place = -1;
        for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
            if (!holds(GetMenuItemID(menu, i))) continue;
            DeleteMenu(menu, UINT(i), MF_BYPOSITION);
            place = i;
        }
        if (place < 0) continue;
        UINT position = UINT(place);
        for (UINT id = dynamic.nFirstID; id < dynamic.nFirstID + dynamic.nCount; ++id) {
            const std::string label = hosa::dynamicMenuLabel(id);
            if (!label.empty()) InsertMenu(menu, position++, MF_BYPOSITION | MF_STRING, id, label.c_str());
        }
        if (position == UINT(place))
            InsertMenu(menu, position, MF_BYPOSITION | MF_STRING, dynamic.nFirstID,
                       hosa::commandText(dynamic.nFirstID, 0).c_str());
    }
}

// The command of the registered short-cut key that a key message presses;
// 0 for none.
UINT keyCommand(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return 0;
    WORD modifiers = 0;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= HOSAACCEL_CTRL;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= HOSAACCEL_SHIFT;
    if (GetKeyState(VK_MENU) < 0) modifiers |= HOSAACCEL_ALT;
    for (const tagHOSAACCEL& key : state().accels)
        if (key.nKey == message.wParam && key.nModifiers == modifiers) return key.nCommand;
    return 0;
}

// Whether a key's command is carried out where the user is now: a command
// with a handler when its handler, asked as for a key, answers enabled; a
// command without one when a window on the frame's route handles it.
bool keyCommandApplies(HWND frame, UINT id) {
    if (commandBlocked(id)) return false;
    auto known = state().commands.find(id);
    if (known != state().commands.end() && known->second.row.pfnHandler) {
        tagHOSACMD query{};
        query.nSize = sizeof query;
        query.nID = id;
        query.nFlags = HOSACMD_QUERYSTATE | HOSACMD_KEYBOARD;
        const DWORD word = static_cast<DWORD>(known->second.row.pfnHandler(&query));
        return (word & HOSASTATE_ENABLED) && !(word & HOSASTATE_DISABLED);
    }
    // A frame of the framework is asked; any other window takes every key.
    CWnd* window = CWnd::FromHandlePermanent(frame);
    AFX_CMDHANDLERINFO handler{};
    return !window || window->OnCmdMsg(id, CN_COMMAND, nullptr, &handler);
}

}  // namespace

BOOL HOSADisableShortCuts(void*, UINT id, int code, void*, void*) {
    if (code != kCommand) return FALSE;
    if (commandBlocked(id)) return TRUE;
    return !state().shortCutsOn && (recordOf(id).nFlags & HOSACMD_KEYBOARD) ? TRUE : FALSE;
}

BOOL HOSASetStatusString(void*, UINT id, int code, void*, void* handlerInfo) {
    if (code != kCommand) return FALSE;
    auto known = state().commands.find(id);
    if (known == state().commands.end() || !known->second.row.pfnHandler) return FALSE;
    // Only asked whether a handler exists (menu and bar updates): it does.
    if (handlerInfo || commandBlocked(id)) return TRUE;
    if (RunningCommand* running = runningCommand(id)) {
        known->second.row.pfnHandler(&running->record);  // its scope keeps the result
        return TRUE;
    }
    runCommand(recordOf(id), nullptr);
    return TRUE;
}

BOOL HOSATranslateAccelerator(HWND window, MSG* message) {
    if (!state().shortCutsOn || !state().accelTable || !message) return FALSE;
    const UINT id = keyCommand(*message);
    if (id == 0) return FALSE;
    if (!keyCommandApplies(window, id)) {
        // The key is the focused window's own (arrows, Space, Enter and
        // Delete in a text or an image): it goes there, past the frame's
        // table, which holds the modules' keys too.
        TranslateMessage(message);
        DispatchMessage(message);
        return TRUE;
    }
    return TranslateAccelerator(window, state().accelTable, message) ? TRUE : FALSE;
}

void HOSAInitMenuPopup(HMENU menu, void*) {
    if (!menu) return;
    renewDynamicEntries(menu);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or pop-up
        // A label the host gave the command replaces the item's text.
        if (auto label = state().labels.find(id); label != state().labels.end())
            ModifyMenu(menu, id,
                       MF_BYCOMMAND | MF_STRING | (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED)), id,
                       label->second.c_str());
        const DWORD word = hosa::commandState(id);
        if (word & (HOSASTATE_ENABLED | HOSASTATE_DISABLED))
            EnableMenuItem(menu, id, MF_BYCOMMAND | (word & HOSASTATE_DISABLED ? MF_GRAYED : MF_ENABLED));
        if (word & (HOSASTATE_CHECKED | HOSASTATE_UNCHECKED))
            CheckMenuItem(menu, id, MF_BYCOMMAND | (word & HOSASTATE_CHECKED ? MF_CHECKED : MF_UNCHECKED));
    }
}

void HOSAOnMenuSelect(UINT, UINT, HMENU) {}

BOOL HOSAOnDrawItem(void*, int, DRAWITEMSTRUCT*) { return FALSE; }

BOOL HOSAOnMeasureItem(void*, int, MEASUREITEMSTRUCT*) { return FALSE; }
