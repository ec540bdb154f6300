// The edit control: single- and multi-line text with selection, limits,
// the modify flag, one level of undo and the clipboard.
#include "user/control_common.h"
#include "win/edit_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

using namespace orv_user;
using namespace orv_win_detail::edit_text;

namespace {

struct EditState : FontHolder {
    std::string text;
    // Byte offsets into `text`. selStart is the fixed end of the selection and selEnd the caret,
    // so selStart may be the larger; code that needs a range takes the min and max.
    size_t selStart = 0;
    size_t selEnd = 0;
    bool modified = false;
    // Counted in bytes of `text`, not in characters.
    size_t limit = 0x7FFFFFFE;
    // The whole text as it was before the last replacement. Undo swaps it with `text`.
    std::string undoText;
    bool canUndo = false;
    char passwordChar = 0;
    int firstLine = 0;
    bool focused = false;
    bool scrolls = false;  // a multi-line edit made with WS_VSCROLL
    int scrollX = 0;       // pixels of the lines scrolled off at the left
    int goalX = -1;        // where Up and Down keep the caret across lines (-1: at the caret)
    bool selecting = false;  // the mouse button is down in the text
    bool formatLines = false;  // the text read back marks soft line breaks (EM_FMTLINES)
};

// The control's font on a memory DC, to measure its text with.
class TextMeasure {
public:
    // A null font falls back to the default GUI font. The object owns its DC, which is why it
    // cannot be copied.
    explicit TextMeasure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~TextMeasure() {
        // The font must be out of the DC before the DC is deleted, so the old object goes back
        // first.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    int width(const std::string& text, size_t from, size_t to) const {
        SIZE size{};
        GetTextExtentPoint32(dc_, text.c_str() + from, static_cast<int>(to - from), &size);
        return static_cast<int>(size.cx);
    }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

std::string shownText(const EditState* s) {
    // The masked text has as many bytes as the real one, so selection offsets hold in both.
    return s->passwordChar ? std::string(s->text.size(), s->passwordChar) : s->text;
}

// Where the text is drawn: the client area less a small margin.
RECT textArea(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // paintEdit and EM_GETRECT inset the client area by the same amounts. A change here alone
    // would make clicks miss the drawn text.
    InflateRect(&r, -2, -1);
    return r;
}

// A multi-line edit without sideways scrolling wraps its lines at the
// width of the text area.
bool wrapsLines(HWND hwnd) {
    const DWORD style = styleOf(hwnd);
    return (style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL);
}

// The lines as shown: each hard line, wrapped after the spaces before the
// word that would run past the right edge; a word wider than the whole
// line is cut between characters. Pairs of start and length.
std::vector<std::pair<size_t, size_t>> shownLines(HWND hwnd, const std::string& text, HFONT font) {
    std::vector<std::pair<size_t, size_t>> lines;
    const RECT area = textArea(hwnd);
    // At least one pixel, even when the window is smaller than its margins.
    const int width = std::max<int>(1, area.right - area.left);
    const bool wrap = wrapsLines(hwnd);
    const TextMeasure measure(font);
    for (size_t start : lineStarts(text)) {
        const size_t end = start + lineLength(text, start);
        size_t from = start;
        // With 10-pixel characters and a width of 50, "aaa bbb cc" gives (0,4), (4,4) and (8,2):
        // "bbb" would end at 70, so the first line is cut after the space at 3, and "cc" then
        // misses the second line.
        while (wrap && from < end && measure.width(text, from, end) > width) {
            size_t cut = from;
            for (size_t at = from; at < end;) {
                size_t wordEnd = at;
                while (wordEnd < end && text[wordEnd] != ' ') wordEnd = nextPosition(text, wordEnd);
                // The word is measured without the spaces after it, so those may hang past the
                // right edge and never push the word itself down.
                if (measure.width(text, from, wordEnd) > width) break;
                while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
                cut = at = wordEnd;
            }
            if (cut == from) {  // one word wider than the line
                // Takes one character whether it fits or not. Without that, a character wider than
                // the line would keep `from` in place and the loop would never end.
                cut = nextPosition(text, from);
                for (size_t at = cut; at < end && measure.width(text, from, at) <= width; at = nextPosition(text, at))
                    cut = at;
            }
            lines.emplace_back(from, cut - from);
            from = cut;
        }
        // The rest of the hard line, or all of it when nothing was wrapped. An empty line still
        // gives a pair with length 0, so it keeps its row.
        lines.emplace_back(from, end - from);
    }
    return lines;
}

// The text as read back: with soft line breaks marked as CR CR LF while
// the edit formats its lines.
std::string readBackText(HWND hwnd, const EditState* s) {
    if (!s->formatLines || !wrapsLines(hwnd)) return s->text;
    std::string out;
    const auto lines = shownLines(hwnd, s->text, s->font);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto [start, length] = lines[i];
        out.append(s->text, start, length);
        if (i + 1 == lines.size()) break;
        const size_t next = lines[i + 1].first;
        // At a soft break the next line starts exactly where this one ends. A hard break leaves a
        // gap, and its characters are copied as they stand: "ab\r\ncd" has lines at 0 and 4, so
        // the two bytes between go out unchanged.
        out += next == start + length ? "\r\r\n" : s->text.substr(start + length, next - start - length);
    }
    return out;
}

// A multi-line edit counts as left aligned whatever its ES_RIGHT or ES_CENTER bits say, as
// paintEdit draws its lines from the left. Only left-aligned text scrolls sideways.
bool leftAligned(HWND hwnd) { return (styleOf(hwnd) & ES_MULTILINE) || !(styleOf(hwnd) & (ES_RIGHT | ES_CENTER)); }

void showCaret(HWND hwnd, EditState* s);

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
    // A single-line edit takes the text up to the first line break: "one\r\ntwo" inserts "one".
    if (!(style & ES_MULTILINE)) {
        size_t nl = insert.find_first_of("\r\n");
        if (nl != std::string::npos) insert.resize(nl);
    }
    // The selected bytes are about to go, so they count as free: with limit 10, 8 bytes of text
    // and 3 selected, the room is 5. The comparison keeps the unsigned subtraction from wrapping
    // when the text is already longer than the limit, which can be lowered later.
    size_t room = s->limit > s->text.size() - (b - a) ? s->limit - (s->text.size() - (b - a)) : 0;
    bool cut = insert.size() > room;
    if (cut) insert.resize(room);
    // Saved before the change, and overwritten by each replacement, so undo reaches back one step.
    s->undoText = s->text;
    s->canUndo = true;
    s->text.replace(a, b - a, insert);
    s->selStart = s->selEnd = a + insert.size();
    s->modified = true;
    s->goalX = -1;
    showCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notifyChange) {
        notifyParentCommand(hwnd, EN_UPDATE);
        // The parent may destroy the control while it handles a notification, and the state may go
        // with it. After the first one, check IsWindow before each further notification and use
        // locals only, not `s`.
        if (IsWindow(hwnd)) notifyParentCommand(hwnd, EN_CHANGE);
    }
    if (cut && IsWindow(hwnd)) notifyParentCommand(hwnd, EN_MAXTEXT);
    // False only when text was cut and nothing of it was left to insert. Inserting an empty
    // string, which deletes the selection, is a success.
    return !cut || !insert.empty();
}

