/*
 * Runs a vertical list window with one row per image buffer, each row showing a framed miniature
 * picture, a title and, when there is room, a role column. Items are numbered from 1, and row s
 * shows item first_ + s + 1. Pictures are asked for by notification in loadSlot, owned by the
 * slots and painted from there. Resizing goes through layout and scrolling through scrollTo, which
 * both keep the pictures still in view. The drag handlers share dragItem_, where 255 stands for no
 * item. The window exists only after create, so that call must come before anything that draws,
 * scrolls or loads.
 */
#include "thumb_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <afx/gdi.h>

#include "drag_feedback.h"
#include "drag_support.h"
#include "item_menu.h"
#include "kpx/display.h"
#include "local_strings.h"
#include "page.h"
#include "zylgal/profile_values.h"
#include "role_column.h"
#include "selection.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/drag_service.h"
#include "zylpal/msg_hook.h"
#include "zylpal/palette.h"
#include "zylutil/profile.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr const char* kThumbListClass = "OrvGalleryThumbList";

// DefWindowProc stays the procedure until create swaps in ThumbList::proc, so messages sent during
// CreateWindowEx do not reach the list.
void registerThumbListClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    wc.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kThumbListClass;
    ::RegisterClass(&wc);
    registered = true;
}

bool readThreeNumbers(const char* key, int out[3]) {
    char text[80] = "";
    appGetProfileString(plainString(kSectionImageManager).c_str(), key, "", text, sizeof(text), 3);
    return parseThreeNumbers(text, out);
}

// Shrinks `r` by one pixel on every side after drawing, so a second call nests inside the first
// and a fill afterwards covers only the interior. LineTo leaves out its end point, which gives the
// top right corner the dark colour and the bottom left corner the light one.
void frame3d(HDC dc, RECT& r, int topLeft, int bottomRight) {
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(topLeft));
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(bottomRight));
    HGDIOBJ old = ::SelectObject(dc, light);
    ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
    ::SelectObject(dc, dark);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, r.left, r.bottom - 1);
    ::SelectObject(dc, old);
    ::DeleteObject(light);
    ::DeleteObject(dark);
    ::InflateRect(&r, -1, -1);
}

void fillSys(HDC dc, const RECT& r, int colour) {
    HBRUSH b = ::CreateSolidBrush(::GetSysColor(colour));
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
}

}  // namespace

// One set of sizes shared by all lists. A list takes over changed values only when it next runs
// measure().
ThumbSizes& thumbSizes() {
    static ThumbSizes sizes;
    return sizes;
}

// Both keys must be there and parse, else the sizes stay.
void readThumbSizes() {
    // Read into locals first, so that a bad height entry cannot leave new widths paired with old
    // heights.
    int widths[3], heights[3];
    if (readThreeNumbers(plainString(kKeyMiniXL).c_str(), widths) &&
        readThreeNumbers(plainString(kKeyMiniYL).c_str(), heights)) {
        std::copy(widths, widths + 3, thumbSizes().widths);
        std::copy(heights, heights + 3, thumbSizes().heights);
    }
}

// An index outside 0 to 2 falls back to 0. There is one slot per item, although only the first
// rows_ are in use; layout never shows more rows than items, which keeps its slot indices in
// range.
ThumbList::ThumbList(GalleryPage* page, int itemCount, int sizeIndex)
    : page_(page), itemCount_(itemCount), sizeIndex_(sizeIndex >= 0 && sizeIndex <= 2 ? sizeIndex : 0) {
    readThumbSizes();
    slots_.resize(static_cast<size_t>(std::max(itemCount, 0)));
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].item = static_cast<WORD>(i + 1);
    font_ = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    measure();
}

