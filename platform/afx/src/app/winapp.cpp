/*
 * Runs the program's message loop and holds the application-wide services: documents, recent
 * files, profile settings, message boxes and the wait cursor. CWinThread::Run alternates between
 * idle work and PumpMessage, which offers each message to PreTranslateMessage before dispatching
 * it. CWinApp registers itself in g_app when built, and the free functions reach it from there.
 * Its document calls pass to a manager that exists only after a template has been added. Recent
 * files are loaded by LoadStdProfileSettings and written back by ExitInstance.
 */
#include "afx/winapp.h"

#include <algorithm>
#include <string>

#include "afx/commdlg.h"
#include "afx/docmanager.h"
#include "afx/doctemplate.h"
#include "afx/exception.h"
#include "afx/frame.h"
#include "afx/gdi.h"
#include "afx/imagelist.h"
#include "afx/menu.h"
#include "afx/module_state.h"
#include "afx/recentfiles.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// Null before an application is built and after it is destroyed; the free functions below test for
// that and fall back.
CWinApp* g_app = nullptr;
int g_waitCursorCount = 0;
// Valid only while g_waitCursorCount is above zero.
HCURSOR g_cursorBeforeWait = nullptr;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

BOOL AfxPreTranslateMessage(MSG* msg) { return g_app ? g_app->PreTranslateMessage(msg) : FALSE; }

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    if (g_app) return g_app->DoMessageBox(text, type, helpId);
    return ::MessageBox(nullptr, text, "", type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    // UINT(-1) stands for no help id, in which case the text's own id is passed on.
    return AfxMessageBox(text, type, helpId == UINT(-1) ? textId : helpId);
}

int AfxReportErrorByMessageBox(const char* text, UINT type) { return AfxMessageBox(text, type); }

// ---- the thread's message loop ------------------------------------------

BOOL CWinThread::InitInstance() { return FALSE; }
// When Run gets here m_msgCur holds WM_QUIT, whose wParam is the exit code given to
// PostQuitMessage.
int CWinThread::ExitInstance() { return int(m_msgCur.wParam); }
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

// FALSE keeps Run from resetting its idle count. WM_PAINT is on the list too, because idle updates
// can cause painting, which would then set off the next round of updates.
BOOL CWinThread::IsIdleMessage(MSG* msg) {
    // Mouse moves and timer ticks do not restart idle work.
    return msg->message != WM_MOUSEMOVE && msg->message != WM_NCMOUSEMOVE && msg->message != WM_TIMER &&
           msg->message != WM_PAINT;
}

