/*
 * Shows a page's items as rows of an owner-drawn list box whose messages pass through a subclass
 * procedure first. Row r stands for item r + 1, and 255 means no item. The rows hold only indices:
 * titles, icons and selection marks are read from the page's item table at each paint, so changes
 * go to that table and not to the list box. A mouse press only arms a click; the release applies
 * the selection rule unless a drag began in between. The drag handlers share the dragged index,
 * the hovered row and the dragging flags, and create must have made the window before any of it
 * works.
 */
#include "buffer_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control_subclass.h"
#include "drag_support.h"
#include "item_menu.h"
#include "kpx/buffers.h"
#include "local_strings.h"
#include "page.h"
#include "role_column.h"
#include "selection.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr const char* kBufferListProp = "OrvGalleryBufferList";
constexpr int kListId = 1765;
// Text offset of a badge column without icons; the columns come and go
// with the width.
constexpr int kTextOffset = 37;

void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void textAt(HDC dc, int x, int y, const char* text, HGDIOBJ font) {
    HGDIOBJ old = ::SelectObject(dc, font);
    ::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    ::SelectObject(dc, old);
}

}  // namespace

BufferList::BufferList(GalleryPage* page) : page_(page) {}

BufferList::~BufferList() { destroySubclassedControl(window_, kBufferListProp, base_); }

// The 4 extra pixels leave 2 above the icon, which drawRow places at row.top + 2, and 2 below; a
// 32-pixel icon gives rows of 36.
int BufferList::rowHeight() { return ::GetSystemMetrics(SM_CYICON) + 4; }

HWND BufferList::create(HWND parent, const RECT& rect) {
    window_ = ::CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                   LBS_HASSTRINGS,
                               rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    if (!window_) return nullptr;
    ::SendMessage(window_, LB_SETITEMHEIGHT, 0, rowHeight());
    // From here on messages reach windowProc; those sent while the window was being created went
    // to the plain list box.
    base_ = subclassControl(window_, kBufferListProp, this, &BufferList::proc);
    dragRegister(window_, 6200, kListDragId, nullptr, 0, static_cast<HCURSOR>(utlGetStockObject(UTL_STOCK_NODROP)));
    tip_.create(window_);
    const std::string unused = localString(102);
    for (int i = 0; page_ && i < page_->itemCount(); ++i) {
        // The list has no sort style, so each string is appended and row and item data agree. The
        // placeholder text is never drawn, since drawRow paints the table's title.
        const LRESULT row = ::SendMessage(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unused.c_str()));
        ::SendMessage(window_, LB_SETITEMDATA, static_cast<WPARAM>(row), i);
    }
    RECT client;
    ::GetClientRect(window_, &client);
    // The sizes sent during creation came before the subclass, so the columns are chosen here for
    // the first time.
    onSize(client.right);
    return window_;
}

LRESULT CALLBACK BufferList::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object is found through a property of the window; a message that finds none gets the
    // default handling.
    auto* list = static_cast<BufferList*>(subclassedObject(window, kBufferListProp));
    return list ? list->windowProc(message, wParam, lParam) : ::DefWindowProc(window, message, wParam, lParam);
}

LRESULT BufferList::callBase(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProc(base_, window_, message, wParam, lParam);
}

int BufferList::rowCount() const { return static_cast<int>(::SendMessage(window_, LB_GETCOUNT, 0, 0)); }

int BufferList::topIndex() const { return static_cast<int>(::SendMessage(window_, LB_GETTOPINDEX, 0, 0)); }

// A y above the list counts as its first visible row. The result can lie past the last row, so
// callers compare it with rowCount. With rows of 36, top row 5 and y 80 it is 2 + 5 = 7.
int BufferList::rowAt(int y) const { return std::max(y, 0) / rowHeight() + topIndex(); }

// With 32-pixel icons the text starts at 69 with both columns, at 37 with badges alone and at 4
// with neither.
int BufferList::textOffset() const {
    return (badgeColumn_ ? kTextOffset : 4) + (iconColumn_ ? ::GetSystemMetrics(SM_CXICON) : 0);
}

WORD BufferList::itemAt(int x, int y) const {
    RECT client;
    ::GetClientRect(window_, &client);
    // Points outside the client area must be refused before rowAt, which would turn a negative y
    // into a valid row.
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom) return 255;
    const int row = rowAt(y);
    return row < rowCount() ? static_cast<WORD>(row + 1) : 255;
}

