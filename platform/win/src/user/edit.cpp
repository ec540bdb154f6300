// The edit control: single- and multi-line text with selection, limits,
// the modify flag, one level of undo and the clipboard.
#include "user/control_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace orv_user;

namespace {

struct EditState : FontHolder {
    std::string text;
    size_t selStart = 0;
    size_t selEnd = 0;
    bool modified = false;
    size_t limit = 0x7FFFFFFE;
    std::string undoText;
    bool canUndo = false;
    char passwordChar = 0;
    int firstLine = 0;
    bool focused = false;
    bool scrolls = false;  // a multi-line edit made with WS_VSCROLL
};


std::vector<size_t> lineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

size_t lineLength(const std::string& text, size_t start) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return end - start;
}

// Replaces the selection with `insert` as typing or EM_REPLACESEL does;
// false when the limit leaves no room at all.
bool replaceSelection(HWND hwnd, EditState* s, std::string insert, bool notifyChange) {
    size_t a = std::min(s->selStart, s->selEnd);
    size_t b = std::max(s->selStart, s->selEnd);
    DWORD style = styleOf(hwnd);
    if (style & ES_UPPERCASE)
        for (char& c : insert) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : insert) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!(style & ES_MULTILINE)) {
        size_t nl = insert.find_first_of("\r\n");
        if (nl != std::string::npos) insert.resize(nl);
    }
    size_t room = s->limit > s->text.size() - (b - a) ? s->limit - (s->text.size() - (b - a)) : 0;
    bool cut = insert.size() > room;
    if (cut) insert.resize(room);
    s->undoText = s->text;
    s->canUndo = true;
    s->text.replace(a, b - a, insert);
    s->selStart = s->selEnd = a + insert.size();
    s->modified = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notifyChange) {
        notifyParentCommand(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) notifyParentCommand(hwnd, EN_CHANGE);
    }
    if (cut && IsWindow(hwnd)) notifyParentCommand(hwnd, EN_MAXTEXT);
    return !cut || !insert.empty();
}

int visibleLines(HWND hwnd, EditState* s) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, static_cast<int>(r.bottom - 2) / std::max(1, fontLineHeight(s->font)));
}

