// The request functions of the image manager: one record per call, sent to
// the tab pages in the order each function asks for.
#include "zylgal/requests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <afx/winapp.h>
#include <afx/wnd.h>

#include "local_strings.h"
#include "page.h"
#include "zylgal/tab_container.h"
#include "zylutil/messages.h"

namespace zylgal {

namespace {

// Get requests start with this in dwResult, and a page answers by overwriting it; a page that
// answers -1 therefore counts as not having answered.
constexpr DWORD_PTR kNone = static_cast<DWORD_PTR>(-1);

// The window may be destroyed while its handle is kept here, so tbGetTrackingWnd tests it again on
// each read.
HWND g_trackingWindow = nullptr;
POINT g_trackingPoint{-1, -1};
HWND g_registeredWindow = nullptr;
// Read through rowLimit() and changed by tbSetItemCount, which also lays the container out again.
int g_rowLimit = 16;

tagTBREQUEST request(DWORD opcode, WORD type, WORD item = 0, WORD property = 0, DWORD_PTR value = 0,
                     DWORD_PTR result = 0) {
    // Zeroes the fields that are not set below.
    tagTBREQUEST r{};
    r.hSender = containerWindow();
    r.dwMagic = TBREQUEST_MAGIC;
    r.dwOpcode = opcode;
    r.wType = type;
    r.wItem = item;
    r.wProperty = property;
    r.dwValue = value;
    r.dwResult = result;
    r.dwAnswered = static_cast<DWORD>(-1);
    return r;
}

void send(const TabPage& page, tagTBREQUEST& r) {
    // SendMessage returns only after the page has handled the record, so the record may live on
    // the caller's stack and holds the answer afterwards. A page whose window is gone is skipped.
    if (::IsWindow(page.window)) ::SendMessage(page.window, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
}

// Every page in tab order (the count read again after each send: a page may
// add tabs while it answers).
void askAll(tagTBREQUEST& r) {
    for (size_t i = 0; i < pageCount(); ++i) send(*pageAt(i), r);
}

template <class Answered>
void askUntilAnswered(tagTBREQUEST& r, Answered answered) {
    // The same record goes from page to page until `answered` accepts it, so what one page writes
    // is still there for the next.
    for (size_t i = 0; i < pageCount(); ++i) {
        send(*pageAt(i), r);
        if (answered(r)) return;
    }
}

// The visible page first, then every page from the first.
template <class Answered>
void askCurrentFirst(tagTBREQUEST& r, Answered answered) {
    const TabPage* visible = visibleTab();
    // Without a visible tab no page is asked at all, and the record keeps its starting values.
    if (!visible) return;
    send(*visible, r);
    // The second round starts at the first page, so a visible page that did not answer is asked
    // again.
    if (!answered(r)) askUntilAnswered(r, answered);
}

bool resultSet(const tagTBREQUEST& r) { return r.dwResult != kNone; }

// The u32 answer of a "value" get: -1 unanswered, 0 without manager.
LONG askValue(DWORD opcode, WORD type, bool currentFirst) {
    if (!containerExists()) return 0;
    tagTBREQUEST r = request(opcode, type, 0, 0, 0, kNone);
    if (currentFirst)
        askCurrentFirst(r, resultSet);
    else
        askUntilAnswered(r, resultSet);
    // An untouched kNone becomes -1 here.
    return static_cast<LONG>(r.dwResult);
}

void setAll(DWORD opcode, WORD type, DWORD_PTR value, WORD item = 0, DWORD_PTR result = 0) {
    // The type is not checked on this side: each page gets the request, with the type in the
    // record.
    tagTBREQUEST r = request(opcode, type, item, 0, value, result);
    zylgal::askAll(r);
}

}  // namespace

int rowLimit() { return g_rowLimit; }

// The tab of the type whose last-used flag is set (its subtype; 0 when
// none is), the first tab of that type and subtype.
void showLastUsedTab(WORD type) {
    WORD subtype = 0;
    for (size_t i = 0; i < pageCount(); ++i)
        if (pageAt(i)->type == type && pageAt(i)->lastUsed) {
            subtype = pageAt(i)->subtype;
            break;
        }
    // If the type has no tab of that subtype, nothing is selected and the visible tab stays.
    for (size_t i = 0; i < pageCount(); ++i)
        if (pageAt(i)->type == type && pageAt(i)->subtype == subtype) {
            selectTab(i);
            return;
        }
}

}  // namespace zylgal




void tbSetList(WORD type, WORD item, WORD property, DWORD_PTR value, DWORD flag) {
    if (item > 255) return;
    tagTBREQUEST r = zylgal::request(1, type, item, property, value, flag);
    zylgal::askAll(r);
}

LONG_PTR tbGetList(WORD type, WORD item, WORD property, DWORD_PTR parameter) {
    // The caller gets -1 in three cases: no container, an item above 255, or no answer from a
    // page.
    if (!zylgal::containerExists() || item > 255) return -1;
    tagTBREQUEST r = zylgal::request(2, type, item, property, parameter, zylgal::kNone);
    zylgal::askCurrentFirst(r, zylgal::resultSet);
    return static_cast<LONG_PTR>(r.dwResult);
}

void tbSetItem(WORD type, WORD role, WORD item) {
    // The role travels in wItem and the item in wProperty, whatever the field names suggest;
    // tbGetItem finds its answer in wProperty for the same reason.
    tagTBREQUEST r = zylgal::request(3, type, role, item);
    zylgal::askAll(r);
}

WORD tbGetItem(WORD type, WORD role) {
    // 255 marks the request as unanswered, and the caller gets it back when no page fills in an
    // item.
    tagTBREQUEST r = zylgal::request(4, type, role, 255);
    zylgal::askCurrentFirst(r, [](const tagTBREQUEST& q) { return q.wProperty != 255; });
    return r.wProperty;
}

void tbSetConstMode(WORD type, DWORD mode) { zylgal::setAll(5, type, mode); }

void tbGetConst(WORD type, LPSTR buffer, WORD size) {
    if (!buffer || size == 0) return;
    // The buffer's address goes in dwValue and its size in wProperty. All pages are asked, so if
    // several write to the buffer, the last one's text remains.
    tagTBREQUEST r = zylgal::request(6, type, 0, size, reinterpret_cast<DWORD_PTR>(buffer));
    zylgal::askAll(r);
}

void tbSetConst(WORD type, LPCSTR text) {
    if (text) zylgal::setAll(7, type, reinterpret_cast<DWORD_PTR>(text));
}

LONG tbGetMaskActive(WORD type) { return zylgal::askValue(8, type, false); }
void tbSetMaskActive(WORD type, DWORD value) { zylgal::setAll(9, type, value); }
LONG tbGetMaskMode(WORD type) { return zylgal::askValue(10, type, false); }
void tbSetMaskMode(WORD type, DWORD value) { zylgal::setAll(11, type, value); }
// Asks the visible page first, unlike the other value queries here; with a container but no
// visible tab the answer is -1.
LONG tbIsDraggedObjectProtected(WORD type) { return zylgal::askValue(12, type, true); }

void tbSetIconText(WORD type, WORD icon, LPCSTR text) {
    // The icon's id takes the place of the item in the record.
    if (text) zylgal::setAll(13, type, reinterpret_cast<DWORD_PTR>(text), icon, zylgal::kNone);
}

void tbGetIconText(WORD type, WORD icon, LPSTR buffer) {
    if (buffer) zylgal::setAll(14, type, reinterpret_cast<DWORD_PTR>(buffer), icon, zylgal::kNone);
}

LONG tbGetConstMode(WORD type) { return zylgal::askValue(15, type, false); }
LONG tbGetConstBase(WORD type) { return zylgal::askValue(16, type, false); }
void tbSetConstBase(WORD type, DWORD base) { zylgal::setAll(17, type, base); }
void tbSetActive(WORD type, DWORD value) { zylgal::setAll(20, type, value); }
// The second argument travels in dwResult, which here carries input and not an answer.
void tbDisplayChange(DWORD first, DWORD second) { zylgal::setAll(21, 0, first, 0, second); }

WORD tbGetItemCount(WORD type) {
    tagTBREQUEST r = zylgal::request(30, type, 0, 0, 0, zylgal::kNone);
    zylgal::askUntilAnswered(r, zylgal::resultSet);
    // dwResult only tells whether a page answered; the count itself comes back in dwValue.
    return r.dwResult == zylgal::kNone ? 0 : static_cast<WORD>(r.dwValue);
}

LONG_PTR tbShowInfoItem(WORD type) {
    // 0 means there is no container, while -1 means that no page answered.
    if (!zylgal::containerExists()) return 0;
    tagTBREQUEST r = zylgal::request(22, type, 0, 0, 0, zylgal::kNone);
    zylgal::askCurrentFirst(r, zylgal::resultSet);
    return static_cast<LONG_PTR>(r.dwResult);
}

int tbSetFocus(DWORD argument) {
    // Here 0 and not kNone means unanswered, so a page that leaves 0 lets the request go on to the
    // next one.
    tagTBREQUEST r = zylgal::request(24, 0, 0, 0, argument, 0);
    zylgal::askCurrentFirst(r, [](const tagTBREQUEST& q) { return q.dwResult != 0; });
    return r.dwResult != 0 ? 1 : 0;
}

LONG_PTR tbIsEmptyItem(WORD type, WORD item) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    if (!page || !page->notify) return 0;
    tagTBREQUEST r = zylgal::request(25, type, item, 0, 0, zylgal::kNone);
    // Calls the visible tab's callback directly instead of sending a message to the pages. An
    // unanswered request gives 0, the same as an answer of 0.
    page->notify(page->window, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
    return r.dwResult == zylgal::kNone ? 0 : static_cast<LONG_PTR>(r.dwResult);
}

WORD tbGetConstVal(WORD type) {
    char text[40] = "";
    tbGetConst(type, text, sizeof(text));
    char* end = nullptr;
    unsigned long value = 0;
    // A trailing H marks hexadecimal: "1FH" is cut to "1F" and read as 31, while "31" is read as
    // decimal and gives the same number.
    if (char* h = std::strrchr(text, 'H')) {
        *h = 0;
        value = std::strtoul(text, &end, 16);
    } else {
        value = static_cast<unsigned long>(std::strtol(text, &end, 10));
    }
    // Text without digits, as when no page filled the buffer, gives 0.
    return end == text ? 0 : static_cast<WORD>(value);
}

int tbGetVisibleType(void) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    return page ? page->type : -1;
}