int visibleLines(HWND hwnd, EditState* s) {
    RECT r;
    GetClientRect(hwnd, &r);
    // The 2 is the one-pixel margin at top and bottom: a client height of 50 with 16-pixel lines
    // shows 3. The result is at least 1, so callers can page and clamp by it.
    return std::max(1, static_cast<int>(r.bottom - 2) / std::max(1, fontLineHeight(s->font)));
}

// The vertical bar of a multi-line edit shows its lines; disabled while
// they all fit.
void syncScrollBar(HWND hwnd, EditState* s) {
    if (!s->scrolls) return;
    int lines = static_cast<int>(lineStarts(s->text).size());
    // With 10 lines and a page of 4 the range is 0 to 9, and the bar's last position is 6, the
    // same limit scrollLines clamps to. paintEdit calls this on each paint, so code that changes
    // the text or firstLine only has to invalidate.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, lines - 1),
                  static_cast<UINT>(visibleLines(hwnd, s)), s->firstLine, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void scrollLines(HWND hwnd, EditState* s, int first) {
    int lines = static_cast<int>(lineStarts(s->text).size());
    s->firstLine = std::clamp(first, 0, std::max(0, lines - visibleLines(hwnd, s)));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The caret's distance from the start of its line, in pixels.
int caretX(const EditState* s, const TextMeasure& measure) {
    const std::string shown = shownText(s);
    // Line starts come from the shown text, the one being measured, so the offset and the widths
    // belong together.
    const auto starts = lineStarts(shown);
    const size_t start = starts[lineOf(starts, s->selEnd)];
    return measure.width(shown, start, s->selEnd);
}

// The position in the line that starts at `start` nearest to `x` pixels
// from the line's start.
size_t positionAtX(const EditState* s, size_t start, int x, const TextMeasure& measure) {
    const std::string shown = shownText(s);
    const size_t end = start + lineLength(shown, start);
    size_t best = start;
    int bestDistance = std::abs(x);
    // Tries each character boundary up to the end of the line. With 10-pixel characters and x =
    // 14, the distances are 14, 4 and 6, so the position after the first character wins; on a tie
    // the earlier one stays. Stopping at `end` keeps the result off the line break.
    for (size_t at = nextPosition(shown, start); at <= end && at > start; at = nextPosition(shown, at)) {
        const int distance = std::abs(measure.width(shown, start, at) - x);
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == end) break;
    }
    return best;
}

// Scrolls the text so that the caret shows: by lines, and sideways by a
// part of the width when it runs past either edge.
void showCaret(HWND hwnd, EditState* s) {
    const bool multiline = (styleOf(hwnd) & ES_MULTILINE) != 0;
    if (multiline) {
        const int line = static_cast<int>(lineOf(lineStarts(s->text), s->selEnd));
        const int visible = visibleLines(hwnd, s);
        if (line < s->firstLine) s->firstLine = line;
        if (line >= s->firstLine + visible) s->firstLine = line - visible + 1;
    }
    // Centred and right-aligned text is placed by its alignment within the area, so a sideways
    // offset would displace it.
    if (!leftAligned(hwnd)) {
        s->scrollX = 0;
        return;
    }
    const RECT area = textArea(hwnd);
    const int width = std::max<int>(1, area.right - area.left);
    const int x = caretX(s, TextMeasure(s->font));
    // Goes a quarter of the width further than needed, so the text does not scroll again at the
    // next key. With width 100, a caret at 120 moves scrollX from 0 to 45, which shows the caret
    // at 75.
    if (x < s->scrollX) s->scrollX = std::max(0, x - width / 4);
    if (x >= s->scrollX + width) s->scrollX = x - width + width / 4;
}

// The position under a point of the client area.
size_t positionAtPoint(HWND hwnd, EditState* s, int x, int y) {
    const RECT area = textArea(hwnd);
    const auto starts = lineStarts(s->text);
    size_t line = 0;
    if (styleOf(hwnd) & ES_MULTILINE) {
        const int row = (y - area.top) / std::max(1, fontLineHeight(s->font));
        // Division rounds toward zero, so a point just above the area would give row 0. It counts
        // as row -1 instead, which lets a drag above the text reach the line before. The clamp
        // keeps the index within the lines.
        line = static_cast<size_t>(std::clamp(s->firstLine + (y < area.top ? -1 : row), 0, static_cast<int>(starts.size()) - 1));
    }
    return positionAtX(s, starts[line], x - area.left + s->scrollX, TextMeasure(s->font));
}

// Over a line drawn in `r` (its first character is the text's `start`):
// the selected part in the highlight colours, or the caret where the
// selection is empty, while the control has the focus (or keeps its
// selection shown).
void drawSelectionOfLine(HDC dc, const EditState* s, const std::string& line, size_t start, RECT r, UINT align,
                         bool showSelection) {
    // The width of the first `n` bytes of the line, on the DC being painted, with the font
    // selected there.
    auto width = [&](size_t n) {
        SIZE size{};
        GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(n), &size);
        return static_cast<int>(size.cx);
    };
    const int lineHeight = fontLineHeight(s->font);
    // The line's rectangle is worked out by hand to match where drawTextLine puts the text for the
    // same alignment flags. If the two differ, the highlight and caret slide off the characters.
    if (align & DT_VCENTER) {
        r.top = (r.top + r.bottom - lineHeight) / 2;
        r.bottom = r.top + lineHeight;
    }
    int x = r.left;
    if (align & DT_RIGHT) x = r.right - width(line.size());
    if (align & DT_CENTER) x = r.left + (r.right - r.left - width(line.size())) / 2;
    const size_t end = start + line.size();
    // Cuts the selection down to this line and makes it relative to it: for a line from 10 to 20
    // and a selection from 5 to 15, a = 0 and b = 5. A selection wholly outside gives a == b, and
    // nothing is drawn.
    const size_t a = std::clamp(std::min(s->selStart, s->selEnd), start, end) - start;
    const size_t b = std::clamp(std::max(s->selStart, s->selEnd), start, end) - start;
    if (s->selStart == s->selEnd) {
        if (!s->focused || s->selEnd < start || s->selEnd > end) return;
        // The caret is a filled bar one pixel wide, painted as part of the text; moving it
        // therefore needs a repaint.
        RECT caret{x + width(s->selEnd - start), r.top, x + width(s->selEnd - start) + 1, r.bottom};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        return;
    }
    if (!showSelection || a == b) return;
    RECT marked{x + width(a), r.top, x + width(b), r.bottom};
    FillRect(dc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The selected part is drawn a second time, over the highlight, in the highlight text colour.
    // The old colour goes back afterwards because the caller draws further lines on this DC.
    drawTextLine(dc, line.substr(a, b - a), marked, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void paintEdit(HWND hwnd, EditState* s) {
    Window* w = fromHandle(hwnd);
    syncScrollBar(hwnd, s);
    bool readOnly = (w->style & ES_READONLY) || (w->style & WS_DISABLED);
    // A read-only or disabled edit asks for its colours as a static text does.
    ControlPaint p(hwnd, s->font, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = p.client();
    InflateRect(&r, -2, -1);
    const std::string shown = shownText(s);
    // Lines scrolled sideways start left of the text area.
    const int left = r.left - s->scrollX;
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    const bool showSelection = s->focused || (w->style & ES_NOHIDESEL);
    if (w->style & ES_MULTILINE) {
        const auto lines = shownLines(hwnd, shown, s->font);
        int h = fontLineHeight(s->font);
        int y = r.top;
        // Stops at the first line that starts below the area, so a long text costs only its
        // visible lines to draw.
        for (size_t i = static_cast<size_t>(std::max(0, s->firstLine)); i < lines.size() && y < r.bottom; ++i, y += h) {
            RECT line{left, y, r.right, y + h};
            std::string text = shown.substr(lines[i].first, lines[i].second);
            drawTextLine(dc, text, line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            drawSelectionOfLine(dc, s, text, lines[i].first, line, DT_LEFT, showSelection);
        }
    } else {
        UINT align = (w->style & ES_RIGHT) ? DT_RIGHT : (w->style & ES_CENTER) ? DT_CENTER : DT_LEFT;
        RECT line{left, r.top, r.right, r.bottom};
        drawTextLine(dc, shown, line, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        drawSelectionOfLine(dc, s, shown, 0, line, align | DT_VCENTER, showSelection);
    }
}

void copySelection(EditState* s) {
    size_t a = std::min(s->selStart, s->selEnd);
    size_t b = std::max(s->selStart, s->selEnd);
    // Returns before the clipboard is opened, so an empty selection leaves its content alone, and
    // a password never reaches it.
    if (a == b || s->passwordChar) return;
    std::string part = s->text.substr(a, b - a);
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, part.size() + 1);
    if (mem) {
        std::memcpy(GlobalLock(mem), part.c_str(), part.size() + 1);
        GlobalUnlock(mem);
        // The clipboard owns the memory once it has been handed over, so it is not freed here.
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}

void paste(HWND hwnd, EditState* s) {
    if (styleOf(hwnd) & ES_READONLY) return;
    if (!OpenClipboard(nullptr)) return;
    std::string text;
    if (HANDLE mem = GetClipboardData(CF_TEXT)) {
        // The length is bounded by the size of the block, in case the data has no terminator. The
        // copy must be made before the clipboard closes, as the memory is not ours.
        if (const char* p = static_cast<const char*>(GlobalLock(mem))) text = std::string(p, strnlen(p, GlobalSize(mem)));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    // Runs after CloseClipboard because it notifies the parent, whose handler may want to open the
    // clipboard itself.
    if (!text.empty()) replaceSelection(hwnd, s, text, true);
}

// Without `extend` the fixed end follows the caret, which leaves an empty selection.
void moveCaret(EditState* s, size_t pos, bool extend) {
    s->selEnd = pos;
    if (!extend) s->selStart = pos;
}

bool hasSelection(const EditState* s) { return s->selStart != s->selEnd; }

// The caret `lines` lines up (negative) or down, as near as the lines allow
// to the column where it started going up or down.
size_t verticalMove(HWND hwnd, EditState* s, int lines) {
    const TextMeasure measure(s->font);
    // Only the first of a run of vertical moves records the column. Passing through a short line
    // therefore does not lose it; other moves and edits set goalX back to -1.
    if (s->goalX < 0) s->goalX = caretX(s, measure);
    const auto starts = lineStarts(s->text);
    const int line = static_cast<int>(lineOf(starts, s->selEnd));
    const int target = std::clamp(line + lines, 0, static_cast<int>(starts.size()) - 1);
    // Up on the first line goes to the start of the text, and Down on the last line to its end.
    if (target == line) return lines < 0 ? starts[0] : s->text.size();  // past the first or last line
    // A page move scrolls by as many lines as the caret moves, so the caret keeps its height in
    // the window.
    if (std::abs(lines) > 1) scrollLines(hwnd, s, s->firstLine + (target - line));
    return positionAtX(s, starts[static_cast<size_t>(target)], s->goalX, measure);
}

// The keys of a text field, as on a desktop: arrows by character (with
// Ctrl by word) and by line, Home and End to the ends of the line (with
// Ctrl of the text), Page Up and Page Down by a window's height; Shift
// extends the selection. Deleting, the clipboard and undo by Ctrl and a letter.
LRESULT keyDown(HWND hwnd, EditState* s, WPARAM vk) {
    // Each case either returns after doing its own work or sets `to` and falls out of the switch,
    // where the shared code below moves the caret, scrolls and repaints. Typed characters do not
    // come through here but as WM_CHAR.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool multiline = (styleOf(hwnd) & ES_MULTILINE) != 0;
    const std::string& text = s->text;
    const size_t caret = s->selEnd;
    const auto lineStart = [&] { return lineStarts(text)[lineOf(lineStarts(text), caret)]; };
    bool keepGoal = false;
    size_t to = caret;
    switch (vk) {
        case VK_LEFT:
            // Without Shift, an arrow first collapses a selection to its own side: with 3 to 8
            // selected, Left goes to 3 and Right to 8.
            to = !shift && hasSelection(s) ? std::min(s->selStart, s->selEnd)
                 : ctrl                    ? previousWord(text, caret)
                                           : previousPosition(text, caret);
            break;
        case VK_RIGHT:
            to = !shift && hasSelection(s) ? std::max(s->selStart, s->selEnd)
                 : ctrl                    ? nextWord(text, caret)
                                           : nextPosition(text, caret);
            break;
        case VK_UP:
        case VK_DOWN:
            if (!multiline) return 0;
            to = verticalMove(hwnd, s, vk == VK_UP ? -1 : 1);
            keepGoal = true;
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if (!multiline) return 0;
            // One line less than the window shows, so a line of context remains: with 10 visible
            // the caret moves 9.
            to = verticalMove(hwnd, s, (vk == VK_PRIOR ? -1 : 1) * std::max(1, visibleLines(hwnd, s) - 1));
            keepGoal = true;
            break;
        case VK_HOME: to = ctrl || !multiline ? 0 : lineStart(); break;
        case VK_END: to = ctrl || !multiline ? text.size() : lineStart() + lineLength(text, lineStart()); break;
        case VK_DELETE:
            if (styleOf(hwnd) & ES_READONLY) return 0;
            if (!hasSelection(s)) {
                if (caret >= text.size()) return 0;
                // With nothing selected, the next character (or word with Ctrl) is selected first,
                // and replacing it with nothing deletes it. Backspace in character() works the
                // same way to the left.
                s->selEnd = ctrl ? nextWord(text, caret) : nextPosition(text, caret);
            }
            replaceSelection(hwnd, s, "", true);
            return 0;
        case 'A':
            if (!ctrl) return 0;
            // Sets the fixed end to the start; moveCaret below is told to extend for 'A', so it
            // leaves that end there.
            s->selStart = 0;
            to = text.size();
            break;
        case 'C':
            if (ctrl) copySelection(s);
            return 0;
        case 'V':
            if (ctrl) paste(hwnd, s);
            return 0;
        case 'X':
            if (ctrl && !(styleOf(hwnd) & ES_READONLY)) {
                copySelection(s);
                replaceSelection(hwnd, s, "", true);
            }
            return 0;
        case 'Z':
            // Sent as a message so that Ctrl+Z and EM_UNDO share one path.
            if (ctrl) SendMessage(hwnd, EM_UNDO, 0, 0);
            return 0;
        case VK_F1: return DefWindowProc(hwnd, WM_KEYDOWN, vk, 0);  // help on the dialog
        default: return 0;
    }
    moveCaret(s, to, shift || vk == 'A');
    if (!keepGoal) s->goalX = -1;
    showCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT character(HWND hwnd, EditState* s, WPARAM ch) {
    DWORD style = styleOf(hwnd);
    if (style & ES_READONLY) return 0;
    if (ch == '\b') {
        if (s->selStart == s->selEnd) {
            if (s->selEnd == 0) return 0;
            s->selStart = previousPosition(s->text, s->selEnd);
        }
        replaceSelection(hwnd, s, "", true);
        return 0;
    }
    if (ch == '\r') {
        // A line break is stored as CR LF, though the key delivers only CR. In a single-line edit
        // Enter inserts nothing.
        if ((style & ES_MULTILINE)) replaceSelection(hwnd, s, "\r\n", true);
        return 0;
    }
    // Ctrl with a letter also arrives as a control character, Ctrl+C as 3 for instance. keyDown
    // has already acted on it, so it must not end up in the text.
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
        // `ch` is taken as one UTF-16 unit and stored as UTF-8: 0xE9 becomes the two bytes C3 A9.
        std::u16string wide(1, static_cast<char16_t>(ch));
        insert = winUtf8FromUtf16(wide);
    }
    replaceSelection(hwnd, s, insert, true);
    return 0;
}

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is attached here, before any other case can use it. The first text is taken as
    // given, with no notifications to the parent.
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
    // Messages can arrive before WM_NCCREATE has attached the state; the cases below all rely on
    // `s`.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    bool multiline = (styleOf(hwnd) & ES_MULTILINE) != 0;
    switch (msg) {
        case WM_GETDLGCODE: {
            // Claiming the arrows keeps IsDialogMessage from moving the focus with them. Tab is
            // not claimed, so it still leaves the control.
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            auto* m = reinterpret_cast<MSG*>(lParam);
            // Enter is claimed only for the key press itself and only with ES_WANTRETURN.
            // Otherwise the dialog uses it to press the default button.
            if (multiline && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
                (styleOf(hwnd) & ES_WANTRETURN))
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETTEXT: {
            // New text from the program starts afresh: caret at the start, unmodified, nothing to
            // undo and scrolled to the top.
            s->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            if (s->text.size() > s->limit) s->text.resize(s->limit);
            s->selStart = s->selEnd = 0;
            s->modified = false;
            s->canUndo = false;
            s->firstLine = 0;
            s->scrollX = 0;
            s->goalX = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, EN_UPDATE);
            if (IsWindow(hwnd)) notifyParentCommand(hwnd, EN_CHANGE);
            return TRUE;
        }
        case WM_GETTEXT: return copyText(readBackText(hwnd, s), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        // Uses the same text as WM_GETTEXT, with any soft break marks, so a buffer sized from this
        // length fits.
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(readBackText(hwnd, s).size());
        case EM_FMTLINES:
            s->formatLines = wParam != 0;
            return static_cast<LRESULT>(wParam != 0);
        case WM_CHAR: return character(hwnd, s, wParam);
        case WM_KEYDOWN: return keyDown(hwnd, s, wParam);
        case WM_LBUTTONDOWN: {
            // The caret goes where the text was clicked (Shift: the selection
            // reaches there); dragging selects.
            SetFocus(hwnd);
            const bool shift = (wParam & MK_SHIFT) != 0;
            moveCaret(s, positionAtPoint(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), shift);
            s->goalX = -1;
            s->selecting = true;
            // The capture keeps mouse moves coming while the drag is outside the window.
            SetCapture(hwnd);
            showCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (!s->selecting) return 0;
            moveCaret(s, positionAtPoint(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
            showCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP:
            if (s->selecting) ReleaseCapture();
            s->selecting = false;
            return 0;
        // Another window may take the capture in the middle of a drag. Without this, later mouse
        // moves would go on selecting with no button down.
        case WM_CAPTURECHANGED: s->selecting = false; return 0;
        case WM_LBUTTONDBLCLK: {
            // A double click selects the word.
            const auto [start, end] = wordAround(s->text, positionAtPoint(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            s->selStart = start;
            s->selEnd = end;
            showCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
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
        // The pointers receive the full offsets. The packed return value has 16 bits for each and
        // stops at 0xFFFF.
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
            // A negative start drops the selection and leaves the caret where it is. Otherwise
            // both ends are limited to the text, and a negative end means the end of the text, so
            // (0, -1) selects everything.
            if (start < 0) {
                s->selStart = s->selEnd;  // removes the selection
            } else {
                s->selStart = std::min<size_t>(static_cast<size_t>(start), size);
                s->selEnd = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
            }
            s->goalX = -1;
            showCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case EM_REPLACESEL:
            if (lParam) replaceSelection(hwnd, s, reinterpret_cast<LPCSTR>(lParam), true);
            // A replacement sent with wParam 0 cannot be undone, so the copy saved by
            // replaceSelection is disabled.
            if (!wParam) s->canUndo = false;
            return 0;
        case EM_GETMODIFY: return s->modified;
        case EM_SETMODIFY: s->modified = wParam != 0; return 0;
        // Zero lifts the limit. Text already longer than a new limit is not cut.
        case EM_LIMITTEXT: s->limit = wParam ? wParam : 0x7FFFFFFE; return 0;
        case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
        case EM_CANUNDO: return s->canUndo;
        case WM_UNDO:
        case EM_UNDO:
            if (!s->canUndo) return FALSE;
            // The swap keeps the other version, so a second undo brings the change back.
            std::swap(s->text, s->undoText);
            s->selStart = s->selEnd = s->text.size();
            showCaret(hwnd, s);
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
                // upper_bound finds the first line that starts after the caret, and the one before
                // it holds the caret: with starts 0, 5 and 9 and the caret at 6 it finds index 2,
                // so the line is 1 and the answer 5.
                line = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), caret) - starts.begin()) - 1;
            }
            return static_cast<size_t>(line) < starts.size() ? static_cast<LRESULT>(starts[static_cast<size_t>(line)]) : -1;
        }
        case EM_LINEFROMCHAR: {
            auto starts = lineStarts(s->text);
            // A negative position stands for the start of the selection. A position that is itself
            // a line start belongs to that line, not to the one before.
            size_t pos = static_cast<INT_PTR>(wParam) < 0 ? std::min(s->selStart, s->selEnd) : wParam;
            return static_cast<LRESULT>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        }
        case EM_LINELENGTH: {
            auto starts = lineStarts(s->text);
            // wParam is a position in the text, not a line number; a negative one means the line
            // of the caret.
            size_t pos = static_cast<INT_PTR>(wParam) < 0 ? s->selEnd : wParam;
            size_t line = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
            return static_cast<LRESULT>(lineLength(s->text, starts[line]));
        }
        case EM_GETLINE: {
            auto starts = lineStarts(s->text);
            if (wParam >= starts.size() || !lParam) return 0;
            auto* buffer = reinterpret_cast<char*>(lParam);
            WORD size;
            // The caller puts the buffer's size in its first word. It has to be read before the
            // line is copied over it.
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
                // The byte count is never less than the index of the last line, so scrollLines
                // clamps it to the last full window.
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
            // Three lines for each notch of the wheel, upwards for a positive delta: 120 takes
            // firstLine from 10 to 7, and -120 to 13.
            scrollLines(hwnd, s, s->firstLine - 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
            return 0;
        case EM_LINESCROLL: {
            int lines = static_cast<int>(lineStarts(s->text).size());
            // Can bring the last line up to the top of the window, further than scrollLines goes.
            s->firstLine = std::clamp(s->firstLine + static_cast<int>(lParam), 0, std::max(0, lines - 1));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_GETFIRSTVISIBLELINE: return s->firstLine;
        case EM_SCROLLCARET:
            showCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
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
            // A read-only edit still copies on WM_CUT but keeps its text.
            if (!(styleOf(hwnd) & ES_READONLY)) replaceSelection(hwnd, s, "", true);
            return 0;
        case WM_CLEAR:
            if (!(styleOf(hwnd) & ES_READONLY)) replaceSelection(hwnd, s, "", true);
            return 0;
        case WM_PASTE: paste(hwnd, s); return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_PAINT: paintEdit(hwnd, s); return 0;
        // Reports the background as done, so nothing is erased ahead of the painting in WM_PAINT.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerEditClass() {
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it a double click would not select
    // a word.
    registerSystemClass("Edit", CS_DBLCLKS | CS_PARENTDC, editProc, 0, LoadCursor(nullptr, IDC_IBEAM), nullptr);
}
}  // namespace orv_user
