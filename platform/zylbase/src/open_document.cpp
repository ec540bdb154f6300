// Opening files as documents through the application's document templates
// (announced to the host), and the application's recent-file list. Both go
// to the framework's own members: the host application may forward its
// overrides of them to the application core, which forwards here.
#include <vector>

#include "afx/docmanager.h"
#include "afx/document.h"
#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/view.h"
#include "afx/winapp.h"
#include "base_module.h"
#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "image_documents.h"
#include "resource.h"
#include "zylbase/documents.h"
#include "zylbase/image_events.h"
#include "zylbase/status.h"
#include "zylutil/messages.h"
#include "zylutil/system.h"

using namespace zylbase;

namespace {

// TRUE when a template of the manager takes files of this kind (by its
// extension) or has the file open.
bool someTemplateTakes(CDocManager& manager, LPCSTR path) {
    for (POSITION pos = manager.GetFirstDocTemplatePosition(); pos;) {
        CDocument* open = nullptr;
        if (manager.GetNextDocTemplate(pos)->MatchDocType(path, open) >= CDocTemplate::yesAttemptNative) return true;
    }
    return false;
}

// Host event 14031 with the frame window that shows the document.
void announceOpenedFile(CDocument& doc, LPCSTR path) {
    POSITION pos = doc.GetFirstViewPosition();
    CView* view = pos ? doc.GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    tagMHFILEOPENED record{frame ? frame->GetSafeHwnd() : nullptr, path, 0};
    menuCallFirstHook(MH_FILEOPENED, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

CDocument* baseOpenDocumentFile(LPCSTR path, DWORD subDocId) {
    CWinApp* app = AfxGetApp();
    if (!path || !*path || !app || !app->m_pDocManager) return nullptr;
    std::vector<char> full(4096);
    if (!sysCvtToLongFileName(path, full.data(), static_cast<DWORD>(full.size()))) return nullptr;
    if (!sysExistsFile(full.data(), 1)) {
        utlWarning(baseInstance(), nullptr, IDS_FILE_NOT_FOUND, MB_OK | MB_ICONSTOP, full.data());
        return nullptr;
    }
    const bool templateTakes = someTemplateTakes(*app->m_pDocManager, full.data());
    if (!templateTakes && !docIsImageFile(full.data(), 0, 0)) {
        utlWarning(baseInstance(), nullptr, IDS_NO_DOCUMENT_TYPE, MB_OK | MB_ICONSTOP, full.data());
        return nullptr;
    }
    // A document that does not load has told the user why.
    CDocument* doc = templateTakes ? app->m_pDocManager->OpenDocumentFile(full.data())
                                   : openImageDocument(full.data(), subDocId);
    if (doc) announceOpenedFile(*doc, full.data());
    return doc;
}

void menuAddToRecentFileList(LPCSTR path, DWORD) {
    CWinApp* app = AfxGetApp();
    if (app && path && *path && menuIsFileMenuEnabled()) app->CWinApp::AddToRecentFileList(path);
}
