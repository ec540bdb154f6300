// Help requests and the context-help mode. There is no help viewer on this
// platform: requests are written to the debug output and answered FALSE, so
// callers know that nothing was shown; a request to show help tells the
// user that no help is installed.
#include "zylutil/help.h"

#include <cstdio>

namespace {

bool g_contextHelpMode = false;

// Help commands that set the viewer up or end it, and show nothing.
bool showsNothing(UINT command) {
    switch (command) {
        case 0x0002:  // HELP_QUIT
        case 0x0005:  // HELP_SETCONTENTS
        case 0x000D:  // HELP_SETPOPUP_POS
        case 0x0203:  // HELP_SETWINPOS
            return true;
        default: return false;
    }
}

}  // namespace

BOOL utlShowHelp(UINT command, DWORD_PTR data, LPCSTR helpFile, DWORD) {
    char note[400];
    std::snprintf(note, sizeof note, "Help requested (command 0x%X, data %zu, file \"%s\"): no help viewer\n", command,
                  static_cast<size_t>(data), helpFile ? helpFile : "");
    OutputDebugString(note);
    if (!showsNothing(command))
        MessageBox(GetActiveWindow(), "No help is installed.", "Help", MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

BOOL utlGetContextHelpMode(void) { return g_contextHelpMode; }

void utlSetContextHelpMode(BOOL on) { g_contextHelpMode = on != FALSE; }

// A help request that arrives while the mode is on was made by a click in
// that mode.
BOOL utlCalledInContextHelpMode(void) { return g_contextHelpMode; }

// The framework has no help mode of its own: context help is always ours.
BOOL utlGetMFCHelpMode(void) { return FALSE; }
