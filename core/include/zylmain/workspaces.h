#pragma once
// Workspaces: profile files (".wos") that record the working state of the
// application. One at a time is the active workspace.
#include <windows.h>

// Workspace flags: stored in a workspace (AppState/WorkSpaceFlags), the
// flags of a load and the options of a save.
#define WSF_NODOCUMENTS 0x1
#define WSF_NOBARSTATES 0x2
#define WSF_KEEPUNLISTED 0x4
#define WSF_ARRANGEONLY 0x8
#define WSF_TAKEOVER 0x10
#define WSF_NOMAINWINDOW 0x20
#define WSF_IMAGEFILES 0x40
#define WSF_SPECTRUMFILES 0x80
#define WSF_NOREPORT 0x100
#define WSF_NORMALRECTS 0x400
#define WSF_ASKSAVE 0x1000
#define WSF_NOMONITORS 0x2000
#define WSF_NOCLIENTAREA 0x4000
#define WSF_FLAGSGIVEN 0x8000
#define WSF_NEVERSAVE 0x10000
#define WSF_NODEFDOCRECTS 0x20000
#define WSF_SAVEDOCSFIRST 0x40000
// Workspace options of their own (GUI/WorkSpaceOptions).
#define WSOPT_NEVERREOPEN 0x200
#define WSOPT_REOPENLAST 0x800

// The record a save hands to its per-document callback (zeroed first).
// The callback may change the window, the type and the path; a path that
// it leaves makes the document no longer the command window.
struct tagWORKSPACEDOC {
    DWORD dwOne;  // 1
    HWND hWnd;
    DWORD dwSubDoc;
    DWORD dwType;
    char szPath[260];
};

// Per-document veto callback of a save (a tagWORKSPACEDOC* and the
// caller's parameter): 0 leaves the document out.
typedef BOOL (*WORKSPACEDOCPROC)(tagWORKSPACEDOC* record, DWORD parameter);

// The record of MH_WORKSPACE (100 bytes in all, zeroed).
struct tagMHWORKSPACE {
    DWORD bSave;         // 1 save, 0 load
    const char* pszPath;
    DWORD dwFlags;
    DWORD dwOptions;     // saving
    DWORD dwBarFlags;    // loading
    WORKSPACEDOCPROC pfnCallback;  // saving
    DWORD dwParameter;   // saving
    DWORD reserved[18];
};

extern "C" {

BOOL appGetActiveWorkSpace(char* buffer, int size);
// A non-empty path becomes the active workspace; an empty or null one ends
// it. With `remember` the path goes to System/LastActiveWorkSpace. 1.
BOOL appSetActiveWorkSpace(const char* path, BOOL remember);
BOOL appGetLastActiveWorkSpace(char* buffer, int size);
// The user profile's path with ".wos" for ".ini"; FALSE without ".ini".
BOOL appGetDefaultWorkSpace(char* buffer, int size);
DWORD appGetWorkSpaceOptions(void);
DWORD appSetWorkSpaceOptions(DWORD options, BOOL write);
// AppState/WorkSpaceFlags of the file; the workspace options without one.
DWORD appGetStoredWorkSpaceFlags(const char* path);
// Asks whether to save the workspace: IDYES, IDNO or IDCANCEL.
int appConfirmSaveWorkSpace(const char* path);
// Saves a workspace (a null path: the active one). Without WSF_FLAGSGIVEN
// in `options` the file's stored flags are used. 0 without a path, the
// answer when the user did not agree to save, the result of saving the
// documents first or of MH_WORKSPACE when not 1, else 1 when the file
// holds the flags afterwards (0 when not).
DWORD appSaveWorkSpace(const char* path, DWORD options, DWORD flags, WORKSPACEDOCPROC callback, DWORD parameter);
// 2 when the host does not restore workspaces or the file is missing,
// else the answer of MH_WORKSPACE. A null path means the active workspace.
DWORD appLoadWorkSpace(const char* path, DWORD flags, DWORD barFlags);
// Ends the active workspace before `nextPath` (may be null) is opened:
// saves it as its flags say and closes its documents when asked to.
// 0 without an active workspace, 2 when the user cancelled, the result of
// saving the documents when not 1, else 1.
DWORD appCloseActiveWorkSpace(const char* nextPath, DWORD reserved);
// At exit: saves the active workspace as its flags say and the
// application's state in the user profile. 2 when cancelled, the result of
// saving the documents when not 1, else 1.
DWORD appExitWorkSpace(void);
// Switches to the workspace `path`, remembering the present state in a
// temporary workspace (keys of profile section `section`); called with the
// active workspace it switches back. FALSE on failure.
BOOL appToggleWorkspace(const char* path, const char* section);
// Hides every control bar docked to the frame (null: the main window);
// FALSE without frame.
BOOL appHideAllBars(HWND frame);

}  // extern "C"