ThumbList::~ThumbList() {
    for (Slot& s : slots_) emptySlot(s);
    // The hooks leave in the order opposite to their coming.
    delete paletteHandler_;
    // The window may already be gone, destroyed along with its parent. If not, the user data is
    // cleared before DestroyWindow, so the messages of the destruction go to DefWindowProc and not
    // into a half-destroyed list.
    if (::IsWindow(window_)) {
        dragUnregister(window_);
        ::SetWindowLongPtr(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    // Detach comes before the delete because the destructor of a CWnd destroys a window that is
    // still attached to it.
    if (hooked_) hooked_->Detach();
    delete hooked_;
}

void ThumbList::measure() {
    boxWidth_ = thumbSizes().widths[sizeIndex_];
    boxHeight_ = thumbSizes().heights[sizeIndex_];
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font_);
    SIZE wg{};
    ::GetTextExtentPoint32(dc, "Wg", 2, &wg);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The 4 covers the two one-pixel frames above and below the label text. With a text height of
    // 13 and a 64 x 48 box, the line is 17, the cell 74 x 77 and the row 83 pixels high. The 12 in
    // the cell height is 3 above the picture, 4 for its frames, 2 between picture and label, and 3
    // below.
    lineHeight_ = wg.cy + 4;
    cellWidth_ = boxWidth_ + 10;
    cellHeight_ = lineHeight_ + boxHeight_ + 12;
    rowHeight_ = cellHeight_ + 6;
}

// The right and bottom of `rect` are passed on as width and height. Returns null, with nothing
// registered or hooked, when the window cannot be made.
HWND ThumbList::create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    registerThumbListClass();
    window_ = ::CreateWindowEx(WS_EX_CLIENTEDGE, kThumbListClass, "", style, rect.left, rect.top, rect.right, rect.bottom,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!window_) return nullptr;
    ::SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ThumbList::proc));
    // A provisional range; layout at the end of this method sets the real one through
    // setScrollBar.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(itemCount_ - 1, 0), 1, 0, 0};
    ::SetScrollInfo(window_, SB_VERT, &info, FALSE);
    dragRegister(window_, 6200, kListDragId, nullptr, 0, static_cast<HCURSOR>(utlGetStockObject(UTL_STOCK_NODROP)));
    tip_.create(window_);
    hooked_ = new CWnd;
    hooked_->Attach(window_);
    paletteHandler_ = new CPalMsgHandler;
    paletteHandler_->Register(hooked_, nullptr, &tbUpdateGalleryColors);
    RECT client;
    ::GetClientRect(window_, &client);
    // The WM_SIZE of the creation went to DefWindowProc, so the first layout has to be started by
    // hand.
    layout(client.right, client.bottom);
    return window_;
}

// Reads the user data as a list pointer, so it may only be given windows of this class. Null
// before create has stored the pointer and after the destructor has cleared it.
ThumbList* ThumbList::fromWindow(HWND window) {
    return ::IsWindow(window) ? reinterpret_cast<ThumbList*>(::GetWindowLongPtr(window, GWLP_USERDATA)) : nullptr;
}

LRESULT CALLBACK ThumbList::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThumbList* list = fromWindow(window);
    return list ? list->windowProc(message, wParam, lParam) : ::DefWindowProc(window, message, wParam, lParam);
}

// Bounded by the rows in view, not by the number of slots: a slot below the visible part gives
// null.
CBitmap* ThumbList::slotPicture(int slot) const {
    return slot >= 0 && slot < rows_ ? slots_[static_cast<size_t>(slot)].picture : nullptr;
}

WORD ThumbList::slotItem(int slot) const {
    return slot >= 0 && slot < rows_ ? slots_[static_cast<size_t>(slot)].item : 0;
}

// The slot owns its picture, so the GDI bitmap goes first and then the CBitmap object. The item
// number stays, and calling this on an empty slot does no harm.
void ThumbList::emptySlot(Slot& slot) {
    if (slot.picture) {
        slot.picture->DeleteObject();
        delete slot.picture;
    }
    slot.picture = nullptr;
    slot.width = slot.height = 0;
}

// Asks the receivers of TBN_MINIPIC for a picture no larger than the box being requested and takes
// ownership of what comes back. The item number is set even when the page is hidden, but then the
// old picture stays and nothing is asked. With first_ at 5, index 2 stands for item 8.
void ThumbList::loadSlot(int index) {
    Slot& slot = slots_[static_cast<size_t>(index)];
    slot.item = static_cast<WORD>(first_ + index + 1);
    if (!page_ || !page_->isVisiblePage()) return;
    emptySlot(slot);
    tagTBMINIPIC r{window_, TBREQUEST_MAGIC, TBN_MINIPIC, this, slot.item, static_cast<DWORD>(boxWidth_),
                   static_cast<DWORD>(boxHeight_), nullptr};
    tbSendNotification(WM_TBNOTIFY, TBN_MINIPIC, reinterpret_cast<LPARAM>(&r));
    // Remembered so that updatePalette can tell whether the pictures were made for another palette
    // type.
    paletteType_ = palGetActivPaletteType();
    // The request structure is also the answer: number, size and picture are read back from it. A
    // null picture leaves the slot empty, and paint asks again.
    slot.item = r.wItem;
    slot.width = static_cast<int>(r.dwWidth);
    slot.height = static_cast<int>(r.dwHeight);
    slot.picture = static_cast<CBitmap*>(r.pPicture);
    const RECT cell = cellRect(index + 1);
    // cell.top - 3 is the top of the row. The large right edge covers any window width, role
    // column included.
    RECT row{0, cell.top - 3, 32767, cell.top - 3 + rowHeight_};
    ::InvalidateRect(window_, &row, FALSE);
}

