// The sub-documents of the document window base: it holds one document,
// the frame's active document, as sub-document 0. Windows with several
// documents override these operations.
#include <algorithm>
#include <cstring>

#include <afx/document.h>
#include <afx/view.h>

#include "documents_internal.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {

// Copies as much of the text as fits, always terminated.
void copyText(char* buffer, DWORD size, const char* text) {
    if (!buffer || !size) return;
    size_t length = std::min<size_t>(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

int CZylMDI::EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) { return callback(this, 0, lParam); }

DWORD CZylMDI::GetActiveSubDoc() { return 0; }

int CZylMDI::GetSubDocPathName(char* buffer, DWORD size, DWORD) {
    copyText(buffer, size, "");
    CDocument* doc = GetActiveDocument();
    if (!doc) return 0;
    copyText(buffer, size, doc->GetPathName());
    return 1;
}

int CZylMDI::GetSubDocTitle(char* buffer, DWORD size, DWORD) {
    copyText(buffer, size, "");
    if (CDocument* doc = GetActiveDocument()) {
        copyText(buffer, size, doc->GetTitle());
    } else if (buffer && size) {
        GetWindowText(buffer, int(size));
    }
    return 1;
}

int CZylMDI::IsModifiedSubDoc(DWORD) {
    CDocument* doc = GetActiveDocument();
    return doc ? doc->IsModified() : 0;
}

DWORD CZylMDI::SaveSubDoc(int saveAs, DWORD) { return frameSave(this, saveAs); }

int CZylMDI::SaveModifiedSubDoc(DWORD subDoc) { return frameSaveModified(this, m_hWnd, subDoc); }

int CZylMDI::SetActiveSubDoc(DWORD) { return 1; }

void CZylMDI::SetModifiedSubDocFlag(int modified, DWORD) {
    if (CDocument* doc = GetActiveDocument()) doc->SetModifiedFlag(modified);
}

int CZylMDI::SetSubDocPathName(const char* path, DWORD) {
    CDocument* doc = GetActiveDocument();
    if (!doc) return 0;
    doc->SetPathName(path, FALSE);
    return 1;
}

DWORD CZylMDI::CloseSubDoc(int ask, int, DWORD subDoc) {
    HWND window = m_hWnd;
    if (!::IsWindow(window)) return 0;
    // Closing without asking: the document's changes are dropped, so it
    // must not ask while it closes.
    bool quietlyCleared = false;
    if (!ask && IsModifiedSubDoc(subDoc)) {
        SetModifiedSubDocFlag(FALSE, subDoc);
        quietlyCleared = true;
    }
    bool mayClose = true;
    if (CDocument* doc = GetActiveDocument()) {
        mayClose = doc->CanCloseFrame(this) != FALSE;
        // The user has answered: the window must not ask a second time
        // while it closes.
        if (mayClose && ask && IsModifiedSubDoc(subDoc)) {
            SetModifiedSubDocFlag(FALSE, subDoc);
            quietlyCleared = true;
        }
    }
    if (mayClose) SendMessage(WM_CLOSE);
    // Only the window's going (or hiding) counts as closed, whatever it was
    // allowed; a window that stays keeps its document's changes marked.
    // Past this point the object may be gone: only its address is compared.
    bool gone = windowGone(window, this);
    if (!gone && quietlyCleared) SetModifiedSubDocFlag(TRUE, subDoc);
    if (gone) {
        if (m_pCmdMDI == this) m_pCmdMDI = nullptr;
        if (static_cast<void*>(AfxGetRoutingFrame()) == static_cast<void*>(this)) {
            AfxSetRoutingFrame(nullptr);
            AfxSetRoutingView(nullptr);
        }
    }
    return windowClosed(window, this) ? 1 : 2;
}