// TRUE means the message is used up, and PumpMessage then neither translates nor dispatches it.
BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    CWnd* main = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) return TRUE;
    // A frame that is not an ancestor of the message's window (a floating
    // bar, a modeless dialog) still gets its accelerators.
    if (main) {
        CWnd* wnd = CWnd::FromHandle(msg->hwnd);
        if (wnd && wnd->GetTopLevelParent() != main) return main->PreTranslateMessage(msg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

namespace {

// Updates the bars in the visible popups the main window owns: the floating
// frames of its bars.
BOOL updateOwnedPopup(HWND hwnd, LPARAM owner) {
    if (::GetWindow(hwnd, GW_OWNER) == reinterpret_cast<HWND>(owner) && ::IsWindowVisible(hwnd)) {
        ::SendMessage(hwnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        CWnd::FromHandle(hwnd)->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
    // TRUE keeps EnumWindows going to the next top-level window.
    return TRUE;
}

}  // namespace

// Works in two passes: count 0 updates the windows and asks for another call, count 1 frees the
// temporary wrappers and asks for no more. A pointer to a temporary wrapper must not be kept past
// that second pass.
BOOL CWinThread::OnIdle(LONG count) {
    if (count <= 0) {
        // Bars and title of the main window and of the active frame.
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
            ::EnumWindows(&updateOwnedPopup, reinterpret_cast<LPARAM>(main->m_hWnd));
        }
    } else {
        // Temporary wrappers made since the last idle time go.
        CGdiObject::DeleteTempMap();
        CDC::DeleteTempMap();
        CMenu::DeleteTempMap();
        CImageList::DeleteTempMap();
        CWnd::DeleteTempMap();
    }
    return count < 1;
}

int CWinThread::Run() {
    // With an empty queue the count runs 0, 1 and OnIdle then returns FALSE, after which
    // PumpMessage blocks until a message comes. A mouse move leaves the count at 2, so the next
    // idle spell only frees wrappers; a key press sets it back to 0 and the windows are updated
    // again.
    LONG idleCount = 0;
    for (;;) {
        while (!::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) break;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) idleCount = 0;
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---- the application ------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
    m_pszAppName = appName;
    m_pszExeName = "orvantix";
    m_strProfileOwned = CString(m_pszExeName) + ".ini";
    // Points into m_strProfileOwned, so that string must not change while this pointer is in use.
    m_pszProfileName = m_strProfileOwned;
    g_app = this;
    AfxSetReportHandler(AfxReportErrorByMessageBox);
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    delete m_pRecentFileList;
    // An application that is no longer the registered one must leave the pointer and the report
    // handler to its successor.
    if (g_app == this) {
        g_app = nullptr;
        AfxSetReportHandler(nullptr);
    }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // An override of ExitInstance has to call this version or save the list itself, or the
    // session's recent files are lost.
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

int CWinApp::Run() {
    // With no main window there is none to close and so end the loop; the posted WM_QUIT makes Run
    // return with exit code 0.
    if (!m_pMainWnd) ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count) {
    BOOL more = CWinThread::OnIdle(count);
    // The document manager gets its turn on the first pass of an idle spell, not on the later
    // ones.
    if (count == 0 && m_pDocManager) m_pDocManager->OnIdle();
    return more;
}

// ---- documents ------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    // Made on first use, so a program without templates has no manager and the other document
    // methods must allow for null.
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// Needs a non-null position from GetFirstDocTemplatePosition, which also proves that the manager
// exists.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const { return m_pDocManager->GetNextDocTemplate(pos); }

CDocument* CWinApp::OpenDocumentFile(LPCSTR fileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(fileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR pathName) {
    if (m_pRecentFileList) m_pRecentFileList->Add(pathName);
}

BOOL CWinApp::SaveAllModified() { return !m_pDocManager || m_pDocManager->SaveAllModified(); }

void CWinApp::CloseAllDocuments(BOOL endSession) {
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
    // Zero means no new list is made; if there is none yet, OnUpdateRecentFileMenu disables the
    // menu item.
    if (maxMRU == 0) return;
    // Dropping the old list lets a second call reload it with another size; unsaved changes to it
    // are lost.
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", int(maxMRU));
    m_pRecentFileList->ReadList(GetProfilePath());
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList(GetProfilePath());
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList) return FALSE;
    int index = int(id - ID_FILE_MRU_FILE1);
    // FALSE declines the command, so AfxDispatchCmdMsg goes on to further entries. An id of
    // ID_FILE_MRU_FILE1 + 2 gives index 2, the third path.
    if (index < 0 || index >= m_pRecentFileList->GetCount()) return FALSE;
    // Copied, because opening a document may add to the recent list and shift its entries.
    CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit() {
    // Sent rather than posted, so the window has dealt with WM_CLOSE before this returns, and it
    // may still refuse to close.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- profile ----------------------------------------------------------------

CString CWinApp::GetProfilePath() const { return CString(m_pszProfileName ? m_pszProfileName : ""); }

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    return ::GetPrivateProfileInt(section, entry, defaultValue, GetProfilePath());
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    // Room for a 32-bit value: at most eleven characters with the sign, plus the terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return ::WritePrivateProfileString(section, entry, text, GetProfilePath());
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    std::string buffer(4096, '\0');
    for (;;) {
        DWORD n = ::GetPrivateProfileString(section, entry, defaultValue ? defaultValue : "", buffer.data(),
                                            DWORD(buffer.size()), GetProfilePath());
        // A value cut to fit gives size - 1, or size - 2 when section or entry is null, and both
        // must fail here. With 4096 bytes, 4093 passes, while 4094 and 4095 double the buffer and
        // read again.
        if (n + 2 < buffer.size()) return CString(buffer.c_str());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    return ::WritePrivateProfileString(section, entry, value, GetProfilePath());
}

// ---- user interface -------------------------------------------------------

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT) {
    CWnd* main = GetMainWnd();
    return ::MessageBox(main ? main->m_hWnd : nullptr, prompt, m_pszAppName ? m_pszAppName : "", type);
}

namespace {

// Adds a template's file type to a file dialog filter ("Name|*.ext;*.ext2|").
void appendTemplateFilter(CDocTemplate* docTemplate, CString& filter, CString* defaultExt) {
    CString name, extensions;
    // A template without a filter name or extension adds nothing, since half an entry would upset
    // the pairs in the filter.
    if (!docTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
        !docTemplate->GetDocString(extensions, CDocTemplate::filterExt) || extensions.IsEmpty())
        return;
    CString patterns;
    std::string list = extensions.GetString();
    for (size_t start = 0; start <= list.size();) {
        // After the last separator find gives npos, which min turns into the list's length; start
        // then lands beyond it and the loop ends. The list ".txt;.doc" becomes "*.txt;*.doc", with
        // txt as the default extension.
        size_t end = std::min(list.find(';', start), list.size());
        std::string ext = list.substr(start, end - start);
        if (!ext.empty()) {
            if (!patterns.IsEmpty()) patterns += ";";
            patterns += ("*" + ext).c_str();
            if (defaultExt && defaultExt->IsEmpty()) *defaultExt = ext.c_str() + (ext[0] == '.' ? 1 : 0);
        }
        start = end + 1;
    }
    filter += name + "|" + patterns + "|";
}

}  // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate) {
    // The file types of the given template, or of all templates, then all files.
    CString filter, defaultExt;
    // Only a given template supplies a default extension; the loop over all templates passes null
    // and leaves it empty.
    if (docTemplate)
        appendTemplateFilter(docTemplate, filter, &defaultExt);
    else if (m_pDocManager)
        for (POSITION pos = m_pDocManager->GetFirstDocTemplatePosition(); pos;)
            appendTemplateFilter(m_pDocManager->GetNextDocTemplate(pos), filter, nullptr);
    // The second bar at the end closes the whole filter list.
    filter += "All Files (*.*)|*.*||";
    flags |= OFN_HIDEREADONLY | (openFileDialog ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(openFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(), fileName, flags,
                       filter, m_pMainWnd);
    if (titleId) dialog.m_strTitle.LoadString(titleId);
    if (dialog.DoModal() != IDOK) return FALSE;
    // The name passed in seeds the dialog and is replaced only when the user confirms.
    fileName = dialog.GetPathName();
    return TRUE;
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {}

BOOL CWinApp::OnDDECommand(LPSTR) { return FALSE; }

LRESULT AfxProcessWndProcException(CException* e, const MSG* msg) {
    e->ReportError();
    // A result of -1 from WM_CREATE makes the window's creation fail, so a half-built window does
    // not stay.
    return msg && msg->message == WM_CREATE ? -1 : 0;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg) { return AfxProcessWndProcException(e, msg); }

// Calls nest by count: the first begin saves the cursor, the matching last end puts it back, and
// surplus ends are ignored. Code 0 shows the wait cursor again if something changed it while a
// wait is still open.
void CWinApp::DoWaitCursor(int code) {
    if (code > 0) {
        if (g_waitCursorCount++ == 0) g_cursorBeforeWait = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (code < 0) {
        if (g_waitCursorCount > 0 && --g_waitCursorCount == 0) ::SetCursor(g_cursorBeforeWait);
    } else if (g_waitCursorCount > 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
}

// Looks only in the current resource module; extension libraries are not searched as
// AfxFindResourceHandle would do.
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
// The null module selects the system's own cursors, so name is one of the IDC_ values.
HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const { return ::LoadCursor(nullptr, name); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
