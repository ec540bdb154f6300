#pragma once
// Macro commands run by their text, as the macro language's command line
// takes them.
#include <windows.h>

extern "C" {

// Runs a macro command and answers its value. Known: "macGetLanguage ()"
// (the language code of the user interface, appGetLanguage). -1 for a
// command that cannot be answered.
LONG macCommand(LPCSTR command);

}  // extern "C"
