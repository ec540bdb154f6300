#pragma once
// The host's version checks of resource libraries (words 4 to 6 of the
// start record). A module states the version of its resource library that
// it needs; here a module's resources live in the module itself, so the
// check reads the module's own version resource.
#include <windows.h>

namespace host {

// Word 4. The library is `instance` when given, else the loaded module of
// that name. `version` holds the required version on entry (major in the
// high word, minor in the low word) and the version found on return (0 when
// none). 1 when the found version is at least the required one or the
// checks are switched off, else 0 with the reason in `text` (when given,
// at most `size` bytes with the terminator).
int checkDllVersion(const char* name, DWORD* version, HINSTANCE instance, char* text, unsigned int size);

// Word 5. Switches the checks off (nonzero) or on (0); the previous setting.
int disableDllVersionCheck(DWORD disable);

// Word 6. Version a.b.c found against d.e.f required: 1 when the found one
// is at least the required one and, with `sameMajor` set, has the same
// major number; else 0. Switched-off checks answer 1.
int checkVersionNumber(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD sameMajor);

// The file version of a module from its version resource, major in the
// high word and minor in the low word; 0 when it has none.
DWORD moduleVersion(HMODULE module);

}  // namespace host
