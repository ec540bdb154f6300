// The document windows of a workspace: [MDI-Documents] written at a save,
// and what loading and saving share about documents.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <afx/document.h>
#include <afx/frame.h>
#include <zylbase/documents.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>
#include <zylutil/recorder.h>

#include "documents_internal.h"
#include "workspace_internal.h"
#include "zylmain/documents.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace workspace_documents {

constexpr const char* kDocumentsSection = "MDI-Documents";
// Added to the window state of the command window: shown normally it is stored as 1 + 8 = 9,
// maximized as 4 + 8 = 12.
constexpr DWORD kCommandWindowState = 8;

// Returning TRUE keeps docEnum going to the last window.
BOOL CALLBACK collectWindow(HWND window, DWORD, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// The format takes the type and then the number: \"T%uPos%lu\" with type 2 and number 3 gives the
// key \"T2Pos3\".
void writeKey(const char* file, const char* format, WORD type, DWORD number, const char* value) {
    char key[64];
    std::snprintf(key, sizeof key, format, unsigned(type), static_cast<unsigned long>(number));
    appWriteProfileString(kDocumentsSection, key, value, file, nullptr);
}

// The values are single bits, so that the command window bit can be added to them. Minimized is
// tested first.
DWORD shownState(HWND window) {
    if (::IsIconic(window)) return 2;
    if (::IsZoomed(window)) return 4;
    return 1;
}

}  // namespace workspace_documents

bool notListedInWorkSpaces(WORD type) {
    return type == DOCTYPE_ANY || type == DOCTYPE_USER || type == DOCTYPE_TEMPLATE || type == DOCTYPE_NONE;
}

// Gives an empty string when the window has no path to store, which the callers take as \"write no
// path\". Windows unknown to docGetPathName are asked through the framework's document.
std::string workSpaceDocumentPath(HWND window, DWORD subDoc) {
    char path[MAX_PATH] = "";
    if (!docGetPathName(window, path, sizeof path, subDoc)) {
        // A framework frame's document (a text document of the base library).
        CFrameWnd* frame = frameFromHandle(window);
        CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
        if (!doc || doc->GetPathName().IsEmpty()) return {};
        std::snprintf(path, sizeof path, "%s", doc->GetPathName().GetString());
    }
    // A report whose file name begins with \"~$\" counts as having no path; only the part after
    // the last slash is looked at.
    if (docGetType(window) == DOCTYPE_REPORT) {
        const char* slash = std::strrchr(path, '/');
        const char* name = slash ? slash + 1 : path;
        if (std::strncmp(name, "~$", 2) == 0) return {};
    }
    return path;
}

// The command window is the text document whose edit control is the recorder's window. Null
// without a recorder, or when no text document shows it.
HWND commandWindowDocument() {
    HWND recorder = recGetWindow();
    if (!recorder) return nullptr;
    std::vector<HWND> windows;
    docEnum(workspace_documents::collectWindow, reinterpret_cast<LPARAM>(&windows), DOCTYPE_TEXT, 0);
    for (HWND window : windows)
        if (txtGetControl(window) == recorder) return window;
    return nullptr;
}

void saveWorkSpaceDocuments(const tagMHWORKSPACE& record) {
    const char* file = record.pszPath;
    // The old section is deleted first: with fewer windows than at the last save, its higher
    // numbers would otherwise remain and be taken for documents.
    appWriteProfileString(workspace_documents::kDocumentsSection, nullptr, nullptr, file, nullptr);
    if (!(record.dwFlags & WSF_NOCLIENTAREA)) {
        SIZE client{};
        mdiClientSize(&client);
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d", int(client.cx), int(client.cy));
        appWriteProfileString(workspace_documents::kDocumentsSection, "ClientArea", text, file, nullptr);
    }
    // The windows are listed before any callback runs, and each is checked with IsWindow before it
    // is written, since a callback may have closed some of them.
    std::vector<HWND> windows;
    docEnum(workspace_documents::collectWindow, reinterpret_cast<LPARAM>(&windows), DOCTYPE_ANY, 0);
    const HWND commandWindow = commandWindowDocument();
    DWORD number = 0;
    for (HWND listed : windows) {
        // The callback may refuse the window or change the record, so window, type and path are
        // read back from it afterwards. A path it leaves in the record turns the command window
        // into an ordinary document.
        tagWORKSPACEDOC veto{};
        veto.dwOne = 1;
        veto.hWnd = listed;
        veto.dwType = docGetType(listed);
        if (notListedInWorkSpaces(WORD(veto.dwType))) continue;
        const std::string path = workSpaceDocumentPath(listed, 0);
        std::snprintf(veto.szPath, sizeof veto.szPath, "%s", path.c_str());
        bool isCommandWindow = listed == commandWindow;
        if (record.pfnCallback) {
            if (!record.pfnCallback(&veto, record.dwParameter)) continue;
            // The buffer was open to the callback, so its end is set again before the path is
            // read.
            veto.szPath[sizeof veto.szPath - 1] = '\0';
            if (veto.szPath[0]) isCommandWindow = false;
        }
        HWND window = veto.hWnd;
        const WORD type = WORD(veto.dwType);
        if (!::IsWindow(window)) continue;
        // Counted only for windows that are written, and across all types: of three windows with
        // the second refused, the others get 1 and 2.
        ++number;
        // Image and spectrum paths are written per sub-document by saveSubDocuments, in sections
        // of their own.
        if (veto.szPath[0] && type != DOCTYPE_VIEWPORT && type != DOCTYPE_SPECTRUM) {
            char key[64];
            std::snprintf(key, sizeof key, "T%uPath%lu", unsigned(type), static_cast<unsigned long>(number));
            appWriteProfilePaths(workspace_documents::kDocumentsSection, key, veto.szPath, file, nullptr);
        }
        // The normal rectangle is stored even for a minimized or maximized window; the state
        // before it tells how it was shown. A maximized window may give \"4,10,20,810,620\".
        RECT rect{};
        docGetNormalRect(window, &rect);
        char text[128];
        std::snprintf(text, sizeof text, "%lu,%d,%d,%d,%d",
                      static_cast<unsigned long>(workspace_documents::shownState(window) | (isCommandWindow ? workspace_documents::kCommandWindowState : 0)),
                      int(rect.left), int(rect.top), int(rect.right), int(rect.bottom));
        workspace_documents::writeKey(file, "T%uPos%lu", type, number, text);
        if (type == DOCTYPE_TEXT) {
            if (HWND edit = txtGetControl(window)) {
                // EM_GETSEL fills both variables through the pointers, because its return value
                // holds only 16 bits for each end. The text is 0, the first visible line, and the
                // start and end of the selection.
                DWORD start = 0, end = 0;
                ::SendMessage(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
                const auto first = DWORD(::SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
                std::snprintf(text, sizeof text, "0,%lu,%lu,%lu", static_cast<unsigned long>(first),
                              static_cast<unsigned long>(start), static_cast<unsigned long>(end));
                workspace_documents::writeKey(file, "T%uTxtInfo%lu", type, number, text);
            }
        }
    }
}

// Switches warnings and the file menu off for as long as the object lives and keeps the former
// settings, so nested objects each put back what they found.
QuietLoads::QuietLoads() : m_warnings(utlEnableWarnings(FALSE)), m_fileMenu(menuEnableFileMenu(FALSE)) {}

QuietLoads::~QuietLoads() {
    utlEnableWarnings(m_warnings);
    menuEnableFileMenu(m_fileMenu);
}

}  // namespace zylmain
