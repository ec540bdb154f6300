/*
 * Draws the operand strip and the action icons of a gallery page and turns clicks on both, and
 * list drops on the strip, into notifications. The strip finds its page through its own user data
 * and reads the operand state at each paint; it never changes an operand itself. An icon finds its
 * page through its parent window and keeps its looks and flags in an IconState of its own. Both
 * kinds of window register for drags when created and release what they hold when destroyed.
 */
#include "operand_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drag_support.h"
#include "list_tips.h"
#include "local_strings.h"
#include "page.h"
#include "role_column.h"
#include "zylgal/requests.h"
#include "zylutil/drag_service.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr const char* kOperandClass = "OrvGalleryOperandWnd";
constexpr const char* kIconClass = "OrvGalleryOperandIcon";
// Left edges of the badges in the narrowest layout. The 149 is repeated in operandSlotPositions,
// so the two must change together.
constexpr int kSlotX[4] = {10, 67, 108, 149};
constexpr int kSlotY = 4;
constexpr int kOperandDragId = 32;
constexpr UINT kIconDisable = 1280, kIconDisabled = 1281;
// The operand window's arrow icon, kept with the window.
constexpr int kArrowIcon = 202;
constexpr const char* kArrowProperty = "OrvGalleryOperandArrow";
// Its tool tip, made with the window.
constexpr const char* kTipProperty = "OrvGalleryOperandTip";
constexpr UINT kConstantTip = 255;

GalleryPage* pageOf(HWND window) { return reinterpret_cast<GalleryPage*>(::GetWindowLongPtr(window, GWLP_USERDATA)); }

// One value serves all operand windows. A drag that leaves and a drop both set it back to -1, so
// no highlight stays behind.
int g_hoveredSlot = -1;

// Only a result above zero counts as protected; zero and negative results let the drop through.
bool draggedProtected() { return tbIsDraggedObjectProtected(TBTYPE_IMAGE) > 0; }

LRESULT cursorResult(int index) { return reinterpret_cast<LRESULT>(utlGetStockObject(index)); }

void paintOperands(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
    ::DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    // The page is null until createOperandWindow has stored it; a paint before that draws just the
    // empty frame.
    GalleryPage* page = pageOf(window);
    if (page) {
        int xs[4];
        operandSlotPositions(window, xs);
        const OperandState& o = page->operands();
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        // With centred text, the x given to TextOut is the middle of the label, which is why 12 is
        // added to the left edge of the badge.
        const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER);
        // The arrow from Src to Dest, centred in the inner height.
        ::DrawIcon(dc, (xs[0] + xs[1] - 7) / 2, (client.bottom - 4 - 32) / 2 + 3,
                   static_cast<HICON>(::GetProp(window, kArrowProperty)));
        for (int slot = 0; slot < 4; ++slot) {
            // In constant mode the third slot shows the constant (-1) instead of its stored item,
            // which stays in the state and comes back when the mode ends.
            const bool constant = slot == 2 && o.constMode;
            drawBadge(dc, xs[slot], kSlotY, constant ? -1 : o.operands[slot], slot == g_hoveredSlot ? 0 : 2, false);
            const bool red = (slot == 3 && o.maskActive) || constant;
            const COLORREF oldText = ::SetTextColor(dc, red ? RGB(255, 0, 0) : ::GetSysColor(COLOR_BTNTEXT));
            // The labels are strings 250 to 253, in slot order.
            const std::string label = localString(250 + static_cast<UINT>(slot));
            ::TextOut(dc, xs[slot] + 12, kSlotY + 20, label.c_str(), static_cast<int>(label.size()));
            ::SetTextColor(dc, oldText);
        }
        ::SetTextAlign(dc, oldAlign);
        ::SetBkMode(dc, oldMode);
        ::SelectObject(dc, oldFont);
    }
    ::EndPaint(window, &ps);
}

