// The library's entry, its window classes and template, and the opening of
// viewport windows.
#include "mvp_internal.h"

#include <afx/extension.h>
#include <afx/module_state.h>
#include <afx/winapp.h>
#include <kpx/camera.h>
#include <kpx/views.h>
#include <zylbase/application.h>
#include <zylpal/palette.h>
#include <zylutil/profile.h>

namespace mvp {

namespace {

AFX_EXTENSION_MODULE viewportModule;
bool viewportModuleLinked = false;

BOOL viewportLibraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        state().instance = instance;
        return AfxInitExtensionModule(viewportModule, instance);
    }
    if (reason == DLL_PROCESS_DETACH) AfxTermExtensionModule(viewportModule);
    return TRUE;
}

void registerViewportClass(LPCSTR name, HICON icon) {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name, &wc)) return;
    wc.style = CS_OWNDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    // The record address at byte offset 2, pointer-sized.
    wc.cbWndExtra = 2 + int(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = icon;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

ModuleState& state() {
    static ModuleState s;
    return s;
}

CString loadString(UINT id) {
    char text[512] = "";
    ::LoadString(state().instance, id, text, sizeof text);
    return text;
}

CMvpView* view() { return state().currentView; }

CMvpViewport* viewportOfWindow(HWND window) {
    CMvpView* v = view();
    if (v == nullptr || window == nullptr) return nullptr;
    for (int i = 1; i <= v->m_count; ++i)
        if (CMvpViewport* viewport = v->viewport(i); viewport && viewport->m_hWnd == window) return viewport;
    return nullptr;
}

bool liveAcquisitionInFocus() { return camGetAcquisitionStatus() && camGetAcquisitionView() == viewGetFocus(); }

UINT language(UINT id) {
    UINT offset = 10000;
    switch (appGetLanguage() & 0xFFFF) {
    case 0: offset = 11000; break;
    case 2: offset = 12000; break;
    case 4: offset = 13000; break;
    case 5: offset = 14000; break;
    default: break;
    }
    char probe[2];
    return offset != 10000 && ::LoadString(state().instance, id + offset, probe, sizeof probe) > 0 ? id + offset
                                                                                                  : id + 10000;
}

CString loadLanguageString(UINT id) { return loadString(language(id)); }

}  // namespace mvp

DLL_ENTRY_POINT(mvp::viewportLibraryEntry)

extern "C" BOOL mvpInitDLL(int, int, int) {
    mvp::ModuleState& s = mvp::state();
    mvp::registerViewportClass("ZylMVP", LoadIcon(s.instance, MAKEINTRESOURCE(1000)));
    mvp::registerViewportClass("ZylImageView", nullptr);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return FALSE;
    if (!mvp::viewportModuleLinked) {
        new CDynLinkLibrary(mvp::viewportModule);  // the chain deletes it
        mvp::viewportModuleLinked = true;
    }
    if (s.docTemplate == nullptr) {
        // The template's texts are the library's own (its windows have no
        // title of their own before the document's).
        CAfxResourceScope resources(s.instance);
        s.docTemplate =
            new CZylDocTemplate(1000, RUNTIME_CLASS(CMvpDoc), RUNTIME_CLASS(CMvpWnd), RUNTIME_CLASS(CMvpView));
        s.docTemplate->LoadTemplate();
        app->AddDocTemplate(s.docTemplate);
    }
    // The host starts the library after its registration events (the core
    // makes the document manager that takes the template), so the library
    // registers at once too; the joined events serve a later registration.
    if (!mvp::joinHostEvents()) return FALSE;
    if (!mvp::registerWithHost()) return FALSE;
    s.drawWorkAround = appGetProfileInt(mvp::loadString(mvp::STR_SECTION), mvp::loadString(mvp::STR_KEY_DRAWWORKAROUND),
                                        0, 3, nullptr);
    return TRUE;
}

extern "C" BOOL mvpExitDLL(void) {
    // The template is the application's to destroy.
    mvp::state().docTemplate = nullptr;
    mvp::leaveHostEvents();
    AfxTermExtensionModule(mvp::viewportModule);
    mvp::viewportModuleLinked = false;
    return TRUE;
}

extern "C" HWND mvpNewDocument(void) {
    mvp::ModuleState& s = mvp::state();
    if (s.docTemplate == nullptr) return nullptr;
    bool first = s.currentWindow == nullptr;
    CDocument* doc = nullptr;
    {
        // The window takes its texts from the library's resources.
        CAfxResourceScope resources(s.instance);
        doc = s.docTemplate->OpenDocumentFile(nullptr, TRUE);
    }
    if (doc != nullptr && first && s.currentWindow != nullptr) {
        CMvpWnd* window = s.currentWindow;
        if (s.currentView != nullptr && s.currentView->m_iconic) {
            window->ShowWindow(SW_SHOWMINIMIZED);
            mvpEnableUpdate(FALSE);
        } else {
            window->ShowWindow(SW_SHOW);
        }
        if (HMENU menu = GetSystemMenu(window->m_hWnd, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    return mvpGetWindowIndex(-1);
}