int tbGetVisibleSubType(void) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    return page ? page->subtype : -1;
}

int tbGetVisibleStyle(void) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    return page ? page->style : -1;
}

int tbDisplay(int type) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    if (!page) return 0;
    const int visible = page->type;
    // Type -1 only asks, and the type already shown needs no switch.
    if (type == -1 || type == visible) return visible;
    zylgal::showLastUsedTab(static_cast<WORD>(type));
    // The type shown before the switch, so the caller can return to it.
    return visible;
}

BOOL tbSetTab(int type, int subtype) {
    BOOL matched = FALSE;
    for (size_t i = 0; i < zylgal::pageCount(); ++i) {
        const zylgal::TabPage* p = zylgal::pageAt(i);
        if (p->type == type && p->subtype == subtype) {
            zylgal::selectTab(i);
            matched = TRUE;
        }
    }
    return matched;
}

DWORD_PTR tbGetProperty(int tab, int property) {
    // Tab 0 stands for the visible tab; a higher number is the zero-based index of pageAt, so 2 is
    // the third page.
    const zylgal::TabPage* page = tab == 0 ? zylgal::visibleTab() : zylgal::pageAt(static_cast<size_t>(tab));
    if (tab < 0 || !page) return 0;
    switch (property) {
    case 1: return page->type;
    case 2: return page->subtype;
    case 3: return 0;
    case 4: return reinterpret_cast<DWORD_PTR>(page->window);
    default: return 0;
    }
}

