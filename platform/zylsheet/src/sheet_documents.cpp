// The ".zfs" document type: the application's document manager opens table
// files through it, for File > Open and for the core's document loader.
// A table window loaded from a file carries a document of its own, which
// names the file and goes with the window.
#include <afx/docmanager.h>
#include <afx/doctemplate.h>
#include <afx/document.h>
#include <afx/winapp.h>
#include <zylutil/messages.h>

#include <string>

#include "sheet_window.h"
#include "zylsheet/zylsheet.h"

namespace {

// Bit 0 of the loader's flags: the window stays hidden.
constexpr DWORD kLoadHidden = 0x1;
constexpr int kErrorSize = 256;

class CTableFileDocument : public CDocument {
public:
    CTableFileDocument() { m_bAutoDelete = FALSE; }
    // A table read from a file is never changed through its document.
    BOOL CanCloseFrame(CFrameWnd*) override { return TRUE; }
};

class CTableFileTemplate : public CDocTemplate {
public:
    CTableFileTemplate(const DWORD* loadFlags, UINT_PTR* loadResult)
        : CDocTemplate(0, nullptr, nullptr, nullptr), m_loadFlags(loadFlags), m_loadResult(loadResult) {
        m_strDocStrings = "\nTable\n\nTables (*.zfs)\n.zfs\nOrvantix.Table\nTable";
    }

    // The documents belong to their windows.
    POSITION GetFirstDocPosition() const override { return nullptr; }
    CDocument* GetNextDoc(POSITION&) const override { return nullptr; }
    void SetDefaultTitle(CDocument*) override {}

    CDocument* OpenDocumentFile(LPCSTR path, BOOL) override {
        if (!path) return nullptr;  // tables are made by their programs, not as new documents
        const bool hidden = m_loadFlags && (*m_loadFlags & kLoadHidden);
        char error[kErrorSize] = "";
        HWND window = shLoadFile(path, hidden ? FALSE : TRUE, error, sizeof error);
        if (!window) {
            const std::string text = std::string("The table file ") + path + " cannot be opened: " + error + ".";
            utlWarningEx(0, nullptr, text.c_str(), nullptr, MB_OK | MB_ICONSTOP, 0);
            return nullptr;
        }
        auto* document = new CTableFileDocument;
        document->SetPathName(path, hidden ? FALSE : TRUE);
        CSheetDoc::fromHandle(window)->document.reset(document);
        if (m_loadResult) *m_loadResult = reinterpret_cast<UINT_PTR>(window);
        return document;
    }

    static bool isOne(CDocTemplate* docTemplate) { return dynamic_cast<CTableFileTemplate*>(docTemplate) != nullptr; }

private:
    const DWORD* m_loadFlags;
    UINT_PTR* m_loadResult;
};

}  // namespace

BOOL shAddDocumentType(const DWORD* loadFlags, UINT_PTR* loadResult) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;)
        if (CTableFileTemplate::isOne(app->GetNextDocTemplate(pos))) return TRUE;
    app->AddDocTemplate(new CTableFileTemplate(loadFlags, loadResult));  // the document manager owns it
    return TRUE;
}
