/*
 * Maps numeric version values to fixed names. Operating systems, file types and subtypes use the
 * value as an array index through one bounds-checked helper, while code pages are searched by
 * number. The returned pointers refer to string literals, so callers never free them.
 */
#include "version_texts.h"

namespace {

// N is deduced from the array, so adding a name extends the range by itself. With the five names
// of kOsLow, index 4 is the last valid one and 5 gives nullptr.
template <size_t N>
const char* pick(const char* const (&names)[N], DWORD index) {
    return index < N ? names[index] : nullptr;
}

const char* const kOsLow[] = {"Unknown", "Windows (16-bit)", "PM (16-bit)", "PM (32-bit)",
                              "Windows (32-bit)"};
const char* const kOsHigh[] = {"Unknown", "DOS", "OS/2 (16-bit)", "OS/2 (32-bit)",
                               "Windows 95 or Windows-NT"};
// Position is the value: the "Unknown" at index 6 fills a gap and keeps "Static library" at 7.
const char* const kTypes[] = {"Unknown", "Application",    "Dynamic-link library",
                              "Device driver", "Font",     "Virtual device",
                              "Unknown", "Static library"};
const char* const kDriverSubtypes[] = {"Unknown", "Printer", "Keyboard", "Language",
                                       "Display", "Mouse",   "Network",  "System",
                                       "Installable", "Sound", "Comm"};
const char* const kFontSubtypes[] = {"Unknown", "Raster", "Vector", "TrueType"};

constexpr DWORD kTypeDriver = 3;
constexpr DWORD kTypeFont = 4;

struct CodePageName {
    WORD codePage;
    const char* text;
};
const CodePageName kCodePages[] = {
    {0, "7-bit ASCII"},
    {932, "Windows, Japan (Shift - JIS X-0208)"},
    {949, "Windows, Korea (Shift - KSC 5601)"},
    {950, "Windows, Taiwan (GB5)"},
    {1200, "Unicode"},
    {1250, "Windows, Latin-2 (Eastern Europe)"},
    {1251, "Windows, Cyrillic"},
    {1252, "Windows, Multilingual"},
    {1253, "Windows, Greek"},
    {1254, "Windows, Turkish"},
    {1255, "Windows, Hebrew"},
    {1256, "Windows, Arabic"},
};

}  // namespace

const char* FileOsLowText(WORD os) {
    const char* text = pick(kOsLow, os);
    return text ? text : "Unknown";
}

const char* FileOsHighText(WORD os) {
    const char* text = pick(kOsHigh, os);
    return text ? text : "Unknown";
}

const char* FileTypeText(DWORD type) {
    const char* text = pick(kTypes, type);
    return text ? text : "Unknown";
}

const char* FileSubtypeText(DWORD type, DWORD subtype) {
    // The null result is passed on here, so a caller must test it before printing.
    if (type == kTypeDriver) return pick(kDriverSubtypes, subtype);
    if (type == kTypeFont) return pick(kFontSubtypes, subtype);
    return nullptr;
}

const char* CodePageText(WORD codePage) {
    // The numbers are too sparse for an index, so order does not matter.
    for (const auto& entry : kCodePages)
        if (entry.codePage == codePage) return entry.text;
    return "Unknown Character-Set";
}
