#pragma once
// The application object. The host program owns the one instance: it
// constructs it (which makes it the current application), calls
// InitInstance, runs the message loop with Run (or its own loop calling
// PumpMessage and OnIdle), and calls ExitInstance.
#include <windows.h>

#include "afx/cmdtarget.h"
#include "afx/collections.h"
// Callers of AfxGetMainWnd use the window it returns.
#include "afx/wnd.h"

class CWnd;
class CException;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle work while the queue is empty, then messages
    // until WM_QUIT; returns ExitInstance's code.
    virtual int Run();
    // Takes one message off the queue and dispatches it; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work in rounds (count 0, 1, …): TRUE while more is wanted.
    virtual BOOL OnIdle(LONG count);
    // Accelerators and PreTranslateMessage of the windows from the
    // message's window up to the main window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual CWnd* GetMainWnd();
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    // The profile file the profile calls use: a name is taken from the
    // configuration folder, a path as it is. Code switches it temporarily
    // (for example to a bar file) and puts it back.
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    // Context-help mode: the next click asks for help on what it hits.
    BOOL m_bHelpMode = FALSE;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    int Run() override;

    // ---- documents ----------------------------------------------------------
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCSTR fileName);
    virtual void AddToRecentFileList(LPCSTR pathName);
    // Asks every document to save its changes; FALSE when the user cancels.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    int GetOpenDocumentCount();
    // The recent-file list: `count` entries kept in section "Recent File List"
    // of the profile, keys "File1" … .
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();

    // ---- profile --------------------------------------------------------------
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // The profile file m_pszProfileName names, as a path.
    CString GetProfilePath() const;

    // ---- commands -------------------------------------------------------------
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT id);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    // Shows the text in a message box owned by the main window.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);
    // Asks for a file name with the file dialog (the dialog half provides it).
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    virtual void WinHelp(DWORD_PTR data, UINT command = 0x0001 /* HELP_CONTEXT */);
    // A command that another program sent; FALSE when it is not understood
    // (nothing is understood here).
    virtual BOOL OnDDECommand(LPSTR command);
    // An exception that left a window procedure: reports it and answers the
    // message's result (-1 for WM_CREATE, else 0). The caller deletes it.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);
    // The hourglass cursor of BeginWaitCursor and its siblings: 1 begins,
    // -1 ends, 0 shows it again while waiting (nesting counted).
    virtual void DoWaitCursor(int code);
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;
    HICON LoadIcon(UINT id) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strProfileOwned;  // storage behind a profile name we chose
};

// The current application (the last one constructed and not yet destroyed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Offers the message to the application's PreTranslateMessage.
BOOL AfxPreTranslateMessage(MSG* msg);
// A message box with the application's name as caption, owned by the main window.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));
// What CWinApp::ProcessWndProcException does unless an application
// overrides it: reports the exception, -1 for WM_CREATE, else 0.
LRESULT AfxProcessWndProcException(CException* e, const MSG* msg);
// The report handler the framework installs: exceptions show a message box.
int AfxReportErrorByMessageBox(const char* text, UINT type);