bool BufferList::itemSelected(WORD item) const {
    // Items count from 1 and table entries from 0; the range test keeps 0 and numbers beyond the
    // page's items away from the table.
    return page_ && item >= 1 && item <= page_->itemCount() &&
           page_->table().getProperty(item - 1, TBPROP_SELECTION, nullptr) != 0;
}

void BufferList::onSize(int width) {
    // Icons need more than 148 pixels and badges more than 111, so a narrowing list loses its
    // icons first; at 130 only the badges remain.
    const bool icons = width > 4 * kTextOffset, badges = width > 3 * kTextOffset;
    // A resize that changes neither column needs no repaint of the rows.
    if (icons == iconColumn_ && badges == badgeColumn_) return;
    iconColumn_ = icons;
    badgeColumn_ = badges;
    ::InvalidateRect(window_, nullptr, FALSE);
}

DWORD BufferList::titleWidth() const {
    RECT r;
    ::GetWindowRect(window_, &r);
    // A window 200 wide with both columns, 32-pixel icons and a 17-pixel scroll bar leaves 200 + 1
    // - 69 - 17 - 4 = 111 for the title.
    return static_cast<WORD>((r.right - r.left) + 1 - textOffset() - ::GetSystemMetrics(SM_CXVSCROLL) - 4);
}

void BufferList::selectRow(int index) {
    if (index < 0 || index >= rowCount()) return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so this moves the list's own mark without running the
    // selection rule; callers that want the rule apply it themselves.
    current_ = index;
    ::SendMessage(window_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void BufferList::scrollIntoView(int item) {
    const int h = rowHeight();
    RECT client;
    ::GetClientRect(window_, &client);
    // A last row showing at least half counts as visible: a height of 200 with rows of 36 gives
    // 218 / 36 = 6.
    const int visible = (client.bottom + h / 2) / h;
    const int top = topIndex();
    // The list jumps by nearly a page instead of one row. With 6 visible of 40 rows, item 20 below
    // top row 10 makes row 18 the top, so the item is second from above; item 10 above top row 12
    // gives top row 5, with the item second from below.
    int newTop = top;
    if (item - 1 < top)
        newTop = std::max(item - visible + 1, 0);
    else if (item > top + visible)
        newTop = std::min(item - 2, rowCount() - visible);
    if (newTop != top) ::SendMessage(window_, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(newTop, 0)), 0);
}

void BufferList::updateTitles() {
    for (int r = 0; r < rowCount(); ++r) {
        // LB_GETTEXTLEN answers a negative value for a row that does not exist.
        if (::SendMessage(window_, LB_GETTEXTLEN, static_cast<WPARAM>(r), 0) < 0) continue;
        const WORD buffer = static_cast<WORD>(r + 1);
        // A buffer whose property 1 reads 0 keeps the title the table already has.
        if (!imgGetPropLong(buffer, 1)) continue;
        char title[260] = "";
        imgGetPropStr(buffer, 1, title, sizeof(title));
        // The request goes straight to this list's own page instead of through the container's
        // pages. It may point at the local title because SendMessage returns only after the page
        // has handled it.
        tagTBREQUEST request{};
        request.hSender = containerWindow();
        request.dwMagic = TBREQUEST_MAGIC;
        request.dwOpcode = 1;
        request.wType = TBTYPE_IMAGE;
        request.wItem = buffer;
        request.wProperty = TBPROP_TITLE;
        request.dwValue = reinterpret_cast<DWORD_PTR>(title);
        request.dwResult = 1;
        if (page_) ::SendMessage(page_->window(), WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&request));
    }
}

void BufferList::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) {
        // Item -1 comes from an empty list box that gains or loses the focus. DrawFocusRect
        // inverts the pixels, so the second call removes the frame that the first one drew.
        if (item.itemAction & ODA_FOCUS) {
            RECT r = item.rcItem;
            ::InflateRect(&r, -1, -1);
            ::DrawFocusRect(item.hDC, &r);
        }
        return;
    }
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
    // The item data, not the row number, selects the table entry.
    drawRow(item.hDC, item.rcItem, static_cast<int>(item.itemData), (item.itemState & ODS_SELECTED) != 0);
}

