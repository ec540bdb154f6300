#pragma once
// The manager's texts: language-relative strings (the base id plus the
// block of the user's language; only the English block is shipped, so
// every language falls back to it) and plain strings (profile names and
// macro formats, the same in every language).
#include <windows.h>

#include <string>

namespace zylgal {

HINSTANCE libraryInstance();
// The offset of the user's language block: 10000 English and unknown
// codes, 11000 German (0), 12000 French (2), 13000 Japanese (4), 14000
// Chinese (5).
UINT languageOffset();
std::string localString(UINT id);
std::string plainString(UINT id);

// Profile names and macro formats.
enum PlainStringId : UINT {
    kSectionImageManager = 5111,
    kKeyShowIcons = 5112,
    kKeyShowOperands = 5113,
    kKeyIconSize = 5114,
    kKeyTab = 5115,
    kKeyDefTab = 5116,
    kKeyToolBarWidth = 5117,
    kKeyToolBarHeight = 5118,
    kKeyBkColor = 5119,
    kKeyChangeStatus = 5120,
    kKeyMiniXL = 5121,
    kKeyMiniYL = 5122,
};

}  // namespace zylgal
