// Libraries, paths and files.
#include "zylutil/system.h"

#include <cctype>
#include <string>

#include "zylutil/messages.h"

HMODULE appLoadLibrary(LPCSTR name, DWORD flags, DWORD, DWORD) {
    // LoadLibrary of the window system looks only in the program's library
    // folder, whatever folder the name carries.
    HMODULE module = LoadLibrary(name);
    if (!module && !(flags & APPLIB_SILENT)) {
        const std::string text = std::string("The library \"") + (name ? name : "") + "\" could not be loaded.";
        utlWarningEx(0, nullptr, text.c_str(), nullptr, MB_OK | MB_ICONSTOP, 0);
    }
    return module;
}

// Makes the path absolute. Returns its length without the final zero, or 0 with an empty buffer
// when that fails.
DWORD sysCvtToLongFileName(LPCSTR path, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const DWORD length = path && *path ? GetFullPathName(path, size, buffer, nullptr) : 0;
    // When the buffer is too small, GetFullPathName returns the size it needs, so a result of size
    // or more is a failure.
    if (length == 0 || length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return length;
}

BOOL sysExistsFile(LPCSTR path, DWORD flags) {
    if (!path || !*path) return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    // Bit 1 of the flags asks for a file proper and refuses folders; without it a folder counts as
    // existing too.
    return (flags & 1) && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FALSE : TRUE;
}

BOOL sysExistsPath(LPCSTR path) {
    return path && *path && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// Judges only the last part of the path, up to its first dot and in any case: "C:\x\nul.txt"
// becomes "NUL" and is reserved. COM and LPT need exactly one digit from 1 to 9, so "COM0" and
// "COM10" are not.
BOOL sysIsReservedFileName(LPCSTR path) {
    if (!path) return FALSE;
    std::string name = path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The cast keeps bytes above 0x7F from reaching toupper as negative values, for which it is
    // undefined.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CLOCK$") return TRUE;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

namespace {
BOOL appThemed = FALSE;
}  // namespace

BOOL sysIsAppThemed() { return appThemed; }
void sysSetAppThemed(BOOL themed) { appThemed = themed; }
BOOL sysIsThemeAvailable() { return appThemed; }

DWORD utlGetModuleFileName(HINSTANCE instance, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const DWORD length = GetModuleFileName(instance, buffer, size);
    // A cut name is reported by a length equal to size, so that counts as a failure as well.
    if (length == 0 || length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return length;
}

// Only the user's key can be opened. On success the caller owns the key and has to close it; on
// failure past the null check it is null.
LONG utlOpenRegistryKey(int which, REGSAM access, PHKEY key) {
    if (!key) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    if (which != UTL_KEY_USER) return ERROR_FILE_NOT_FOUND;
    return RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvantix\\Workbench", 0, access, key);
}
