/*
 * Connects the diagram library to the application's document framework. Starting binds the library
 * and parts of the core into one shared table, gives the library a callback for creating windows,
 * and registers a document template. New and opened diagrams then come from the library as
 * windows, from which the template finds the documents. The commands look up the active diagram,
 * select it in the library and only then act on it.
 */
#include "diagram_documents.h"

#include <afx/doctemplate.h>
#include <afx/document.h>
#include <afx/frame.h>
#include <afx/winapp.h>

#include "named_exports.h"
#include "resource.h"
#include "zyldiagr/zyldiagr.h"
#include "zylmain/documents.h"

namespace host {
namespace {

struct DiagramLibrary {
    // Also tells whether diagrams are available: activeDiagram tests it before it calls through
    // the table, so a failed start or an ended library leaves it null.
    HMODULE module = nullptr;
    decltype(&::dgmInit) init = nullptr;
    decltype(&::dgmExit) exit = nullptr;
    decltype(&::dgmWindowProc) windowProc = nullptr;
    decltype(&::dgmCreateWindow) createWindow = nullptr;
    decltype(&::dgmLoadFile) loadFile = nullptr;
    decltype(&::dgmSelectWindow) selectWindow = nullptr;
    decltype(&::dgmShow) show = nullptr;
    decltype(&::dgmPrint) print = nullptr;
    decltype(&::dgmClipCpy) copy = nullptr;
    decltype(&::dgmDlgParams) params = nullptr;
    decltype(&::dgmAutoArrange) arrange = nullptr;
    decltype(&::docCreateLibraryWindow) createDocumentWindow = nullptr;
    decltype(&::docGetActive) activeDocument = nullptr;
    decltype(&::docGetType) documentType = nullptr;
};
DiagramLibrary g_library;

// The library's window-creation callback: a document window of the core.
HWND createDiagramWindow(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record, WORD type) {
    // Adds the library's own window procedure to the arguments, so that the core can create the
    // window on the library's behalf.
    return g_library.createDocumentWindow(className, title, style, rect, record, type, g_library.windowProc);
}

CDocument* documentOf(HWND window) {
    // FromHandlePermanent does not create a temporary wrapper, so a window without a lasting
    // object gives null, as does a window that is no frame.
    CWnd* wnd = window ? CWnd::FromHandlePermanent(window) : nullptr;
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(wnd)->GetActiveDocument() : nullptr;
}

// The ".dgm" document type: its documents belong to their windows.
class CDiagramTemplate : public CDocTemplate {
public:
    CDiagramTemplate() : CDocTemplate(IDR_DIAGRAM, nullptr, nullptr, nullptr) { LoadTemplate(); }

    // A null position ends a walk over the template's documents before it begins, in keeping with
    // GetNextDoc, which has none to give.
    POSITION GetFirstDocPosition() const override { return nullptr; }
    CDocument* GetNextDoc(POSITION&) const override { return nullptr; }
    void SetDefaultTitle(CDocument*) override {}

    CDocument* OpenDocumentFile(LPCSTR path, BOOL) override {
        // Without a path a new, empty diagram is wanted, and it gets no path name.
        if (!path) return documentOf(g_library.createWindow(nullptr));
        // A file that does not load has told the user why.
        HWND window = g_library.loadFile(path);
        // After a failed load the window is null, and so is the document; the caller then gets
        // null and no path is set.
        CDocument* document = documentOf(window);
        if (document) document->SetPathName(path, TRUE);
        return document;
    }
};

// The mask of dgmAutoArrange that arranges every part.
constexpr int kArrangeEverything = 255;

HWND activeDiagram() {
    if (!g_library.module) return nullptr;
    HWND active = g_library.activeDocument(nullptr);
    // The active document may be of another type, and then there is no active diagram.
    return active && g_library.documentType(active) == DOCTYPE_DIAGRAM ? active : nullptr;
}

}  // namespace

bool startDiagrams(CWinApp& app, std::string& error) {
    g_library.module = LoadLibrary("zyldiagr.dll");
    // GetModuleHandle finds only a library that is already loaded, so the core must be loaded
    // before the diagrams are started.
    HMODULE core = GetModuleHandle("zylmain");
    std::string missing;
    bindExport(g_library.module, "dgmInit", g_library.init, missing);
    bindExport(g_library.module, "dgmExit", g_library.exit, missing);
    bindExport(g_library.module, "dgmWindowProc", g_library.windowProc, missing);
    bindExport(g_library.module, "dgmCreateWindow", g_library.createWindow, missing);
    bindExport(g_library.module, "dgmLoadFile", g_library.loadFile, missing);
    bindExport(g_library.module, "dgmSelectWindow", g_library.selectWindow, missing);
    bindExport(g_library.module, "dgmShow", g_library.show, missing);
    bindExport(g_library.module, "dgmPrint", g_library.print, missing);
    bindExport(g_library.module, "dgmClipCpy", g_library.copy, missing);
    bindExport(g_library.module, "dgmDlgParams", g_library.params, missing);
    bindExport(g_library.module, "dgmAutoArrange", g_library.arrange, missing);
    bindExport(core, "docCreateLibraryWindow", g_library.createDocumentWindow, missing);
    bindExport(core, "docGetActive", g_library.activeDocument, missing);
    bindExport(core, "docGetType", g_library.documentType, missing);
    // The init call comes second, so it runs only when nothing is missing and its pointer is set.
    // The message below depends on the same distinction.
    if (!missing.empty() || !g_library.init(&createDiagramWindow)) {
        error = missing.empty() ? "the diagram library did not start" : "the diagram library lacks " + missing;
        // Emptying the table clears module and exit, which turns the diagram commands off and
        // keeps endDiagrams from ending a library that did not start.
        g_library = DiagramLibrary{};
        return false;
    }
    app.AddDocTemplate(new CDiagramTemplate);  // the document manager owns it
    return true;
}

void endDiagrams() {
    // The pointer is null after a failed start and after an earlier end, so the library is ended
    // once for each successful start.
    if (g_library.exit) g_library.exit();
    g_library = DiagramLibrary{};
}

bool isDiagramActive() { return activeDiagram() != nullptr; }

void printDiagram() {
    // The print call takes no window, so the diagram has to be selected first; if that fails,
    // nothing is printed. The other commands below follow the same order.
    if (HWND window = activeDiagram(); window && g_library.selectWindow(window)) g_library.print(1);
}

void copyDiagram() {
    if (HWND window = activeDiagram(); window && g_library.selectWindow(window)) g_library.copy();
}

void editDiagramProperties() {
    // The conditions run from left to right: the properties dialog opens only for a selected
    // diagram, and the diagram is shown anew only after OK.
    if (HWND window = activeDiagram(); window && g_library.selectWindow(window) && g_library.params() == IDOK)
        g_library.show();
}

void arrangeDiagram() {
    // The diagram is shown anew only when the arranging reports success.
    if (HWND window = activeDiagram(); window && g_library.selectWindow(window) && g_library.arrange(kArrangeEverything))
        g_library.show();
}

}  // namespace host
