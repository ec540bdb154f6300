/*
 * Runs the window of a gallery page, which holds the operand state, the icon state and the item
 * table and answers requests sent to it as messages. proc finds the object through the window's
 * user data, windowProc checks the magic number, and onRequest filters by type and dispatches on
 * the opcode; answers go back in the caller's struct. Operand, current and drag items are 1-based
 * in role requests and 0-based inside, with 0 outside meaning none. Display settings are read in
 * the constructor and written back in the destructor.
 */
#include "page.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "kpx/buffers.h"
#include "local_strings.h"
#include "operand_window.h"
#include "zylbase/properties.h"
#include "zylgal/tab_container.h"
#include "zylutil/profile.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr const char* kPageClass = "OrvGalleryPage";
// All bits set, so that "no such item" differs from a property whose value is 0.
constexpr DWORD_PTR kUnanswered = static_cast<DWORD_PTR>(-1);

void registerPageClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    // The class starts with the default procedure; create puts proc in its place once the object
    // is attached.
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPageClass;
    ::RegisterClass(&wc);
    registered = true;
}

// The result indexes the icon arrays and shifts the mask, so callers must rule out -1 first.
int iconIndex(WORD id) { return id >= 1000 && id <= 1003 ? id - 1000 : -1; }

// The requests that name no item type.
bool typeFree(DWORD opcode) { return opcode >= 21 && opcode <= 24; }

}  // namespace

GalleryPage::GalleryPage(WORD style, WORD type, WORD subtype, DWORD iconMask, int itemCount)
    : style_(style),
      type_(type),
      subtype_(subtype),
      iconMask_(iconMask),
      table_(itemCount, static_cast<HFONT>(utlGetStockObject(4))) {
    const std::string section = settingsSection();
    iconsForced_ = appGetProp(64982) != 0;
    // Forcing the icons off forces the operands off too, but not the other way round.
    operandsForced_ = iconsForced_ || appGetProp(64975) != 0;
    // A forced setting hides the part without reading the stored value, and the destructor then
    // leaves that value alone, so the user's choice survives.
    showIcons_ = !iconsForced_ && appGetProfileInt(section.c_str(), plainString(kKeyShowIcons).c_str(), 1, 3) != 0;
    showOperands_ =
        !operandsForced_ && appGetProfileInt(section.c_str(), plainString(kKeyShowOperands).c_str(), 1, 3) != 0;
    if (style_ == kGalleryPage) {
        iconSize_ = appGetProfileInt(section.c_str(), plainString(kKeyIconSize).c_str(), 0, 3);
        // A stored value outside 0 to 2 falls back to 0.
        if (iconSize_ < 0 || iconSize_ > 2) iconSize_ = 0;
    }
}

GalleryPage::~GalleryPage() {
    const std::string section = settingsSection();
    if (!iconsForced_) appWriteProfileInt(section.c_str(), plainString(kKeyShowIcons).c_str(), showIcons_, 1);
    if (!operandsForced_) appWriteProfileInt(section.c_str(), plainString(kKeyShowOperands).c_str(), showOperands_, 1);
    if (style_ == kGalleryPage) appWriteProfileInt(section.c_str(), plainString(kKeyIconSize).c_str(), iconSize_, 1);
    // The user data is cleared first, so that messages sent during DestroyWindow reach the default
    // procedure and not an object that is being destroyed.
    if (::IsWindow(window_)) {
        ::SetWindowLongPtr(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

// Type 1 with subtype 0 ends in "_1_0", so each pair of type and subtype has settings of its own.
// The constructor and the destructor must build the same name.
std::string GalleryPage::settingsSection() const {
    char section[64];
    std::snprintf(section, sizeof(section), "%s_%d_%d", plainString(kSectionImageManager).c_str(), type_, subtype_);
    return section;
}

HWND GalleryPage::create(HWND parent, const RECT& rect) {
    registerPageClass();
    // The window starts hidden and disabled. The object is attached before the procedure is
    // swapped, so proc never runs first without its page.
    window_ = ::CreateWindowEx(0, kPageClass, "", WS_CHILD | WS_CLIPCHILDREN | WS_DISABLED, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    if (!window_) return nullptr;
    ::SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GalleryPage::proc));
    table_.setPage(window_);
    operandWindow_ = createOperandWindow(this, window_);
    if (operandWindow_ && showOperands_) ::ShowWindow(operandWindow_, SW_SHOW);
    createActionIcons(this, window_, iconMask_, icons_);
    // The icons are created visible, unlike the operand window, so here it is the hidden case that
    // needs a call.
    for (HWND icon : icons_)
        if (icon && !showIcons_) ::ShowWindow(icon, SW_HIDE);
    // Called last, when the table knows its window and the strip and icons exist.
    onCreated();
    return window_;
}

// Pass only page windows: IsWindow proves that the handle lives, not that its user data is a
// GalleryPage.
GalleryPage* GalleryPage::fromWindow(HWND window) {
    return ::IsWindow(window) ? reinterpret_cast<GalleryPage*>(::GetWindowLongPtr(window, GWLP_USERDATA)) : nullptr;
}

LRESULT CALLBACK GalleryPage::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    GalleryPage* page = reinterpret_cast<GalleryPage*>(::GetWindowLongPtr(window, GWLP_USERDATA));
    return page ? page->windowProc(message, wParam, lParam) : ::DefWindowProc(window, message, wParam, lParam);
}

LRESULT GalleryPage::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TBREQUEST:
        // A wrong magic number or a null struct gives -1, the same answer as an unknown opcode.
        if (wParam != TBREQUEST_MAGIC || !lParam) return -1;
        return onRequest(*reinterpret_cast<tagTBREQUEST*>(lParam));
    case WM_TBLISTREQUEST:
        if (wParam != TBLISTREQUEST_MAGIC || !lParam) return -1;
        return onListRequest(*reinterpret_cast<tagTBLISTREQUEST*>(lParam));
    case WM_SIZE: layout(LOWORD(lParam), HIWORD(lParam)); return 0;
    default: return ::DefWindowProc(window_, message, wParam, lParam);
    }
}

