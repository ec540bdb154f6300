/*
 * Loads strings from this library's own resources, by language block or by plain id.
 */
#include "local_strings.h"

#include "zylbase/application.h"

namespace zylgal {

namespace {

std::string loadedString(UINT id) {
    char text[512] = "";
    const int n = ::LoadString(libraryInstance(), id, text, sizeof(text));
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

}  // namespace

// Uses its own address to find the module that contains this code, which need not be the
// executable.
HINSTANCE libraryInstance() { return winModuleFromAddress(reinterpret_cast<const void*>(&libraryInstance)); }

UINT languageOffset() {
    switch (appGetLanguage() & 0xFFFF) {
    case 0: return 11000;
    case 2: return 12000;
    case 4: return 13000;
    case 5: return 14000;
    default: return 10000;
    }
}

std::string localString(UINT id) {
    std::string text = loadedString(id + languageOffset());
    // With language 2, id 310 is tried as 12310, then as 10310.
    return text.empty() && languageOffset() != 10000 ? loadedString(id + 10000) : text;
}

std::string plainString(UINT id) { return loadedString(id); }

}  // namespace zylgal
