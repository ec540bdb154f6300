// VerLanguageName: English names of Windows language ids.
#include <cstring>
#include <string_view>

#include "text_convert.h"
#include "win/kernel.h"
#include "win/version.h"

namespace {

// An id holds the primary language in its low 10 bits and the sublanguage above them: 0x0C07 is
// sublanguage 3 of primary language 0x07. Names are UTF-8, so one can hold a character of several
// bytes.
struct LanguageName {
    WORD id;
    const char* name;
};

// Full language ids first; entries with sublanguage 0 name the primary
// language and serve any sublanguage not listed.
constexpr LanguageName kLanguages[] = {
    {0x0000, "Language Neutral"},
    {0x007F, "Invariant Language"},
    {0x0400, "Process Default Language"},
    {0x0800, "System Default Language"},
    {0x0401, "Arabic (Saudi Arabia)"},
    {0x0402, "Bulgarian"},
    {0x0403, "Catalan"},
    {0x0404, "Chinese (Traditional)"},
    {0x0804, "Chinese (Simplified)"},
    {0x0C04, "Chinese (Hong Kong S.A.R.)"},
    {0x1004, "Chinese (Singapore)"},
    {0x0405, "Czech"},
    {0x0406, "Danish"},
    {0x0407, "German (Germany)"},
    {0x0807, "German (Switzerland)"},
    {0x0C07, "German (Austria)"},
    {0x1007, "German (Luxembourg)"},
    {0x1407, "German (Liechtenstein)"},
    {0x0408, "Greek"},
    {0x0409, "English (United States)"},
    {0x0809, "English (United Kingdom)"},
    {0x0C09, "English (Australia)"},
    {0x1009, "English (Canada)"},
    {0x1409, "English (New Zealand)"},
    {0x1809, "English (Ireland)"},
    {0x1C09, "English (South Africa)"},
    {0x040A, "Spanish (Traditional Sort)"},
    {0x080A, "Spanish (Mexico)"},
    {0x0C0A, "Spanish (International Sort)"},
    {0x040B, "Finnish"},
    {0x040C, "French (France)"},
    {0x080C, "French (Belgium)"},
    {0x0C0C, "French (Canada)"},
    {0x100C, "French (Switzerland)"},
    {0x140C, "French (Luxembourg)"},
    {0x040D, "Hebrew"},
    {0x040E, "Hungarian"},
    {0x040F, "Icelandic"},
    {0x0410, "Italian (Italy)"},
    {0x0810, "Italian (Switzerland)"},
    {0x0411, "Japanese"},
    {0x0412, "Korean"},
    {0x0413, "Dutch (Netherlands)"},
    {0x0813, "Dutch (Belgium)"},
    {0x0414, "Norwegian (Bokm\xC3\xA5l)"},
    {0x0814, "Norwegian (Nynorsk)"},
    {0x0415, "Polish"},
    {0x0416, "Portuguese (Brazil)"},
    {0x0816, "Portuguese (Portugal)"},
    {0x0418, "Romanian"},
    {0x0419, "Russian"},
    {0x041A, "Croatian"},
    {0x081A, "Serbian (Latin)"},
    {0x0C1A, "Serbian (Cyrillic)"},
    {0x041B, "Slovak"},
    {0x041C, "Albanian"},
    {0x041D, "Swedish"},
    {0x081D, "Swedish (Finland)"},
    {0x041E, "Thai"},
    {0x041F, "Turkish"},
    {0x0421, "Indonesian"},
    {0x0422, "Ukrainian"},
    {0x0423, "Belarusian"},
    {0x0424, "Slovenian"},
    {0x0425, "Estonian"},
    {0x0426, "Latvian"},
    {0x0427, "Lithuanian"},
    {0x0429, "Persian"},
    {0x042A, "Vietnamese"},
    {0x042D, "Basque"},
    {0x0436, "Afrikaans"},
    {0x0438, "Faroese"},
    {0x0439, "Hindi"},
    {0x043E, "Malay (Malaysia)"},
    {0x0001, "Arabic"},
    {0x0004, "Chinese"},
    {0x0007, "German"},
    {0x0009, "English"},
    {0x000A, "Spanish"},
    {0x000C, "French"},
    {0x0010, "Italian"},
    {0x0013, "Dutch"},
    {0x0014, "Norwegian"},
    {0x0016, "Portuguese"},
    {0x001A, "Croatian"},
    {0x001D, "Swedish"},
};

// Looks for the exact id first and for the primary language only after that, so a listed variant
// wins over the general name. The result is never null and points to a string literal, so it stays
// valid.
const char* nameOf(WORD language) {
    for (const auto& l : kLanguages)
        if (l.id == language) return l.name;
    // 0x2C01 is not listed; its primary language is 0x01, which gives "Arabic". 0x0811 gives 0x11,
    // which has no entry of its own, and ends as "Unknown language".
    WORD primary = PRIMARYLANGID(language);
    // Without the test for 0, an unlisted id such as 0x0C00 would be named "Language Neutral".
    for (const auto& l : kLanguages)
        if (l.id == primary && primary != 0) return l.name;
    return "Unknown language";
}

}  // namespace

// Only the low 16 bits of `language` count. Without a buffer the result is the name's length
// without the NUL, so a caller that allocates from it has to add one.
DWORD VerLanguageName(DWORD language, LPSTR buffer, DWORD size) {
    std::string_view name = nameOf(static_cast<WORD>(language));
    if (!buffer || size == 0) return static_cast<DWORD>(name.size());
    // One byte is kept for the NUL; size 0 has already returned, so the subtraction cannot wrap.
    // "Finnish" with size 8 is copied whole and returns 7; with size 5 it becomes "Finn" and
    // returns 8. The Bokmål name with size 17 is cut to 15 bytes, as the limit of 16 falls inside
    // the two-byte letter.
    size_t copied = orv_win_res::utf8PrefixLength(name, size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    // A cut name reports the size the whole name needs.
    return copied == name.size() ? static_cast<DWORD>(copied) : static_cast<DWORD>(name.size() + 1);
}

DWORD VerLanguageNameA(DWORD language, LPSTR buffer, DWORD size) { return VerLanguageName(language, buffer, size); }
