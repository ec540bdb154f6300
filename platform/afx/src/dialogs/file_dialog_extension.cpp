// The child dialog of a file dialog's template and hook. The hook's return
// type is not a dialog procedure's, so the child runs a procedure of ours
// that passes each message on to the hook.
#include "file_dialog_extension.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "afx/commdlg.h"

namespace file_dialog_extension {

constexpr const char* kHookProperty = "AfxFileDialogHook";
// The hook of the child being created: its first messages come before the
// window has the property.
thread_local LPOFNHOOKPROC t_creatingHook = nullptr;

INT_PTR CALLBACK childProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    auto hook = reinterpret_cast<LPOFNHOOKPROC>(::GetProp(child, kHookProperty));
    if (!hook) hook = t_creatingHook;
    return hook ? INT_PTR(hook(child, message, wParam, lParam)) : FALSE;
}

// An empty child dialog for a hook without a template.
std::vector<WORD> emptyChildTemplate() {
    std::vector<WORD> t(13, 0);
    const DWORD style = WS_CHILD | DS_CONTROL;
    std::memcpy(t.data(), &style, sizeof style);
    return t;  // style, no extended style, no items, empty frame, no menu, default class, no title
}

}  // namespace file_dialog_extension

void FileDialogExtension::attach(HWND chooser, CFileDialog& dialog) {
    namespace ext = file_dialog_extension;
    OPENFILENAME& ofn = dialog.m_ofn;
    if (!(dialog.m_dwFlags & (OFN_ENABLETEMPLATE | OFN_ENABLEHOOK))) return;
    m_chooser = chooser;
    m_dialog = &dialog;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog.m_pParentWnd ? dialog.m_pParentWnd->m_hWnd : nullptr;
    ofn.Flags = dialog.m_dwFlags;
    LPOFNHOOKPROC hook = (dialog.m_dwFlags & OFN_ENABLEHOOK) ? ofn.lpfnHook : nullptr;
    ext::t_creatingHook = hook;
    if ((dialog.m_dwFlags & OFN_ENABLETEMPLATE) && ofn.lpTemplateName) {
        m_child = ::CreateDialogParam(ofn.hInstance, ofn.lpTemplateName, chooser, &ext::childProc, LPARAM(&ofn));
    } else {
        std::vector<WORD> empty = ext::emptyChildTemplate();
        m_child = ::CreateDialogIndirectParam(ofn.hInstance, empty.data(), chooser, &ext::childProc, LPARAM(&ofn));
    }
    ext::t_creatingHook = nullptr;
    if (!m_child) return;
    if (hook) ::SetProp(m_child, ext::kHookProperty, reinterpret_cast<HANDLE>(hook));
    if (HWND placeholder = ::GetDlgItem(m_child, stc32))
        placeAround(placeholder);
    else
        placeBeside();
    ::ShowWindow(m_child, SW_SHOWNA);
}

void FileDialogExtension::placeBeside() {
    // Beside the chooser's controls, as tall as the taller of the two.
    RECT client, child, frame;
    ::GetClientRect(m_chooser, &client);
    ::GetWindowRect(m_child, &child);
    ::GetWindowRect(m_chooser, &frame);
    const int width = child.right - child.left, height = child.bottom - child.top;
    ::SetWindowPos(m_child, nullptr, client.right, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int grow = std::max(0, int(height - client.bottom));
    ::SetWindowPos(m_chooser, nullptr, 0, 0, frame.right - frame.left + width, frame.bottom - frame.top + grow,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FileDialogExtension::placeAround(HWND placeholder) {
    RECT client, area, frame;
    ::GetClientRect(m_chooser, &client);
    ::GetWindowRect(placeholder, &area);
    ::MapWindowPoints(nullptr, m_child, reinterpret_cast<POINT*>(&area), 2);
    ::GetWindowRect(m_chooser, &frame);
    const int moveRight = client.right - (area.right - area.left);
    constexpr int kGap = 4;
    // The controls within the placeholder's area, in the order of their tops, go in a strip under it.
    int stripTop = INT_MAX;
    for (HWND c = ::GetWindow(m_child, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, m_child, reinterpret_cast<POINT*>(&r), 2);
        if (c != placeholder && r.left < area.right) stripTop = std::min(stripTop, int(r.top));
    }
    int right = client.right, bottom = client.bottom;
    for (HWND c = ::GetWindow(m_child, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (c == placeholder) continue;
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, m_child, reinterpret_cast<POINT*>(&r), 2);
        if (r.left >= area.right)
            ::OffsetRect(&r, moveRight, 0);
        else
            ::OffsetRect(&r, 0, client.bottom + kGap - stripTop);
        ::SetWindowPos(c, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        right = std::max(right, int(r.right) + kGap);
        bottom = std::max(bottom, int(r.bottom) + kGap);
    }
    ::SetWindowPos(placeholder, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    // Under the chooser's controls, which keep their places and take the clicks.
    ::SetWindowPos(m_child, HWND_BOTTOM, 0, 0, right, bottom, SWP_NOACTIVATE);
    ::SetWindowPos(m_chooser, nullptr, 0, 0, frame.right - frame.left + right - client.right,
                   frame.bottom - frame.top + bottom - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FileDialogExtension::typeChanged(int index) {
    if (!m_child) return;
    m_dialog->m_ofn.nFilterIndex = DWORD(index + 1);
    notify(CDN_TYPECHANGE);
}

void FileDialogExtension::notify(UINT code) {
    if (!m_child) return;
    OFNOTIFY notify{};
    notify.hdr.hwndFrom = m_chooser;
    notify.hdr.idFrom = 0;
    notify.hdr.code = code;
    notify.lpOFN = &m_dialog->m_ofn;
    ::SendMessage(m_child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}