bool GalleryPage::isVisiblePage() const {
    return tbGetVisibleType() == type_ && tbGetVisibleSubType() == subtype_;
}

bool GalleryPage::hasIcon(WORD id) const {
    const int i = iconIndex(id);
    return i >= 0 && (iconMask_ & (1u << i)) != 0;
}

// An icon the page does not have counts as disabled; testing that first also keeps the index from
// being -1.
bool GalleryPage::iconDisabled(WORD id) const { return !hasIcon(id) || iconDisabled_[static_cast<size_t>(iconIndex(id))]; }

void GalleryPage::setIconDisabled(WORD id, bool disabled) {
    if (hasIcon(id)) iconDisabled_[static_cast<size_t>(iconIndex(id))] = disabled;
}

int GalleryPage::setIconText(WORD id, const char* text) {
    if (!hasIcon(id)) return 0;
    // 259 characters and the terminator fill the 260 byte buffers used to read the text back. A
    // null text clears it.
    iconTexts_[static_cast<size_t>(iconIndex(id))] = std::string(text ? text : "").substr(0, 259);
    // The icon reads its text from the page while painting, so the text is stored first and then
    // painted at once.
    if (HWND icon = actionIcon(id)) {
        ::InvalidateRect(icon, nullptr, FALSE);
        ::UpdateWindow(icon);
    }
    return 1;
}

HWND GalleryPage::actionIcon(WORD id) const {
    const int i = iconIndex(id);
    return i >= 0 ? icons_[i] : nullptr;
}

