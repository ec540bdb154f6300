#pragma once
// What start-up and the main frame need of the workspaces.
#include <afx/cmdtarget.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct tagMHWORKSPACE;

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

// Writes the main window's state (AppState and WorkArea of [AppState])
// into a workspace file, or into the user profile for a null file.
void writeMainWindowState(const char* file);
// Brings the main window to the state a workspace stored; nothing when it
// stores neither a rectangle nor a state.
void restoreMainWindowState(const char* file);

// The default handler of MH_WORKSPACE, and its save and load.
LRESULT CALLBACK onWorkSpace(LPARAM record);
DWORD defaultSaveWorkSpace(const tagMHWORKSPACE& record);
DWORD defaultLoadWorkSpace(const tagMHWORKSPACE& record);

// The files a load could not bring back: path and number, in load order.
using MissingFiles = std::vector<std::pair<std::string, DWORD>>;

// [ImageFiles] and [SpectraFiles] with the monitor sections: saved and
// loaded with the workspace flags.
void saveWorkSpaceFiles(const tagMHWORKSPACE& record);
void loadWorkSpaceFiles(const char* file, DWORD flags, MissingFiles& missing);

// The documents of [MDI-Documents].
void saveWorkSpaceDocuments(const tagMHWORKSPACE& record);
// The state of a load between closing what the workspace does not list and
// placing what it lists.
class WorkSpaceDocumentsLoad {
public:
    WorkSpaceDocumentsLoad(const char* file, DWORD flags);
    ~WorkSpaceDocumentsLoad();
    WorkSpaceDocumentsLoad(const WorkSpaceDocumentsLoad&) = delete;
    WorkSpaceDocumentsLoad& operator=(const WorkSpaceDocumentsLoad&) = delete;
    // Closes the open windows and sub-documents that the workspace does not
    // list; false when one stays open.
    bool closeUnlisted();
    // Opens and places the listed documents (missing files are noted).
    void place(MissingFiles& missing);
    // Fits the windows placed in normal state to today's client area.
    void rescale();

private:
    struct State;
    State* m_state;
};

// Document types a workspace never lists.
bool notListedInWorkSpaces(WORD type);
// The path a workspace keeps for a document (none for a report's
// temporary file); empty when none.
std::string workSpaceDocumentPath(HWND window, DWORD subDoc);
// The document window of the base library's command window; null when
// none is open.
HWND commandWindowDocument();

// Warnings of the utility library and the base library's file menu are
// off while it lives (documents load without asking anybody).
class QuietLoads {
public:
    QuietLoads();
    ~QuietLoads();
    QuietLoads(const QuietLoads&) = delete;
    QuietLoads& operator=(const QuietLoads&) = delete;

private:
    BOOL m_warnings;
    BOOL m_fileMenu;
};

// The wait cursor while a workspace is saved or loaded.
class WorkSpaceWaitCursor {
public:
    WorkSpaceWaitCursor() { m_target.BeginWaitCursor(); }
    ~WorkSpaceWaitCursor() { m_target.EndWaitCursor(); }
    WorkSpaceWaitCursor(const WorkSpaceWaitCursor&) = delete;
    WorkSpaceWaitCursor& operator=(const WorkSpaceWaitCursor&) = delete;

private:
    CCmdTarget m_target;
};

}  // namespace zylmain
