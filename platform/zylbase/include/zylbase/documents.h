#pragma once
// Documents as the base library sees them: opening files into document
// windows, the document windows' message procedure, the recent-file list
// and the save log.
#include <windows.h>

class CWnd;
class CDocument;

extern "C" {

// Opens a file (its long file name) as a document through the templates of
// the application's document manager: a template that takes its extension,
// or the open document of that file, which is brought forward. Text files
// (".txt") open as text documents of the base library. Image files that
// no template takes load into image buffer `subDocId` (0: the first free
// one, which the focused viewport then shows, and the file joins the
// recent files) and answer the viewport window's document. Other types
// of the base library do not use the sub-document. Never goes through
// the application's OpenDocumentFile (which may lead back here). NULL when
// the file cannot be opened: it does not exist or no template takes it
// (a stop box says so) or it does not load (its document, or for an image
// a stop box, says why). An opened file is announced through host event
// 14031 (hosa/file_events.h) with the document's frame window.
CDocument* baseOpenDocumentFile(LPCSTR path, DWORD subDocId);

// The message procedure of every document window: the base library's own
// handling (none so far), then the window's base procedure:
// docCallBaseWindowProc of the application core, found by name in the
// loaded module "zylmain", or DefMDIChildProc when the core is not loaded.
LRESULT baseDocWindowProc(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);

// Adds a path to the host application's recent-file list (the framework's
// own list, never through an override of the application); nothing while
// menuEnableFileMenu has switched the list off.
void menuAddToRecentFileList(LPCSTR path, DWORD reserved);

// The text control (an edit window) of a text document window; NULL for
// any other window.
HWND txtGetControl(HWND window);
// Selects the characters from `start` to `end` in the text of a text
// document window. FALSE for any other window.
BOOL txtSetSel(HWND window, DWORD start, DWORD end);

}  // extern "C"

// Logs one document save while it is alive: the window's title, the
// sub-document and the result given to ReturnedValue (0 nothing done,
// 1 saved, 2 not saved), one line in the debug output when the scope ends.
class CLogSave {
public:
    CLogSave(HWND window, DWORD subDoc);
    ~CLogSave();
    CLogSave(const CLogSave&) = delete;
    CLogSave& operator=(const CLogSave&) = delete;

    void ReturnedValue(DWORD result);

private:
    HWND m_hWnd;
    DWORD m_dwSubDoc;
    DWORD m_dwResult = 0;
    BOOL m_bReturned = FALSE;
};