void BufferList::drawRow(HDC dc, const RECT& row, int index, bool listSelected) {
    if (!page_ || index < 0 || index >= page_->itemCount()) return;
    const GalleryItem& record = page_->table().item(index);
    const WORD number = static_cast<WORD>(index + 1);
    const bool empty = tbIsEmptyItem(page_->type(), number) != 0;
    // The list box marks a single row, while the table can mark several; either one makes the row
    // look selected.
    const bool selected = listSelected || record.selected;
    int back, text;
    if (selected) {
        // Without the focus the selection stays visible in the button colour; focus_ is therefore
        // set before the list box handles a focus message.
        back = focus_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
        text = empty ? COLOR_GRAYTEXT : focus_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    } else {
        back = COLOR_WINDOW;
        text = empty ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    }
    fillSolid(dc, row, ::GetSysColor(back));
    if (badgeColumn_) {
        // Badge 1 marks the list box's row, or the current row while nothing selects it; a row
        // that only the table selects gets 2. Badge 0 is left to setHoverRow for a drop target.
        const int badge = selected ? (listSelected ? 1 : 2) : (index == current_ ? 1 : 2);
        drawBadge(dc, row.left + 3, row.top + 7, index, badge, record.changed != 0);
    }
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(text));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    textAt(dc, row.left + textOffset(), row.top, record.title, utlGetStockObject(4));
    textAt(dc, row.left + textOffset(), row.top + iconHeight / 2 + 1, record.second, utlGetStockObject(3));
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    if (record.protectedFlag) drawProtectionMark(dc, row.right - 16, row.top + iconHeight / 2 + 1);
    if (iconColumn_ && record.icon) {
        // Beside the badges a 32-pixel icon covers 33 to 64, which leaves 4 pixels before the text
        // at 69.
        const int x = row.left + (badgeColumn_ ? 33 : 4);
        ::DrawIcon(dc, x, row.top + 2, reinterpret_cast<HICON>(record.icon));
        if (page_->type() == TBTYPE_IMAGE) drawStackMark(dc, x, row.top + 2 + iconHeight - 15, number);
    }
}

std::string BufferList::tipTextAt(int x, int y) const {
    const WORD item = itemAt(x, y);
    if (item == 255) return "";
    char own[260] = "";
    imgGetPropStr(item, 1, own, sizeof(own));
    // Without the badge column the tip always appears and leads with the item number, as in "(3)
    // name".
    if (!badgeColumn_) {
        char numbered[300];
        std::snprintf(numbered, sizeof(numbered), "(%d) %s", item, own);
        return tipText(numbered);
    }
    char shown[40] = "";
    tbGetList(page_ ? page_->type() : TBTYPE_IMAGE, item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(shown));
    // A tip appears only when the buffer's title differs from the one the table shows, for
    // instance because that one was shortened.
    return std::strcmp(own, shown) == 0 ? "" : tipText(own);
}

void BufferList::onNotify(WORD code) {
    if (code == LBN_SELCHANGE) {
        const LRESULT row = ::SendMessage(window_, LB_GETCURSEL, 0, 0);
        if (row < 0) return;
        current_ = static_cast<int>(row);
        applySelectionRule(static_cast<WORD>(row + 1));
    } else if (code == LBN_DBLCLK) {
        const LRESULT row = ::SendMessage(window_, LB_GETCURSEL, 0, 0);
        // The item number goes into the high word: row 2 sends 0x00030203.
        if (row >= 0) tbSendNotification(WM_TBNOTIFY, TBN_ITEM, (static_cast<LPARAM>(row + 1) << 16) | 0x203);
    }
}

void BufferList::onButtonUp(int, int y) {
    const int row = rowAt(y);
    LRESULT selection = ::SendMessage(window_, LB_GETCURSEL, 0, 0);
    // When the list box has lost its own selection, the remembered row is put back before the
    // click is judged.
    if (selection < 0) {
        selectRow(current_);
        selection = current_;
    }
    // A click below the last row only takes the focus and leaves the selection alone.
    if (row >= rowCount() && selection >= 0) {
        ::SetFocus(window_);
        return;
    }
    applySelectionRule(static_cast<WORD>(row + 1));
    ::SetFocus(window_);
}

void BufferList::onKeyDown(WPARAM key) {
    const bool shift = keyHeldAtInput(VK_SHIFT);
    const int step = key == VK_DOWN ? 1 : -1;
    if (shift && page_) {
        const WORD first = page_->table().firstSelected(), last = page_->table().lastSelected();
        const WORD active = tbGetItem(page_->type(), TBROLE_CURRENT);
        // The end of the selected range away from the current item moves. With 3 to 6 selected and
        // 6 current, Up starts from 3 and applies the rule to item 2.
        const int start = active == last ? first : last;
        const int item = std::max(1, std::min(start + step, rowCount()));
        applySelectionRule(static_cast<WORD>(item));
        scrollIntoView(item);
        return;
    }
    // current_ moves before the list box sees the key, so rows painted during that call already
    // compare with the new index.
    current_ = std::max(0, std::min(current_ + step, rowCount() - 1));
    callBase(WM_KEYDOWN, key, 0);
}

