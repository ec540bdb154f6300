// Dialog boxes: creation from templates, the default dialog procedure and
// modal loops.
#include "user/dialog_internal.h"
#include "user/display_scale.h"

#include <algorithm>
#include <cstdlib>

namespace orv_user {

// Builds dialog boxes from templates and runs them, modal or modeless. createFromTemplate parses
// the template, creates the hidden window, attaches a DialogState, adds the controls and sends
// WM_INITDIALOG. For a modal dialog, runModal then pumps messages until EndDialog marks that
// shared state as ended, picks up the result and destroys the window. DefDlgProc offers each
// message to the caller's dialog procedure before giving its own answer. Messages can run caller
// code that destroys the dialog, which is why a WindowLock is held and asked along the way.
DialogState::~DialogState() {
    if (ownsFont && font) DeleteObject(font);
}

// Gives null for a null window, for one without control state and for one whose state is of
// another type, so callers can use it as the test for a dialog.
DialogState* dialogState(const Window* w) {
    return w ? dynamic_cast<DialogState*>(w->control.get()) : nullptr;
}

bool isDialog(const Window* w) { return dialogState(w) != nullptr; }

}  // namespace orv_user

using namespace orv_user;

namespace {

constexpr const char* kDialogClass = "#32770";

// Base units of a font: average width of the alphabet and the line height.
void baseUnitsOf(HFONT font, int& x, int& y) {
    // x and y are written only when measuring succeeds. On failure the caller's starting values, 8
    // and 16 in createFromTemplate, stay in force.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    SIZE size{};
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetrics(dc, &tm) && GetTextExtentPoint32(dc, alphabet, 52, &size) && size.cx > 0) {
        // The text has 52 letters, so cx / 26 is twice the average width, and adding 1 before
        // halving rounds it. With cx at 390: 390 / 26 = 15, and (15 + 1) / 2 = 8.
        x = static_cast<int>((size.cx / 26 + 1) / 2);
        y = static_cast<int>(tm.tmHeight);
    }
    // The font must be out of the device context before the context goes, since its owner deletes
    // it later.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Scales edges instead of sizes, so that neighbours meet exactly. With baseX at 6, an item at x 1
// of width 1 covers pixels 1 to 3, and the next one at x 2 starts at 3; a width scaled alone would
// be 1 and leave a gap.
RECT dluToPixels(int x, int y, int cx, int cy, int baseX, int baseY) {
    return {x * baseX / 4, y * baseY / 8, (x + cx) * baseX / 4, (y + cy) * baseY / 8};
}

LRESULT dialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

// Messages whose answer is the dialog procedure's return value itself
// rather than DWLP_MSGRESULT.
bool answersDirectly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        // Listed so that the dialog procedure's TRUE or FALSE reaches createFromTemplate, which
        // decides the focus by it.
        case WM_INITDIALOG: return true;
        default: return false;
    }
}

