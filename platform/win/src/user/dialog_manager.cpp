// The dialog manager: keyboard navigation of dialogs and the helpers that
// reach controls by id.
#include "user/dialog_internal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace orv_user;

namespace orv_user {

// Walks the children depth first in z-order and appends to `out` without clearing it. A container
// is never listed itself. Its controls take its place in the order, and a hidden or disabled
// container drops out with everything inside it.
void collectControls(Window* parent, std::vector<Window*>& out) {
    for (Window* c : parent->children) {
        if ((c->exStyle & WS_EX_CONTROLPARENT) || (isDialog(c) && (c->style & DS_CONTROL))) {
            if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) collectControls(c, out);
            continue;
        }
        out.push_back(c);
    }
}

}  // namespace orv_user

namespace {

// Looks at the window's own style bits only. Containers between the dialog and the control were
// already checked by collectControls.
bool usable(const Window* w) { return (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED); }

// DM_GETDEFID answers with DC_HASDEFID in the high word and the id in the low word. Any other
// answer falls back to IDOK. The result is null when the dialog has no child with that id.
HWND defaultButtonOf(HWND dlg) {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    return GetDlgItem(dlg, static_cast<int>(id));
}

void pressButton(HWND dlg, int id, HWND button) {
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

// Searches the list from collectControls as a ring, starting beside `control`. The last step (k ==
// n) comes back to the start itself, so a sole tab stop is its own successor.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = fromHandle(dialog);
    if (!d) return nullptr;
    std::vector<Window*> list;
    collectControls(d, list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)]->handle == control) start = i;
    int step = previous ? -1 : 1;
    // For a control not in the list, the start is chosen so that the first step lands on an end:
    // index 0 going forward, n - 1 going back.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The second `+ n` keeps the index positive when stepping back: with n = 5, start 0 and k
        // = 1, -1 % 5 is -1, which becomes 4.
        Window* c = list[static_cast<size_t>(((start + step * k) % n + n) % n)];
        if (usable(c) && (c->style & WS_TABSTOP)) return c->handle;
    }
    return control;
}

// Moves within the run of controls around `control` and wraps at its ends. With WS_GROUP on items
// 0 and 3 of five, item 2 has first = 0 and last = 2, so the next one after it is item 0.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = fromHandle(dialog);
    if (!d) return nullptr;
    std::vector<Window*> list;
    collectControls(d, list);
    int n = static_cast<int>(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)]->handle == control) at = i;
    // Also covers an empty list, so the code below can rely on n > 0 and a valid index.
    if (at < 0) return GetNextDlgTabItem(dialog, control, previous);
    // The group runs from the item with WS_GROUP up to the next one.
    int first = at;
    while (first > 0 && !(list[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(list[static_cast<size_t>(last + 1)]->style & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int k = 1; k <= size; ++k) {
        int offset = ((at - first + (previous ? -k : k)) % size + size) % size;
        Window* c = list[static_cast<size_t>(first + offset)];
        if (usable(c)) return c->handle;
    }
    return control;
}

// Returns FALSE only when the message does not belong to the dialog or one of its descendants. On
// TRUE the message has been used up or already dispatched here, so the caller must not dispatch it
// again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    Window* d = fromHandle(dialog);
    if (!d || !msg) return FALSE;
    Window* target = fromHandle(msg->hwnd);
    if (!target || (target != d && !isDescendant(d, target))) return FALSE;
    if (msg->message == WM_SYSCHAR && msg->wParam > ' ' && msg->wParam < 0x80 &&
        dialogMnemonic(dialog, static_cast<char>(msg->wParam)))
        return TRUE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        // The control sees the message itself, so its answer can depend on the key. The edit
        // control, for example, claims Enter but not Escape.
        LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // The control's handler may have destroyed the dialog. Nothing below may use it then.
        if (!IsWindow(dialog)) return TRUE;
        bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
        // A letter that the focused control does not take may be a mnemonic.
        if (msg->message == WM_CHAR && !wantsAll && !(code & DLGC_WANTCHARS) && msg->wParam > ' ' &&
            msg->wParam < 0x80 && dialogMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        if (msg->message == WM_KEYDOWN && !wantsAll) {
            bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            switch (msg->wParam) {
                case VK_TAB:
                    // A `break` in this switch leaves the key to the control: it goes on to
                    // TranslateMessage and DispatchMessage at the end.
                    if (code & DLGC_WANTTAB) break;
                    SendMessage(dialog, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if (code & DLGC_WANTARROWS) break;
                    bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                    HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, back);
                    if (next && next != msg->hwnd) {
                        SetFocus(next);
                        // Clicking the radio button makes the choice follow the focus as the
                        // arrows move through a group.
                        if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
                    }
                    return TRUE;
                }
                case VK_RETURN: {
                    HWND focus = GetFocus();
                    // A focused push button takes Enter itself, ahead of the default button. If it
                    // is disabled, Enter is used up without a command.
                    if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                        if (IsWindowEnabled(focus)) pressButton(dialog, GetDlgCtrlID(focus), focus);
                        return TRUE;
                    }
                    HWND button = defaultButtonOf(dialog);
                    // A missing default button still yields a WM_COMMAND with its id and a null
                    // handle, so a dialog without an OK button can react to Enter. A disabled one
                    // blocks the command.
                    if (!button || IsWindowEnabled(button)) {
                        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                        int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                        pressButton(dialog, id, button);
                    }
                    return TRUE;
                }
                case VK_ESCAPE: pressButton(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return TRUE;
                default: break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) { return IsDialogMessage(dialog, msg); }

// Searches direct children only; the first match in child order wins when ids repeat. Comparing
// the low words as well lets an id of -1 match one given as 0xFFFF.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = fromHandle(dialog);
    if (!d) {
        SetLastError(1400);
        return nullptr;
    }
    for (Window* c : d->children)
        if (static_cast<int>(c->id) == id || static_cast<WORD>(c->id) == static_cast<WORD>(id)) return c->handle;
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { return SetDlgItemText(dialog, id, text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Leaves the caller an empty string instead of an untouched buffer when the control is
        // missing.
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, text, size));
}
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) { return GetDlgItemText(dialog, id, text, size); }

// The same bits read differently by sign: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
// otherwise.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, s.c_str());
}

// A return of 0 can be a number or a failure; only `translated` tells them apart. Blanks around
// the number are accepted, but any other trailing text, as in "12a", fails. A minus sign fails
// when `isSigned` is false.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char buffer[64];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, buffer, sizeof(buffer));
    const char* p = buffer;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' && isSigned) {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Checked after each digit, so `v` cannot overflow its 64 bits however long the text is.
        // The signed limit is one above the largest positive int to let "-2147483648" through; the
        // check after the loop rejects it without the minus.
        if (v > (isSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
        ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return 0;
    if (isSigned && !negative && v > 0x7FFFFFFFULL) return 0;
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Ids in the range that have no control are skipped. A `checkId` outside the range clears all the
// buttons in it.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialog, id, msg, wParam, lParam);
}

// A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY.
// Multiplying first keeps the fraction until the end: 50 units at baseX 7 give 350 / 4 = 87
// pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* st = dialogState(fromHandle(dialog));
    if (!st || !rect) return FALSE;
    rect->left = rect->left * st->baseX / 4;
    rect->right = rect->right * st->baseX / 4;
    rect->top = rect->top * st->baseY / 8;
    rect->bottom = rect->bottom * st->baseY / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }
