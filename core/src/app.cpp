// The application object: command routing through the host, the standard
// framework commands handed to the host, help, documents and printers.
#include <cstring>

#include <afx/docmanager.h>
#include <afx/doctemplate.h>
#include <afx/frame.h>
#include <hosa/hooks.h>
#include <hosa/routing.h>
#include <zylbase.h>
#include <zylutil/help.h>

#include "zylmain/app.h"
#include "zylmain/documents.h"

// Passes what the framework asks of an application object on to the host's hooks and to the base,
// document and menu layers. Standard commands reach OnFrameworkCommand through the message map and
// leave as MH_MFCCOMMAND. Help requests and printer changes leave as records built on the stack,
// valid only for the length of the hook call.
BEGIN_MESSAGE_MAP(CZylApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, &CZylApp::OnFrameworkCommand)
    ON_COMMAND_RANGE(ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &CZylApp::OnFrameworkCommand)
    // Help index, finder, using, context help and help.
    ON_COMMAND_RANGE(ID_HELP_INDEX, ID_HELP, &CZylApp::OnFrameworkCommand)
    ON_COMMAND(ID_DEFAULT_HELP, &CZylApp::OnDefaultHelp)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, &CZylApp::OnUpdateContextHelp)
END_MESSAGE_MAP()

CZylApp::CZylApp() = default;
CZylApp::~CZylApp() = default;

// The order decides who wins: HOSADisableShortCuts can swallow a command before any handler sees
// it, then this object's map is tried, then the host's. The status string comes last, so it is
// reached only for a command that none of them took.
BOOL CZylApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (HOSADisableShortCuts(this, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The host application's own map, not its OnCmdMsg: that one comes back here.
    if (m_pHostApp && AfxDispatchCmdMsg(m_pHostApp, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return HOSASetStatusString(this, nID, nCode, pExtra, pHandlerInfo) != 0;
}

void CZylApp::OnFrameworkCommand(UINT id) { menuCallFirstHook(MH_MFCCOMMAND, LPARAM(id)); }

void CZylApp::OnDefaultHelp() {
    if (utlCalledInContextHelpMode()) {
        ::MessageBeep(UINT(-1));
        // Asking for help while context help is on beeps and leaves the mode on instead of opening
        // the finder.
        utlSetContextHelpMode(TRUE);
    } else {
        menuCallFirstHook(MH_MFCCOMMAND, ID_HELP_FINDER);
    }
}

void CZylApp::OnUpdateContextHelp(CCmdUI* cmdUI) { cmdUI->SetCheck(m_pHostApp && m_pHostApp->m_bHelpMode); }

void CZylApp::WinHelp(DWORD_PTR data, UINT command) {
    tagMHHELP record{};
    record.dwData = DWORD(data);
    record.nCommand = command;
    if (m_pHostApp && m_pHostApp->m_pszHelpFilePath) {
        // The record starts zeroed and the copy stops one byte short of the field, so the name
        // stays terminated; a longer path is cut.
        std::strncpy(record.szHelpFile, m_pHostApp->m_pszHelpFilePath, sizeof record.szHelpFile - 1);
    }
    menuCallFirstHook(MH_HELP, reinterpret_cast<LPARAM>(&record));
}

CDocument* CZylApp::OpenDocumentFile(LPCSTR path) { return baseOpenDocumentFile(path, 0); }

void CZylApp::AddToRecentFileList(LPCSTR path) { menuAddToRecentFileList(path, 0); }

// Only the answer 1 counts as saved; 2, for example, gives FALSE.
BOOL CZylApp::SaveAllModified() { return docSaveAll(DOCTYPE_ANY, docGetSaveAllOptions() | DOCSAVE_ASK) == 1; }

BOOL CZylApp::OnDDECommand(LPSTR command) { return baseOnDDECommand(command); }

void CZylApp::DoWaitCursor(int code) { baseDoWaitCursor(code); }

LRESULT CZylApp::ProcessWndProcException(CException* exception, const MSG* message) {
    return baseProcessWndProcException(exception, message);
}

BOOL CZylApp::RemoveDocTemplate(CDocTemplate* docTemplate) {
    CDocManager* manager = m_pHostApp ? m_pHostApp->m_pDocManager : nullptr;
    // A template that the manager did not give up is not deleted. After TRUE a caller must not
    // touch a template that had m_bAutoDelete set.
    if (!manager || !docTemplate || !manager->RemoveDocTemplate(docTemplate)) return FALSE;
    if (docTemplate->m_bAutoDelete) delete docTemplate;
    return TRUE;
}

// ---- printers ---------------------------------------------------------------

void* CZylApp::SetDevNames(void* devNames) { return m_pfnDevNames ? m_pfnDevNames(1, devNames) : nullptr; }

void CZylApp::UpdatePrinterSelection(BOOL update) {
    if (m_pfnPrinterSelection) m_pfnPrinterSelection(update);
}

void CZylApp::NotifyPrinterChanged(BOOL update) {
    // The selection is refreshed before the two queries, so the record carries the values after
    // it. Without a query callback both stay 0.
    if (update) UpdatePrinterSelection(FALSE);
    tagMHPRINTERCHANGED record{};
    if (m_pfnPrinterQuery) {
        record.dwPrinter1 = m_pfnPrinterQuery(1);
        record.dwPrinter2 = m_pfnPrinterQuery(2);
    }
    menuCallFirstHook(MH_PRINTERCHANGED, reinterpret_cast<LPARAM>(&record));
}
