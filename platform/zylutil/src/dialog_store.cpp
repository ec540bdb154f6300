// Dialog positions: in memory and in the profile.
#include "zylutil/dialog_store.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "zylutil/profile.h"

namespace zylutil_dialogs {

constexpr const char* kSection = "DialogData";

// The corner is in screen coordinates, which is what moveTo needs for a top-level window.
bool topLeft(HWND dialog, POINT& at) {
    RECT r;
    if (!::IsWindow(dialog) || !::GetWindowRect(dialog, &r)) return false;
    at = {r.left, r.top};
    return true;
}

void moveTo(HWND dialog, POINT at) {
    ::SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zylutil_dialogs

BOOL dlgRestorePos(HWND dialog, tagDLGPOS* position) {
    if (!::IsWindow(dialog) || !position) return FALSE;
    // A position never saved leaves the dialog where it is, and the result is still TRUE: it tells
    // that the arguments were usable, not that the dialog moved.
    if (position->bSet) zylutil_dialogs::moveTo(dialog, position->ptTopLeft);
    return TRUE;
}

BOOL dlgSavePos(HWND dialog, tagDLGPOS* position) {
    POINT at;
    // The corner is fetched before the record is touched, so a failed save keeps the earlier
    // position.
    if (!position || !zylutil_dialogs::topLeft(dialog, at)) return FALSE;
    position->bSet = TRUE;
    position->ptTopLeft = at;
    return TRUE;
}

BOOL dlgStoreData(HWND dialog, LPCSTR key) {
    POINT at;
    if (!key || !*key || !zylutil_dialogs::topLeft(dialog, at)) return FALSE;
    char value[48];
    // A corner at 120, -8 is stored as "120,-8", the form dlgRestoreData parses.
    std::snprintf(value, sizeof value, "%ld,%ld", static_cast<long>(at.x), static_cast<long>(at.y));
    return appWriteProfileString(zylutil_dialogs::kSection, key, value, 1);
}

BOOL dlgRestoreData(HWND dialog, LPCSTR key) {
    if (!key || !*key || !::IsWindow(dialog)) return FALSE;
    char value[48] = "";
    // With no entry the value stays empty, strtol then consumes nothing and the dialog is not
    // moved.
    appGetProfileString(zylutil_dialogs::kSection, key, "", value, sizeof value, 1);
    // The profile is outside input: two whole numbers, kept to the
    // 16-bit range of window coordinates.
    char* end = nullptr;
    const long x = std::strtol(value, &end, 10);
    // The comma must follow the first number directly, so "120 ,5" is refused; text after the
    // second number is ignored.
    if (end == value || *end != ',') return FALSE;
    const char* second = end + 1;
    const long y = std::strtol(second, &end, 10);
    if (end == second) return FALSE;
    // A stored 40000 becomes 32767; a number too large for long comes back from strtol as its
    // limit and is clamped likewise.
    auto coordinate = [](long v) { return static_cast<LONG>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX)); };
    zylutil_dialogs::moveTo(dialog, POINT{coordinate(x), coordinate(y)});
    return TRUE;
}
