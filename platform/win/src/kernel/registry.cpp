// The registry stand-in over "registry.ini" (see win/registry.h).
#include "win/registry.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/ini_document.h"
#include "kernel/kernel_object.h"
#include "kernel/profile_store.h"
#include "win/kernel.h"

using orv_win_detail::IniDocument;
using orv_win_detail::KernelObject;

namespace {

// Each key is a section named by its full path, such as HKEY_CURRENT_USER\A\B. Each value is an
// entry in it whose name is a type prefix followed by the escaped value name.
constexpr const char* kRegistryFile = "registry.ini";

// An open key holds only its path and no data, so each query or change goes to the file again.
// openKey creates the object and RegCloseKey deletes it.
class RegistryKey : public KernelObject {
public:
    explicit RegistryKey(std::string path) : path(std::move(path)) {}
    const std::string path;
};

struct ValueKind {
    DWORD type;
    const char* prefix;
};
// The type is stored in the entry's name, so finding a value of unknown type means trying each
// prefix in this order.
constexpr ValueKind kKinds[] = {{REG_SZ, "sz:"}, {REG_DWORD, "dword:"}, {REG_BINARY, "binary:"}};

const char* rootName(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    return nullptr;
}

// Root keys are fixed handle values without an object behind them, so they are tested before the
// handle is looked up as a RegistryKey.
std::optional<std::string> pathOf(HKEY key) {
    if (const char* root = rootName(key)) return std::string(root);
    if (auto* open = KernelObject::from<RegistryKey>(key)) return open->path;
    return std::nullopt;
}

// The path of a key below another; empty parts ("A\\B", "\A") are dropped.
// Nothing when a part would break the file's section line.
std::optional<std::string> childPath(const std::string& base, LPCSTR subKey) {
    // A null or empty subKey gives the base path itself, so opening it yields a second handle to
    // the same key.
    std::string path = base;
    std::string_view rest = subKey ? subKey : "";
    while (!rest.empty()) {
        size_t end = rest.find('\\');
        std::string_view part = rest.substr(0, end);
        if (part.find_first_of("]\r\n") != std::string_view::npos) return std::nullopt;
        if (!part.empty()) path += "\\" + std::string(part);
        // The last part is handled apart because npos + 1 is 0: substr would return the same text
        // again and the loop would not end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return path;
}

bool keyExists(const IniDocument& doc, const std::string& path) {
    if (path.find('\\') == std::string::npos) return true;  // a root key
    if (doc.hasSection(path)) return true;
    // A key also exists when only a key below it has a section: [HKEY_CURRENT_USER\A\B] makes A
    // exist. Testing for the backslash at that position keeps A from matching a section named AB.
    for (const std::string& section : doc.sectionNames())
        if (section.size() > path.size() && section[path.size()] == '\\' &&
            orv_win_detail::iniNamesEqual(std::string_view(section).substr(0, path.size()), path))
            return true;
    return false;
}

// Bytes that the ini rules would change or that would end the line become
// "\xHH"; a blank at either end too, since blanks there are trimmed.
std::string escape(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up are not taken for negative numbers below 0x20; they
        // pass unchanged.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        bool edge = i == 0 || i + 1 == bytes.size();
        // "a=b" becomes "a\x3Db". The backslash is escaped as well, so text that already looks
        // like "\x41" comes back from unescape as it was.
        if (c < 0x20 || c == 0x7F || strchr("\\\"'=;[]", c) || (c == ' ' && edge)) {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash without an x and two hex digits after it is kept as plain text, so lines
        // that escape did not write can still be read.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
            hexDigit(text[i + 3]) >= 0) {
            out += char(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view text) {
    if (text.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

// The value's data as stored on the line, or nothing when it is malformed.
std::optional<std::string> decodeData(DWORD type, const std::string& text) {
    // The terminating zero is not stored; it is added back here, so the reported size includes it
    // even for a string that was set without one.
    if (type == REG_SZ) return unescape(text) + '\0';
    if (type == REG_BINARY) return fromHex(text);
    char* end = nullptr;
    // Base 16 accepts the 0x prefix that encodeData writes. The test of *end below refuses
    // trailing text, and the range test matters where unsigned long has 64 bits.
    unsigned long value = strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end || value > 0xFFFFFFFFul) return std::nullopt;
    std::string out(4, '\0');
    // Lowest byte first: 0x12345678 becomes the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// Relies on the checks in RegSetValueEx: the type is one of the three, and a REG_DWORD has four
// bytes to read.
std::string encodeData(DWORD type, const BYTE* data, DWORD size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    char text[16];
    switch (type) {
        case REG_SZ:
            // Just one zero is dropped; further ones are data and are written as \x00.
            if (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
            return escape(bytes);
        case REG_DWORD:
            // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24
            // does not fit an int.
            snprintf(text, sizeof text, "0x%08X", unsigned(data[0] | data[1] << 8 | data[2] << 16 | unsigned(data[3]) << 24));
            return text;
        default: {
            std::string out;
            for (unsigned char c : bytes) {
                snprintf(text, sizeof text, "%02X", c);
                out += text;
            }
            return out;
        }
    }
}

// Shared by opening and creating. On failure *result is null and the disposition is not written;
// on success the caller owns the handle until RegCloseKey.
LONG openKey(HKEY key, LPCSTR subKey, bool create, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto base = pathOf(key);
    if (!base) return ERROR_INVALID_HANDLE;
    auto path = childPath(*base, subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    bool exists = false;
    if (!orv_win_detail::readProfile(kRegistryFile, [&](const IniDocument& doc) { exists = keyExists(doc, *path); }))
        return LONG(GetLastError());
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (!exists && !orv_win_detail::editProfile(kRegistryFile, [&](IniDocument& doc) {
            // An empty section is enough to make the key exist, because keyExists looks at section
            // names only.
            doc.replaceSection(*path, {});
            return true;
        }))
        return LONG(GetLastError());
    if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = reinterpret_cast<HKEY>((new RegistryKey(*path))->handle());
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    return openKey(key, subKey, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition) {
    return openKey(key, subKey, true, result, disposition);
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    auto path = pathOf(key);
    if (!path) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    // Names are escaped just as in RegSetValueEx, or the lookup would miss them. A null and an
    // empty name both mean the entry that consists of the prefix alone.
    std::string name = escape(valueName ? valueName : "");
    std::optional<std::string> bytes;
    DWORD foundType = REG_NONE;
    // Keeps a value whose text cannot be decoded apart from one that is not there:
    // ERROR_INVALID_DATA against ERROR_FILE_NOT_FOUND.
    bool malformed = false;
    if (!orv_win_detail::readProfile(kRegistryFile, [&](const IniDocument& doc) {
            for (const ValueKind& kind : kKinds) {
                if (auto text = doc.value(*path, kind.prefix + name)) {
                    foundType = kind.type;
                    bytes = decodeData(kind.type, *text);
                    malformed = !bytes;
                    return;
                }
            }
        }))
        return LONG(GetLastError());
    if (malformed) return ERROR_INVALID_DATA;
    if (!bytes) return ERROR_FILE_NOT_FOUND;
    if (type) *type = foundType;
    if (!size) return ERROR_SUCCESS;
    DWORD needed = DWORD(bytes->size());
    // A buffer that is too small stays untouched and the needed size is reported. With null data
    // the call succeeds and reports the size, so a caller can ask first and allocate then.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) memcpy(data, bytes->data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    auto path = pathOf(key);
    if (!path) return ERROR_INVALID_HANDLE;
    // A REG_DWORD must have exactly four bytes, as encodeData reads that many. Null data is
    // accepted only with size 0.
    if ((type != REG_SZ && type != REG_DWORD && type != REG_BINARY) || (type == REG_DWORD && size != 4) ||
        (!data && size))
        return ERROR_INVALID_PARAMETER;
    std::string name = escape(valueName ? valueName : "");
    std::string text = encodeData(type, data, size);
    // Removing the other types and setting the new value happen in one edit, so they reach the
    // file in a single save.
    if (!orv_win_detail::editProfile(kRegistryFile, [&](IniDocument& doc) {
            // One value per name: a value of another type goes.
            for (const ValueKind& kind : kKinds)
                if (kind.type != type) doc.removeKey(*path, kind.prefix + name);
            for (const ValueKind& kind : kKinds)
                if (kind.type == type) doc.setValue(*path, kind.prefix + name, text);
            return true;
        }))
        return LONG(GetLastError());
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    // Root keys own no object, so closing one does nothing and it stays usable.
    if (rootName(key)) return ERROR_SUCCESS;
    auto* open = KernelObject::from<RegistryKey>(key);
    if (!open) return ERROR_INVALID_HANDLE;
    delete open;
    return ERROR_SUCCESS;
}