// Takes the default look from the old button before giving it to the new one. Only controls that
// report themselves as push buttons are restyled; the id is recorded even if it names no such
// control.
void setDefaultButton(Window* dlg, UINT id) {
    DialogState* st = dialogState(dlg);
    if (!st) return;
    if (HWND old = GetDlgItem(dlg->handle, static_cast<int>(st->defaultId))) {
        if ((SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    st->defaultId = id;
    if (HWND now = GetDlgItem(dlg->handle, static_cast<int>(id))) {
        if ((SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

HWND createFromTemplate(HINSTANCE instance, const void* bytes, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal) {
    DialogTemplate t;
    if (!parseDialogTemplate(bytes, t)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The dialog and control classes must be registered before the first CreateWindowEx below.
    ensureSystemClasses();
    HFONT font = nullptr;
    if (t.hasFont) {
        // The negative height asks for character height without internal leading. At 96 dpi, 9
        // points give -9 * 96 / 72 = -12 pixels.
        font = CreateFont(-static_cast<int>(t.pointSize) * displayDpi() / 72, 0, 0, 0, t.weight, t.italic, FALSE, FALSE,
                          DEFAULT_CHARSET, 0, 0, 0, 0, t.faceName.c_str());
    }
    int baseX = 8;
    int baseY = 16;
    baseUnitsOf(font, baseX, baseY);

    // Created hidden, so the dialog is not seen half built. t.style keeps the bit, which decides
    // at the end whether to show it.
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    // A modal dialog must be a top-level window, since its owner is disabled while it runs and a
    // child would be disabled with it.
    if (modal) style &= ~static_cast<DWORD>(WS_CHILD);
    if (style & DS_MODALFRAME) t.exStyle |= WS_EX_DLGMODALFRAME;
    HMENU menu = nullptr;
    // A child cannot have a menu: CreateWindowEx takes that argument as the control id there.
    if (!(style & WS_CHILD) && (t.menuId || !t.menuName.empty()))
        menu = LoadMenu(instance, t.menuId ? MAKEINTRESOURCE(t.menuId) : t.menuName.c_str());
    RECT r = dluToPixels(t.x, t.y, t.cx, t.cy, baseX, baseY);
    RECT frame = {0, 0, r.right - r.left, r.bottom - r.top};
    // The template states the client size. This adds the frame, caption and menu around it.
    AdjustWindowRectEx(&frame, style, menu != nullptr, t.exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int x = r.left;
    int y = r.top;
    Window* parentWindow = fromHandle(parent);
    Window* ownerWindow = parentWindow && !(style & WS_CHILD) ? topLevelOf(parentWindow) : nullptr;
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && ((style & DS_CENTER) || (t.x == 0 && t.y == 0))) {
        // A dialog without a place of its own opens over the middle of the
        // window it belongs to (the active one, or the screen, when none),
        // all of it on the screen.
        RECT screen{}, area{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
        HWND over = ownerWindow ? ownerWindow->handle : GetActiveWindow();
        if (over)
            GetWindowRect(over, &area);
        else
            area = screen;
        // Centres, then clamps. For an area from 100 to 500 and a width of 300, x is 100 + (400 -
        // 300) / 2 = 150. The left limit is applied last, so a dialog wider than the screen keeps
        // its left edge visible.
        x = std::max<int>(screen.left, std::min<int>(area.left + (area.right - area.left - width) / 2, screen.right - width));
        y = std::max<int>(screen.top, std::min<int>(area.top + (area.bottom - area.top - height) / 2, screen.bottom - height));
    } else if ((style & DS_CENTER) && parent) {
        RECT area{};
        // A child is placed relative to its parent's client area, so these coordinates can be used
        // directly.
        GetClientRect(parent, &area);
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    } else if (parent && !(style & WS_CHILD) && !(style & DS_ABSALIGN)) {
        // The template's position counts from the parent's client area, but a top-level window is
        // placed in screen coordinates, so the origin is added. DS_ABSALIGN skips this.
        POINT o{0, 0};
        ClientToScreen(parent, &o);
        x += o.x;
        y += o.y;
    }
    LPCSTR className = kDialogClass;
    // A class name wins over an atom, and either wins over the standard dialog class.
    if (t.classAtom) className = MAKEINTRESOURCE(t.classAtom);
    if (!t.className.empty()) className = t.className.c_str();

    // Messages of the creation itself reach DefDlgProc before the dialog
    // procedure and the dialog state are attached, as on Windows.
    HWND dlg = CreateWindowEx(t.exStyle, className, t.title.c_str(), style, x, y, width, height, parent, menu,
                              instance, reinterpret_cast<LPVOID>(param));
    Window* w = fromHandle(dlg);
    // A control state that is already there belongs to the window's class and must not be
    // replaced, so this counts as failure. No DialogState holds the font yet, so it has to be
    // deleted here.
    if (!w || w->control) {
        if (w) DestroyWindow(dlg);
        if (font) DeleteObject(font);
        SetLastError(1407);
        return nullptr;
    }
    auto* st = new DialogState;
    st->font = font;
    // From here on the font goes with the DialogState, so the early returns below do not delete
    // it.
    st->ownsFont = font != nullptr;
    st->baseX = baseX;
    st->baseY = baseY;
    w->control.reset(st);
    // The messages and creations below can run caller code that destroys the dialog, and st goes
    // with it. After such calls, ask the lock before using w or st.
    WindowLock lock(w);
    // Set before WM_SETFONT and the controls, so that the dialog procedure gets the messages they
    // cause.
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!lock.alive()) return nullptr;

    for (const DialogItemTemplate& item : t.items) {
        RECT ir = dluToPixels(item.x, item.y, item.cx, item.cy, baseX, baseY);
        // A numeric title is handed on in the "#101" form used for resource ids.
        std::string title = item.titleIsId ? "#" + std::to_string(item.titleId) : item.title;
        HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), title.c_str(),
                                      item.style | WS_CHILD, ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top,
                                      dlg, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                      item.creationData.empty() ? nullptr
                                                                : const_cast<BYTE*>(item.creationData.data()));
        if (!lock.alive()) return nullptr;
        if (!control) {
            // With DS_NOFAILCREATE a control that cannot be created is left out; without it the
            // whole dialog is given up.
            if (t.style & DS_NOFAILCREATE) continue;
            DestroyWindow(dlg);
            return nullptr;
        }
        if (font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first control that reports itself as the default push button sets the default id;
        // later ones do not change it.
        if (!st->defaultId && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            st->defaultId = item.id;
    }
    if (!lock.alive()) return nullptr;
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT focusDefault = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!lock.alive()) return nullptr;
    // FALSE from WM_INITDIALOG means the procedure has placed the focus itself.
    if (focusDefault && !st->ended) {
        // Looked up again, because WM_INITDIALOG may have disabled or hidden the control found
        // before.
        HWND target = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (target) {
            SetFocus(target);
            // Selects the whole text of an edit control, so that typing replaces it.
            if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, -1);
        }
    }
    if (!lock.alive()) return nullptr;
    // A dialog ended during WM_INITDIALOG stays hidden, but its handle is still returned, so that
    // runModal can read the result.
    if ((t.style & WS_VISIBLE) && !st->ended) ShowWindow(dlg, SW_SHOWNORMAL);
    return lock.alive() ? dlg : nullptr;
}

// Gives null when the module has no such dialog. The memory belongs to the module and needs no
// release.
const void* templateResource(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_DIALOG);
    if (!found) return nullptr;
    return LockResource(LoadResource(instance, found));
}

// Returns the value given to EndDialog, or -1 when the dialog was destroyed or WM_QUIT arrived
// before that.
INT_PTR runModal(HWND dlg, HWND owner) {
    Window* w = fromHandle(dlg);
    if (!w) return -1;
    WindowLock lock(w);
    DialogState* st = dialogState(w);
    HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // Remembered so that an owner that was already disabled, for example by an outer modal dialog,
    // is not enabled at the end.
    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled && !st->ended) EnableWindow(ownerTop, FALSE);
    if (!st->ended && lock.alive()) ShowWindow(dlg, SW_SHOWNORMAL);
    if (!st->ended && lock.alive()) winAnswerModalDialog(dlg);
    bool quit = false;
    int quitCode = 0;
    MSG msg;
    // The lock is asked first because st disappears with the window.
    while (lock.alive() && !st->ended) {
        // Zero means WM_QUIT. Its code is kept and posted again at the end, so that the outer
        // message loop stops too.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        // Messages used up here, such as Tab and Enter, must not be dispatched a second time.
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Read before DestroyWindow, which takes the state with it.
    INT_PTR result = (lock.alive() && st->ended) ? st->result : -1;
    // The owner is enabled before the dialog is destroyed; a disabled owner could not be
    // activated, and another application's window might come forward.
    if (ownerWasEnabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (lock.alive()) DestroyWindow(dlg);
    if (ownerTop && IsWindow(ownerTop)) SetActiveWindow(ownerTop);
    if (quit) PostQuitMessage(quitCode);
    return result;
}

}  // namespace

namespace orv_user {

// Starting from null finds the first tab stop. A dialog without one leaves the focus where it is.
void dialogSetDefaultFocus(Window* dialog) {
    if (HWND first = GetNextDlgTabItem(dialog->handle, nullptr, FALSE)) SetFocus(first);
}

void registerDialogClass() {
    // DLGWINDOWEXTRA reserves the window bytes that hold DWLP_DLGPROC and DWLP_MSGRESULT.
    registerSystemClass(kDialogClass, CS_DBLCLKS | CS_SAVEBITS, dialogClassProc, DLGWINDOWEXTRA,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}

}  // namespace orv_user

// Modeless: returns once the dialog is built. The caller's own message loop must then call
// IsDialogMessage for keyboard navigation, and the caller destroys the window.
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                               LPARAM param) {
    return createFromTemplate(instance, templateBytes, parent, proc, param, false);
}
HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                                LPARAM param) {
    return CreateDialogIndirectParam(instance, templateBytes, parent, proc, param);
}
HWND CreateDialogIndirect(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, templateBytes, parent, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    const void* bytes = templateResource(instance, templateName);
    return bytes ? CreateDialogIndirectParam(instance, bytes, parent, proc, param) : nullptr;
}
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    return CreateDialogParam(instance, templateName, parent, proc, param);
}
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, parent, proc, 0);
}

// Returns only after the dialog has ended. A result of -1 also stands for failure, so a dialog
// should not pass -1 to EndDialog as an ordinary answer.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                               LPARAM param) {
    HWND dlg = createFromTemplate(instance, templateBytes, parent, proc, param, true);
    if (!dlg) return -1;
    return runModal(dlg, parent);
}
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc,
                                LPARAM param) {
    return DialogBoxIndirectParam(instance, templateBytes, parent, proc, param);
}
INT_PTR DialogBoxIndirect(HINSTANCE instance, const void* templateBytes, HWND parent, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, templateBytes, parent, proc, 0);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    const void* bytes = templateResource(instance, templateName);
    return bytes ? DialogBoxIndirectParam(instance, bytes, parent, proc, param) : -1;
}
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    return DialogBoxParam(instance, templateName, parent, proc, param);
}
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, parent, proc, 0);
}

