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

// Per-document veto callback of a save: 0 leaves the document out.
typedef BOOL (*WORKSPACEDOCPROC)(void* record, DWORD parameter);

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
// 2 when the host does not restore workspaces or the file is missing,
// else the answer of MH_WORKSPACE. A null path means the active workspace.
DWORD appLoadWorkSpace(const char* path, DWORD flags, DWORD barFlags);

}  // extern "C"
