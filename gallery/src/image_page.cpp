/*
 * Shows a page's items as thumbnails in a ThumbList that onCreated() makes and the page owns.
 * Before that, the methods do nothing or give a neutral answer. Page methods such as
 * selectCurrent() and repaintItem() count items from 0, while the list and the requests count from
 * 1, so 1 is added on the way to the list. Pictures are redrawn by the list; the page only decides
 * which item or row needs it.
 */
#include <algorithm>

#include "page_kinds.h"
#include "thumb_list.h"
#include "zylgal/tab_container.h"

namespace zylgal {

ImagePage::ImagePage(WORD type, WORD subtype, DWORD iconMask, int itemCount)
    : GalleryPage(kGalleryPage, type, subtype, iconMask, itemCount) {}

ImagePage::~ImagePage() { delete list_; }

HWND ImagePage::listWindow() const { return list_ ? list_->window() : nullptr; }

int ImagePage::scrollZone() const { return list_ ? list_->cellHeight() : 0; }

WORD ImagePage::itemFromPoint(int x, int y) const {
    if (!list_) return 0xFFFF;
    // The point comes in screen coordinates, while the list searches in its own.
    POINT p{x, y};
    ::ScreenToClient(list_->window(), &p);
    const WORD item = list_->itemAt(p.x, p.y);
    // The list says 255 for no item, the page 0xFFFF.
    return item == 255 ? 0xFFFF : item;
}

void ImagePage::onCreated() {
    list_ = new ThumbList(this, itemCount(), iconSize());
    RECT client;
    ::GetClientRect(window(), &client);
    list_->create(WS_CHILD | WS_VISIBLE | WS_BORDER, {1, 3, client.right - 2, client.bottom - 6}, window(), 1765);
    layout(client.right, client.bottom);
    table().setFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

void ImagePage::layout(int cx, int cy) {
    // A minimised window reports a size of 0, which must not collapse the list.
    if (!list_ || cx <= 0 || cy <= 0) return;
    RECT area{1, 3, cx - 1, cy - 3};
    placeOperandsAndIcons(cx, cy, area, 54);
    const int width = area.right - area.left, height = area.bottom - area.top;
    // During a layout pass the list window is not moved: it only gets the size in a WM_SIZE marked
    // with kLayoutPassSize.
    if (inLayoutPass()) {
        ::SendMessage(list_->window(), WM_SIZE, kLayoutPassSize, MAKELPARAM(std::max(width, 0), std::max(height, 0)));
        return;
    }
    RECT now;
    ::GetWindowRect(list_->window(), &now);
    // GetWindowRect gives screen coordinates, so only width and height can be compared with
    // `area`.
    if (now.right - now.left != width || now.bottom - now.top != height)
        ::SetWindowPos(list_->window(), nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ImagePage::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENABLE && wParam && list_) ::InvalidateRect(list_->window(), nullptr, FALSE);
    return GalleryPage::windowProc(message, wParam, lParam);
}

// Property 120 repaints an item's picture while this page is the one shown.
LRESULT ImagePage::onRequest(tagTBREQUEST& r) {
    if (r.dwOpcode == 1 && r.wType == type() && r.wProperty == TBPROP_REFRESH) {
        if (list_ && isVisiblePage() && r.wItem >= 1 && r.wItem <= itemCount()) list_->reloadItemPicture(r.wItem);
        // Answered as done even when the item is out of range or the page is hidden, so the base
        // class does not see the request.
        return 1;
    }
    return GalleryPage::onRequest(r);
}

void ImagePage::selectCurrent(WORD item) {
    setCurrent(item);
    if (list_) list_->setCurrentItem(item + 1, true, false);
}

void ImagePage::repaintItem(int index, bool invalidate, bool now) {
    if (!list_ || !(invalidate || now)) return;
    // Turns the item into its row on screen, counted from 1: index 4 with firstVisible() 3 gives
    // row 2. Rows outside the visible ones need no painting.
    const int row = index + 1 - list_->firstVisible();
    if (row < 1 || row > list_->visibleRows()) return;
    RECT cell = list_->cellRect(row);
    // The row begins 3 pixels above its cell. The width of 32767 covers any list, as Windows clips
    // it to the client area.
    RECT rowRect{0, cell.top - 3, 32767, cell.top - 3 + list_->rowHeight()};
    ::InvalidateRect(list_->window(), &rowRect, FALSE);
    if (now) ::UpdateWindow(list_->window());
}

DWORD ImagePage::titleWidth(int) const { return list_ ? static_cast<DWORD>(list_->cellWidth() - 8) : 0xFFFFFFFF; }

void ImagePage::refreshList() {
    if (list_) list_->refreshPictures();
}

}  // namespace zylgal