LRESULT operandDragOver(HWND window, WPARAM state, LPARAM lParam) {
    if (state == DRAG_FEEDBACK_LEAVE) {
        g_hoveredSlot = -1;
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    // Entering does nothing yet; the highlight starts with the first message that carries a
    // position.
    if (state != DRAG_FEEDBACK_OVER) return 0;
    const auto* at = reinterpret_cast<const tagDRAGSTATE*>(lParam);
    const int slot = at ? operandSlotAt(window, at->x) : -1;
    if (slot == 1 && draggedProtected()) return cursorResult(UTL_STOCK_LOCKED);
    // Feedback may repeat for the same slot, so the strip is repainted only when the slot changes.
    if (slot != g_hoveredSlot) {
        g_hoveredSlot = slot;
        ::InvalidateRect(window, nullptr, FALSE);
    }
    return cursorResult(UTL_STOCK_DROP);
}

// Acts only on drags from a list. A protected Dest is tested again here, because the cursor shown
// during the drag does not stop the drop from arriving.
LRESULT operandDrop(HWND window, HWND source, const tagDRAGSTATE* at) {
    LRESULT result = 0;
    if (dragGetID(source) == kListDragId && at) {
        // The item shares one word with the role below, so only its low eight bits can be carried.
        const WORD item = static_cast<WORD>(dragRequest(source, 0, 0) & 0xFF);
        const int slot = operandSlotAt(window, at->x);
        if (slot == 1 && draggedProtected()) {
            result = cursorResult(UTL_STOCK_LOCKED);
        } else if (slot >= 0) {
            // Item in the top byte, role in the next and 5 in the low word: item 7 on Dest (role
            // 3) gives 0x07030005.
            const LPARAM value = (static_cast<LPARAM>((item << 8) | kSlotRoles[slot]) << 16) | 5;
            tbSendNotification(WM_TBNOTIFY, TBN_OPERAND, value);
        }
    }
    g_hoveredSlot = -1;
    ::InvalidateRect(window, nullptr, FALSE);
    // The source is told that the drag is over on every path, refused drops included, provided its
    // window still exists.
    if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(window), 0);
    return result;
}

LRESULT CALLBACK operandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // There is no tip yet while the window is being created, so those messages skip it.
    auto* tip = static_cast<ListTip*>(::GetProp(window, kTipProperty));
    if (tip) tip->relay(message, wParam, lParam, [window](int x, int) { return operandTipText(window, x); });
    if (message == WM_NOTIFY && tip && tip->answer(lParam)) return 0;
    // This range of messages covers press, release and double click of the left, right and middle
    // buttons.
    if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
        // The cast through SHORT keeps a negative x negative; as an unsigned word it would become
        // a large positive position.
        const int slot = operandSlotAt(window, static_cast<SHORT>(LOWORD(lParam)));
        // The role goes in the high word and the mouse message in the low one: a left press
        // (0x0201) on Src 2 gives 0x00020201. The low word thus tells a click from a drop, which
        // has 5 there.
        if (slot >= 0) tbSendNotification(WM_TBNOTIFY, TBN_OPERAND, (static_cast<LPARAM>(kSlotRoles[slot]) << 16) | message);
        return 0;
    }
    switch (message) {
    case WM_PAINT: paintOperands(window); return 0;
    case WM_DRAGFEEDBACK: return operandDragOver(window, wParam, lParam);
    case WM_DRAGDROP:
        return operandDrop(window, reinterpret_cast<HWND>(wParam), reinterpret_cast<const tagDRAGSTATE*>(lParam));
    case WM_DRAGBEGIN:
    case WM_DRAGEND: return 0;
    case WM_CREATE: ::SetProp(window, kArrowProperty, ::LoadIcon(libraryInstance(), MAKEINTRESOURCE(kArrowIcon))); return 0;
    case WM_DESTROY:
        dragUnregister(window);
        if (HANDLE arrow = ::RemoveProp(window, kArrowProperty)) ::DestroyIcon(static_cast<HICON>(arrow));
        // The property is removed as the tip is deleted, so messages that still follow, such as
        // WM_NCDESTROY, no longer find it.
        delete static_cast<ListTip*>(::RemoveProp(window, kTipProperty));
        return 0;
    default: return ::DefWindowProc(window, message, wParam, lParam);
    }
}

// ---- action icons ---------------------------------------------------------

struct IconState {
    WORD id;
    bool hover = false;
    bool disabled = false;
    HICON looks[3] = {};  // normal, hover, disabled: icons 5 * (id - 954) + 0, 1, 2
};

// Each action id owns a group of five icon numbers, of which three are used: id 1000 loads 230 to
// 232, id 1003 loads 245 to 247.
IconState* makeIconState(WORD id) {
    auto* s = new IconState{id};
    for (int k = 0; k < 3; ++k) s->looks[k] = ::LoadIcon(libraryInstance(), MAKEINTRESOURCE(5 * (id - 954) + k));
    return s;
}

IconState* iconOf(HWND window) { return reinterpret_cast<IconState*>(::GetWindowLongPtr(window, GWLP_USERDATA)); }

// Null once the page has cleared its user data, so callers must test the result.
GalleryPage* iconPage(HWND window) { return GalleryPage::fromWindow(::GetParent(window)); }

