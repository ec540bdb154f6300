/*
 * Puts one owner-drawn list box on a gallery page and passes calls between the two. The list box
 * sends its measure, draw and command messages to the page, which hands rows to the list object
 * for drawing and takes the list box's selection as its current item after a command. In the other
 * direction selectCurrent sets the page's item first and then the row. The tests of list_ cover
 * calls that come before onCreated has made the list.
 */
#include <algorithm>

#include "buffer_list.h"
#include "operand_window.h"
#include "page_kinds.h"
#include "zylgal/tab_container.h"

namespace zylgal {

namespace {

constexpr int kListControlId = 1765;

}  // namespace

BufferPage::BufferPage(WORD type, WORD subtype, DWORD iconMask, int itemCount)
    : GalleryPage(kListPage, type, subtype, iconMask, itemCount) {}

BufferPage::~BufferPage() { delete list_; }

HWND BufferPage::listWindow() const { return list_ ? list_->window() : nullptr; }

int BufferPage::scrollZone() const { return BufferList::rowHeight(); }

// Takes a screen point and answers a 1-based item, while setCurrent and the list box's selection
// count from 0. The list's 255 for no row becomes 0xFFFF here.
WORD BufferPage::itemFromPoint(int x, int y) const {
    if (!list_) return 0xFFFF;
    POINT p{x, y};
    ::ScreenToClient(list_->window(), &p);
    const WORD item = list_->itemAt(p.x, p.y);
    return item == 255 ? 0xFFFF : item;
}

void BufferPage::onCreated() {
    // Set before create, so that messages the list box sends its parent while being created
    // already find the object.
    list_ = new BufferList(this);
    RECT client;
    ::GetClientRect(window(), &client);
    list_->create(window(), {1, 1, client.right - 1, client.bottom - 1});
    list_->selectRow(currentItem());
    layout(client.right, client.bottom);
}

// The list holds whole rows and half a row more, at most the row limit.
void BufferPage::layout(int cx, int cy) {
    if (!list_ || cx <= 0 || cy <= 0) return;
    RECT area{1, 1, cx - 1, cy - 1};
    placeOperandsAndIcons(cx, cy, area, 62);
    const int h = BufferList::rowHeight();
    // With rows 20 pixels high, an area of 110 and a limit of 5 or more, 110 / 20 gives 5 rows and
    // a height of 5 * 20 + 10 = 110.
    const int rows = std::min(std::max<int>((area.bottom - area.top) / h, 0), rowLimit());
    const int height = rows * h + h / 2;
    ::SetWindowPos(list_->window(), nullptr, area.left, area.top, std::max<int>(area.right - area.left, 0), height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    list_->updateTitles();
}

LRESULT BufferPage::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        if (wParam == kListControlId && lParam)
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(BufferList::rowHeight());
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == kListControlId && list_ && lParam) list_->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kListControlId && list_) {
            list_->onNotify(HIWORD(wParam));
            // Read after onNotify, so a selection changed there counts. With no selection the
            // answer is negative and the current item stays.
            const LRESULT selection = ::SendMessage(list_->window(), LB_GETCURSEL, 0, 0);
            if (selection >= 0) setCurrent(static_cast<WORD>(selection));
            return 0;
        }
        break;
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
        if (list_) ::SetFocus(list_->window());
        break;
    default: break;
    }
    return GalleryPage::windowProc(message, wParam, lParam);
}

LRESULT BufferPage::onListRequest(tagTBLISTREQUEST& r) {
    if (r.dwOpcode == 30) {
        r.dwFlag = static_cast<DWORD>(itemCount());
        return 1;
    }
    return GalleryPage::onListRequest(r);
}

void BufferPage::selectCurrent(WORD item) {
    setCurrent(item);
    if (list_) list_->selectRow(item);
}

// The list page repaints an item's row whether or not the table asks to
// invalidate it.
void BufferPage::repaintItem(int index, bool, bool now) {
    if (!list_) return;
    RECT row;
    // An index without a row fails and leaves the rectangle unset, so nothing may be invalidated
    // then.
    if (::SendMessage(list_->window(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) ==
        LB_ERR)
        return;
    ::InvalidateRect(list_->window(), &row, FALSE);
    if (now) ::UpdateWindow(list_->window());
}

DWORD BufferPage::titleWidth(int) const { return list_ ? list_->titleWidth() : 0xFFFFFFFF; }

}  // namespace zylgal
