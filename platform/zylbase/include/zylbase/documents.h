#pragma once
// Documents as the base library sees them: opening files into document
// windows, the document windows' message procedure, the recent-file list
// and the save log.
#include <windows.h>

class CWnd;
class CDocument;

extern "C" {

// Opens a file as a document through the application's document
// templates; the document type the core asks for (docGetLoadMdiType) and
// the sub-document of the load in progress are honoured where a template
// can. Text files (".txt") open as text documents of the base library.
// NULL when the file cannot be opened (the user was told why).
CDocument* baseOpenDocumentFile(LPCSTR path, DWORD subDocId);

// The message procedure of every document window: the base library's own
// handling, then the window's base procedure (docCallBaseWindowProc of the
// application core) for what it leaves.
LRESULT baseDocWindowProc(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);

// Adds a path to the host application's recent-file list.
void menuAddToRecentFileList(LPCSTR path, DWORD reserved);

// The text control (an edit window) of a text document window; NULL for
// any other window.
HWND txtGetControl(HWND window);

}  // extern "C"

// Logs one document save while it is alive: the window, the sub-document
// and the result given to ReturnedValue (written to the debug log when the
// scope ends).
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
