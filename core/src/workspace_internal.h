#pragma once
// What start-up and the main frame need of the workspaces.
#include <windows.h>

#include <string>

namespace zylmain {

// Main window states as workspaces and the user profile store them.
constexpr DWORD kMainStateNormal = 1;
constexpr DWORD kMainStateMinimized = 2;
constexpr DWORD kMainStateMaximized = 4;
constexpr DWORD kMainStateFullScreen = 8;
constexpr DWORD kMainStateTopMost = 16;

// The workspace to restore at start: the active one; else, when the
// workspace options ask for it, the last active one, which then becomes
// active. FALSE when there is none.
bool findStartupWorkSpace(std::string& path);

// The main window state stored in [AppState] of a workspace file, or of
// the user profile for a null file: the state flags (kMainStateMaximized
// when nothing is stored) and the normal rectangle (empty when none),
// fitted to the work area of today's monitor.
DWORD readMainWindowState(const char* file, RECT* normal);

// The default handler of MH_WORKSPACE.
LRESULT CALLBACK onWorkSpace(LPARAM record);

}  // namespace zylmain