// Rows count from 1 here, while slots count from 0. The 36 pixels leave room for the 32 pixel role
// column and a gap of 4. With rows of 83 pixels, row 2 has its cell top at 86.
RECT ThumbList::cellRect(int row) const {
    const int left = roleColumn_ ? 36 : 4;
    const int top = (row - 1) * rowHeight_ + 3;
    return {left, top, left + cellWidth_, top + cellHeight_};
}

// Centres the picture in the box and adds 4 pixels each way for the two frames. A width of 40 in a
// box of 64 runs from cell.left + 15 to cell.left + 59, which is 44.
RECT ThumbList::pictureFrame(int row, int width, int height) const {
    const RECT cell = cellRect(row);
    return {cell.left + 3 + (boxWidth_ - width) / 2, cell.top + 3 + (boxHeight_ - height) / 2,
            cell.left + 7 + (boxWidth_ + width) / 2, cell.top + 7 + (boxHeight_ + height) / 2};
}

// The whole width of a row counts as its item, not just the cell. With rows of 83 pixels and
// first_ at 5, y = 200 lies in row index 2 and gives item 8. Returns 255 for points outside the
// rows; the rows_ test also covers a list that has not been laid out.
WORD ThumbList::itemAt(int x, int y) const {
    if (rows_ == 0 || x < 0 || y < 0) return 255;
    const int row = y / rowHeight_;
    const int item = first_ + row + 1;
    return row < rows_ && item <= itemCount_ ? static_cast<WORD>(item) : 255;
}

void ThumbList::notifyVisibleRange() const {
    if (!page_ || page_->type() != TBTYPE_IMAGE) return;
    if (rows_ > 0)
        dspNotifyMVP(4, static_cast<WPARAM>(rows_), first_ + 1);
    else
        dspNotifyMVP(4, 0, 0);
}

void ThumbList::setScrollBar() {
    SCROLLINFO old{sizeof(old), SIF_POS, 0, 0, 0, 0, 0};
    const bool known = ::GetScrollInfo(window_, SB_VERT, &old) != 0;
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // The last position is the one that fills the window: 10 items in 4 rows allow 0 to 6, so a
    // first_ of 8 is pulled back to 6. When all items fit, the zero range hides the bar and the
    // list returns to position 0.
    if (rows_ < itemCount_) {
        info.nMax = itemCount_ - 1;
        info.nPage = static_cast<UINT>(rows_);
        info.nPos = std::min(first_, itemCount_ - rows_);
    }
    ::SetScrollInfo(window_, SB_VERT, &info, TRUE);
    if (known && info.nPos != first_) scrollTo(info.nPos);
}

