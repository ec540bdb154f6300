// Walking the document windows and their sub-documents, and finding one.
#include <cstring>
#include <string>

#include <afx/winapp.h>
#include <wem.h>
#include <zylutil/system.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {

constexpr DWORD kMaxTitle = 520;

// Lives on docEnum's stack and is passed on by address, which works because the walk ends before
// docEnum returns.
struct EnumWalk {
    DOCENUMPROC callback;
    LPARAM lParam;
    WORD type;
    DWORD flags;
};

// One (window, sub-document) of a window's own walk. The window may close
// while its sub-documents are walked, so its handle is kept here rather
// than read from the object.
struct SubDocWalk {
    HWND window;
    const EnumWalk* walk;
};

// Turns a sub-document visit into the caller's callback. The object argument is ignored in favour
// of the kept handle, and the callback's result goes back unchanged, so zero asks the walk to
// stop.
int subDocCallback(CZylMDI*, DWORD subDoc, long lParam) {
    auto* sub = reinterpret_cast<SubDocWalk*>(lParam);
    return sub->walk->callback(sub->window, subDoc, sub->walk->lParam);
}

BOOL CALLBACK enumChild(HWND window, LPARAM lParam) {
    auto* walk = reinterpret_cast<EnumWalk*>(lParam);
    WORD type = docGetType(window);
    // EnumChildWindows also descends into the children of the document windows, so whatever has no
    // document type is passed over, even when DOCTYPE_ANY was asked for.
    if (type == DOCTYPE_NONE || (walk->type != DOCTYPE_ANY && type != walk->type)) return TRUE;
    CZylMDI* mdi = zylMdiFromHandle(window);
    if (mdi && (walk->flags & DOCENUM_SUBDOCS)) {
        SubDocWalk sub{window, walk};
        // A zero result ends the walk over the remaining windows too, not just over this window's
        // sub-documents.
        return mdi->EnumSubDocs(subDocCallback, reinterpret_cast<long>(&sub)) ? TRUE : FALSE;
    }
    // Without DOCENUM_SUBDOCS, or for a window with no CZylMDI object, the callback runs once per
    // window, with its active sub-document.
    return walk->callback(window, docGetActiveSubDoc(window), walk->lParam);
}

// With DOCENUM_SUBDOCS this counts sub-documents, not windows: a window that reports three adds 3,
// otherwise 1.
BOOL CALLBACK countOne(HWND, DWORD, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// The first document whose text (title or path) passes a test.
struct Search {
    const char* text;
    BOOL (*matches)(const char* text, const char* candidate);
    BOOL (*read)(HWND window, char* buffer, DWORD size, DWORD subDoc);
    DWORD size;
    HWND found = nullptr;
    DWORD subDoc = 0;
};

BOOL CALLBACK searchOne(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    // The buffer starts zero-filled, and the result of read is ignored: a candidate whose text
    // cannot be read is tested as an empty string.
    std::string buffer(search->size, '\0');
    search->read(window, buffer.data(), search->size, subDoc);
    if (!search->matches(search->text, buffer.c_str())) return TRUE;
    search->found = window;
    search->subDoc = subDoc;
    // Stopping here keeps the first match; going on would let a later one overwrite it.
    return FALSE;
}

// The result is taken from the search record, not from docEnum's return value. Clearing *subDoc
// first leaves it 0 when nothing matches.
HWND runSearch(Search& search, WORD type, DWORD flags, DWORD* subDoc) {
    if (subDoc) *subDoc = 0;
    docEnum(searchOne, reinterpret_cast<LPARAM>(&search), type, flags);
    if (subDoc && search.found) *subDoc = search.subDoc;
    return search.found;
}

BOOL titleContains(const char* text, const char* title) { return WEM_IsStringContained(text, title, 0); }

// File names on this system are case-sensitive: the same file has the
// same name, letter for letter.
BOOL samePath(const char* path, const char* candidate) { return std::strcmp(path, candidate) == 0; }

using MultiviewWindowProc = HWND (*)();

}  // namespace

extern "C" {

BOOL docEnum(DOCENUMPROC callback, LPARAM lParam, WORD type, DWORD flags) {
    HWND client = mdiClient();
    if (!client || !callback) return FALSE;
    EnumWalk walk{callback, lParam, type, flags};
    return ::EnumChildWindows(client, enumChild, reinterpret_cast<LPARAM>(&walk));
}

int docGetCount(WORD type, BOOL subDocs) {
    int count = 0;
    docEnum(countOne, reinterpret_cast<LPARAM>(&count), type, subDocs ? DOCENUM_SUBDOCS : 0);
    return count;
}

HWND docFindWindow(const char* text, WORD type, DWORD* subDoc) {
    if (!text) return nullptr;
    Search search{text, titleContains, docGetTitle, kMaxTitle};
    // Passing a null subDoc also narrows the search: only the active sub-document of each window
    // is then compared.
    return runSearch(search, type, subDoc ? DOCENUM_SUBDOCS : 0, subDoc);
}

HWND docIsOpen(const char* path, DWORD* subDoc, WORD type) {
    // The terminator must fit as well, so with MAX_PATH at 260 the longest accepted path has 259
    // characters. A refused path returns before runSearch, leaving *subDoc untouched.
    if (!path || std::strlen(path) >= MAX_PATH) return nullptr;
    char longPath[MAX_PATH];
    // samePath compares letter for letter, so the path is first brought to the long form that
    // docSetPathName also gives to documents.
    if (!sysCvtToLongFileName(path, longPath, MAX_PATH)) return nullptr;
    Search search{longPath, samePath, docGetPathName, MAX_PATH};
    // Sub-documents are searched even when subDoc is null, so a file open in an inactive one is
    // still found.
    return runSearch(search, type, DOCENUM_SUBDOCS, subDoc);
}

// The active window wins if its type fits; otherwise the client's direct children are tried from
// the front of the z-order backwards.
HWND docGetFirstWindow(WORD type) {
    HWND active = docGetActive(nullptr);
    if (active && (type == DOCTYPE_ANY || docGetType(active) == type)) return active;
    HWND client = mdiClient();
    if (!client) return nullptr;
    for (HWND window = ::GetTopWindow(client); window; window = ::GetNextWindow(window, GW_HWNDNEXT)) {
        WORD windowType = docGetType(window);
        if (windowType != DOCTYPE_NONE && (type == DOCTYPE_ANY || windowType == type)) return window;
    }
    return nullptr;
}

HWND docGetActiveImage(void) {
    // The viewport library is optional: without it there is no image window.
    HMODULE multiview = ::GetModuleHandle("multiview");
    // The export is looked up again on each call, so no pointer is kept that would dangle once the
    // library is unloaded.
    auto active = multiview ? reinterpret_cast<MultiviewWindowProc>(::GetProcAddress(multiview, "mvpGetMDIWindow"))
                            : nullptr;
    return active ? active() : nullptr;
}

}  // extern "C"
