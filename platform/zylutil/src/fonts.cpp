// Fonts described by a short text.
#include "zylutil/fonts.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The next comma-separated part of the text, trimmed of blanks.
std::string nextPart(const char*& text) {
    const char* end = std::strchr(text, ',');
    std::string part = end ? std::string(text, end) : std::string(text);
    text = end ? end + 1 : text + std::strlen(text);
    const size_t first = part.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return part.substr(first, part.find_last_not_of(' ') - first + 1);
}

// A whole number; `fallback` for an empty part, -1 for one that is not a
// number.
long number(const std::string& part, long fallback) {
    if (part.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(part.c_str(), &end, 10);
    return *end == '\0' ? value : -1;
}

} // namespace

extern "C" BOOL utlFontSetInfo(LOGFONT* font, LPCSTR text, HDC dc) {
    if (!font || !text) return FALSE;
    const char* rest = text;
    const std::string face = nextPart(rest);
    const long points = number(nextPart(rest), -1);
    const long bold = number(nextPart(rest), 0);
    const long italic = number(nextPart(rest), 0);
    if (face.empty() || face.size() >= LF_FACESIZE || points < 1 || points > 1000 || bold < 0 || italic < 0)
        return FALSE;

    HDC screen = dc ? nullptr : ::GetDC(nullptr);
    const int pixelsPerInch = ::GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ::ReleaseDC(nullptr, screen);

    LOGFONT made{};
    made.lfHeight = -static_cast<LONG>((points * pixelsPerInch + 36) / 72); // rounded to the nearest pixel
    made.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    made.lfItalic = italic ? TRUE : FALSE;
    made.lfCharSet = DEFAULT_CHARSET;
    face.copy(made.lfFaceName, LF_FACESIZE - 1);
    *font = made;
    return TRUE;
}
