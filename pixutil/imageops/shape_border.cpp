// The shapes' border in the profile: "Shapes", "BorderData" as "profile
// word, width, third value".
#include <pixutil/shapes.h>
#include <zylutil/profile.h>

#include <cstdio>

#include "shape_border.h"

namespace pixutil {
namespace shape_border_local {

// Keeps a border record as one line of profile text. Saving prints the three fields with commas
// between them; loading parses them back and takes the default border when the entry is missing or
// incomplete. The init, save and load calls return 0 only for a null record.
constexpr LPCSTR kSection = "Shapes";
constexpr LPCSTR kKey = "BorderData";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;

}  // namespace shape_border_local


bool readBorderSetting(const char* text, tagBMPX_BORDER* border)
{
    unsigned long profile = 0;
    unsigned width = 0;
    double third = 0.0;
    // The values go to locals first, so a text that breaks off after two of them leaves the record
    // untouched. The blanks in the format match any white space or none: "3,2,0.5" and "3 , 2 ,
    // 0.5" read alike.
    if (std::sscanf(text, "%lu , %u , %lf", &profile, &width, &third) != 3)
        return false;
    border->profile = DWORD(profile);
    border->width = width;
    border->third = third;
    return true;
}

namespace shape_border_local {

extern "C" int bmpxInitBorder(tagBMPX_BORDER* border)
{
    if (border == nullptr)
        return 0;
    *border = tagBMPX_BORDER{0, BMPX_BORDER_LINEAR, 0.0};
    return 1;
}

extern "C" int bmpxSaveBorder(const tagBMPX_BORDER* border)
{
    if (border == nullptr)
        return 0;
    char text[128];
    std::snprintf(text, sizeof text, "%lu,%u,%lf", static_cast<unsigned long>(border->profile),
                  unsigned(border->width), border->third);
    appWriteProfileString(kSection, kKey, text, kUserProfile);
    return 1;
}

extern "C" int bmpxLoadBorder(tagBMPX_BORDER* border)
{
    if (border == nullptr)
        return 0;
    char text[260] = "";
    if (appGetProfileString(kSection, kKey, "", text, sizeof text, kReadBothProfiles) == 0 ||
        !readBorderSetting(text, border))
        bmpxInitBorder(border);
    return 1;
}

}  // namespace shape_border_local
}  // namespace pixutil
