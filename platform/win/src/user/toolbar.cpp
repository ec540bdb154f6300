// The tool bar control ("ToolbarWindow32"): buttons with images and text,
// states and styles, rows and wrapping, auto-size, drop-down arrows,
// rearranging by the user (adjustable bars) and tool tips.
#include "user/control_common.h"

#include <algorithm>
#include <cstring>

using namespace orv_user;

namespace {

// Handles every message of the tool bar window class through one window procedure, toolbarProc,
// which works on a ToolbarState attached to the window at WM_NCCREATE. No button rectangle is
// stored: layout computes them from the button list, the styles and the client width each time,
// and painting, hit testing, row counting and sizing all go through it, so they agree. Changes to
// buttons or images edit the state and then invalidate the window. Mouse input turns a point into
// a button index, keeps it in the state from press to release, and ends in WM_NOTIFY or WM_COMMAND
// messages to the owner. Those are sent synchronously, so the owner may change the bar before a
// call returns.
constexpr int kSeparatorWidth = 8;
// Added to the width in widthOf, cut off again in paintToolbar and used for the arrow's hit area
// in WM_LBUTTONDOWN; all three must use the same value or clicks and drawing drift apart.
constexpr int kDropArrowWidth = 14;

struct Button {
    // The caller's structure as given. Its iString is resolved into text once, at insertion, and
    // drawing uses only text. For a separator iBitmap is a width in pixels, not an image index.
    TBBUTTON tb{};
    std::string text;
};

// The images a TB_ADDBITMAP added: the bitmap that TB_REPLACEBITMAP names
// them by, and where they lie in the image list.
struct AddedBitmap {
    HINSTANCE instance;
    UINT_PTR id;
    // Kept up to date by replaceBitmap when an earlier range grows or shrinks, so first and count
    // describe the current positions in the list.
    int first;
    int count;
};

// Per-window data of one bar. A button is known by its index here and by its command id in most
// messages; commandToIndex converts, and an index is only good until the list next changes.
struct ToolbarState : FontHolder {
    std::vector<Button> buttons;
    std::vector<AddedBitmap> bitmaps;
    // Texts added by TB_ADDSTRING. Buttons refer to them by position when they are inserted, so
    // entries are appended and never reordered.
    std::vector<std::string> strings;
    HIMAGELIST images = nullptr;
    // True while the image list is one that appendImages created, which WM_DESTROY and
    // TB_SETIMAGELIST then destroy. False for a list handed in by TB_SETIMAGELIST, which stays the
    // caller's.
    bool ownImages = true;
    int bitmapCx = 16, bitmapCy = 15;
    int buttonCx = 24, buttonCy = 22;
    // Set by TB_SETBUTTONSIZE; from then on buttonSize no longer widens or heightens the button to
    // fit the image.
    bool buttonSizeSet = false;
    int indent = 0;
    DWORD extendedStyle = 0;
    HWND tooltips = nullptr;
    // Set by TB_SETPARENT. While null, notifications go to the window's parent.
    HWND notifyTarget = nullptr;
    // Index of the button held down or dragged, -1 for none. Set on button down and cleared on
    // button up, before the owner hears of the release.
    int pressed = -1;
    // Tells a rearranging drag from an ordinary press; both keep their button in pressed, and
    // WM_LBUTTONUP takes its path by this flag.
    bool dragging = false;
    // Only zero or not matters for layout and painting: at 0 texts are neither measured nor drawn,
    // and a larger number still gives a single line.
    int maxTextRows = 1;
};


HWND target(HWND hwnd, ToolbarState* s) { return s->notifyTarget ? s->notifyTarget : GetParent(hwnd); }

// Fills in the sender's window and id, so callers set only the code and their own fields. The
// result is the owner's answer, or 0 when there is nobody to ask, which the query notifications
// read as a refusal.
LRESULT notify(HWND hwnd, ToolbarState* s, NMHDR* header) {
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    HWND to = target(hwnd, s);
    return to ? SendMessage(to, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

LRESULT notifyButton(HWND hwnd, ToolbarState* s, UINT code, int index) {
    NMTOOLBAR nm{};
    nm.hdr.code = code;
    // For an existing button iItem carries its command id. Any other index is passed on as it is:
    // endDrag uses -1 when no single button is meant and the button count for a drop behind the
    // last one.
    if (index >= 0 && static_cast<size_t>(index) < s->buttons.size()) {
        nm.iItem = s->buttons[static_cast<size_t>(index)].tb.idCommand;
        nm.tbButton = s->buttons[static_cast<size_t>(index)].tb;
        // Asks the bar's own procedure for the rectangle, which runs layout again. For a hidden
        // button this is an empty rectangle.
        SendMessage(hwnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&nm.rcButton));
    } else {
        nm.iItem = index;
    }
    return notify(hwnd, s, &nm.hdr);
}

int commandToIndex(ToolbarState* s, int id) {
    // Linear search in bar order; with duplicate ids the first button wins. Separators are
    // searched too, so a separator sharing a button's id can be found instead of it.
    for (size_t i = 0; i < s->buttons.size(); ++i)
        if (s->buttons[i].tb.idCommand == id) return static_cast<int>(i);
    return -1;
}

bool hasText(ToolbarState* s) {
    return std::any_of(s->buttons.begin(), s->buttons.end(), [](const Button& b) { return !b.text.empty(); });
}

int textHeight(ToolbarState* s) { return fontLineHeight(s->font); }

// The common size of the buttons before their own text widens them. With the default 16 by 15
// images the result is 24 by 22, and 24 by 24 images give 32 by 31.
SIZE buttonSize(HWND hwnd, ToolbarState* s) {
    SIZE size{s->buttonCx, s->buttonCy};
    if (!s->buttonSizeSet) {
        // Without a size of its own a button fits its image.
        size.cx = std::max<LONG>(size.cx, s->bitmapCx + 8);
        size.cy = std::max<LONG>(size.cy, s->bitmapCy + 7);
    }
    // As soon as one button has text, all get the height for an image with a line below it, even
    // when TB_SETBUTTONSIZE asked for another height. List style puts the text beside the image
    // and needs no extra row.
    if (hasText(s) && s->maxTextRows > 0 && !(styleOf(hwnd) & TBSTYLE_LIST)) size.cy = s->bitmapCy + 8 + textHeight(s);
    return size;
}

int textWidth(ToolbarState* s, const std::string& text) {
    if (text.empty()) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds the system font, so the bar's font, or the default GUI font, must be
    // selected for the measurement to match. The old object goes back before DeleteDC, so that the
    // font is not left selected in a DC being deleted.
    HGDIOBJ old = SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

int widthOf(HWND hwnd, ToolbarState* s, const Button& b) {
    // Returns before any text or arrow is considered: a separator is as wide as its iBitmap says,
    // or kSeparatorWidth when that is 0 or negative.
    if (b.tb.fsStyle & TBSTYLE_SEP) return b.tb.iBitmap > 0 ? b.tb.iBitmap : kSeparatorWidth;
    SIZE size = buttonSize(hwnd, s);
    int w = size.cx;
    if (!b.text.empty() && s->maxTextRows > 0) {
        // Six pixels of room around the text. With 16 pixel images and a 30 pixel text tw is 36:
        // list style gives 16 + 7 + 36 = 59, while text below the image gives the larger of 24 and
        // 36, so 36.
        int tw = textWidth(s, b.text) + 6;
        if (styleOf(hwnd) & TBSTYLE_LIST)
            w = s->bitmapCx + 7 + tw;
        else
            w = std::max(w, tw);
    }
    // The arrow part comes on top of whatever width was chosen, and only when the bar draws
    // separate arrows.
    if ((b.tb.fsStyle & TBSTYLE_DROPDOWN) && (s->extendedStyle & TBSTYLE_EX_DRAWDDARROWS)) w += kDropArrowWidth;
    return w;
}

// Room for the divider that paintToolbar etches into the top two pixels; rows start below it.
int topMargin(HWND hwnd) { return (styleOf(hwnd) & CCS_NODIVIDER) ? 0 : 2; }

// Button rectangles: left to right, a new row after a wrapped button.
std::vector<RECT> layout(HWND hwnd, ToolbarState* s) {
    // Gets exactly one rectangle per button, in the same order, since the callers index it with
    // button indices.
    std::vector<RECT> rects;
    SIZE size = buttonSize(hwnd, s);
    int x = s->indent;
    int y = topMargin(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // Wrapping on the bar's own account needs this style; the wrap state of a button further down
    // works without it.
    bool wrapable = (styleOf(hwnd) & TBSTYLE_WRAPABLE) != 0;
    for (const Button& b : s->buttons) {
        if (b.tb.fsState & TBSTATE_HIDDEN) {
            // A hidden button still needs an entry to keep the indices in step. It is empty and
            // does not move x, so the next button takes its place.
            rects.push_back({x, y, x, y});
            continue;
        }
        int w = widthOf(hwnd, s, b);
        // Three conditions guard the automatic wrap: a button too wide for the bar stays alone on
        // its row instead of leaving an empty row above, and a bar with no width yet does not
        // wrap. With a client width of 60 and 24 pixel buttons, the third would end at 72 and
        // moves to the next row.
        if (wrapable && x > s->indent && x + w > client.right && client.right > 0) {
            x = s->indent;
            y += size.cy;
        }
        rects.push_back({x, y, x + w, y + size.cy});
        x += w;
        // The wrap state ends the row after this button. On a separator it also leaves a vertical
        // gap, so the groups stay apart when stacked.
        if (b.tb.fsState & TBSTATE_WRAP) {
            x = s->indent;
            y += size.cy + ((b.tb.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth : 0);
        }
    }
    return rects;
}

int hitButton(HWND hwnd, ToolbarState* s, POINT p) {
    // PtInRect leaves out the right and bottom edges, so a point on the border of two neighbours
    // belongs to one only. Separators count as hits; callers that don't want them test the style
    // themselves.
    auto rects = layout(hwnd, s);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p) && !(s->buttons[i].tb.fsState & TBSTATE_HIDDEN)) return static_cast<int>(i);
    return -1;
}

int rowCount(HWND hwnd, ToolbarState* s) {
    auto rects = layout(hwnd, s);
    int rows = 0;
    // No row starts at a negative y, so the first visible button always counts as a new row.
    LONG last = -1;
    // Buttons of a row share their top and lie next to each other in the list, so a changed top
    // means a new row. Empty rectangles are left out, or hidden buttons could add rows that nobody
    // sees.
    for (const RECT& r : rects)
        if (r.right > r.left && r.top != last) {
            ++rows;
            last = r.top;
        }
    return std::max(rows, 1);
}

// The extent from the client origin to the farthest right and bottom edges, so the indent and the
// top margin are included.
SIZE totalSize(HWND hwnd, ToolbarState* s) {
    SIZE total{0, 0};
    for (const RECT& r : layout(hwnd, s)) {
        total.cx = std::max(total.cx, r.right);
        total.cy = std::max(total.cy, r.bottom);
    }
    // Without buttons the loop leaves 0; one row's height keeps an empty bar from collapsing when
    // autoSize uses the result.
    if (s->buttons.empty()) total.cy = topMargin(hwnd) + buttonSize(hwnd, s).cy;
    return total;
}

void autoSize(HWND hwnd, ToolbarState* s) {
    DWORD style = styleOf(hwnd);
    if (style & CCS_NORESIZE) return;
    HWND parent = GetParent(hwnd);
    RECT pr{};
    if (parent) GetClientRect(parent, &pr);
    // Two pixels below the last row: one row of 22 pixel buttons under the divider gives 2 + 22 +
    // 2 = 26.
    int height = totalSize(hwnd, s).cy + 2;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT at{wr.left, wr.top};
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect reports the screen's.
    if (parent) ScreenToClient(parent, &at);
    // A parent with no width, or no parent at all, leaves the bar as wide as it is.
    int width = pr.right > 0 ? pr.right : (wr.right - wr.left);
    int x = at.x;
    int y = at.y;
    if (!(style & CCS_NOPARENTALIGN)) {
        x = 0;
        // CCS_BOTTOM is a two-bit value that contains the CCS_NOMOVEY bit, so it must be compared
        // under the mask and before the test for CCS_NOMOVEY; otherwise a bottom bar would be
        // taken for one that keeps its y.
        if ((style & 0x3) == CCS_BOTTOM)
            y = pr.bottom - height;
        else if (!(style & CCS_NOMOVEY))
            y = 0;
    } else {
        width = wr.right - wr.left;
    }
    // The width is applied before any wrapping that depends on it: the height came from the old
    // client width.
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void changed(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The images of a bitmap, appended to the image list; the index of the
// first one, -1 when the bitmap cannot be read.
int appendImages(ToolbarState* s, int count, const TBADDBITMAP* add) {
    // The list is created on first use, with the image size of that moment; this is why
    // TB_SETBITMAPSIZE has to adjust a list that exists already.
    if (!s->images) {
        s->images = ImageList_Create(s->bitmapCx, s->bitmapCy, ILC_COLOR32 | ILC_MASK, 8, 8);
        s->ownImages = true;
    }
    // Taken before anything is added: the new images go to the end, so this is the index of the
    // first of them and the value the caller adds to its own image numbers.
    int first = ImageList_GetImageCount(s->images);
    if (add->hInst == HINST_COMMCTRL) {
        // The system's standard button images are not kept: blank images
        // stand for them so indices stay right.
        ImageList_SetImageCount(s->images, static_cast<UINT>(first + std::max(count, 15)));
        return first;
    }
    HBITMAP bitmap = nullptr;
    // Only a bitmap loaded here may be deleted here. With a null hInst, nID is the caller's own
    // bitmap handle, and the image list copies its pixels.
    bool owned = false;
    if (add->hInst) {
        bitmap = LoadBitmap(add->hInst, MAKEINTRESOURCE(add->nID));
        owned = true;
    } else {
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    }
    if (!bitmap) return -1;
    // The button face is transparent: images loaded with the system colours
    // have the face colour where the grey button background was.
    int added = ImageList_AddMasked(s->images, bitmap, GetSysColor(COLOR_BTNFACE));
    if (owned) DeleteObject(bitmap);
    if (added < 0) return -1;
    // Makes the range exactly as long as the caller announced, whatever the width of the bitmap
    // gave: extra images are cut off and absent ones get empty places. With 10 images read and a
    // count of 12, the next bitmap starts 12 later.
    if (count > 0) ImageList_SetImageCount(s->images, static_cast<UINT>(first + count));
    return first;
}

int addBitmap(HWND hwnd, ToolbarState* s, int count, const TBADDBITMAP* add) {
    if (!add) return -1;
    int first = appendImages(s, count, add);
    if (first < 0) return -1;
    // The count is taken from the list rather than from the request, since appendImages may add
    // more than asked, as it does for the standard images.
    s->bitmaps.push_back({add->hInst, add->nID, first, ImageList_GetImageCount(s->images) - first});
    changed(hwnd);
    return first;
}

// Replaces the images an earlier TB_ADDBITMAP added by those of another
// bitmap, in place; without a new bitmap they go, and the later images
// move down.
bool replaceBitmap(HWND hwnd, ToolbarState* s, const TBREPLACEBITMAP* replace) {
    auto old = std::find_if(s->bitmaps.begin(), s->bitmaps.end(), [&](const AddedBitmap& b) {
        return b.instance == replace->hInstOld && b.id == replace->nIDOld;
    });
    // Fails when the pair names no recorded bitmap, which is also the case after TB_SETIMAGELIST
    // cleared the records.
    if (old == s->bitmaps.end() || !s->images) return false;
    const int first = old->first;
    int count = 0;
    // Both fields zero mean that there is no new bitmap; count then stays 0 and the old images are
    // only removed.
    if (replace->hInstNew || replace->nIDNew) {
        const TBADDBITMAP add{replace->hInstNew, replace->nIDNew};
        // Appending first lets a failed load return with the old images still in place. The
        // iterator stays valid, as appendImages does not touch the list of records.
        const int at = appendImages(s, replace->nButtons, &add);
        if (at < 0) return false;
        count = ImageList_GetImageCount(s->images) - at;
        // Bring the new images from the end to the old ones' place.
        for (int k = 0; k < count; ++k)
            for (int i = at + k; i > first + k; --i) ImageList_Copy(s->images, i - 1, s->images, i, ILCF_SWAP);
    }
    // The old images now start right behind the new ones, and each removal moves the next into the
    // same index. Take old images A0 A1, a later B0 and new N0 N1 N2: the swaps give N0 N1 N2 A0
    // A1 B0, and removing index 3 twice leaves N0 N1 N2 B0.
    for (int k = 0; k < old->count; ++k) ImageList_Remove(s->images, first + count);
    // Later ranges move by the difference in length: two images replaced by three move them up by
    // 1. Button image indices are not adjusted.
    const int shift = count - old->count;
    for (AddedBitmap& b : s->bitmaps)
        if (b.first > first) b.first += shift;
    if (count > 0) {
        *old = {replace->hInstNew, replace->nIDNew, first, count};
    } else {
        // Must come after the loop above, since erasing moves the records and ends the use of the
        // iterator.
        s->bitmaps.erase(old);
    }
    changed(hwnd);
    return true;
}

std::string textOf(ToolbarState* s, INT_PTR iString) {
    // An index of the string list (0 is its first string), or a text.
    if (iString < 0) return {};
    // Values that fit in 16 bits are indices and larger ones are pointers. An index beyond the
    // string list gives an empty text, so strings must be added before the buttons that name them.
    if (IS_INTRESOURCE(reinterpret_cast<LPCSTR>(iString))) {
        return static_cast<size_t>(iString) < s->strings.size() ? s->strings[static_cast<size_t>(iString)] : std::string();
    }
    return reinterpret_cast<LPCSTR>(iString);
}

void addTool(HWND hwnd, ToolbarState* s, int id) {
    if (!s->tooltips) return;
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hwnd;
    // The command id serves as the tool's id. It comes back in hdr.idFrom when the tip asks for
    // text, and askInfoTip passes it on as iItem.
    ti.uId = static_cast<UINT_PTR>(id);
    // The tip holds no text of its own but sends TTN_GETDISPINFO to this bar whenever it is about
    // to show, which the WM_NOTIFY case answers.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(s->tooltips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

// Asks the bar's owner for a button's tip (TBN_GETINFOTIPA, as owners that
// keep their tips by button expect) on the tool tip's behalf; true when the
// owner gave one.
bool askInfoTip(HWND hwnd, HWND owner, NMTTDISPINFOA* request) {
    // Has the size of szText, so the copy below fits exactly. It starts empty, and an owner that
    // leaves it so counts as having given no tip.
    char text[sizeof request->szText] = "";
    NMTBGETINFOTIP tip{};
    tip.hdr.hwndFrom = hwnd;
    tip.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    tip.hdr.code = TBN_GETINFOTIPA;
    tip.pszText = text;
    tip.cchTextMax = static_cast<int>(sizeof text);
    tip.iItem = static_cast<int>(request->hdr.idFrom);
    SendMessage(owner, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
    if (text[0] == 0) return false;
    // Ends the text even when the owner filled the whole buffer without a terminator.
    text[sizeof text - 1] = 0;
    std::memcpy(request->szText, text, sizeof text);
    request->lpszText = nullptr;
    return true;
}

bool insertButtons(HWND hwnd, ToolbarState* s, int at, int count, const TBBUTTON* buttons) {
    if (!buttons || count < 0) return false;
    // A negative position or one past the end means append; TB_ADDBUTTONS relies on this by
    // passing -1.
    if (at < 0 || static_cast<size_t>(at) > s->buttons.size()) at = static_cast<int>(s->buttons.size());
    for (int i = 0; i < count; ++i) {
        Button b;
        b.tb = buttons[i];
        // The text is copied now, so the caller's string need not outlive the call.
        b.text = textOf(s, b.tb.iString);
        // Adding i keeps the caller's order: two buttons inserted at 1 land at 1 and 2.
        s->buttons.insert(s->buttons.begin() + at + i, b);
        if (!(b.tb.fsStyle & TBSTYLE_SEP)) addTool(hwnd, s, b.tb.idCommand);
    }
    changed(hwnd);
    return true;
}

void setState(HWND hwnd, ToolbarState* s, int id, BYTE bit, bool on) {
    int i = commandToIndex(s, id);
    // An unknown id changes nothing and does not repaint.
    if (i < 0) return;
    BYTE& state = s->buttons[static_cast<size_t>(i)].tb.fsState;
    // Touches only the given bit, so that for example disabling a button keeps its checked and
    // wrap states.
    state = on ? (state | bit) : (state & ~bit);
    changed(hwnd);
}

// A button of a check group stays checked; the others of its group (the
// run of check-group buttons around it) are released.
void checkInGroup(ToolbarState* s, int index) {
    // Both bits of TBSTYLE_CHECKGROUP must be set, so a plain check button or a separator ends the
    // run. The range test ends the walks at either end of the bar.
    auto inGroup = [&](int i) {
        return i >= 0 && static_cast<size_t>(i) < s->buttons.size() &&
               (s->buttons[static_cast<size_t>(i)].tb.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    // With a group at 2, 3 and 4 and a separator at 5, checking 3 releases 2 and 4 and stops
    // there. Nothing is invalidated here; the callers do that.
    for (int i = index - 1; inGroup(i); --i) s->buttons[static_cast<size_t>(i)].tb.fsState &= ~TBSTATE_CHECKED;
    for (int i = index + 1; inGroup(i); ++i) s->buttons[static_cast<size_t>(i)].tb.fsState &= ~TBSTATE_CHECKED;
    s->buttons[static_cast<size_t>(index)].tb.fsState |= TBSTATE_CHECKED;
}

void paintToolbar(HWND hwnd, ToolbarState* s) {
    ControlPaint p(hwnd, s->font, WM_CTLCOLORBTN);
    HDC dc = p.dc();
    if (!dc) return;
    RECT client = p.client();
    // Covers the whole client area, which is why WM_ERASEBKGND can claim to have erased it.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!(styleOf(hwnd) & CCS_NODIVIDER)) {
        RECT top = {0, 0, client.right, 2};
        DrawEdge(dc, &top, EDGE_ETCHED, BF_TOP);
    }
    bool flat = (styleOf(hwnd) & TBSTYLE_FLAT) != 0;
    // Parallel to the button list, so the same index serves both in the loop.
    auto rects = layout(hwnd, s);
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const Button& b = s->buttons[i];
        RECT r = rects[i];
        // Skips hidden buttons, whose rectangles have no width.
        if (r.right <= r.left) continue;
        if (b.tb.fsStyle & TBSTYLE_SEP) {
            if (flat) {
                // A two pixel strip in the middle of the gap. Only flat bars draw it; otherwise
                // the separator is just empty space.
                RECT line = {r.left + (r.right - r.left) / 2 - 1, r.top, r.left + (r.right - r.left) / 2 + 1, r.bottom};
                DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
            }
            continue;
        }
        bool down = (b.tb.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        // Flat buttons have an edge only while pressed or checked.
        if (down || !flat) DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT body = r;
        if ((b.tb.fsStyle & TBSTYLE_DROPDOWN) && (s->extendedStyle & TBSTYLE_EX_DRAWDDARROWS)) {
            // Image and text are placed in what is left of the button, so the arrow does not push
            // them off centre.
            body.right -= kDropArrowWidth;
            int ax = body.right + kDropArrowWidth / 2;
            int ay = (r.top + r.bottom) / 2;
            // Three shrinking lines make the arrow. LineTo leaves out its end point, so they are
            // 5, 3 and 1 pixels long, each one lower than the last.
            for (int k = 0; k < 3; ++k) {
                MoveToEx(dc, ax - 2 + k, ay - 1 + k, nullptr);
                LineTo(dc, ax + 3 - k, ay - 1 + k);
            }
        }
        // Moves image and text by one pixel to the right and down, so that a pressed or checked
        // button looks pushed in.
        int off = down ? 1 : 0;
        bool list = (styleOf(hwnd) & TBSTYLE_LIST) != 0;
        // List style puts the image three pixels from the left; otherwise it is centred, so a 16
        // pixel image in a 24 pixel button starts 4 pixels in.
        int ix = list ? body.left + 3 : body.left + (body.right - body.left - s->bitmapCx) / 2;
        int iy = list ? body.top + (body.bottom - body.top - s->bitmapCy) / 2 : body.top + 3;
        // A negative image index means the button has no image.
        if (s->images && b.tb.iBitmap >= 0) ImageList_Draw(s->images, b.tb.iBitmap, dc, ix + off, iy + off, ILD_TRANSPARENT);
        if (!b.text.empty() && s->maxTextRows > 0) {
            RECT t = list ? RECT{ix + s->bitmapCx + 3, body.top, body.right, body.bottom}
                          : RECT{body.left, iy + s->bitmapCy + 1, body.right, body.bottom};
            OffsetRect(&t, off, off);
            SetTextColor(dc, GetSysColor((b.tb.fsState & TBSTATE_ENABLED) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            drawTextLine(dc, b.text, t, (list ? DT_LEFT : DT_CENTER) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
    }
}

// Adjustable bars: a shift-drag moves a button (asking the owner first
// with TBN_QUERYINSERT) or removes it when dropped off the bar
// (TBN_QUERYDELETE); TBN_TOOLBARCHANGE reports the change.
void endDrag(HWND hwnd, ToolbarState* s, POINT p) {
    int from = s->pressed;
    // The drag ends before the owner is asked, so messages it sends to the bar meanwhile find no
    // button held.
    s->dragging = false;
    s->pressed = -1;
    notifyButton(hwnd, s, TBN_ENDDRAG, from);
    RECT client;
    GetClientRect(hwnd, &client);
    // The mouse was captured during the drag, so the point can lie outside the client area, with
    // negative coordinates too.
    if (!PtInRect(&client, p)) {
        if (notifyButton(hwnd, s, TBN_QUERYDELETE, from)) {
            s->buttons.erase(s->buttons.begin() + from);
            notifyButton(hwnd, s, TBN_TOOLBARCHANGE, -1);
        }
    } else {
        int to = hitButton(hwnd, s, p);
        // A drop on the bar but on no button means behind the last one.
        if (to < 0) to = static_cast<int>(s->buttons.size());
        if (to != from && notifyButton(hwnd, s, TBN_QUERYINSERT, to)) {
            Button b = s->buttons[static_cast<size_t>(from)];
            s->buttons.erase(s->buttons.begin() + from);
            // Erasing moves everything behind the old place down by one. Dragging B onto D in A B
            // C D has from 1 and to 3; after the erase D is at 2, so B goes in at 2 and the result
            // is A C B D.
            if (to > from) --to;
            s->buttons.insert(s->buttons.begin() + to, b);
            notifyButton(hwnd, s, TBN_TOOLBARCHANGE, -1);
        }
    }
    changed(hwnd);
}

LRESULT CALLBACK toolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state must be attached before it is looked up on the next line, so that WM_NCCREATE
    // itself already finds it.
    if (msg == WM_NCCREATE) attachState<ToolbarState>(hwnd);
    auto* s = controlState<ToolbarState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    // Windows sends some messages before WM_NCCREATE, when there is no state yet; the cases below
    // use s without testing it.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            // Looked at only here: turning the style on later with TB_SETSTYLE does not create a
            // tip window.
            if (styleOf(hwnd) & TBSTYLE_TOOLTIPS)
                s->tooltips = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr,
                                             nullptr, nullptr);
            return 0;
        case WM_DESTROY:
            if (s->tooltips && IsWindow(s->tooltips)) DestroyWindow(s->tooltips);
            s->tooltips = nullptr;
            // A list from TB_SETIMAGELIST is left alone, as the caller may share it with other
            // controls. The handle is cleared either way, so later messages cannot use it.
            if (s->ownImages && s->images) ImageList_Destroy(s->images);
            s->images = nullptr;
            return 0;
        case WM_NOTIFY: {
            // Tool tips ask their owner (this bar) for text: pass it on.
            auto* h = reinterpret_cast<NMHDR*>(lParam);
            if (h && h->hwndFrom == s->tooltips) {
                HWND to = target(hwnd, s);
                // The owner is first asked by button; if it gives no text, the tip's own request
                // goes to it unchanged, and it can fill in that structure directly.
                if (to && h->code == TTN_GETDISPINFOA && askInfoTip(hwnd, to, reinterpret_cast<NMTTDISPINFOA*>(h)))
                    return 0;
                return to ? SendMessage(to, WM_NOTIFY, wParam, lParam) : 0;
            }
            return 0;
        }
        case TB_BUTTONSTRUCTSIZE: return 0;
        case TB_SETBITMAPSIZE:
            // At least 1, since an image list cannot have images without a size.
            s->bitmapCx = std::max<int>(1, LOWORD(lParam));
            s->bitmapCy = std::max<int>(1, HIWORD(lParam));
            if (s->images && s->ownImages) {
                // The images of the old size go; blank ones keep their places
                // until TB_REPLACEBITMAP brings images of the new size.
                const int count = ImageList_GetImageCount(s->images);
                int cx = 0, cy = 0;
                ImageList_GetIconSize(s->images, &cx, &cy);
                // Setting the size of an image list removes its images, so a request for the size
                // already in use must not get that far.
                if (cx != s->bitmapCx || cy != s->bitmapCy) {
                    ImageList_SetIconSize(s->images, s->bitmapCx, s->bitmapCy);
                    ImageList_SetImageCount(s->images, static_cast<UINT>(count));
                }
            }
            changed(hwnd);
            return TRUE;
        case TB_SETBUTTONSIZE:
            s->buttonCx = std::max<int>(1, LOWORD(lParam));
            s->buttonCy = std::max<int>(1, HIWORD(lParam));
            // Makes the size binding: buttonSize stops raising it to fit the images.
            s->buttonSizeSet = true;
            changed(hwnd);
            return TRUE;
        case TB_GETBUTTONSIZE: {
            SIZE size = buttonSize(hwnd, s);
            return MAKELRESULT(size.cx, size.cy);
        }
        case TB_SETBUTTONWIDTH: return TRUE;
        case TB_SETINDENT: s->indent = static_cast<int>(wParam); changed(hwnd); return TRUE;
        case TB_SETMAXTEXTROWS: s->maxTextRows = static_cast<int>(wParam); changed(hwnd); return TRUE;
        case TB_GETTEXTROWS: return s->maxTextRows;
        case TB_ADDBITMAP: return addBitmap(hwnd, s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
        case TB_REPLACEBITMAP: {
            auto* rb = reinterpret_cast<const TBREPLACEBITMAP*>(lParam);
            return rb && replaceBitmap(hwnd, s, rb);
        }
        case TB_SETIMAGELIST: {
            HIMAGELIST old = s->images;
            if (s->ownImages && old) {
                // A list of the bar's own is destroyed, so the caller gets null. A list the caller
                // set earlier is returned for the caller to deal with.
                ImageList_Destroy(old);
                old = nullptr;
            }
            s->images = reinterpret_cast<HIMAGELIST>(lParam);
            s->ownImages = false;
            // The records hold positions in the previous list and would name the wrong images in
            // the new one.
            s->bitmaps.clear();
            // Layout follows the new images, whatever TB_SETBITMAPSIZE set before.
            if (s->images) ImageList_GetIconSize(s->images, &s->bitmapCx, &s->bitmapCy);
            changed(hwnd);
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
        case TB_SETHOTIMAGELIST:
        case TB_SETDISABLEDIMAGELIST: return 0;
        case TB_ADDSTRING: {
            // The index of the first new string, which the caller uses as the base for iString.
            int first = static_cast<int>(s->strings.size());
            if (wParam) {
                char buffer[512];
                int n = LoadString(reinterpret_cast<HINSTANCE>(wParam), static_cast<UINT>(lParam), buffer, sizeof(buffer));
                if (n <= 0) return -1;
                // A resource string lists the texts separated by its first character.
                char sep = buffer[0];
                // For "/New/Open" the separator is a slash and the rest is "New/Open", which gives
                // the two strings New and Open.
                std::string all(buffer + 1, static_cast<size_t>(n - 1));
                size_t start = 0;
                for (size_t pos; (pos = all.find(sep, start)) != std::string::npos; start = pos + 1)
                    s->strings.push_back(all.substr(start, pos - start));
                // Takes the last text when no separator follows it; after a closing separator
                // nothing is left, so no empty string is added.
                if (start < all.size()) s->strings.push_back(all.substr(start));
            } else if (lParam) {
                // A list of strings, each ended by a null, with an empty string at its end; an
                // empty text can therefore not be added this way.
                for (auto* p = reinterpret_cast<LPCSTR>(lParam); *p; p += std::strlen(p) + 1) s->strings.emplace_back(p);
            }
            return first;
        }
        case TB_ADDBUTTONS:
            return insertButtons(hwnd, s, -1, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
        case TB_INSERTBUTTON:
            return insertButtons(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wParam)), 1,
                                 reinterpret_cast<const TBBUTTON*>(lParam));
        case TB_DELETEBUTTON: {
            auto i = static_cast<size_t>(wParam);
            if (i >= s->buttons.size()) return FALSE;
            // Sent before the erase, so the notification can still carry the button's data and
            // rectangle.
            notifyButton(hwnd, s, TBN_DELETINGBUTTON, static_cast<int>(i));
            s->buttons.erase(s->buttons.begin() + static_cast<std::ptrdiff_t>(i));
            changed(hwnd);
            return TRUE;
        }
        case TB_MOVEBUTTON: {
            auto from = static_cast<size_t>(wParam);
            auto to = static_cast<size_t>(lParam);
            if (from >= s->buttons.size() || to >= s->buttons.size()) return FALSE;
            Button b = s->buttons[from];
            s->buttons.erase(s->buttons.begin() + static_cast<std::ptrdiff_t>(from));
            // The target is the button's final index, so unlike in endDrag nothing is subtracted:
            // moving 0 to 2 in A B C D gives B C A D.
            s->buttons.insert(s->buttons.begin() + static_cast<std::ptrdiff_t>(to), b);
            changed(hwnd);
            return TRUE;
        }
        case TB_GETBUTTON: {
            auto i = static_cast<size_t>(wParam);
            if (i >= s->buttons.size() || !lParam) return FALSE;
            *reinterpret_cast<TBBUTTON*>(lParam) = s->buttons[i].tb;
            return TRUE;
        }
        case TB_BUTTONCOUNT: return static_cast<LRESULT>(s->buttons.size());
        case TB_COMMANDTOINDEX: return commandToIndex(s, static_cast<int>(wParam));
        case TB_SETCMDID: {
            auto i = static_cast<size_t>(wParam);
            if (i >= s->buttons.size()) return FALSE;
            s->buttons[i].tb.idCommand = static_cast<int>(lParam);
            return TRUE;
        }
        case TB_ENABLEBUTTON: setState(hwnd, s, static_cast<int>(wParam), TBSTATE_ENABLED, LOWORD(lParam) != 0); return TRUE;
        case TB_CHECKBUTTON: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            if (i < 0) return FALSE;
            // Only checking affects the group; unchecking a button clears its own bit and leaves
            // the others as they are.
            if (LOWORD(lParam) && (s->buttons[static_cast<size_t>(i)].tb.fsStyle & TBSTYLE_GROUP))
                checkInGroup(s, i);
            else
                setState(hwnd, s, static_cast<int>(wParam), TBSTATE_CHECKED, LOWORD(lParam) != 0);
            changed(hwnd);
            return TRUE;
        }
        case TB_PRESSBUTTON: setState(hwnd, s, static_cast<int>(wParam), TBSTATE_PRESSED, LOWORD(lParam) != 0); return TRUE;
        case TB_HIDEBUTTON: setState(hwnd, s, static_cast<int>(wParam), TBSTATE_HIDDEN, LOWORD(lParam) != 0); return TRUE;
        case TB_INDETERMINATE:
            setState(hwnd, s, static_cast<int>(wParam), TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
            return TRUE;
        case TB_MARKBUTTON: setState(hwnd, s, static_cast<int>(wParam), TBSTATE_MARKED, LOWORD(lParam) != 0); return TRUE;
        case TB_ISBUTTONENABLED:
        case TB_ISBUTTONCHECKED:
        case TB_ISBUTTONPRESSED:
        case TB_ISBUTTONHIDDEN:
        case TB_ISBUTTONINDETERMINATE: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            if (i < 0) return 0;
            BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                       : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                       : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                       : msg == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                                                   : TBSTATE_INDETERMINATE;
            return (s->buttons[static_cast<size_t>(i)].tb.fsState & bit) ? TRUE : FALSE;
        }
        case TB_GETSTATE: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            // The state is a byte, so -1 cannot be mistaken for one.
            return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].tb.fsState;
        }
        case TB_SETSTATE: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            if (i < 0) return FALSE;
            // Replaces all bits at once, including hidden and wrap, so a caller that wants to keep
            // them must read the state first.
            s->buttons[static_cast<size_t>(i)].tb.fsState = static_cast<BYTE>(LOWORD(lParam));
            changed(hwnd);
            return TRUE;
        }
        case TB_CHANGEBITMAP: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            if (i < 0) return FALSE;
            s->buttons[static_cast<size_t>(i)].tb.iBitmap = static_cast<int>(LOWORD(lParam));
            changed(hwnd);
            return TRUE;
        }
        case TB_GETBITMAP: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].tb.iBitmap;
        }
        case TB_GETBUTTONTEXT: {
            int i = commandToIndex(s, static_cast<int>(wParam));
            if (i < 0) return -1;
            const std::string& t = s->buttons[static_cast<size_t>(i)].text;
            // The message carries no buffer size: the caller must provide room for the length plus
            // the terminator, and can learn the length by passing a null pointer first.
            if (lParam) copyText(t, reinterpret_cast<LPSTR>(lParam), static_cast<int>(t.size()) + 1);
            return static_cast<LRESULT>(t.size());
        }
        case TB_GETBUTTONINFO:
        case TB_SETBUTTONINFO: {
            auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
            if (!info) return -1;
            // The same wParam is an index or a command id depending on the mask, so the range test
            // below is needed for the first case.
            int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : commandToIndex(s, static_cast<int>(wParam));
            if (i < 0 || static_cast<size_t>(i) >= s->buttons.size()) return -1;
            Button& b = s->buttons[static_cast<size_t>(i)];
            if (msg == TB_GETBUTTONINFO) {
                if (info->dwMask & TBIF_COMMAND) info->idCommand = b.tb.idCommand;
                if (info->dwMask & TBIF_IMAGE) info->iImage = b.tb.iBitmap;
                if (info->dwMask & TBIF_STATE) info->fsState = b.tb.fsState;
                if (info->dwMask & TBIF_STYLE) info->fsStyle = b.tb.fsStyle;
                if (info->dwMask & TBIF_LPARAM) info->lParam = b.tb.dwData;
                // The width as laid out, with text and arrow, not a stored value.
                if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(widthOf(hwnd, s, b));
                if ((info->dwMask & TBIF_TEXT) && info->pszText) copyText(b.text, info->pszText, info->cchText);
                return i;
            }
            if (info->dwMask & TBIF_COMMAND) b.tb.idCommand = info->idCommand;
            if (info->dwMask & TBIF_IMAGE) b.tb.iBitmap = info->iImage;
            if (info->dwMask & TBIF_STATE) b.tb.fsState = info->fsState;
            if (info->dwMask & TBIF_STYLE) b.tb.fsStyle = info->fsStyle;
            if (info->dwMask & TBIF_LPARAM) b.tb.dwData = info->lParam;
            if ((info->dwMask & TBIF_TEXT) && info->pszText) b.text = info->pszText;
            changed(hwnd);
            return TRUE;
        }
        case TB_GETITEMRECT:
        case TB_GETRECT: {
            // The two messages differ only in how they name the button: TB_GETRECT by command id,
            // TB_GETITEMRECT by index.
            int i = msg == TB_GETRECT ? commandToIndex(s, static_cast<int>(wParam)) : static_cast<int>(wParam);
            if (i < 0 || static_cast<size_t>(i) >= s->buttons.size() || !lParam) return FALSE;
            auto rects = layout(hwnd, s);
            *reinterpret_cast<RECT*>(lParam) = rects[static_cast<size_t>(i)];
            // The rectangle is written for a hidden button too, but it is empty and the result
            // says so.
            return (s->buttons[static_cast<size_t>(i)].tb.fsState & TBSTATE_HIDDEN) ? FALSE : TRUE;
        }
        case TB_HITTEST: {
            auto* p = reinterpret_cast<POINT*>(lParam);
            if (!p) return -1;
            int i = hitButton(hwnd, s, *p);
            // Misses and separators are both negative. With 5 buttons a miss gives -6, while a
            // separator at index 2 gives -3.
            if (i < 0) return -1 - static_cast<LRESULT>(s->buttons.size());
            return (s->buttons[static_cast<size_t>(i)].tb.fsStyle & TBSTYLE_SEP) ? -1 - i : i;
        }
        case TB_SETROWS: {
            // Wraps the buttons into the asked number of rows (or more when
            // they cannot fit), as evenly as the widths allow.
            int rows = std::max(1, static_cast<int>(LOWORD(wParam)));
            int total = 0;
            for (const Button& b : s->buttons) total += widthOf(hwnd, s, b);
            // Rounded up: six buttons of 24 pixels in two rows make 144 / 2 = 72, so the row ends
            // after the third button, when x reaches 72.
            int perRow = (total + rows - 1) / rows;
            int x = 0;
            for (size_t i = 0; i < s->buttons.size(); ++i) {
                Button& b = s->buttons[i];
                // Wraps from an earlier call go first, or the old row ends would add to the new
                // ones.
                b.tb.fsState &= ~TBSTATE_WRAP;
                x += widthOf(hwnd, s, b);
                // A wrap after the last button would start a row with nothing in it.
                bool last = i + 1 == s->buttons.size();
                if (!last && x >= perRow && rows > 1) {
                    b.tb.fsState |= TBSTATE_WRAP;
                    x = 0;
                }
            }
            if (lParam) {
                // Measured after the wrap states are set, so the caller gets the size of the new
                // arrangement.
                SIZE size = totalSize(hwnd, s);
                *reinterpret_cast<RECT*>(lParam) = {0, 0, size.cx, size.cy};
            }
            changed(hwnd);
            return 0;
        }
        case TB_GETROWS: return rowCount(hwnd, s);
        case TB_GETMAXSIZE: {
            if (!lParam) return FALSE;
            *reinterpret_cast<SIZE*>(lParam) = totalSize(hwnd, s);
            return TRUE;
        }
        case TB_AUTOSIZE: autoSize(hwnd, s); return 0;
        case TB_SETSTYLE:
            SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(lParam));
            changed(hwnd);
            return 0;
        case TB_GETSTYLE: return static_cast<LRESULT>(styleOf(hwnd));
        case TB_SETEXTENDEDSTYLE: {
            DWORD old = s->extendedStyle;
            s->extendedStyle = static_cast<DWORD>(lParam);
            changed(hwnd);
            return old;
        }
        case TB_GETEXTENDEDSTYLE: return s->extendedStyle;
        case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s->tooltips);
        case TB_SETTOOLTIPS: s->tooltips = reinterpret_cast<HWND>(wParam); return 0;
        case TB_SETPARENT: {
            // Read before the change: this is the window that really received the notifications,
            // the parent if none was set.
            HWND old = target(hwnd, s);
            s->notifyTarget = reinterpret_cast<HWND>(wParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETHOTITEM: return -1;
        case TB_SETHOTITEM: return -1;
        case TB_GETPADDING: return MAKELRESULT(7, 6);
        case TB_SETPADDING: return MAKELRESULT(7, 6);
        case TB_CUSTOMIZE: return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second of two quick clicks arrives as a double click; handling it
        // like a press keeps fast clicking from losing every other one.
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int i = hitButton(hwnd, s, p);
            if (i < 0 || (s->buttons[static_cast<size_t>(i)].tb.fsStyle & TBSTYLE_SEP)) return 0;
            Button& b = s->buttons[static_cast<size_t>(i)];
            bool adjust = (styleOf(hwnd) & CCS_ADJUSTABLE) &&
                          ((GetKeyState(VK_SHIFT) & 0x8000) ||
                           ((styleOf(hwnd) & TBSTYLE_ALTDRAG) && (GetKeyState(VK_MENU) & 0x8000)));
            // Comes before the test for the enabled state, so disabled buttons can be rearranged
            // as well. The press is not shown, and the release goes to endDrag without a
            // WM_COMMAND.
            if (adjust) {
                s->pressed = i;
                s->dragging = true;
                // Capture brings the button up message here even when the mouse is released
                // outside the bar, which endDrag needs to see a removal.
                SetCapture(hwnd);
                notifyButton(hwnd, s, TBN_BEGINDRAG, i);
                return 0;
            }
            if (!(b.tb.fsState & TBSTATE_ENABLED)) return 0;
            if (b.tb.fsStyle & TBSTYLE_DROPDOWN) {
                auto rects = layout(hwnd, s);
                // Without separately drawn arrows the whole button opens the drop-down. Otherwise
                // only its right 14 pixels do: for a button ending at 62, those from 48 on.
                bool onArrow = (b.tb.fsStyle & BTNS_WHOLEDROPDOWN) || !(s->extendedStyle & TBSTYLE_EX_DRAWDDARROWS) ||
                               p.x >= rects[static_cast<size_t>(i)].right - kDropArrowWidth;
                if (onArrow) {
                    b.tb.fsState |= TBSTATE_PRESSED;
                    changed(hwnd);
                    // The owner usually runs its menu within this call, so the button is drawn as
                    // pressed until it returns.
                    LRESULT r = notifyButton(hwnd, s, TBN_DROPDOWN, i);
                    // By then the owner may have destroyed the bar or removed buttons, so both are
                    // tested and the button is looked up again by index.
                    if (IsWindow(hwnd) && static_cast<size_t>(i) < s->buttons.size())
                        s->buttons[static_cast<size_t>(i)].tb.fsState &= ~TBSTATE_PRESSED;
                    // Any other answer ends the click here: no button is held and no WM_COMMAND
                    // follows.
                    if (r != TBDDRET_TREATPRESSED) {
                        changed(hwnd);
                        return 0;
                    }
                }
            }
            s->pressed = i;
            b.tb.fsState |= TBSTATE_PRESSED;
            SetCapture(hwnd);
            notifyButton(hwnd, s, TBN_BEGINDRAG, i);
            changed(hwnd);
            return 0;
        }
        case WM_LBUTTONUP: {
            // Released first, since the notifications below may open windows that need the mouse.
            if (GetCapture() == hwnd) ReleaseCapture();
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (s->dragging) {
                endDrag(hwnd, s, p);
                return 0;
            }
            int i = s->pressed;
            s->pressed = -1;
            if (i < 0 || static_cast<size_t>(i) >= s->buttons.size()) return 0;
            Button& b = s->buttons[static_cast<size_t>(i)];
            b.tb.fsState &= ~TBSTATE_PRESSED;
            // Kept in a local because TBN_ENDDRAG is sent before the command, and the owner may
            // change the button list during it.
            int id = b.tb.idCommand;
            // A click counts only when press and release hit the same button; moving off before
            // letting go cancels it.
            bool inside = hitButton(hwnd, s, p) == i;
            if (inside) {
                // The checked state changes before WM_COMMAND is sent, so an owner that asks with
                // TB_ISBUTTONCHECKED gets the new state.
                if ((b.tb.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
                    checkInGroup(s, i);
                else if (b.tb.fsStyle & TBSTYLE_CHECK)
                    b.tb.fsState ^= TBSTATE_CHECKED;
            }
            changed(hwnd);
            notifyButton(hwnd, s, TBN_ENDDRAG, i);
            // The owner may have destroyed the bar while handling TBN_ENDDRAG.
            if (inside && IsWindow(hwnd)) {
                HWND to = target(hwnd, s);
                if (to) SendMessage(to, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
            }
            return 0;
        }
        case WM_RBUTTONUP: {
            NMHDR h{};
            h.code = NM_RCLICK;
            notify(hwnd, s, &h);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->tooltips) {
                // The tools are added without TTF_SUBCLASS, so the tip window sees no mouse
                // movement of its own and depends on this relay.
                MSG m{hwnd, msg, wParam, lParam, 0, {}};
                SendMessage(s->tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
            }
            return 0;
        // A new width can change where a wrapable bar breaks its rows, so all of it is drawn
        // again.
        case WM_SIZE: changed(hwnd); return 0;
        case WM_PAINT: paintToolbar(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
// Must run before the first bar is created. CS_DBLCLKS is what makes the double click messages
// arrive that toolbarProc treats as presses.
void registerToolbarClass() {
    registerSystemClass(WC_TOOLBAR, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, toolbarProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