// Marks the dialog as ended and hides it, but does not destroy it, so the dialog procedure can
// still return normally. A modeless dialog is only hidden and still needs DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = fromHandle(dialog);
    DialogState* st = dialogState(w);
    if (!st) {
        SetLastError(1400);
        return FALSE;
    }
    st->ended = true;
    st->result = result;
    // The owner is enabled before the dialog goes, so activation can return
    // to it; the modal loop then destroys the dialog.
    if (w->owner && (w->owner->style & WS_DISABLED)) EnableWindow(w->owner->handle, TRUE);
    ShowWindow(dialog, SW_HIDE);
    PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

// The dialog procedure comes first; the defaults below run only when it returns 0 or none is set.
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = fromHandle(hwnd);
    if (!w) return 0;
    WindowLock lock(w);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
    if (proc) {
        // Cleared before each call, so that an answer left by an earlier message is not returned
        // for this one.
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(hwnd, msg, wParam, lParam);
        // With the window gone its extra bytes cannot be read, so the procedure's own value is
        // returned.
        if (!lock.alive()) return r;
        // For WM_CTLCOLORSTATIC the value is the brush itself. For WM_NOTIFY, TRUE only says that
        // the message was handled, and the answer is in DWLP_MSGRESULT.
        if (r) return answersDirectly(msg) ? r : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
    }
    if (!lock.alive()) return 0;
    DialogState* st = dialogState(w);
    switch (msg) {
        case WM_INITDIALOG: return 0;
        case WM_CLOSE: {
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            // Closing acts as a press of Cancel, so a disabled Cancel button blocks it. Nothing is
            // destroyed here; the dialog procedure has to act on IDCANCEL.
            if (!cancel || IsWindowEnabled(cancel))
                SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_SETFONT:
            if (st) st->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT: return st ? reinterpret_cast<LRESULT>(st->font) : 0;
        case DM_GETDEFID: return (st && st->defaultId) ? MAKELRESULT(st->defaultId, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            setDefaultButton(w, static_cast<UINT>(wParam));
            return TRUE;
        case WM_NEXTDLGCTL: {
            // With lParam set, wParam is the control itself; otherwise it is a direction, nonzero
            // for the previous tab stop.
            HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
            if (target) {
                SetFocus(target);
                if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, -1);
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (st && LOWORD(wParam) == WA_INACTIVE) {
                HWND f = GetFocus();
                // Only a control inside this dialog is remembered, to get the focus back on the
                // next activation.
                if (f && IsChild(hwnd, f)) st->lastFocus = f;
            } else if (st) {
                // The remembered control may have been destroyed in the meantime.
                if (st->lastFocus && IsWindow(st->lastFocus))
                    SetFocus(st->lastFocus);
                else if (!GetFocus() || !IsChild(hwnd, GetFocus()))
                    dialogSetDefaultFocus(w);
            }
            return 0;
        case WM_SETFOCUS:
            // The dialog passes on the focus it is given, so that keys reach a control.
            if (st && st->lastFocus && IsWindow(st->lastFocus))
                SetFocus(st->lastFocus);
            else
                dialogSetDefaultFocus(w);
            return 0;
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HWND self = hwnd;
            // Sent as a message so that the dialog procedure can choose the brush; otherwise
            // DefWindowProc supplies the button face brush.
            auto brush = reinterpret_cast<HBRUSH>(SendMessage(self, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(self)));
            RECT rc;
            GetClientRect(hwnd, &rc);
            FillRect(dc, &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_GETDLGCODE: return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(dialog, msg, wParam, lParam);
}
