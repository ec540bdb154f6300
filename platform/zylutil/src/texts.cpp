// Dates, number separators, file names from titles, special characters.
#include "zylutil/texts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "zylutil/profile.h"

namespace zylutil_texts {

// The date in the order and with the separator of the system settings
// (win.ini [intl] iDate: 0 month-day-year, 1 day-month-year, 2
// year-month-day; sDate: its first character, "." by default), so that it
// can be read back as three numbers.
std::string systemShortDate(const struct tm& time) {
    const UINT order = GetProfileInt("intl", "iDate", 0);
    char separator[8] = {};
    GetProfileString("intl", "sDate", ".", separator, sizeof separator);
    const char s = separator[0] != 0 ? separator[0] : '.';
    char text[40];
    // struct tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 120 stand for
    // January 2020.
    const int day = time.tm_mday, month = time.tm_mon + 1, year = time.tm_year + 1900;
    if (order == 1)
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, s, month, s, year);
    else if (order == 2)
        std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, s, month, s, day);
    else
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", month, s, day, s, year);
    return text;
}

}  // namespace zylutil_texts

// Returns the length of the text as it stands in the buffer, so after cutting to size - 1
// characters it is the shorter one. An unknown mode gives an empty text and 0.
int utlFormatDateTime(const struct tm* time, LPSTR text, DWORD size, DWORD mode) {
    if (!text || size == 0) return 0;
    text[0] = 0;
    if (!time) return 0;
    char date[32], clock[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", time->tm_mday, time->tm_mon + 1, time->tm_year + 1900);
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time->tm_hour, time->tm_min, time->tm_sec);
    std::string out;
    switch (mode) {
    case 0:
    // Modes 0 and 1 give the same text, such as "02.01.2020, 03:04:05". This fixed order does not
    // follow the system settings; only mode 3 does.
    case 1: out = std::string(date) + ", " + clock; break;
    case 2: out = date; break;
    case 3: out = zylutil_texts::systemShortDate(*time); break;
    case 4: out = clock; break;
    // The first five characters are hours and minutes: "03:04" of "03:04:05".
    case 5: out = std::string(clock, 5); break;
    default: break;
    }
    std::snprintf(text, size, "%s", out.c_str());
    return static_cast<int>(std::strlen(text));
}

// Works in place and never lengthens the text: " a/b. " becomes "a_b". A title of nothing but dots
// and spaces becomes empty, which the caller has to expect.
LPSTR utlCvtTitleToFileName(LPSTR title) {
    if (!title) return title;
    for (char* c = title; *c; ++c)
        if (std::strchr("/\\:*?\"<>|", *c) || static_cast<unsigned char>(*c) < 0x20) *c = '_';
    size_t start = 0, end = std::strlen(title);
    while (start < end && (title[start] == ' ' || title[start] == '.')) ++start;
    while (end > start && (title[end - 1] == ' ' || title[end - 1] == '.')) --end;
    // The source and target overlap when leading characters are dropped, hence memmove; the final
    // zero is not moved and is set afterwards.
    std::memmove(title, title + start, end - start);
    title[end - start] = 0;
    return title;
}

namespace zylutil_texts {

bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the character: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte in this place gives 0 and ends the check.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace zylutil_texts

// The size is that of the whole buffer with its final zero. Modes other than 1 leave the text
// alone, apart from cutting it to size - 1 bytes.
int strHandleCharExtension(LPSTR text, int mode, DWORD size) {
    if (!text || size == 0) return 0;
    std::string s(text, strnlen(text, size - 1));
    // Text that is valid UTF-8 already is not converted, as a second conversion would garble it.
    if (mode == 1 && !zylutil_texts::validUtf8(s)) {
        std::string utf8 = winUtf8FromCodePage(1252, s);
        // Never a character cut in half at the end.
        size_t n = utf8.size() < size - 1 ? utf8.size() : size - 1;
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        // The conversion can lengthen the text. With size 4, three bytes 0xC4 become six; n starts
        // at 3, in the middle of the second character, and steps back to 2.
        s = utf8.substr(0, n);
    }
    std::memcpy(text, s.data(), s.size());
    text[s.size()] = 0;
    return static_cast<int>(s.size());
}
