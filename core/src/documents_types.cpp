// Finding the document windows and telling their types.
#include <cstring>

#include <afx/doctemplate.h>
#include <afx/document.h>
#include <afx/winapp.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

namespace zylmain {

// Null when the main window is missing, is no MDI frame or has no live client window, so callers
// need just one test.
HWND mdiClient() {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return nullptr;
    HWND client = static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient;
    return ::IsWindow(client) ? client : nullptr;
}

// The size is zeroed first, so a caller that ignores FALSE reads 0 by 0 and no stale values.
BOOL mdiClientSize(SIZE* size) {
    *size = SIZE{0, 0};
    HWND client = mdiClient();
    if (!client) return FALSE;
    RECT area;
    ::GetClientRect(client, &area);
    *size = SIZE{area.right - area.left, area.bottom - area.top};
    return TRUE;
}

CZylMDI* zylMdiFromHandle(HWND window) {
    // The permanent map yields only objects already attached to a window and never makes a
    // temporary CWnd, whose run-time class would tell nothing about the real window.
    CWnd* wnd = ::IsWindow(window) ? CWnd::FromHandlePermanent(window) : nullptr;
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CZylMDI)) ? static_cast<CZylMDI*>(wnd) : nullptr;
}

CFrameWnd* frameFromHandle(HWND window) {
    CWnd* wnd = ::IsWindow(window) ? CWnd::FromHandlePermanent(window) : nullptr;
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(wnd) : nullptr;
}

// The object pointer is only compared and never dereferenced, so it may point to an object that
// has been deleted meanwhile.
bool windowGone(HWND window, const void* object) {
    return !::IsWindow(window) || static_cast<const void*>(CWnd::FromHandlePermanent(window)) != object;
}

// A hidden window counts as closed too, because some windows may hide on WM_CLOSE and stay alive.
bool windowClosed(HWND window, const void* object) {
    return windowGone(window, object) || !(::GetWindowLong(window, GWL_STYLE) & WS_VISIBLE);
}

// Both arguments are replaced together when the window is null: a sub-document passed with a null
// window is overwritten by the active one. With a window given, neither changes.
void resolveActiveWindow(HWND& window, DWORD& subDoc) {
    if (!window) window = docGetActive(&subDoc);
}

}  // namespace zylmain

using namespace zylmain;

namespace {

// The document windows known by their run-time class names, in the order
// they are compared.
struct NamedType {
    // Compared for exact equality, so a class derived from a listed one does not match through its
    // base.
    const char* className;
    WORD type;
};
constexpr NamedType kNamedTypes[] = {
    {"CMvpWnd", DOCTYPE_VIEWPORT},      {"CTextDoc", DOCTYPE_TEXT},      {"CSheetDoc", DOCTYPE_SHEET},
    {"CDgmDoc", DOCTYPE_DIAGRAM},       {"CVurFrm", DOCTYPE_SPECTRUM},   {"CArcMainMDI", DOCTYPE_ARCHIVE},
    {"CArcMDIFrame", DOCTYPE_ARCHIVE},  {"CZylReportFrame", DOCTYPE_REPORT}, {"Ca3dFrame", DOCTYPE_3D},
    {"CMdiPile", DOCTYPE_STACK},        {"CUserDoc", DOCTYPE_USER},      {"CStmFrameWnd", DOCTYPE_STM},
};

}  // namespace

extern "C" {

HWND docGetActive(DWORD* subDoc) {
    if (subDoc) *subDoc = 0;
    HWND client = mdiClient();
    if (!client) return nullptr;
    auto active = reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    // The lookup gets a window that is not null, so docGetActiveSubDoc does not call back here; in
    // the other direction it passes a null pointer, which skips this step. That keeps the two
    // functions from recursing without end.
    if (subDoc && active) *subDoc = docGetActiveSubDoc(active);
    return active;
}

DWORD docGetActiveSubDoc(HWND window) {
    if (!window) window = docGetActive(nullptr);
    CZylMDI* mdi = zylMdiFromHandle(window);
    return mdi ? mdi->GetActiveSubDoc() : 0;
}

WORD docGetObjectType(CWnd* window) {
    if (!window) return DOCTYPE_NONE;
    const CRuntimeClass* runtimeClass = window->GetRuntimeClass();
    if (!runtimeClass || !runtimeClass->m_lpszClassName) return DOCTYPE_NONE;
    for (const NamedType& named : kNamedTypes)
        if (std::strcmp(runtimeClass->m_lpszClassName, named.className) == 0) return named.type;
    // Names come first because a listed class need not be an MDI child. Of the unlisted ones, MDI
    // children are DOCTYPE_TEMPLATE when their active document has a template, and DOCTYPE_USER
    // otherwise, also without a document.
    if (!window->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) return DOCTYPE_NONE;
    CDocument* doc = static_cast<CMDIChildWnd*>(window)->GetActiveDocument();
    return doc && doc->GetDocTemplate() ? DOCTYPE_TEMPLATE : DOCTYPE_USER;
}

WORD docGetType(HWND window) {
    // A window with an owner, such as a dialog or another owned pop-up, is no document window and
    // is refused before its class is looked at.
    if (!::IsWindow(window) || ::GetWindow(window, GW_OWNER)) return DOCTYPE_NONE;
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    return wnd ? docGetObjectType(wnd) : DOCTYPE_NONE;
}

WORD docGetActiveType(void) {
    HWND active = docGetActive(nullptr);
    return active ? docGetType(active) : DOCTYPE_NONE;
}

}  // extern "C"