// Fits whole rows into the client area. An area without width or height only sets rows_ to 0 and
// keeps the pictures, so a window that grows back loads just the slots that are empty.
void ThumbList::layout(int width, int height) {
    if (width <= 0 || height <= 0) {
        rows_ = 0;
        return;
    }
    // The role column appears only if the box still fits beside it. With a box of 64 and a scroll
    // bar of 17, the width must be at least 119, since 119 - 17 - 32 = 70 exceeds 69.
    roleColumn_ = width - ::GetSystemMetrics(SM_CXVSCROLL) - 32 > boxWidth_ + 5;
    const int rows = std::min({height / rowHeight_, itemCount_, rowLimit()});
    if (rows != rows_) {
        const int old = rows_;
        rows_ = rows;
        for (int s = 0; s < rows; ++s)
            if (!slots_[static_cast<size_t>(s)].picture) loadSlot(s);
        // Slots that dropped out of view give up their bitmaps at once.
        for (int s = rows; s < old; ++s) emptySlot(slots_[static_cast<size_t>(s)]);
    }
    setScrollBar();
    notifyVisibleRange();
    // Cuts off a partial row at the bottom. The resize brings a nested WM_SIZE, and the recursion
    // ends as soon as the height is an exact multiple of the rows.
    if (height != rows_ * rowHeight_) {
        RECT outer, client;
        ::GetWindowRect(window_, &outer);
        ::GetClientRect(window_, &client);
        const int nonClient = (outer.bottom - outer.top) - client.bottom;
        ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, rows_ * rowHeight_ + nonClient,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ThumbList::snapHeight(WINDOWPOS* pos) const {
    // With SWP_NOSIZE the proposed height is ignored by the system, so there is nothing to adjust.
    if (!pos || (pos->flags & SWP_NOSIZE)) return;
    RECT outer, client;
    ::GetWindowRect(window_, &outer);
    ::GetClientRect(window_, &client);
    const int nonClient = std::max(0, static_cast<int>((outer.bottom - outer.top) - client.bottom));
    // With rows of 83 and 4 pixels of border, a proposed 300 holds 3 rows and becomes 253. An
    // image buffer count of 0 sets no limit.
    int rows = std::min(pos->cy / rowHeight_, itemCount_);
    if (const int buffers = tbGetItemCount(TBTYPE_IMAGE)) rows = std::min(rows, buffers);
    pos->cy = rowHeight_ * rows + nonClient;
}

// Slots take over the pictures of the items they showed before the move;
// only items that were not shown are asked for.
void ThumbList::scrollTo(int position) {
    if (position == first_) return;
    std::vector<Slot> moved(static_cast<size_t>(rows_));
    std::vector<bool> taken(static_cast<size_t>(rows_), false);
    for (int s = 0; s < rows_; ++s) {
        // Going from position 2 to 4 with 4 rows, the slots held items 3 to 6 and now need 5 to 8:
        // 5 and 6 are moved over, 3 and 4 freed, 7 and 8 loaded.
        const WORD item = static_cast<WORD>(position + s + 1);
        for (int o = 0; o < rows_; ++o) {
            Slot& old = slots_[static_cast<size_t>(o)];
            if (!taken[static_cast<size_t>(o)] && old.picture && old.item == item) {
                moved[static_cast<size_t>(s)] = old;
                taken[static_cast<size_t>(o)] = true;
                // Ownership passes to `moved`. Without this the loop below would delete a bitmap
                // that is still in use.
                old.picture = nullptr;
                break;
            }
        }
    }
    for (int o = 0; o < rows_; ++o) emptySlot(slots_[static_cast<size_t>(o)]);
    // Must be set before the slots are filled, because loadSlot works out the item number from
    // first_.
    first_ = position;
    for (int s = 0; s < rows_; ++s) {
        slots_[static_cast<size_t>(s)] = moved[static_cast<size_t>(s)];
        slots_[static_cast<size_t>(s)].item = static_cast<WORD>(first_ + s + 1);
        if (!slots_[static_cast<size_t>(s)].picture) loadSlot(s);
    }
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, first_, 0};
    ::SetScrollInfo(window_, SB_VERT, &info, TRUE);
    notifyVisibleRange();
    ::InvalidateRect(window_, nullptr, FALSE);
}

// Turns a scroll code into a zero-based first position and clamps it. Codes without a case, such
// as SB_ENDSCROLL, change nothing.
void ThumbList::onVScroll(int code, int position) {
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window_, SB_VERT, &info);
    int target = first_;
    switch (code) {
    case SB_LINEUP: target -= 1; break;
    case SB_LINEDOWN: target += 1; break;
    case SB_PAGEUP: target -= rows_; break;
    case SB_PAGEDOWN: target += rows_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = position; break;
    default: return;
    }
    // The highest position that still fills the page: with 10 items and 4 rows it is 9 - 4 + 1 =
    // 6.
    const int highest = info.nMax - static_cast<int>(info.nPage) + 1;
    target = std::max(info.nMin, std::min(target, std::max(highest, info.nMin)));
    scrollTo(target);
}

// Passing -1 clears the current item but leaves lastCurrent_, which the badges and the arrow keys
// go by. Returns the item that was current before, or the last known one if there was none; an
// unchanged item returns early unless `force` is set.
int ThumbList::setCurrentItem(int item, bool redraw, bool force) {
    if (item == current_ && !force) return current_;
    const int previous = current_ == -1 ? lastCurrent_ : current_;
    const int old = current_;
    current_ = item;
    if (item != -1) lastCurrent_ = item;
    // Scrolls first, so that the row numbers below are worked out from the final first_.
    ensureVisible(item);
    if (redraw) {
        for (int it : {old, item})
            if (it > first_ && it <= first_ + rows_) {
                RECT cell = cellRect(it - first_);
                RECT row{0, cell.top - 3, 32767, cell.top - 3 + rowHeight_};
                ::InvalidateRect(window_, &row, FALSE);
            }
    }
    return previous;
}

// Sends the scroll through WM_VSCROLL to get the clamping of onVScroll. The item becomes the top
// row where possible; with 10 items and 4 rows, item 9 asks for position 8, gets 6, and ends up
// third. Returns whether a scroll was requested.
bool ThumbList::ensureVisible(int item) {
    if (item == -1 || (item > first_ && item <= first_ + rows_)) return false;
    ::SendMessage(window_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, item - 1), 0);
    return true;
}