std::string iconTextOf(HWND window) {
    char text[260] = "";
    if (GalleryPage* page = iconPage(window)) page->iconText(iconOf(window)->id, text, sizeof(text));
    return text;
}

// Says whether a drop is refused: icon 1000 refuses a protected item, icon 1003 refuses while it
// has no text. The disabled flag plays no part here.
bool iconRefuses(HWND window) {
    const IconState* s = iconOf(window);
    return (s->id == 1000 && draggedProtected()) || (s->id == 1003 && iconTextOf(window).empty());
}

void paintIcon(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    const IconState* s = iconOf(window);
    const std::string text = iconTextOf(window);
    // Icon 1003 without a text looks disabled even when its flag is clear. The disabled look takes
    // precedence over the hover look.
    const bool third = s->disabled || (s->id == 1003 && text.empty());
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    ::DrawIcon(dc, 2, 0, s->looks[third ? 2 : s->hover ? 1 : 0]);
    if (!text.empty()) {
        // The text area starts at 34, just below an icon of the usual 32 pixels.
        RECT below{0, 34, client.right, client.bottom};
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        ::DrawText(dc, text.c_str(), -1, &below, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_WORD_ELLIPSIS);
        ::SetBkMode(dc, oldMode);
        ::SelectObject(dc, oldFont);
    }
    ::EndPaint(window, &ps);
}

LRESULT CALLBACK iconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    IconState* s = iconOf(window);
    // The state is attached only after CreateWindowEx returns and is detached in WM_NCDESTROY;
    // messages outside that span get default handling.
    if (!s) return ::DefWindowProc(window, message, wParam, lParam);
    if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
        // A disabled icon swallows the click. Otherwise the icon's id is the notification code and
        // the mouse message its value.
        if (!s->disabled) tbSendNotification(WM_TBNOTIFY, s->id, message);
        return 0;
    }
    switch (message) {
    case WM_PAINT: paintIcon(window); return 0;
    case WM_COMMAND:
        // Disabling goes through this command, so that the window's flag, its look and the page's
        // copy stay in step. Calling setIconDisabled directly changes the copy alone.
        if (LOWORD(wParam) == kIconDisable) {
            s->disabled = lParam != 0;
            ::InvalidateRect(window, nullptr, FALSE);
            if (GalleryPage* page = iconPage(window)) page->setIconDisabled(s->id, s->disabled);
            return 0;
        }
        if (LOWORD(wParam) == kIconDisabled) return s->disabled ? 1 : 0;
        return 0;
    case WM_DRAGFEEDBACK:
        // Hover is set on entering only if the icon would take the item; the cursor below is
        // worked out afresh on each move.
        if (wParam == DRAG_FEEDBACK_ENTER && !iconRefuses(window)) s->hover = true;
        if (wParam == DRAG_FEEDBACK_LEAVE && !s->disabled) s->hover = false;
        if (wParam != DRAG_FEEDBACK_OVER) {
            ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        return cursorResult(iconRefuses(window) ? UTL_STOCK_LOCKED : UTL_STOCK_DROP);
    case WM_DRAGDROP: {
        s->hover = false;
        ::InvalidateRect(window, nullptr, FALSE);
        const HWND source = reinterpret_cast<HWND>(wParam);
        // The drop itself sends no notification from here; it only ends the highlight and tells
        // the source that the drag is done.
        if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    }
    case WM_NCDESTROY: {
        dragUnregister(window);
        ::SetWindowLongPtr(window, GWLP_USERDATA, 0);
        for (HICON look : s->looks)
            if (look) ::DestroyIcon(look);
        delete s;
        return 0;
    }
    default: return ::DefWindowProc(window, message, wParam, lParam);
    }
}

// Both create functions call this; the static flag makes the second and later calls do nothing.
void registerOperandClasses() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    // The slots move with the width, so a change of size must repaint the whole strip. Without
    // CS_DBLCLKS, a quick second press on a slot arrives as another plain button press; the icon
    // class below does get double clicks.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpfnWndProc = &operandProc;
    wc.lpszClassName = kOperandClass;
    ::RegisterClass(&wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &iconProc;
    wc.lpszClassName = kIconClass;
    ::RegisterClass(&wc);
    registered = true;
}

}  // namespace

int operandWindowHeight() {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE gg{};
    ::GetTextExtentPoint32(dc, "Gg", 2, &gg);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return gg.cy + 24;
}

