// Help requests and the context-help mode. There is no help viewer on this
// platform: requests are written to the debug output and answered FALSE, so
// callers know that nothing was shown; a request to show help tells the
// user that no help is installed.
#include "zylutil/help.h"

#include <cstdio>
#include <cstring>
#include <string>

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

BOOL utlMakeHelpPathName(LPCSTR name, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return FALSE;
    buffer[0] = 0;
    char program[MAX_PATH] = "";
    GetModuleFileName(nullptr, program, MAX_PATH - 1);
    std::string path = program;
    const size_t cut = path.find_last_of("/\\");
    path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    path += name ? name : "";
    if (path.size() + 1 > static_cast<size_t>(size)) return FALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL utlGetContextHelpMode(void) { return g_contextHelpMode; }

void utlSetContextHelpMode(BOOL on) { g_contextHelpMode = on != FALSE; }

// A help request that arrives while the mode is on was made by a click in
// that mode.
BOOL utlCalledInContextHelpMode(void) { return g_contextHelpMode; }

// The framework has no help mode of its own: context help is always ours.
BOOL utlGetMFCHelpMode(void) { return FALSE; }