// Cuts the room for the strip and the icons out of the list rectangle, and only for parts that are
// shown. With a strip height of 39, the strip starts at 11 and the list's top moves down by 58.
void GalleryPage::placeOperandsAndIcons(int cx, int cy, RECT& list, int iconRoom) {
    const int height = operandWindowHeight() + 2;
    if (operandWindow_) {
        ::SetWindowPos(operandWindow_, nullptr, 2, 2 + height / 4, std::max(cx - 4, 0), height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (showOperands_) list.top += height * 3 / 2;
    }
    if (showIcons_) {
        list.bottom -= iconRoom;
        layoutActionIcons(icons_, RECT{0, 0, cx, cy});
    }
}

int GalleryPage::iconText(WORD id, char* buffer, size_t size) const {
    if (!hasIcon(id) || !buffer || size == 0) return 0;
    std::snprintf(buffer, size, "%s", iconTexts_[static_cast<size_t>(iconIndex(id))].c_str());
    return 1;
}

// Turns a drag id back into a notification code, the reverse of actionIconDragId, and sends it
// with the item in the high word and 5 in the low one. Other drag ids are ignored.
void GalleryPage::reportDrop(DWORD dragId, WORD item, bool iconsOnly) {
    const LPARAM value = (static_cast<LPARAM>(item) << 16) | 5;
    WORD code = 0;
    switch (dragId) {
    case 8: code = TBN_FOREIGNDROP; break;
    case 1: code = 1000; break;
    case 128: code = 1001; break;
    case 2: code = 1002; break;
    case 512: code = 1003; break;
    default: return;
    }
    // With iconsOnly set, a drop on a disabled icon is dropped silently; a foreign drop is not
    // held back by this test.
    if (iconsOnly && code != TBN_FOREIGNDROP && iconDisabled(code)) return;
    tbSendNotification(WM_TBNOTIFY, code, value);
}

// 0xFFFF means that no item lies at the point.
WORD GalleryPage::itemFromPoint(int, int) const { return 0xFFFF; }

void GalleryPage::selectCurrent(WORD item) { current_ = item; }

void GalleryPage::repaintItem(int, bool, bool) {}

DWORD GalleryPage::titleWidth(int) const { return 0xFFFFFFFF; }

bool GalleryPage::takeFocus() {
    HWND target = listWindow() ? listWindow() : window_;
    ::SetFocus(target);
    return true;
}

LRESULT GalleryPage::onListRequest(tagTBLISTREQUEST& r) {
    switch (r.dwOpcode) {
    case 1: repaintItem(static_cast<int>(r.dwIndex), r.dwFlag != 0, r.dwChanged != 0); return 1;
    // The width goes back in dwFlag, which is an input for opcode 1.
    case 2: r.dwFlag = titleWidth(static_cast<int>(r.dwIndex)); return 1;
    default: return -1;
    }
}

LRESULT GalleryPage::answerRole(tagTBREQUEST& r, bool set) {
    // In role requests wItem holds the role and wProperty the item.
    const WORD role = r.wItem;
    if (!set) {
        // A slot holding the constant (-1) is reported as 0. Unknown roles give 0 as well.
        const int slot = slotOfRole(role);
        if (slot >= 0)
            r.wProperty = static_cast<WORD>(operands_.operands[slot] + 1);
        else if (role == TBROLE_CURRENT || role == TBROLE_ACTIVE)
            r.wProperty = static_cast<WORD>(current_ + 1);
        else if (role == TBROLE_DRAG)
            r.wProperty = static_cast<WORD>(drag_ + 1);
        else
            r.wProperty = 0;
        return 1;
    }
    const WORD item = r.wProperty;
    const int slot = slotOfRole(role);
    if (slot >= 0) {
        // An item out of range, 0 included, leaves the operand as it was, so the constant cannot
        // be chosen this way.
        if (item >= 1 && item <= itemCount()) operands_.operands[slot] = static_cast<SHORT>(item - 1);
        if (operandWindow_) ::InvalidateRect(operandWindow_, nullptr, FALSE);
    } else if (role == TBROLE_CURRENT || role == TBROLE_ACTIVE) {
        if (item < 1 || item > itemCount()) return 1;
        // Compared before selectCurrent runs, since that call overwrites current_.
        const bool changed = current_ != item - 1;
        selectCurrent(static_cast<WORD>(item - 1));
        const WORD first = table_.firstSelected();
        const WORD last = table_.lastSelected();
        // The multiple selection is dropped when the current item changes, or when the table still
        // has more than one item selected, which shows as a first and last that differ.
        if (changed || (first != 0xFFFF && first != last)) tbSendNotification(WM_TBNOTIFY, TBN_CLEARMULTISEL, 0);
    } else if (role == TBROLE_DRAG && style_ == kGalleryPage) {
        if (item >= 1 && item <= itemCount()) setDragItem(static_cast<WORD>(item - 1));
    }
    return 1;
}

LRESULT GalleryPage::answerOperand(tagTBREQUEST& r) {
    // Opcodes that only read do not repaint, nor does a new base, which the strip does not show.
    // Invalidating before the change is enough, because the paint comes later and reads the new
    // state.
    if (operandWindow_ && r.dwOpcode != 6 && r.dwOpcode != 8 && r.dwOpcode != 10 && r.dwOpcode < 15)
        ::InvalidateRect(operandWindow_, nullptr, FALSE);
    switch (r.dwOpcode) {
    case 5: operands_.constMode = static_cast<DWORD>(r.dwValue); break;
    // Here wProperty is the size of the caller's buffer.
    case 6: operands_.constText(reinterpret_cast<char*>(r.dwValue), r.wProperty); break;
    case 7: operands_.setConstText(reinterpret_cast<const char*>(r.dwValue)); break;
    case 8: r.dwResult = operands_.maskActive; break;
    case 9: operands_.maskActive = static_cast<DWORD>(r.dwValue); break;
    case 10: r.dwResult = operands_.maskMode; break;
    case 11: operands_.maskMode = static_cast<DWORD>(r.dwValue); break;
    case 15: r.dwResult = operands_.constMode; break;
    case 16: r.dwResult = operands_.constBase; break;
    case 17: operands_.constBase = static_cast<DWORD>(r.dwValue); break;
    }
    return 1;
}

// Asks the visible tab's callback whether the dragged item is protected.
LRESULT GalleryPage::answerProtectionQuery(tagTBREQUEST& r) {
    // The query lives on the stack, so it must be answered before tbSendNotification returns. If
    // nobody fills it in, the result stays 0.
    tagTBREQUEST query{};
    query.hSender = window_;
    query.dwMagic = TBREQUEST_MAGIC;
    query.dwOpcode = 28;
    // An info page asks about item 1; other pages ask about the dragged item.
    query.wItem = style_ == kInfoPage ? 1 : static_cast<WORD>(drag_ + 1);
    tbSendNotification(WM_TBNOTIFY, TBN_PROTECTED, reinterpret_cast<LPARAM>(&query));
    r.dwResult = query.dwResult;
    return 1;
}

LRESULT GalleryPage::answerShowInfo(tagTBREQUEST& r) {
    if (style_ == kInfoPage || (type_ != TBTYPE_IMAGE && type_ != TBTYPE_GRAPH)) return 1;
    WORD item = static_cast<WORD>(current_ + 1);
    const ULONGLONG point = tbGetTrackingPoint();
    // The point is packed with x in the low and y in the high 32 bits; the casts through DWORD
    // bring back negative coordinates.
    const int x = static_cast<int>(static_cast<DWORD>(point)), y = static_cast<int>(static_cast<DWORD>(point >> 32));
    // With both coordinates at -1, the current item is used. Otherwise the point is converted to
    // screen coordinates if a tracking window exists, and the item under it is taken.
    if (x != -1 || y != -1) {
        POINT screen{x, y};
        if (HWND tracking = tbGetTrackingWnd()) ::ClientToScreen(tracking, &screen);
        item = itemFromPoint(screen.x, screen.y);
    }
    r.dwResult = static_cast<DWORD_PTR>(tbSendNotification(WM_TBNOTIFY, TBN_SHOWINFO, item));
    return 1;
}

LRESULT GalleryPage::onRequest(tagTBREQUEST& r) {
    // A request for another type returns 1 with its struct untouched; -1 is kept for opcodes that
    // are unknown here.
    if (!typeFree(r.dwOpcode) && r.wType != type_) return 1;
    const int count = itemCount();
    switch (r.dwOpcode) {
    case 1:
        // For this opcode dwResult is an input, passed on as the last argument.
        if (r.wItem >= 1 && r.wItem <= count) table_.setProperty(r.wItem - 1, r.wProperty, r.dwValue, static_cast<DWORD>(r.dwResult));
        return 1;
    case 2:
        if (r.wItem < 1 || r.wItem > count)
            r.dwResult = kUnanswered;
        else
            r.dwResult = table_.getProperty(r.wItem - 1, r.wProperty, reinterpret_cast<char*>(r.dwValue));
        return 1;
    case 3: return answerRole(r, true);
    case 4: return answerRole(r, false);
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 15: case 16: case 17: return answerOperand(r);
    case 12: return answerProtectionQuery(r);
    case 13: setIconText(r.wItem, reinterpret_cast<const char*>(r.dwValue)); return 1;
    // The request carries no size, so the caller's buffer must hold 260 bytes.
    case 14: iconText(r.wItem, reinterpret_cast<char*>(r.dwValue), 260); return 1;
    case 20:
        if (tbGetVisibleSubType() == subtype_) selectCurrent(current_);
        return 1;
    case 21: refreshList(); return 1;
    case 22: return answerShowInfo(r);
    case 23:
        // The icon size matters only in the gallery style, the one style for which the constructor
        // reads it.
        r.dwValue = style_ == kGalleryPage ? (iconSize_ == 2 ? 300 : iconSize_ == 1 ? 250 : 230) : 230;
        r.dwResult = 2000;
        r.dwAnswered = 1;
        return 1;
    case 24:
        if (takeFocus()) r.dwResult = 1;
        return 1;
    case 25:
        // On a page whose subtype is not the visible one, dwResult keeps the caller's value.
        if (tbGetVisibleSubType() == subtype_ && r.wItem >= 1) r.dwResult = bmpGetType(r.wItem) == 0 ? 1 : 0;
        return 1;
    case 30:
        r.dwValue = static_cast<DWORD_PTR>(count);
        r.dwResult = 1;
        return 1;
    default: return -1;
    }
}

}  // namespace zylgal
