// The Windows profile calls over IniDocument.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/profile_store.h"
#include "win/kernel.h"
#include "win/profile.h"

using orv_win_detail::IniDocument;

namespace {

constexpr const char* kWinIni = "win.ini";

// Returns the length without the terminating zero. Text needs one byte more than its length: "abc"
// with size 3 is cut to "ab", gives 2 and sets ERROR_MORE_DATA. A null or zero-sized buffer is
// left alone.
DWORD copyText(std::string_view text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (text.size() < size) {
        memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return DWORD(text.size());
    }
    memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 1;
}

// Zero-terminated strings followed by a second zero; a list that does not
// fit is cut and ends in two zeros.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    // The whole list is joined first, so one comparison decides whether it fits. "a" and "bc" make
    // 5 bytes and need size 6; with size 5 the first 3 bytes are kept, then two zeros, and the
    // result is 3.
    std::string all;
    for (const std::string& item : items) {
        all += item;
        all += '\0';
    }
    if (all.size() < size) {
        memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list has no item zero before the closing one, so the second zero is written
        // here when there is room.
        if (all.empty() && size > 1) buffer[1] = '\0';
        return DWORD(all.size());
    }
    // Size 1 would make the unsigned size - 2 below wrap round to a huge count.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

// Null counts as empty. The view points into the caller's string, so it must not outlive it.
std::string_view withoutTrailingBlanks(LPCSTR text) {
    std::string_view s = text ? text : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Text that would change other lines of the file when written.
bool isWritable(LPCSTR section, LPCSTR key, LPCSTR value) {
    std::string_view s = section ? section : "";
    std::string_view k = key ? key : "";
    std::string_view v = value ? value : "";
    // A ']' in the section or a '=' in the key would move the place where the line is split; a '='
    // in the value is allowed.
    return !hasLineBreak(s) && s.find(']') == std::string_view::npos && !hasLineBreak(k) &&
           k.find('=') == std::string_view::npos && !hasLineBreak(v);
}

// Reads a sign, an optional 0x and digits up to the first other character: "12ab" gives 12, "0x1F"
// gives 31, "abc" gives 0. Overflow wraps modulo 2^32.
UINT parseProfileInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    UINT base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    UINT value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        UINT digit;
        if (c >= '0' && c <= '9') digit = UINT(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = UINT(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = UINT(c - 'A' + 10);
        else break;
        value = value * base + digit;
    }
    // Negation is unsigned, so "-5" gives 4294967291, which a caller reads as -5 after a cast to
    // INT.
    return negative ? 0u - value : value;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    // Cleared first, so that an error seen afterwards comes from this call.
    SetLastError(ERROR_SUCCESS);
    DWORD result = 0;
    bool read = orv_win_detail::readProfile(fileName, [&](const IniDocument& doc) {
        if (!section) {
            result = copyList(doc.sectionNames(), buffer, size);
        } else if (!key) {
            result = copyList(doc.keyNames(section), buffer, size);
        } else if (auto value = doc.value(section, key)) {
            result = copyText(*value, buffer, size);
        } else {
            result = copyText(withoutTrailingBlanks(defaultValue), buffer, size);
            // Set after the copy, so a default that was cut reports the missing key and not
            // ERROR_MORE_DATA.
            SetLastError(ERROR_FILE_NOT_FOUND);
        }
    });
    if (!read) {
        // Saved because copying the default may itself set ERROR_MORE_DATA, which would hide why
        // the file could not be read.
        DWORD error = GetLastError();
        result = (section && key) ? copyText(withoutTrailingBlanks(defaultValue), buffer, size)
                                  : copyList({}, buffer, size);
        SetLastError(error);
    }
    return result;
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    // Without this check a null name would make the string call return a list of names, and its
    // first entry would be parsed as the number.
    if (!section || !key) return UINT(defaultValue);
    char text[64];
    // The empty default makes a missing key and an empty value look alike: both give defaultValue.
    // A value that is no number, such as "abc", gives 0 instead.
    GetPrivateProfileString(section, key, "", text, sizeof text, fileName);
    return text[0] ? parseProfileInt(text) : UINT(defaultValue);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    DWORD result = 0;
    if (!orv_win_detail::readProfile(fileName, [&](const IniDocument& doc) {
            result = copyList(section ? doc.entries(section) : std::vector<std::string>{}, buffer, size);
        }))
        return copyList({}, buffer, size);
    return result;
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
    // The null section selects the list of sections; the key and the default are not looked at
    // then.
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section && !key && !value) return FALSE;  // flush: nothing is cached
    if (!section || !isWritable(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return orv_win_detail::editProfile(fileName, [&](IniDocument& doc) {
        // The answer tells editProfile whether to save, so a removal that answers false leaves the
        // file unwritten.
        if (!key) return doc.removeSection(section);
        if (!value) return doc.removeKey(section, key);
        doc.setValue(section, key, value);
        return true;
    });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName) {
    if (!section || !isWritable(section, nullptr, nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All lines are gathered and checked before the edit starts, so one bad line leaves the file
    // as it was. "a=1\0b=2\0\0" gives two entries; the empty string ends the list.
    std::vector<std::string> entries;
    for (LPCSTR line = lines; line && *line; line += strlen(line) + 1) {
        if (hasLineBreak(line)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        entries.emplace_back(line);
    }
    return orv_win_detail::editProfile(fileName, [&](IniDocument& doc) {
        // Null lines remove the section, while an empty list goes on to replace it with no
        // entries.
        if (!lines) return doc.removeSection(section);
        doc.replaceSection(section, entries);
        return true;
    });
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}