LRESULT BufferList::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tip sees every message before the switch, including those that never reach the list box.
    tip_.relay(message, wParam, lParam, [this](int x, int y) { return tipTextAt(x, y); });
    switch (message) {
    case WM_NOTIFY:
        if (tip_.answer(lParam)) return 0;
        return callBase(message, wParam, lParam);
    case WM_SIZE:
        onSize(LOWORD(lParam));
        return callBase(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // The press is kept from the list box, which would otherwise select the row at once; the
        // selection waits for the release, so a press can still become a drag.
        buttonDown_ = true;
        dragging_ = false;
        return 0;
    case WM_LBUTTONUP:
        // The coordinates are signed, since a release can come from above or left of the window.
        if (!dragging_ && buttonDown_) onButtonUp(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        buttonDown_ = false;
        return 0;
    case WM_KEYUP:
        if (wParam == VK_DELETE && page_) {
            const WORD first = page_->table().firstSelected();
            // firstSelected gives 0xFFFF when nothing is selected, and then Delete does nothing.
            if (first != 0xFFFF) deleteSelectedItems(first);
            return 0;
        }
        return callBase(message, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            onKeyDown(wParam);
            return 0;
        }
        return callBase(message, wParam, lParam);
    case WM_RBUTTONUP: trackItemMenu(window_, lParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        focus_ = message == WM_SETFOCUS;
        const LRESULT result = callBase(message, wParam, lParam);
        ::UpdateWindow(window_);
        return result;
    }
    case WM_DRAGBEGIN: return onDragBegin(*reinterpret_cast<const tagDRAGSTATE*>(lParam));
    case WM_DRAGFEEDBACK: return onDragOver(wParam, lParam);
    case WM_DRAGDROP: {
        const HWND source = reinterpret_cast<HWND>(wParam);
        const LRESULT result = onDragDrop(source, *reinterpret_cast<const tagDRAGSTATE*>(lParam));
        tellSourceDropDone(source, window_);
        return result;
    }
    case WM_DRAGEND: return onDragEnd(reinterpret_cast<HWND>(wParam));
    case WM_DRAGREQUEST: return onDragRequest(*reinterpret_cast<tagDRAGITEM*>(lParam));
    default: return callBase(message, wParam, lParam);
    }
}

// Drags: rows as in the thumbnail list, the badge column showing the drop
// target.
LRESULT BufferList::onDragBegin(const tagDRAGSTATE& at) {
    // Even a refused drag cancels the pending click, so the release that follows does not select.
    buttonDown_ = false;
    if (rowCount() == 0) return 0;
    const int row = rowAt(at.y);
    if (row >= rowCount()) return 0;
    dragStart_ = {at.x, at.y};
    dragStartIndex_ = row;
    const WORD type = page_ ? page_->type() : TBTYPE_IMAGE;
    // Pressing on a selected row drags the current item in the name of the whole selection, which
    // onDragRequest then lists; an unselected row is dragged alone. dragStartIndex_ keeps the row
    // actually pressed, for the outline.
    const int index = itemSelected(static_cast<WORD>(row + 1)) ? tbGetItem(type, TBROLE_CURRENT) - 1 : row;
    if (index < 0) return 0;
    if (liveBufferAlone(page_, static_cast<WORD>(index + 1))) return 0;
    dragIndex_ = index;
    dragging_ = true;
    dragIdle_ = false;
    tbSetItem(type, TBROLE_DRAG, static_cast<WORD>(index + 1));
    return 1;
}

void BufferList::setHoverRow(int row) {
    // Feedback for the same row again repaints nothing, which avoids flicker.
    if (row == hoverIndex_) return;
    const int previous = hoverIndex_;
    hoverIndex_ = row;
    if (!badgeColumn_ || !page_) return;
    HDC dc = ::GetDC(window_);
    const int top = topIndex(), h = rowHeight();
    // Only the badges of the row left and the row entered are redrawn, at the offsets drawRow
    // uses. With top row 5 and rows of 36, the badge of row 7 lies at 2 * 36 + 7 = 79. A row that
    // cannot take the drop keeps its ordinary badge.
    for (int r : {previous, row}) {
        if (r < 0 || r < top || r >= rowCount()) continue;
        const bool target = r == row && !liveBufferAlone(page_, static_cast<WORD>(r + 1));
        drawBadge(dc, 3, (r - top) * h + 7, r, target ? 0 : (r == current_ ? 1 : 2),
                  page_->table().item(r).changed != 0);
    }
    ::ReleaseDC(window_, dc);
}

LRESULT BufferList::dragCursorAt(WPARAM state, const tagDRAGSTATE* at) {
    const int row = at ? rowAt(at->y) : -1;
    if (row < 0 || row >= rowCount()) {
        setHoverRow(-1);
        return stockCursorResult(UTL_STOCK_NODROP);
    }
    // Leaving the list clears the hover mark even though the last point still lies on a row.
    setHoverRow(state == DRAG_FEEDBACK_LEAVE ? -1 : row);
    const WORD item = static_cast<WORD>(row + 1);
    bool locked = false;
    if (state == DRAG_FEEDBACK_OVER && page_)
        locked = page_->table().getProperty(row, TBPROP_PROTECTION, nullptr) ||
                 page_->table().getProperty(row, TBPROP_PROTECTION2, nullptr);
    // The dragged row refuses itself before protection is considered, so it shows the no-drop
    // cursor even when it is locked.
    if (row == dragIndex_ && dragging_) return stockCursorResult(UTL_STOCK_NODROP);
    if (liveBufferAlone(page_, item) || locked) return stockCursorResult(UTL_STOCK_LOCKED);
    return stockCursorResult(UTL_STOCK_DROP);
}

OutlineGeometry BufferList::outlineGeometry() const {
    RECT client;
    ::GetClientRect(window_, &client);
    return {dragStart_.x, dragStart_.y, static_cast<WORD>(dragStartIndex_ + 1), topIndex(), 25, rowHeight(),
            static_cast<int>(client.right) - 25, 0};
}

LRESULT BufferList::onDragOver(WPARAM state, LPARAM lParam) {
    const ListDragFeedback feedback{window_, page_ ? &page_->table() : nullptr, std::min(rowHeight(), 5), false,
                                    outlineGeometry(), dragging_, dragIdle_};
    // The shared feedback reaches back through two callbacks: one forgets the dragged index, the
    // other moves the hover badge and picks the cursor.
    return listDragFeedback(
        feedback, state, lParam, [this] { dragIndex_ = -1; },
        [this](WPARAM s, const tagDRAGSTATE* at) { return dragCursorAt(s, at); });
}

LRESULT BufferList::onDragDrop(HWND source, const tagDRAGSTATE& at) {
    const int row = rowAt(at.y);
    WORD moved = 0;
    // A drop below the last row is passed on as item 255.
    const LRESULT result = dropOnItem(window_, source, row < rowCount() ? static_cast<WORD>(row + 1) : 255, &moved);
    if (moved) buttonDown_ = false;
    return result;
}

LRESULT BufferList::onDragEnd(HWND took) {
    buttonDown_ = false;
    // The drop is reported only when a window took it; a cancelled drag just resets the state.
    if (dragIndex_ >= 0 && page_ && took) page_->reportDrop(dragGetID(took), static_cast<WORD>(dragIndex_ + 1));
    dragging_ = false;
    dragIdle_ = true;
    hoverIndex_ = -1;
    // The dragged item's number, or 0 when there was none. dragIndex_ stays set here, so
    // onDragRequest can still name the item afterwards.
    return dragIndex_ + 1;
}

LRESULT BufferList::onDragRequest(tagDRAGITEM& item) {
    if (dragIndex_ < 0 || !page_) return 0;
    const WORD dragged = static_cast<WORD>(dragIndex_ + 1);
    // The asker counts dwIndex up from 0 until the answer is 0. An unselected dragged row is the
    // only item, so any index but 0 ends the list; otherwise the selected items follow until
    // selectedAt gives 255.
    if (!itemSelected(dragged)) {
        if (item.dwIndex != 0) return 0;
        item.dwItem = static_cast<DWORD>(::SendMessage(window_, LB_GETITEMDATA, static_cast<WPARAM>(dragIndex_), 0) + 1);
        return 1;
    }
    const WORD selected = page_->table().selectedAt(static_cast<int>(item.dwIndex));
    if (selected == 255) return 0;
    item.dwItem = selected;
    return 1;
}

}  // namespace zylgal