LRESULT tbSendNotification(UINT code, WPARAM wParam, LPARAM lParam) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    return page && page->notify ? page->notify(page->window, code, wParam, lParam) : 0;
}

LRESULT tbSendImgNotification(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* frame = AfxGetMainWnd();
    HWND main = frame ? frame->GetSafeHwnd() : nullptr;
    // Goes to the application's main window and not to a tab; 0 when that window does not exist.
    return ::IsWindow(main) ? ::SendMessage(main, message, wParam, lParam) : 0;
}

int tbSetItemCount(int, int count) {
    const int previous = zylgal::g_rowLimit;
    // A count of zero or less only reads the limit, and an unchanged count saves a new layout.
    if (count <= 0 || count == previous) return previous;
    // Stored before the new layout so that rowLimit() already gives the new number while it runs.
    zylgal::g_rowLimit = count;
    zylgal::relayoutContainer();
    return previous;
}

BOOL tbRegister(int, HWND window) {
    zylgal::g_registeredWindow = window;
    return TRUE;
}

HWND tbGetRegisteredWnd(void) { return ::IsWindow(zylgal::g_registeredWindow) ? zylgal::g_registeredWindow : nullptr; }

int tbIsProtectedWarning(HWND owner, WORD type, WORD item) {
    // Text 602 is for graphs and 601 for other types; the item number is passed along as the
    // message's argument.
    return utlWarning(zylgal::libraryInstance(), owner, zylgal::languageOffset() + (type == TBTYPE_GRAPH ? 602 : 601), MB_OK | MB_ICONHAND,
                      static_cast<unsigned>(item));
}

HWND tbGetTrackingWnd(void) { return ::IsWindow(zylgal::g_trackingWindow) ? zylgal::g_trackingWindow : nullptr; }

ULONGLONG tbGetTrackingPoint(void) {
    // x fills the low and y the high 32 bits: (10, 20) gives 0x140000000A. The casts to DWORD keep
    // a negative x from spreading its sign into y; (-1, -1) sets all 64 bits.
    return static_cast<ULONGLONG>(static_cast<DWORD>(zylgal::g_trackingPoint.x)) |
           (static_cast<ULONGLONG>(static_cast<DWORD>(zylgal::g_trackingPoint.y)) << 32);
}

HWND tbSetTracking(HWND window, int x, int y) {
    const HWND previous = zylgal::g_trackingWindow;
    // A handle that is not a window is stored as null, but the point is stored in either case.
    zylgal::g_trackingWindow = ::IsWindow(window) ? window : nullptr;
    zylgal::g_trackingPoint = {x, y};
    return previous;
}

void tbClearTracking(void) { tbSetTracking(nullptr, -1, -1); }

WORD tbGetFBFromPoint(BYTE type, int x, int y) {
    const zylgal::TabPage* page = zylgal::visibleTab();
    // Type 255 matches whatever page is visible; another type must be that page's own.
    if (!page || !page->page || (type != 255 && type != page->type)) return 0xFFFF;
    const HWND under = ::WindowFromPoint(POINT{x, y});
    // If a window that does not belong to the page covers the point, no item is reported, even
    // though the page lies underneath.
    if (under != page->window && !::IsChild(page->window, under)) return 0xFFFF;
    return page->page->itemFromPoint(x, y);
}
