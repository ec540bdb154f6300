// Macro commands by their text.
#include "zylbase/macro_language.h"

#include "zylbase/application.h"

#include <string>

namespace zylbase_macro_language {

// The command without blanks: "macGetLanguage ()" and "macGetLanguage()"
// are one command.
std::string withoutBlanks(LPCSTR command) {
    std::string out;
    for (const char* c = command; *c != '\0'; ++c)
        if (*c != ' ' && *c != '\t') out += *c;
    return out;
}

}  // namespace zylbase_macro_language

extern "C" LONG macCommand(LPCSTR command) {
    if (command == nullptr) return -1;
    const std::string text = zylbase_macro_language::withoutBlanks(command);
    if (text == "macGetLanguage()") return LONG(appGetLanguage() & 0xFFFF);
    return -1;
}
