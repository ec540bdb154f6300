// Saving and closing documents, one at a time.
#include <afx/document.h>
#include <afx/frame.h>
#include <afx/winapp.h>
#include <zylbase/documents.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace zylmain {

// Answers 0 when there is no document or saving is disabled, 1 when the document was saved and 2
// when the save failed or was cancelled.
DWORD frameSave(CFrameWnd* frame, BOOL saveAs) {
    CDocument* doc = frame && hostStateSaving() ? frame->GetActiveDocument() : nullptr;
    if (!doc) return 0;
    // A null path makes DoSave prompt for a file name, while DoFileSave normally writes to the
    // document's present path.
    BOOL saved = saveAs ? doc->DoSave(nullptr, TRUE) : doc->DoFileSave();
    return saved ? 1 : 2;
}

// TRUE means that the caller may go on, so a missing document or disabled saving answers TRUE as
// well.
BOOL frameSaveModified(CFrameWnd* frame, HWND window, DWORD subDoc) {
    CDocument* doc = frame && ::IsWindow(window) && hostStateSaving() ? frame->GetActiveDocument() : nullptr;
    if (!doc) return TRUE;
    if (subDoc) {
        docSetActiveSubDoc(window, subDoc);
        // Activating another sub-document may have changed the active document.
        doc = frame->GetActiveDocument();
        if (!doc) return TRUE;
    }
    return doc->SaveModified();
}

}  // namespace zylmain

extern "C" {

DWORD docSave(HWND window, BOOL saveAs, DWORD subDoc) {
    if (!hostStateSaving()) return 0;
    resolveActiveWindow(window, subDoc);
    if (!::IsWindow(window)) return 0;
    // The log object is made after the window is resolved, so it gets the real handle and
    // sub-document instead of the caller's null.
    CLogSave log(window, subDoc);
    DWORD result;
    if (CZylMDI* mdi = zylMdiFromHandle(window))
        result = mdi->SaveSubDoc(saveAs, subDoc);
    else
        result = frameSave(frameFromHandle(window), saveAs);
    log.ReturnedValue(result);
    return result;
}

BOOL docSaveModified(HWND window, DWORD subDoc) {
    resolveActiveWindow(window, subDoc);
    if (!hostStateSaving() || !::IsWindow(window)) return TRUE;
    if (CZylMDI* mdi = zylMdiFromHandle(window)) return mdi->SaveModifiedSubDoc(subDoc);
    return frameSaveModified(frameFromHandle(window), window, subDoc);
}

DWORD docClose(HWND window, BOOL ask, DWORD passOn, DWORD subDoc) {
    resolveActiveWindow(window, subDoc);
    if (!::IsWindow(window)) return 0;
    // With saving disabled the user could not act on the question, so it is not asked.
    if (!hostStateSaving()) ask = FALSE;
    if (CZylMDI* mdi = zylMdiFromHandle(window)) return mdi->CloseSubDoc(ask, int(passOn), subDoc);
    // Other windows close as they see fit (a framework frame asks its
    // document); a window that stays has not closed.
    CWnd* object = CWnd::FromHandlePermanent(window);
    ::SendMessage(window, WM_CLOSE, 0, 0);
    // Answers 1 for closed and 2 for still open. The object was fetched before WM_CLOSE because a
    // destroyed window's handle can be reused; a different object behind the same handle then
    // counts as closed.
    return windowClosed(window, object) ? 1 : 2;
}

BOOL docDestroy(HWND window) {
    DWORD subDoc = 0;
    resolveActiveWindow(window, subDoc);
    HWND client = mdiClient();
    if (!client || !::IsWindow(window)) return FALSE;
    // The path is read before the window is destroyed, since afterwards the handle no longer leads
    // to a document. WM_MDIDESTROY bypasses WM_CLOSE, so this way of closing does not run the
    // frame's close question.
    char path[260];
    if (docGetPathName(window, path, sizeof path, 0) && path[0])
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
    ::SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    return TRUE;
}

}  // extern "C"