// The vertical bar of a multi-line edit shows its lines; disabled while
// they all fit.
void syncScrollBar(HWND hwnd, EditState* s) {
    if (!s->scrolls) return;
    int lines = static_cast<int>(lineStarts(s->text).size());
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, lines - 1),
                  static_cast<UINT>(visibleLines(hwnd, s)), s->firstLine, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void scrollLines(HWND hwnd, EditState* s, int first) {
    int lines = static_cast<int>(lineStarts(s->text).size());
    s->firstLine = std::clamp(first, 0, std::max(0, lines - visibleLines(hwnd, s)));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Over a line drawn in `r` (its first character is the text's `start`):
// the selected part in the highlight colours, or the caret where the
// selection is empty, while the control has the focus (or keeps its
// selection shown).
void drawSelectionOfLine(HDC dc, const EditState* s, const std::string& line, size_t start, RECT r, UINT align,
                         bool showSelection) {
    auto width = [&](size_t n) {
        SIZE size{};
        GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(n), &size);
        return static_cast<int>(size.cx);
    };
    const int lineHeight = fontLineHeight(s->font);
    if (align & DT_VCENTER) {
        r.top = (r.top + r.bottom - lineHeight) / 2;
        r.bottom = r.top + lineHeight;
    }
    int x = r.left;
    if (align & DT_RIGHT) x = r.right - width(line.size());
    if (align & DT_CENTER) x = r.left + (r.right - r.left - width(line.size())) / 2;
    const size_t end = start + line.size();
    const size_t a = std::clamp(std::min(s->selStart, s->selEnd), start, end) - start;
    const size_t b = std::clamp(std::max(s->selStart, s->selEnd), start, end) - start;
    if (s->selStart == s->selEnd) {
        if (!s->focused || s->selEnd < start || s->selEnd > end) return;
        RECT caret{x + width(s->selEnd - start), r.top, x + width(s->selEnd - start) + 1, r.bottom};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        return;
    }
    if (!showSelection || a == b) return;
    RECT marked{x + width(a), r.top, x + width(b), r.bottom};
    FillRect(dc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    drawTextLine(dc, line.substr(a, b - a), marked, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void paintEdit(HWND hwnd, EditState* s) {
    Window* w = fromHandle(hwnd);
    syncScrollBar(hwnd, s);
    bool readOnly = (w->style & ES_READONLY) || (w->style & WS_DISABLED);
    ControlPaint p(hwnd, s->font, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = p.client();
    InflateRect(&r, -2, -1);
    std::string shown = s->passwordChar ? std::string(s->text.size(), s->passwordChar) : s->text;
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    const bool showSelection = s->focused || (w->style & ES_NOHIDESEL);
    if (w->style & ES_MULTILINE) {
        auto starts = lineStarts(shown);
        int h = fontLineHeight(s->font);
        int y = r.top;
        for (size_t i = static_cast<size_t>(std::max(0, s->firstLine)); i < starts.size() && y < r.bottom; ++i, y += h) {
            RECT line{r.left, y, r.right, y + h};
            std::string text = shown.substr(starts[i], lineLength(shown, starts[i]));
            drawTextLine(dc, text, line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            drawSelectionOfLine(dc, s, text, starts[i], line, DT_LEFT, showSelection);
        }
    } else {
        UINT align = (w->style & ES_RIGHT) ? DT_RIGHT : (w->style & ES_CENTER) ? DT_CENTER : DT_LEFT;
        drawTextLine(dc, shown, r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        drawSelectionOfLine(dc, s, shown, 0, r, align | DT_VCENTER, showSelection);
    }
}

void copySelection(EditState* s) {
    size_t a = std::min(s->selStart, s->selEnd);
    size_t b = std::max(s->selStart, s->selEnd);
    if (a == b || s->passwordChar) return;
    std::string part = s->text.substr(a, b - a);
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, part.size() + 1);
    if (mem) {
        std::memcpy(GlobalLock(mem), part.c_str(), part.size() + 1);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}

void paste(HWND hwnd, EditState* s) {
    if (styleOf(hwnd) & ES_READONLY) return;
    if (!OpenClipboard(nullptr)) return;
    std::string text;
    if (HANDLE mem = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(mem))) text = std::string(p, strnlen(p, GlobalSize(mem)));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    if (!text.empty()) replaceSelection(hwnd, s, text, true);
}

void moveCaret(EditState* s, size_t pos, bool extend) {
    s->selEnd = pos;
    if (!extend) s->selStart = pos;
}

LRESULT keyDown(HWND hwnd, EditState* s, WPARAM vk) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    size_t caret = s->selEnd;
    switch (vk) {
        case VK_LEFT: moveCaret(s, caret > 0 ? caret - 1 : 0, shift); break;
        case VK_RIGHT: moveCaret(s, std::min(caret + 1, s->text.size()), shift); break;
        case VK_HOME: moveCaret(s, 0, shift); break;
        case VK_END: moveCaret(s, s->text.size(), shift); break;
        case VK_DELETE:
            if (styleOf(hwnd) & ES_READONLY) return 0;
            if (s->selStart == s->selEnd) {
                if (caret >= s->text.size()) return 0;
                s->selEnd = caret + 1;
            }
            replaceSelection(hwnd, s, "", true);
            return 0;
        case 'A':
            if (ctrl) {
                s->selStart = 0;
                s->selEnd = s->text.size();
            }
            break;
        case 'C':
            if (ctrl) copySelection(s);
            break;
        case 'V':
            if (ctrl) paste(hwnd, s);
            break;
        case 'X':
            if (ctrl && !(styleOf(hwnd) & ES_READONLY)) {
                copySelection(s);
                replaceSelection(hwnd, s, "", true);
            }
            break;
        default: return 0;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT character(HWND hwnd, EditState* s, WPARAM ch) {
    DWORD style = styleOf(hwnd);
    if (style & ES_READONLY) return 0;
    if (ch == '\b') {
        if (s->selStart == s->selEnd) {
            if (s->selEnd == 0) return 0;
            s->selStart = s->selEnd - 1;
        }
        replaceSelection(hwnd, s, "", true);
        return 0;
    }
    if (ch == '\r') {
        if ((style & ES_MULTILINE)) replaceSelection(hwnd, s, "\r\n", true);
        return 0;
    }
    if (ch < 0x20 && ch != '\t') return 0;
    if (ch == '\t' && !(style & ES_MULTILINE)) return 0;
    if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return 0;
    }
    std::string insert;
    if (ch < 0x80) {
        insert.push_back(static_cast<char>(ch));
    } else {
        std::u16string wide(1, static_cast<char16_t>(ch));
        insert = winUtf8FromUtf16(wide);
    }
    replaceSelection(hwnd, s, insert, true);
    return 0;
}

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        EditState* s = attachState<EditState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) s->text = cs->lpszName;
        if (cs && (cs->style & ES_PASSWORD)) s->passwordChar = '*';
        if (cs) s->scrolls = (cs->style & ES_MULTILINE) && (cs->style & WS_VSCROLL);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<EditState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    bool multiline = (styleOf(hwnd) & ES_MULTILINE) != 0;
    switch (msg) {
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            auto* m = reinterpret_cast<MSG*>(lParam);
            if (multiline && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
                (styleOf(hwnd) & ES_WANTRETURN))
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETTEXT: {
            s->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            if (s->text.size() > s->limit) s->text.resize(s->limit);
            s->selStart = s->selEnd = 0;
            s->modified = false;
            s->canUndo = false;
            s->firstLine = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, EN_UPDATE);
            if (IsWindow(hwnd)) notifyParentCommand(hwnd, EN_CHANGE);
            return TRUE;
        }
        case WM_GETTEXT: return copyText(s->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
        case WM_CHAR: return character(hwnd, s, wParam);
        case WM_KEYDOWN: return keyDown(hwnd, s, wParam);
        case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
        case WM_SETFOCUS:
            s->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, EN_KILLFOCUS);
            return 0;
        case EM_GETSEL: {
            auto a = static_cast<DWORD>(std::min(s->selStart, s->selEnd));
            auto b = static_cast<DWORD>(std::max(s->selStart, s->selEnd));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
            return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
        }
        case EM_SETSEL: {
            auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
            auto end = static_cast<int>(lParam);
            size_t size = s->text.size();
            if (start < 0) {
                s->selStart = s->selEnd;  // removes the selection
            } else {
                s->selStart = std::min<size_t>(static_cast<size_t>(start), size);
                s->selEnd = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case EM_REPLACESEL:
            if (lParam) replaceSelection(hwnd, s, reinterpret_cast<LPCSTR>(lParam), true);
            if (!wParam) s->canUndo = false;
            return 0;
        case EM_GETMODIFY: return s->modified;
        case EM_SETMODIFY: s->modified = wParam != 0; return 0;
        case EM_LIMITTEXT: s->limit = wParam ? wParam : 0x7FFFFFFE; return 0;
        case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
        case EM_CANUNDO: return s->canUndo;
        case WM_UNDO:
        case EM_UNDO:
            if (!s->canUndo) return FALSE;
            std::swap(s->text, s->undoText);
            s->selStart = s->selEnd = s->text.size();
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, EN_CHANGE);
            return TRUE;
        case EM_SETREADONLY: {
            Window* w = fromHandle(hwnd);
            if (wParam) w->style |= ES_READONLY; else w->style &= ~static_cast<DWORD>(ES_READONLY);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_SETPASSWORDCHAR: s->passwordChar = static_cast<char>(wParam); InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(lineStarts(s->text).size());
        case EM_LINEINDEX: {
            auto starts = lineStarts(s->text);
            int line = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (line < 0) {
                size_t caret = s->selEnd;
                line = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), caret) - starts.begin()) - 1;
            }
            return static_cast<size_t>(line) < starts.size() ? static_cast<LRESULT>(starts[static_cast<size_t>(line)]) : -1;
        }
        case EM_LINEFROMCHAR: {
            auto starts = lineStarts(s->text);
            size_t pos = static_cast<INT_PTR>(wParam) < 0 ? std::min(s->selStart, s->selEnd) : wParam;
            return static_cast<LRESULT>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        }
        case EM_LINELENGTH: {
            auto starts = lineStarts(s->text);
            size_t pos = static_cast<INT_PTR>(wParam) < 0 ? s->selEnd : wParam;
            size_t line = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
            return static_cast<LRESULT>(lineLength(s->text, starts[line]));
        }
        case EM_GETLINE: {
            auto starts = lineStarts(s->text);
            if (wParam >= starts.size() || !lParam) return 0;
            auto* buffer = reinterpret_cast<char*>(lParam);
            WORD size;
            std::memcpy(&size, buffer, sizeof(size));
            std::string line = s->text.substr(starts[wParam], lineLength(s->text, starts[wParam]));
            size_t n = std::min<size_t>(line.size(), size);
            std::memcpy(buffer, line.data(), n);  // not terminated, as on Windows
            return static_cast<LRESULT>(n);
        }
        case WM_VSCROLL: {
            int page = visibleLines(hwnd, s), first = s->firstLine;
            switch (LOWORD(wParam)) {
                case SB_LINEUP: --first; break;
                case SB_LINEDOWN: ++first; break;
                case SB_PAGEUP: first -= page; break;
                case SB_PAGEDOWN: first += page; break;
                case SB_TOP: first = 0; break;
                case SB_BOTTOM: first = static_cast<int>(s->text.size()); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: first = HIWORD(wParam); break;
                default: return 0;
            }
            scrollLines(hwnd, s, first);
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (!multiline) return DefWindowProc(hwnd, msg, wParam, lParam);
            scrollLines(hwnd, s, s->firstLine - 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
            return 0;
        case EM_LINESCROLL: {
            int lines = static_cast<int>(lineStarts(s->text).size());
            s->firstLine = std::clamp(s->firstLine + static_cast<int>(lParam), 0, std::max(0, lines - 1));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_GETFIRSTVISIBLELINE: return s->firstLine;
        case EM_SCROLLCARET: return TRUE;
        case EM_GETRECT: {
            if (lParam) {
                GetClientRect(hwnd, reinterpret_cast<RECT*>(lParam));
                InflateRect(reinterpret_cast<RECT*>(lParam), -2, -1);
            }
            return 0;
        }
        case WM_COPY: copySelection(s); return 0;
        case WM_CUT:
            copySelection(s);
            if (!(styleOf(hwnd) & ES_READONLY)) replaceSelection(hwnd, s, "", true);
            return 0;
        case WM_CLEAR:
            if (!(styleOf(hwnd) & ES_READONLY)) replaceSelection(hwnd, s, "", true);
            return 0;
        case WM_PASTE: paste(hwnd, s); return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_PAINT: paintEdit(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerEditClass() {
    registerSystemClass("Edit", CS_DBLCLKS | CS_PARENTDC, editProc, 0, LoadCursor(nullptr, IDC_IBEAM), nullptr);
}
}  // namespace orv_user