void operandSlotPositions(HWND window, int xs[4]) {
    std::copy(kSlotX, kSlotX + 4, xs);
    RECT client;
    ::GetClientRect(window, &client);
    // The spare width is split into four shares, and Dest takes two of them because the arrow
    // stands before it. With a client width of 385 and icons 32 wide, s is 50 and the slots lie at
    // 10, 167, 258 and 349. When there is no room to spare, the fixed positions stay.
    const int s = (client.right - 4 - 149 - ::GetSystemMetrics(SM_CXICON)) / 4;
    if (s > 0) {
        xs[1] += 2 * s;
        xs[2] += 3 * s;
        xs[3] += 4 * s;
    }
}

std::string operandTipText(HWND window, int x) {
    GalleryPage* page = pageOf(window);
    int xs[4];
    operandSlotPositions(window, xs);
    if (!page || !page->operands().constMode || x < xs[2] || x > xs[3]) return {};
    // Room for 32 binary digits and the terminator, the longest form of an int.
    char value[33];
    // The value comes from the toolbar's image constant, cut to its low 16 bits, and not from the
    // page's own constValue; the page supplies only the base.
    utlPrintIntegerBase(static_cast<int>(page->operands().constBase), value,
                        static_cast<DWORD>(tbGetConstVal(TBTYPE_IMAGE)) & 0xFFFF);
    // The finished tip is cut after 20 characters.
    char text[21];
    std::snprintf(text, sizeof(text), localString(kConstantTip).c_str(), value);
    return text;
}

// A slot is 26 pixels wide with both edges counted. Only x is tested, so the label below a badge
// belongs to its slot as well.
int operandSlotAt(HWND window, int x) {
    int xs[4];
    operandSlotPositions(window, xs);
    for (int slot = 0; slot < 4; ++slot)
        if (x >= xs[slot] && x <= xs[slot] + 25) return slot;
    return -1;
}

HWND createOperandWindow(GalleryPage* page, HWND parent) {
    registerOperandClasses();
    // The size is provisional except for the font height; GalleryPage::placeOperandsAndIcons sets
    // the real one.
    HWND window = ::CreateWindowEx(0, kOperandClass, "", WS_CHILD | WS_CLIPSIBLINGS, 2, 8, 100, operandWindowHeight(),
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1766)), nullptr, nullptr);
    if (!window) return nullptr;
    ::SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    auto* tip = new ListTip;
    tip->create(window);
    ::SetProp(window, kTipProperty, tip);
    const DWORD accepted[] = {kListDragId};
    dragRegister(window, 32, kOperandDragId, accepted, 1, nullptr);
    return window;
}

// GalleryPage::reportDrop maps these ids back to the icon ids, so both switches must change
// together.
DWORD actionIconDragId(WORD id) {
    switch (id) {
    case 1000: return 1;
    case 1001: return 128;
    case 1002: return 2;
    case 1003: return 512;
    default: return 0;
    }
}

// Bit k of the mask asks for icon 1000 + k: mask 5 creates 1000 and 1002 and leaves icons[1] and
// icons[3] null. A window that cannot be created is left null and not counted.
int createActionIcons(GalleryPage* page, HWND parent, DWORD mask, HWND icons[4]) {
    registerOperandClasses();
    (void)page;
    int count = 0;
    for (WORD k = 0; k < 4; ++k) {
        icons[k] = nullptr;
        if (!(mask & (1u << k))) continue;
        const WORD id = static_cast<WORD>(1000 + k);
        HWND icon = ::CreateWindowEx(0, kIconClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        if (!icon) continue;
        ::SetWindowLongPtr(icon, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(makeIconState(id)));
        const DWORD accepted[] = {kListDragId};
        dragRegister(icon, 40, actionIconDragId(id), accepted, 1, nullptr);
        icons[k] = icon;
        ++count;
    }
    return count;
}

void layoutActionIcons(HWND icons[4], const RECT& area) {
    int n = 0;
    for (int k = 0; k < 4; ++k) n += icons[k] != nullptr;
    if (n == 0) return;
    // There is one gap more than there are icons, so the row is evenly spaced: four icons in a
    // width of 400 give a gap of 51 and x positions 51, 138, 225 and 312. In a narrow area the gap
    // stops at 0.
    const int gap = std::max(0, static_cast<int>((area.right - 36 * n - area.left) / (n + 1)));
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        // k counts only the icons that exist, so absent ones leave no hole in the row.
        if (!icons[i]) continue;
        ::SetWindowPos(icons[i], nullptr, gap + k * (gap + 36), area.bottom - 52, 36, 51, SWP_NOZORDER | SWP_NOACTIVATE);
        ++k;
    }
}

}  // namespace zylgal
