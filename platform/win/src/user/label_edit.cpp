// The in-place label editor of the list and tree views: a subclassed edit
// control that reports how the editing ended to the control that owns it.
#include "user/label_edit.h"

#include "user/user_internal.h"

#include <algorithm>
#include <vector>

namespace label_edit {

// Window properties on the edit: the procedure it had before subclassing, and a mark that its end
// was already reported.
constexpr const char* kLabelEditProcProp = "OrvLabelEditProc";
constexpr const char* kLabelEditEndedProp = "OrvLabelEditEnded";

void finishLabelEdit(HWND edit, bool keep) {
    // One end only: destroying the edit takes the focus away once more.
    if (GetProp(edit, kLabelEditEndedProp)) return;
    // Marked before the message goes out, because the owner may destroy the edit while handling it
    // and so bring this function round again.
    SetProp(edit, kLabelEditEndedProp, reinterpret_cast<HANDLE>(1));
    if (HWND owner = GetParent(edit)) SendMessage(owner, orv_user::labelEditEndMessage(), keep ? TRUE : FALSE, 0);
}

LRESULT CALLBACK labelEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read on entry, so that WM_NCDESTROY can still pass the message on after the property is
    // removed.
    auto base = reinterpret_cast<WNDPROC>(GetProp(hwnd, kLabelEditProcProp));
    switch (msg) {
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(base, hwnd, msg, wParam, lParam);
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                // The owner may have destroyed the edit by now, so nothing here touches the window
                // afterwards.
                finishLabelEdit(hwnd, wParam == VK_RETURN);
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters that follow the Enter and Escape key presses are swallowed, so the
            // edit does not treat them as typing.
            if (wParam == '\r' || wParam == 0x1B) return 0;
            break;
        case WM_KILLFOCUS: {
            // The edit handles the loss of focus first, since reporting the end may destroy it.
            LRESULT r = CallWindowProc(base, hwnd, msg, wParam, lParam);
            if (IsWindow(hwnd)) finishLabelEdit(hwnd, true);
            return r;
        }
        case WM_NCDESTROY:
            RemoveProp(hwnd, kLabelEditProcProp);
            RemoveProp(hwnd, kLabelEditEndedProp);
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
            break;
        default: break;
    }
    return CallWindowProc(base, hwnd, msg, wParam, lParam);
}

}  // namespace label_edit

namespace orv_user {

namespace {

constexpr const char* kLabelEditorProp = "OrvLabelEditor";

HWND createLabelEdit(HWND owner, RECT label, const std::string& text, HFONT font) {
    // Made without WS_VISIBLE: beginLabelEdit shows it only once the parent has agreed. A very
    // narrow label still gets an editor 20 pixels wide.
    HWND edit = CreateWindowEx(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label.left, label.top,
                               std::max<LONG>(label.right - label.left, 20), label.bottom - label.top, owner, nullptr,
                               nullptr, nullptr);
    if (!edit) return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The old procedure must be stored before the new one is set, as labelEditProc looks it up for
    // its first message.
    SetProp(edit, label_edit::kLabelEditProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(edit, GWLP_WNDPROC)));
    SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&label_edit::labelEditProc));
    SendMessage(edit, EM_SETSEL, 0, -1);
    return edit;
}

std::string windowText(HWND edit) {
    // Room for the NUL is added and then cut off by the count copied: "abc" takes 4 bytes and ends
    // as 3.
    std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A writable copy, so that the parent's handler may change the text in place.
std::vector<char> textBuffer(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

}  // namespace

HWND labelEditorOf(HWND owner) {
    // The property can outlive an edit that was destroyed directly, hence the IsWindow test.
    auto edit = static_cast<HWND>(GetProp(owner, kLabelEditorProp));
    return IsWindow(edit) ? edit : nullptr;
}

HWND beginLabelEdit(HWND owner, RECT label, const std::string& text, HFONT font, const LabelEditNotice& begin) {
    HWND edit = createLabelEdit(owner, label, text, font);
    if (!edit) return nullptr;
    // Set before `begin` runs, so that the parent can find the editor through labelEditorOf from
    // its handler.
    SetProp(owner, kLabelEditorProp, edit);
    std::vector<char> buffer = textBuffer(text);
    LRESULT refused = begin(buffer.data(), static_cast<int>(buffer.size()));
    if (!IsWindow(edit)) return nullptr;
    // The parent may have ended this editing, or begun another, meanwhile.
    if (refused || !IsWindow(owner) || labelEditorOf(owner) != edit) {
        // The property goes only if it still names this edit; a newer editing keeps its own.
        if (IsWindow(owner) && labelEditorOf(owner) == edit) RemoveProp(owner, kLabelEditorProp);
        DestroyWindow(edit);
        return nullptr;
    }
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return edit;
}

std::optional<std::string> endLabelEdit(HWND owner, bool keep, const LabelEditNotice& end) {
    HWND edit = labelEditorOf(owner);
    if (!edit) return std::nullopt;
    // Taken off first: destroying the edit can send the end message again, and the nested call
    // then finds no editor and returns.
    RemoveProp(owner, kLabelEditorProp);
    std::vector<char> buffer = textBuffer(windowText(edit));
    // Noted before `end` and the destruction, both of which can move the focus.
    bool hadFocus = GetFocus() == edit;
    LRESULT taken = end(keep ? buffer.data() : nullptr, static_cast<int>(buffer.size()));
    if (IsWindow(edit)) DestroyWindow(edit);
    if (hadFocus && IsWindow(owner)) SetFocus(owner);
    if (!keep || !taken) return std::nullopt;
    // Read from the buffer up to its NUL, so a text the handler shortened in place is what comes
    // back.
    return std::string(buffer.data());
}

UINT labelEditEndMessage() {
    // Registered by name once, at the first call; the number is then the same for sender and
    // owner.
    static const UINT message = RegisterWindowMessage("OrvLabelEditEnd");
    return message;
}

}  // namespace orv_user