int ThumbList::setThumbSize(int index) {
    if (index < 0 || index > 2 || index == sizeIndex_) return sizeIndex_;
    ::InvalidateRect(window_, nullptr, TRUE);
    sizeIndex_ = index;
    measure();
    // The old pictures have the wrong size. They are emptied while rows_ still counts them, and
    // the zero afterwards makes layout see a change and load every visible row anew.
    for (int s = 0; s < rows_; ++s) emptySlot(slots_[static_cast<size_t>(s)]);
    rows_ = 0;
    RECT client;
    ::GetClientRect(window_, &client);
    ::SendMessage(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return index;
}

// Does nothing for an item out of view; its picture is requested when it scrolls in.
void ThumbList::reloadItemPicture(int item) {
    for (int s = 0; s < rows_; ++s)
        if (slots_[static_cast<size_t>(s)].item == item) loadSlot(s);
}

void ThumbList::refreshPictures() {
    for (int s = 0; s < rows_; ++s) loadSlot(s);
}

// Picks the tip by position: one request for the picture, another for the label. An empty string
// means that there is no tip.
std::string ThumbList::tipTextAt(int x, int y) const {
    const WORD item = itemAt(x, y);
    if (item == 255 || !page_ || !page_->isVisiblePage()) return "";
    RECT client;
    ::GetClientRect(window_, &client);
    const POINT p{x, y};
    if (!::PtInRect(&client, p)) return "";
    const int row = item - first_;
    const Slot& slot = slots_[static_cast<size_t>(row - 1)];
    const RECT frame = pictureFrame(row, slot.width, slot.height);
    if (::PtInRect(&frame, p)) {
        char text[80] = "";
        // The length passed is one less than the array, which leaves the last byte for the
        // terminator.
        tagTBTIPTEXT r{window_, TBREQUEST_MAGIC, TBN_PICTURETIP, item, text, 79};
        tbSendNotification(WM_TBNOTIFY, TBN_PICTURETIP, reinterpret_cast<LPARAM>(&r));
        return tipText(text);
    }
    const RECT cell = cellRect(row);
    // Has to match the label rectangle in paintSlot, else the tip area and the drawn label drift
    // apart.
    const RECT label{cell.left + 3, cell.bottom - 3 - lineHeight_, cell.left + boxWidth_ + 7, cell.bottom - 3};
    // Beside a role column only the label itself has this tip. Without the column every point of
    // the row outside the picture has it, and the text gets the item number in front, as in "(8)
    // name".
    if (roleColumn_ && !::PtInRect(&label, p)) return "";
    char text[260] = "";
    tagTBTIPTEXT r{window_, TBREQUEST_MAGIC, TBN_LABELTIP, item, text, 259};
    tbSendNotification(WM_TBNOTIFY, TBN_LABELTIP, reinterpret_cast<LPARAM>(&r));
    char title[40] = "";
    tbGetList(static_cast<WORD>(tbGetVisibleType()), item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    // A tip that only repeats the title already shown in the label is left out.
    if (std::strcmp(text, title) == 0) return "";
    if (roleColumn_) return tipText(text);
    char numbered[300];
    std::snprintf(numbered, sizeof(numbered), "(%d) %s", item, text);
    return tipText(numbered);
}

// Realizes the palette as a background palette and reloads the visible pictures if entries
// changed, if the palette type differs from that of the last load, or on `force`. On a hidden page
// loadSlot returns before it notes the new type, so the difference is still there for a later
// call.
int ThumbList::updatePalette(CPalette* palette, BOOL force) {
    HDC dc = ::GetDC(window_);
    HPALETTE handle = palette ? static_cast<HPALETTE>(palette->GetSafeHandle()) : nullptr;
    HPALETTE old = handle ? ::SelectPalette(dc, handle, TRUE) : nullptr;
    const int changed = handle ? static_cast<int>(::RealizePalette(dc)) : 0;
    if (handle) ::SelectPalette(dc, old, TRUE);
    ::ReleaseDC(window_, dc);
    palSetNumColorChanged(changed);
    if (palGetNumColorChanged() > 0 || changed != 0 || palGetActivPaletteType() != paletteType_ || force)
        for (int s = 0; s < rows_; ++s) loadSlot(s);
    return changed;
}

void ThumbList::onClick(int x, int y) {
    const WORD item = itemAt(x, y);
    if (item == 255) return;
    if (current_ == -1) current_ = lastCurrent_;
    applySelectionRule(item);
    ::SetFocus(window_);
}

void ThumbList::onKeyUp(WPARAM key) {
    if (key == VK_DELETE) {
        const WORD first = page_ ? page_->table().firstSelected() : 0xFFFF;
        if (first != 0xFFFF) deleteSelectedItems(first);
        return;
    }
    if (key != VK_UP && key != VK_DOWN) return;
    // With Shift the selection moves at the end away from the active item. For items 3 to 6, Down
    // with 3 active gives 7, and Up with 6 active gives 2.
    const bool shift = keyHeldAtInput(VK_SHIFT);
    int item = lastCurrent_;
    if (shift && page_) {
        const WORD first = page_->table().firstSelected(), last = page_->table().lastSelected();
        const WORD active = tbGetItem(page_->type(), TBROLE_CURRENT);
        item = active == last ? first : last;
    }
    item += key == VK_DOWN ? 1 : -1;
    // Stops at the first and last item instead of wrapping round.
    item = std::max(1, std::min(item, itemCount_));
    applySelectionRule(static_cast<WORD>(item));
    if (shift) ensureVisible(item);
}

// The table counts from 0 and items from 1, hence the test for item 0 before the subtraction.
bool ThumbList::itemSelected(WORD item) const {
    return page_ && item >= 1 && page_->table().getProperty(item - 1, TBPROP_SELECTION, nullptr) != 0;
}

// The dragged item: the active item when the pressed one is selected.
LRESULT ThumbList::onDragBegin(const tagDRAGSTATE& at) {
    const WORD under = itemAt(at.x, at.y);
    if (under == 255) return 0;
    const WORD visibleType = static_cast<WORD>(tbGetVisibleType());
    const WORD item = itemSelected(under) ? tbGetItem(visibleType, TBROLE_CURRENT) : under;
    if (item == 255 || item == 0) return 0;
    if (liveBufferAlone(page_, item)) return 0;
    // Keeps the button release that follows from being handled as a click.
    buttonDown_ = false;
    dragging_ = true;
    dragIdle_ = false;
    dragItem_ = item;
    dragStart_ = {at.x, at.y};
    // The pressed row, not the dragged item, since outlineGeometry needs the place where the
    // pointer started.
    dragStartItem_ = under;
    tbSetItem(visibleType, TBROLE_DRAG, item);
    return 1;
}

// The cursor for the pointer over a row; the hover item's badge follows it.
LRESULT ThumbList::dragCursorAt(WPARAM state, const tagDRAGSTATE* at) {
    // Decides in order: no item, then the dragged item itself, then a locked or live target, and
    // only then a drop. The protection flags are looked up only while the pointer is over the
    // list.
    const WORD under = at ? itemAt(at->x, at->y) : 255;
    if (under == 255) {
        setHoverItem(255);
        return stockCursorResult(UTL_STOCK_NODROP);
    }
    setHoverItem(state == DRAG_FEEDBACK_LEAVE ? 255 : under);
    bool locked = false;
    if (state == DRAG_FEEDBACK_OVER && page_)
        locked = page_->table().getProperty(under - 1, TBPROP_PROTECTION, nullptr) ||
                 page_->table().getProperty(under - 1, TBPROP_PROTECTION2, nullptr);
    if (under == dragItem_ && dragging_) return stockCursorResult(UTL_STOCK_NODROP);
    if (liveBufferAlone(page_, under) || locked) return stockCursorResult(UTL_STOCK_LOCKED);
    return stockCursorResult(UTL_STOCK_DROP);
}

// The badge of the item under a drag shows it as the drop target.
void ThumbList::setHoverItem(WORD item) {
    if (item == hoverItem_) return;
    const WORD previous = hoverItem_;
    hoverItem_ = item;
    if (!roleColumn_ || !page_) return;
    HDC dc = ::GetDC(window_);
    // Redraws just the two badges concerned, straight to the window, without repainting their
    // rows. 255 and items scrolled out of view are skipped.
    for (WORD it : {previous, item}) {
        const int row = it == 255 ? 0 : it - first_;
        if (row < 1 || row > rows_) continue;
        const bool target = it == item && !liveBufferAlone(page_, it);
        const int badge = target ? 0 : (it == lastCurrent_ ? 1 : 2);
        drawBadge(dc, 3, (row - 1) * rowHeight_ + 8, it - 1, badge,
                  page_->table().getProperty(it - 1, TBPROP_FLAG, nullptr) != 0);
    }
    ::ReleaseDC(window_, dc);
}

OutlineGeometry ThumbList::outlineGeometry() const {
    RECT client;
    ::GetClientRect(window_, &client);
    // The last value must agree with the left edge used in cellRect.
    return {dragStart_.x, dragStart_.y, dragStartItem_, first_, cellWidth_, rowHeight_,
            static_cast<int>(client.right) - cellWidth_, roleColumn_ ? 36 : 4};
}

LRESULT ThumbList::onDragOver(WPARAM state, LPARAM lParam) {
    const ListDragFeedback feedback{window_, page_ ? &page_->table() : nullptr, std::min(cellHeight_, 5), true,
                                    outlineGeometry(), dragging_, dragIdle_};
    // The first callback sets dragItem_ to 255, after which onDragRequest refuses and onDragEnd
    // reports no drop.
    return listDragFeedback(
        feedback, state, lParam, [this] { dragItem_ = 255; },
        [this](WPARAM s, const tagDRAGSTATE* at) { return dragCursorAt(s, at); });
}

LRESULT ThumbList::onDragDrop(HWND source, const tagDRAGSTATE& at) {
    WORD moved = 0;
    const LRESULT result = dropOnItem(window_, source, itemAt(at.x, at.y), &moved);
    // The dragged item may have a new number after the drop; onDragEnd and onDragRequest go on
    // with that one.
    if (moved) dragItem_ = moved;
    buttonDown_ = false;
    return result;
}

// Ends the drag in both paths, but publishes the drag role and reports the drop only if there is
// still a dragged item, and reports it only if a window took it.
LRESULT ThumbList::onDragEnd(HWND took) {
    buttonDown_ = false;
    if (dragItem_ == 255) {
        dragIdle_ = true;
        dragging_ = false;
        return 255;
    }
    tbSetItem(static_cast<WORD>(tbGetVisibleType()), TBROLE_DRAG, dragItem_);
    if (page_ && took) page_->reportDrop(dragGetID(took), dragItem_);
    dragIdle_ = true;
    dragging_ = false;
    return dragItem_;
}

// Object k: the dragged item alone, or the (k+1)-th selected item when the
// dragged item is selected.
LRESULT ThumbList::onDragRequest(tagDRAGITEM& item) {
    if (dragItem_ == 255) return 0;
    if (!itemSelected(dragItem_)) {
        if (item.dwIndex != 0) return 0;
        item.dwItem = dragItem_;
        return 1;
    }
    // page_ needs no test here, because itemSelected is false without a page. With items 2, 5 and
    // 7 selected, indices 0, 1 and 2 yield them in turn, and a result of 255 ends the list.
    const WORD selected = page_->table().selectedAt(static_cast<int>(item.dwIndex));
    if (selected == 255) return 0;
    item.dwItem = selected;
    return 1;
}

// Paints from the outside inwards, since each fill covers what lies beneath it. The picture test
// also vouches for page_, which loadSlot requires before it requests one.
void ThumbList::paintSlot(HDC dc, int index) {
    const Slot& slot = slots_[static_cast<size_t>(index)];
    if (!slot.picture) return;
    const int row = index + 1;
    RECT client;
    ::GetClientRect(window_, &client);
    const RECT rowRect{0, index * rowHeight_, client.right, (index + 1) * rowHeight_};
    const bool selected = page_ && page_->table().getProperty(slot.item - 1, TBPROP_SELECTION, nullptr) != 0;
    // Selection colours the label only, and without the focus it falls back to the button face
    // colour.
    const int back = selected ? (focus_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_BTNHIGHLIGHT;
    const int textColour = selected ? (focus_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : COLOR_BTNTEXT;

    fillSys(dc, rowRect, COLOR_WINDOW);
    if (roleColumn_) paintRoleColumn(dc, {0, rowRect.top, 32, rowRect.bottom}, *page_, slot.item, slot.item == lastCurrent_);

    RECT cell = cellRect(row);
    frame3d(dc, cell, COLOR_BTNFACE, COLOR_WINDOWFRAME);
    frame3d(dc, cell, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    fillSys(dc, cell, COLOR_BTNFACE);

    // Two frames take 2 pixels off each side, which leaves exactly the picture's size and its top
    // left corner for BitBlt.
    RECT frame = pictureFrame(row, slot.width, slot.height);
    frame3d(dc, frame, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    frame3d(dc, frame, COLOR_WINDOWFRAME, COLOR_BTNFACE);
    // The display's palette, in the background for the list, for the copy.
    HDC memory = ::CreateCompatibleDC(dc);
    HPALETTE palette = palGetPaletteHandle(PAL_TYPE_CURRENT);
    HPALETTE oldTarget = palette ? ::SelectPalette(dc, palette, TRUE) : nullptr;
    HPALETTE oldMemory = palette ? ::SelectPalette(memory, palette, FALSE) : nullptr;
    if (palette) {
        ::RealizePalette(dc);
        ::RealizePalette(memory);
    }
    // The bitmap has to be selected out again before the memory DC goes, as GDI does not delete a
    // bitmap that is still selected when emptySlot frees it.
    HGDIOBJ old = ::SelectObject(memory, static_cast<HBITMAP>(*slot.picture));
    ::BitBlt(dc, frame.left, frame.top, slot.width, slot.height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    if (palette) {
        ::SelectPalette(memory, oldMemory, FALSE);
        ::SelectPalette(dc, oldTarget, TRUE);
    }
    ::DeleteDC(memory);

    // Worked out again because frame3d has shrunk `cell`.
    const RECT outer = cellRect(row);
    RECT label{outer.left + 3, outer.bottom - 3 - lineHeight_, outer.left + boxWidth_ + 7, outer.bottom - 3};
    frame3d(dc, label, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    frame3d(dc, label, COLOR_WINDOWFRAME, COLOR_BTNFACE);
    fillSys(dc, label, back);
    ::InflateRect(&label, -1, 0);
    char title[40] = "";
    tbGetList(static_cast<WORD>(tbGetVisibleType()), slot.item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    const bool empty = tbIsEmptyItem(static_cast<WORD>(tbGetVisibleType()), slot.item) != 0;
    HGDIOBJ oldFont = ::SelectObject(dc, font_);
    // An empty item is greyed even when its row is selected.
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(empty ? COLOR_GRAYTEXT : textColour));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, title, -1, &label, DT_SINGLELINE | DT_BOTTOM | DT_CENTER);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, oldFont);
}

void ThumbList::paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window_, &ps);
    RECT client;
    ::GetClientRect(window_, &client);
    RECT below{0, rows_ * rowHeight_, client.right, client.bottom};
    if (below.bottom > below.top) fillSys(dc, below, COLOR_WINDOW);
    for (int s = 0; s < rows_; ++s) {
        // Fetches pictures that could not be had earlier, for instance while the page was hidden.
        // If none comes, the row is filled with the window colour.
        if (!slots_[static_cast<size_t>(s)].picture) loadSlot(s);
        if (slots_[static_cast<size_t>(s)].picture)
            paintSlot(dc, s);
        else
            fillSys(dc, {0, s * rowHeight_, client.right, (s + 1) * rowHeight_}, COLOR_WINDOW);
    }
    ::EndPaint(window_, &ps);
}

LRESULT ThumbList::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tip window sees each message before the list acts on it.
    tip_.relay(message, wParam, lParam, [this](int x, int y) { return tipTextAt(x, y); });
    switch (message) {
    case WM_NOTIFY:
        if (tip_.answer(lParam)) return 0;
        return ::DefWindowProc(window_, message, wParam, lParam);
    case WM_SIZE: layout(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_WINDOWPOSCHANGING: snapHeight(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_PAINT: paint(); return 0;
    // The position travels in 16 bits of the message and is read as signed.
    case WM_VSCROLL: onVScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))); return 0;
    // One row per wheel message, whatever the size of the turn.
    case WM_MOUSEWHEEL: onVScroll(static_cast<SHORT>(HIWORD(wParam)) < 0 ? SB_LINEDOWN : SB_LINEUP, 0); return 0;
    case WM_LBUTTONDOWN: buttonDown_ = true; return 0;
    case WM_LBUTTONUP:
        ::SetFocus(window_);
        // A click needs a press in this window that has not become a drag. The SHORT casts keep
        // coordinates left of or above the window negative, so itemAt rejects them.
        if (buttonDown_) onClick(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        buttonDown_ = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        const WORD item = itemAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        // The item goes in the high word: item 3 is sent as 0x30203.
        if (item != 255) tbSendNotification(WM_TBNOTIFY, TBN_ITEM, (static_cast<LPARAM>(item) << 16) | 0x203);
        return 0;
    }
    case WM_RBUTTONUP: trackItemMenu(window_, lParam); return 0;
    case WM_KEYUP: onKeyUp(wParam); return 0;
    case WM_DRAGBEGIN: return onDragBegin(*reinterpret_cast<const tagDRAGSTATE*>(lParam));
    case WM_DRAGFEEDBACK: return onDragOver(wParam, lParam);
    case WM_DRAGDROP: {
        const HWND source = reinterpret_cast<HWND>(wParam);
        const LRESULT result = onDragDrop(source, *reinterpret_cast<const tagDRAGSTATE*>(lParam));
        // The source is told only after the drop has been carried out, and the result is kept for
        // the return.
        tellSourceDropDone(source, window_);
        return result;
    }
    case WM_DRAGEND: return onDragEnd(reinterpret_cast<HWND>(wParam));
    case WM_DRAGREQUEST: return onDragRequest(*reinterpret_cast<tagDRAGITEM*>(lParam));
    // Stops a dialog from using the arrow keys to move the focus, so that onKeyUp receives them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The colours of selected rows depend on the focus, so the whole list is repainted.
        focus_ = message == WM_SETFOCUS;
        ::InvalidateRect(window_, nullptr, FALSE);
        return 0;
    default: return ::DefWindowProc(window_, message, wParam, lParam);
    }
}

}  // namespace zylgal
