#include "diagram_document.h"

#include <zylmain/documents.h>

#include <strings.h>

namespace {

struct TitleSearch {
    LPCSTR title;
    HWND found;
};

BOOL matchTitle(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* search = reinterpret_cast<TitleSearch*>(lParam);
    char title[MAX_PATH] = "";
    if (docGetTitle(window, title, sizeof title, subDoc) && strcasecmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND openDiagramByTitle(LPCSTR title) {
    TitleSearch search{title, nullptr};
    docEnum(&matchTitle, reinterpret_cast<LPARAM>(&search), DOCTYPE_DIAGRAM, 0);
    return search.found;
}

// Loads the file as a document that comes up hidden; the diagram loader
// leaves its new window in the load context. Null when the file is no
// diagram or does not load.
HWND loadDiagram(LPCSTR path) {
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
    tagDOCLOADCONTEXT* context = docLoadGetContext();
    const tagDOCLOADCONTEXT before = *context;
    context->dwFlags |= 1;
    context->result = 0;
    const BOOL loaded = docLoad(path, 0);
    const auto window = reinterpret_cast<HWND>(context->result);
    *context = before;
    return loaded && IsWindow(window) && docGetType(window) == DOCTYPE_DIAGRAM ? window : nullptr;
}

}  // namespace

CRepDiagramDocument::CRepDiagramDocument(LPCSTR titleOrPath, Naming naming) {
    if (!titleOrPath || !*titleOrPath) return;
    if (naming == Naming::kTitleOrPath) m_window = openDiagramByTitle(titleOrPath);
    if (!m_window) m_window = docIsOpen(titleOrPath, nullptr, DOCTYPE_DIAGRAM);
    if (m_window) return;
    m_window = loadDiagram(titleOrPath);
    m_opened = m_window != nullptr;
}

CRepDiagramDocument::~CRepDiagramDocument() {
    // The window was made for this call only, asked to stay hidden; the
    // document frame may still have shown it.
    if (m_opened && IsWindow(m_window)) docDestroy(m_window);
}
