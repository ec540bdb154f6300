// Accelerator tables and their translation into commands.
#include "user/menu_internal.h"

#include <algorithm>
#include <unordered_map>

using namespace orv_user;

namespace {

struct AccelTable {
    std::vector<ACCEL> entries;
};

// The map is allocated once and never freed, so it remains usable while static objects are
// destroyed at exit.
std::unordered_map<uintptr_t, AccelTable*>& tables() {
    static auto* map = new std::unordered_map<uintptr_t, AccelTable*>;
    return *map;
}

// Handles are only looked up and never dereferenced, so an unknown or destroyed one gives nullptr.
AccelTable* tableOf(HACCEL accel) {
    auto it = tables().find(reinterpret_cast<uintptr_t>(accel));
    return it == tables().end() ? nullptr : it->second;
}

// The first handle is 0x30004 and each later one is 4 higher. Destroying a table does not turn the
// counter back, so an old handle does not come to mean a newer table.
HACCEL addTable(std::vector<ACCEL> entries) {
    static uintptr_t next = 0x30000;
    next += 4;
    tables()[next] = new AccelTable{std::move(entries)};
    return reinterpret_cast<HACCEL>(next);
}

// All three keys must be exactly as the entry says: an entry for Ctrl+S does not match while Shift
// is down as well.
bool modifiersMatch(BYTE fVirt) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    return shift == ((fVirt & FSHIFT) != 0) && ctrl == ((fVirt & FCONTROL) != 0) && alt == ((fVirt & FALT) != 0);
}

}  // namespace

// The entries are copied, so the caller may free its array afterwards.
HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
    AccelTable* t = tableOf(accel);
    if (!t) return FALSE;
    tables().erase(reinterpret_cast<uintptr_t>(accel));
    delete t;
    return TRUE;
}

// Without an array it returns the number of entries, so a caller can size one first.
int CopyAcceleratorTable(HACCEL accel, LPACCEL entries, int count) {
    AccelTable* t = tableOf(accel);
    if (!t) return 0;
    if (!entries) return static_cast<int>(t->entries.size());
    int n = std::min(count, static_cast<int>(t->entries.size()));
    for (int i = 0; i < n; ++i) entries[i] = t->entries[static_cast<size_t>(i)];
    return n;
}

// Reads records of 8 bytes: flags, key and command as little-endian words, then two bytes that are
// skipped. Null data or a size below 8 gives no entries and fails with ERROR_INVALID_DATA.
HACCEL winCreateAcceleratorsFromResource(const void* data, DWORD size) {
    const auto* p = static_cast<const BYTE*>(data);
    std::vector<ACCEL> entries;
    // A partial record at the end is left out: 20 bytes give the records at 0 and 8.
    for (DWORD off = 0; p && off + 8 <= size; off += 8) {
        WORD flags = static_cast<WORD>(p[off] | (p[off + 1] << 8));
        WORD key = static_cast<WORD>(p[off + 2] | (p[off + 3] << 8));
        WORD cmd = static_cast<WORD>(p[off + 4] | (p[off + 5] << 8));
        // Bit 0x80 marks the last record and is not part of fVirt, so it is masked off.
        entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), key, cmd});
        if (flags & 0x80) break;
    }
    if (entries.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return addTable(std::move(entries));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_ACCELERATOR);
    if (!found) return nullptr;
    const void* bytes = LockResource(LoadResource(instance, found));
    return winCreateAcceleratorsFromResource(bytes, SizeofResource(instance, found));
}
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) { return LoadAccelerators(instance, name); }

// Nonzero means the key is used up, and the caller must not translate or dispatch the message as
// well. The first entry that matches decides; later ones are not tried.
int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
    AccelTable* t = tableOf(accel);
    if (!t || !msg || !IsWindow(hwnd)) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    for (const ACCEL& a : t->entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries match key-down messages only, character entries match character
        // messages only.
        if (virt != keyDown || a.key != static_cast<WORD>(msg->wParam)) continue;
        if (virt && !modifiersMatch(a.fVirt)) continue;
        // Shift and Ctrl are already reflected in the character, so only Alt is checked here.
        if (!virt && (a.fVirt & FALT) && !(GetKeyState(VK_MENU) & 0x8000)) continue;
        // A window that a modal dialog disabled takes no commands; the key
        // goes on to the dialog.
        Window* top = topLevelOf(fromHandle(hwnd));
        if (top && (top->style & WS_DISABLED)) return 0;
        // Let the window update its menu first; a disabled menu command is
        // eaten without WM_COMMAND.
        HMENU menu = top ? top->menu : nullptr;
        bool enabled = true;
        // This first call tells whether the command is in the menu at all; if not, `enabled` stays
        // true. The state is read again after the messages below, since their handlers may enable
        // or disable the item.
        if (menu && menuCommandFromAccelerator(menu, a.cmd, enabled)) {
            SendMessage(top->handle, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            int position = 0;
            if (HMENU popup = popupHoldingCommand(menu, a.cmd, position))
                SendMessage(top->handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), position);
            menuCommandFromAccelerator(menu, a.cmd, enabled);
        }
        // Those handlers may also have destroyed the window; the key still counts as used.
        if (!IsWindow(hwnd)) return 1;
        // The 1 in the high word tells the window that the command came from an accelerator and
        // not from a menu.
        if (enabled) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
int TranslateAcceleratorA(HWND hwnd, HACCEL accel, LPMSG msg) { return TranslateAccelerator(hwnd, accel, msg); }
