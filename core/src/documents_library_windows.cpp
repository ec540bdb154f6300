// Document windows that a library creates through the host: the window of
// the library's class is a document window of the core whose messages go
// to the library's window procedure. Diagram windows (type 3, run-time
// class "CDgmDoc") are the ones so far; their document reads and saves
// through the diagram library's exports, bound by name.
#include <afx/document.h>
#include <afx/winapp.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

namespace {

// The diagram library's exports that the document needs.
struct DiagramExports {
    int (*getProp)(HWND, int, void*, int) = nullptr;
    int (*setProp)(HWND, int, const void*, int) = nullptr;
    DWORD (*saveFile)(HWND, LPCSTR) = nullptr;
};

const DiagramExports& diagramExports() {
    static DiagramExports exports;
    if (!exports.saveFile) {
        if (HMODULE module = ::GetModuleHandle("zyldiagr")) {
            exports.getProp = reinterpret_cast<decltype(exports.getProp)>(::GetProcAddress(module, "dgmGetProp"));
            exports.setProp = reinterpret_cast<decltype(exports.setProp)>(::GetProcAddress(module, "dgmSetProp"));
            exports.saveFile = reinterpret_cast<decltype(exports.saveFile)>(::GetProcAddress(module, "dgmSaveFile"));
        }
    }
    return exports;
}

// The document of a diagram window: its state lives in the library's record.
class CDgmDocument : public CDocument {
public:
    explicit CDgmDocument(HWND window) : m_hWindow(window) { m_bAutoDelete = FALSE; }

    BOOL IsModified() override {
        DWORD modified = 0;
        const DiagramExports& dgm = diagramExports();
        return dgm.getProp && dgm.getProp(m_hWindow, 1, &modified, sizeof modified) && modified;
    }
    void SetModifiedFlag(BOOL modified) override {
        const DWORD value = modified ? 1 : 0;
        if (const DiagramExports& dgm = diagramExports(); dgm.setProp) dgm.setProp(m_hWindow, 1, &value, sizeof value);
    }
    BOOL OnSaveDocument(LPCSTR path) override {
        const DiagramExports& dgm = diagramExports();
        return dgm.saveFile && dgm.saveFile(m_hWindow, path) == 1;
    }
    // The window's own procedure has asked about saving when it closes.
    BOOL CanCloseFrame(CFrameWnd*) override { return TRUE; }

private:
    HWND m_hWindow;
};

}  // namespace

// The document window of a diagram.
class CDgmDoc : public CZylMDI {
    DECLARE_DYNCREATE(CDgmDoc)
public:
    WNDPROC m_pfnLibraryProc = nullptr;
    LPVOID m_pRecord = nullptr;
    CDgmDocument* m_pDocument = nullptr;

    ~CDgmDoc() override { delete m_pDocument; }

    CDocument* GetActiveDocument() override { return m_pDocument; }
    // The library keeps the window's title.
    void OnUpdateFrameTitle(BOOL) override {}

    int GetSubDocTitle(char* buffer, DWORD size, DWORD) override {
        if (buffer && size) GetWindowText(buffer, int(size));
        return 1;
    }

    // Closing goes through the window's procedure, which asks about saving.
    DWORD CloseSubDoc(int ask, int, DWORD subDoc) override {
        HWND window = m_hWnd;
        const bool cleared = !ask && IsModifiedSubDoc(subDoc);
        if (cleared) SetModifiedSubDocFlag(FALSE, subDoc);
        SendMessage(WM_CLOSE);
        if (zylmain::windowGone(window, this)) return 1;
        if (cleared) SetModifiedSubDocFlag(TRUE, subDoc);
        return zylmain::windowClosed(window, this) ? 1 : 2;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (!m_pfnLibraryProc) return CallBaseWindowProc(message, wParam, lParam);
        if (message == WM_CREATE) {
            // The library takes its record with the creation message; the
            // framework's creation follows.
            m_pfnLibraryProc(m_hWnd, message, wParam, reinterpret_cast<LPARAM>(m_pRecord));
            return CallBaseWindowProc(message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) return CallBaseWindowProc(message, wParam, lParam);
        return m_pfnLibraryProc(m_hWnd, message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CDgmDoc, CZylMDI)

extern "C" {

HWND docCreateLibraryWindow(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record, WORD type,
                            WNDPROC libraryProc) {
    CWnd* main = AfxGetMainWnd();
    if (type != DOCTYPE_DIAGRAM || !className || !rect || !libraryProc || !main ||
        !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return nullptr;
    auto* frame = new CDgmDoc;
    frame->m_pfnLibraryProc = libraryProc;
    frame->m_pRecord = record;
    frame->m_dwRectFlags |= ZYLMDI_RECT_NOPLACE;
    const RECT place{rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]};
    // A frame that fails to be made deletes itself.
    if (!frame->Create(className, title, style, place, static_cast<CMDIFrameWnd*>(main))) return nullptr;
    frame->m_pDocument = new CDgmDocument(frame->m_hWnd);
    frame->m_pDocument->SetTitle(title ? title : "");
    return frame->m_hWnd;
}

}  // extern "C"
