// Titles, path names and modified flags of documents, and loading files
// into documents.
#include <cstring>

#include <afx/wnd.h>
#include <zylbase/documents.h>
#include <zylutil/system.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {


// The sub-document of the load in progress; 0 outside docLoad.
DWORD g_loadSubDoc = 0;
// Read and written by the loaders of other libraries, never by the core.
tagDOCLOADCONTEXT g_loadContext{};
// The document type that files loaded now should go into.
WORD g_loadMdiType = DOCTYPE_ANY;

void emptyBuffer(char* buffer, DWORD size) {
    if (buffer && size) buffer[0] = '\0';
}

// The long form of a path that is short enough; FALSE otherwise.
BOOL longPathOf(const char* path, char (&longPath)[MAX_PATH]) {
    if (!path || std::strlen(path) >= MAX_PATH) return FALSE;
    return sysCvtToLongFileName(path, longPath, MAX_PATH) != 0;
}

}  // namespace

extern "C" {

BOOL docGetTitle(HWND window, char* buffer, DWORD size, DWORD subDoc) {
    emptyBuffer(buffer, size);
    resolveActiveWindow(window, subDoc);
    if (!buffer || !size || !::IsWindow(window)) return FALSE;
    if (CZylMDI* mdi = zylMdiFromHandle(window)) return mdi->GetSubDocTitle(buffer, size, subDoc);
    ::GetWindowText(window, buffer, int(size));
    return TRUE;
}

BOOL docGetPathName(HWND window, char* buffer, DWORD size, DWORD subDoc) {
    emptyBuffer(buffer, size);
    resolveActiveWindow(window, subDoc);
    CZylMDI* mdi = zylMdiFromHandle(window);
    return mdi && buffer && size ? mdi->GetSubDocPathName(buffer, size, subDoc) : FALSE;
}

BOOL docSetPathName(HWND window, const char* path, DWORD subDoc) {
    resolveActiveWindow(window, subDoc);
    CZylMDI* mdi = zylMdiFromHandle(window);
    // An empty path makes the document one never saved again.
    if (mdi && path && !*path) return mdi->SetSubDocPathName("", subDoc);
    char longPath[MAX_PATH];
    if (!mdi || !longPathOf(path, longPath)) return FALSE;
    return mdi->SetSubDocPathName(longPath, subDoc);
}

BOOL docIsModified(HWND window, DWORD subDoc) {
    resolveActiveWindow(window, subDoc);
    CZylMDI* mdi = zylMdiFromHandle(window);
    return mdi ? mdi->IsModifiedSubDoc(subDoc) : FALSE;
}

void docSetModifiedFlag(HWND window, BOOL modified, DWORD subDoc) {
    resolveActiveWindow(window, subDoc);
    if (CZylMDI* mdi = zylMdiFromHandle(window)) mdi->SetModifiedSubDocFlag(modified, subDoc);
}

BOOL docLoad(const char* path, DWORD subDocId) {
    char longPath[MAX_PATH];
    if (!longPathOf(path, longPath)) return FALSE;
    // A loader may load further files itself: each load has its own id.
    DWORD outer = g_loadSubDoc;
    g_loadSubDoc = subDocId;
    CDocument* doc = baseOpenDocumentFile(longPath, subDocId);
    g_loadSubDoc = outer;
    return doc != nullptr;
}

DWORD docLoadGetSubDocID(void) { return g_loadSubDoc; }

tagDOCLOADCONTEXT* docLoadGetContext(void) { return &g_loadContext; }

WORD docSetLoadMdiType(WORD type) {
    WORD previous = g_loadMdiType;
    g_loadMdiType = type;
    return previous;
}

WORD docGetLoadMdiType(void) { return g_loadMdiType; }

}  // extern "C"

CSetLoadMdiType::CSetLoadMdiType(WORD type) : m_wPrevious(docSetLoadMdiType(type)) {}

CSetLoadMdiType::~CSetLoadMdiType() { docSetLoadMdiType(m_wPrevious); }
