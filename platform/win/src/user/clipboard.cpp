// The clipboard: formats with global memory blocks, delayed rendering
// through WM_RENDERFORMAT, registered formats, and formats made from
// another (clipboard_formats.cpp). With a display it is shared with the
// desktop's other programs (clipboard_desktop.cpp).
#include "user/clipboard_desktop.h"
#include "user/clipboard_formats.h"

#include <map>

using namespace orv_user;

namespace {

// Keeps one process-wide set of clipboard contents and answers the Win32 clipboard calls from it.
// A writer opens, empties, sets data and closes; emptying makes the opening window the owner, and
// closing offers changed formats to the desktop. Lookups first take over what another program left
// on the desktop, unless the contents were changed since opening. The map holds the data and the
// list the enumeration order, so the two must change together.
struct ClipboardState {
    HWND openedBy = nullptr;
    bool open = false;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> formats;  // NULL data: rendered on request
    std::vector<UINT> order;
    std::map<std::string, UINT> registered;  // upper-case name
    std::map<UINT, std::string> names;
    UINT nextFormat = 0xC000;
    bool changed = false;  // emptied or filled since it was opened
};

ClipboardState& clip() {
    // The state is never deleted, so code running during static destruction can still reach it.
    static auto* s = new ClipboardState;
    return *s;
}

void freeData(UINT format, HANDLE data);

// What another program put on the desktop's clipboard replaces ours.
void takeDesktopClipboard() {
    ClipboardState& s = clip();
    std::vector<std::pair<UINT, HANDLE>> taken;
    if (!desktopClipboardTake(taken)) return;
    // The old owner is told while its handles are still valid; they are freed only afterwards.
    if (s.owner && IsWindow(s.owner)) SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (auto& [format, data] : s.formats) freeData(format, data);
    s.formats.clear();
    s.order.clear();
    // No window here can render foreign data, so GetClipboardData must find no owner to ask.
    s.owner = nullptr;
    for (auto& [format, data] : taken) {
        s.formats[format] = data;
        s.order.push_back(format);
    }
}

void freeData(UINT format, HANDLE data) {
    if (!data) return;
    // Bitmaps, palettes and metafiles are drawing objects; everything else
    // is global memory.
    if (format == CF_BITMAP || format == CF_PALETTE || format == CF_ENHMETAFILE) {
        DeleteObject(data);
        return;
    }
    // The metafile's handle lies inside the block, so it has to be released before the block is
    // freed.
    if (format == CF_METAFILEPICT) clipboardReleaseMetafilePict(data);
    GlobalFree(data);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = clip();
    if (s.open && s.openedBy != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.openedBy = owner;
    s.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = clip();
    if (!s.open) return FALSE;
    s.open = false;
    s.openedBy = nullptr;
    // An open that only read leaves the flag false, so another program's content stays on the
    // desktop.
    if (s.changed) desktopClipboardOffer(s.order);
    s.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = clip();
    if (!s.open) {
        SetLastError(1418);  // ERROR_CLIPBOARD_NOT_OPEN
        return FALSE;
    }
    if (s.owner && s.owner != s.openedBy && IsWindow(s.owner)) SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (auto& [format, data] : s.formats) freeData(format, data);
    s.formats.clear();
    s.order.clear();
    // After OpenClipboard(nullptr) there is no owner, and formats set with null data cannot be
    // rendered later.
    s.owner = s.openedBy;
    s.changed = true;
    desktopClipboardTakenOver();
    return TRUE;
}

// The clipboard takes ownership of the handle. Null data announces delayed rendering, so a null
// result is then no failure.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& s = clip();
    if (!s.open || !format) {
        SetLastError(1418);
        return nullptr;
    }
    auto it = s.formats.find(format);
    if (it != s.formats.end()) {
        // Setting the same handle again must not free it, or the map would keep a dead handle.
        if (it->second != data) freeData(format, it->second);
    } else {
        s.order.push_back(format);
    }
    s.formats[format] = data;
    s.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& s = clip();
    if (!s.open) {
        SetLastError(1418);
        return nullptr;
    }
    if (!s.changed) takeDesktopClipboard();
    auto it = s.formats.find(format);
    if (it == s.formats.end()) {
        // A format made from another one the clipboard holds; it stays with the others.
        const UINT source = clipboardSourceFormat(format);
        // The two convertible formats name each other as source, so this check also keeps the
        // recursive call below from running forever when neither is held.
        if (!source || !s.formats.count(source)) return nullptr;
        HANDLE made = clipboardConvert(format, GetClipboardData(source));
        if (made) {
            s.formats[format] = made;
            s.order.push_back(format);
        }
        return made;
    }
    if (!it->second && s.owner && IsWindow(s.owner)) {
        // Delayed rendering: the owner puts the data with SetClipboardData
        // while answering; the clipboard stays open for it.
        HWND opener = s.openedBy;
        // While it answers, the owner counts as the opener, so its own OpenClipboard succeeds and
        // other windows are refused.
        s.openedBy = s.owner;
        SendMessage(s.owner, WM_RENDERFORMAT, format, 0);
        s.openedBy = opener;
        // The handler may have changed the map, so the old iterator cannot be reused. If the owner
        // set nothing, the entry is still null and null is returned.
        it = s.formats.find(format);
        if (it == s.formats.end()) return nullptr;
    }
    return it->second;
}

// Needs no open clipboard. With only CF_BITMAP held, CF_DIB counts as available too; nothing is
// converted here, so a later GetClipboardData can still fail.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (!clip().changed) takeDesktopClipboard();
    const UINT source = clipboardSourceFormat(format);
    return clip().formats.count(format) != 0 || (source && clip().formats.count(source) != 0);
}

UINT EnumClipboardFormats(UINT format) {
    ClipboardState& s = clip();
    if (!s.open) return 0;
    // Taken only at the start, since a new order list would break an enumeration under way.
    if (format == 0 && !s.changed) takeDesktopClipboard();
    if (format == 0) return s.order.empty() ? 0 : s.order.front();
    for (size_t i = 0; i + 1 < s.order.size(); ++i)
        if (s.order[i] == format) return s.order[i + 1];
    return 0;
}

int CountClipboardFormats() {
    if (!clip().changed) takeDesktopClipboard();
    return static_cast<int>(clip().formats.size());
}

UINT RegisterClipboardFormat(LPCSTR name) {
    if (!name || !*name) return 0;
    ClipboardState& s = clip();
    // Names differing only in case share one number; the first spelling is the one reported back.
    std::string key = upper(name);
    auto it = s.registered.find(key);
    if (it != s.registered.end()) return it->second;
    UINT id = s.nextFormat++;
    s.registered[key] = id;
    s.names[id] = name;
    return id;
}
UINT RegisterClipboardFormatA(LPCSTR name) { return RegisterClipboardFormat(name); }

int GetClipboardFormatName(UINT format, LPSTR name, int size) {
    auto it = clip().names.find(format);
    if (it == clip().names.end()) return 0;
    return copyText(it->second, name, size);
}

HWND GetClipboardOwner() { return IsWindow(clip().owner) ? clip().owner : nullptr; }
HWND GetOpenClipboardWindow() { return clip().open ? clip().openedBy : nullptr; }

namespace orv_user {
bool clipboardIsOpen() { return clip().open; }
}  // namespace orv_user
