// The request functions of the image manager: one record per call, sent to
// the tab pages in the order each function asks for.
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

#include <vector>

#include "zylutil/messages.h"

namespace zylgal {

namespace {

struct Container {
    std::vector<TabPage> pages;
    size_t visible = 0;
};

Container*& container() {
    static Container* c = nullptr;
    return c;
}

HWND g_trackingWindow = nullptr;
POINT g_trackingPoint{-1, -1};

HINSTANCE galleryInstance() { return winModuleFromAddress(reinterpret_cast<const void*>(&galleryInstance)); }

tagTBREQUEST request(DWORD opcode, WORD type, WORD item = 0, WORD property = 0, DWORD_PTR value = 0,
                     DWORD_PTR result = 0) {
    tagTBREQUEST r{};
    r.hSender = nullptr;
    r.dwMagic = TBREQUEST_MAGIC;
    r.dwOpcode = opcode;
    r.wType = type;
    r.wItem = item;
    r.wProperty = property;
    r.dwValue = value;
    r.dwResult = result;
    return r;
}

void send(const TabPage& page, tagTBREQUEST& r) {
    if (::IsWindow(page.window)) ::SendMessage(page.window, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
}

// Every page in tab order (the count read again after each send).
void askAll(tagTBREQUEST& r) {
    for (size_t i = 0; container() && i < container()->pages.size(); ++i) send(container()->pages[i], r);
}

template <class Answered>
void askUntilAnswered(tagTBREQUEST& r, Answered answered) {
    for (size_t i = 0; container() && i < container()->pages.size(); ++i) {
        send(container()->pages[i], r);
        if (answered(r)) return;
    }
}

// The visible page first, then every page from the first.
template <class Answered>
void askCurrentFirst(tagTBREQUEST& r, Answered answered) {
    Container* c = container();
    if (!c || c->pages.empty()) return;
    send(c->pages[c->visible], r);
    if (!answered(r)) askUntilAnswered(r, answered);
}

const TabPage* visiblePage() {
    Container* c = container();
    return c && c->visible < c->pages.size() ? &c->pages[c->visible] : nullptr;
}

constexpr DWORD_PTR kNone = static_cast<DWORD_PTR>(-1);

}  // namespace

bool createContainer() {
    if (!container()) container() = new Container;
    return true;
}

void destroyContainer() {
    delete container();
    container() = nullptr;
}

bool containerExists() { return container() != nullptr; }

bool addPage(const TabPage& page) {
    if (!container() || !page.window) return false;
    container()->pages.push_back(page);
    return true;
}

void removePage(HWND window) {
    Container* c = container();
    if (!c) return;
    std::erase_if(c->pages, [window](const TabPage& p) { return p.window == window; });
    if (c->visible >= c->pages.size()) c->visible = 0;
}

bool setVisiblePage(size_t index) {
    if (!container() || index >= container()->pages.size()) return false;
    container()->visible = index;
    return true;
}

}  // namespace zylgal

void tbSetList(WORD type, BYTE item, WORD property, DWORD_PTR value, DWORD flag) {
    tagTBREQUEST r = zylgal::request(1, type, item, property, value, flag);
    zylgal::askAll(r);
}

LONG_PTR tbGetList(WORD type, BYTE item, WORD property, DWORD_PTR parameter) {
    if (!zylgal::containerExists()) return -1;
    tagTBREQUEST r = zylgal::request(2, type, item, property, parameter, zylgal::kNone);
    zylgal::askCurrentFirst(r, [](const tagTBREQUEST& q) { return q.dwResult != zylgal::kNone; });
    return static_cast<LONG_PTR>(r.dwResult);
}

void tbSetItem(WORD type, WORD role, WORD item) {
    tagTBREQUEST r = zylgal::request(3, type, role, item);
    zylgal::askAll(r);
}

WORD tbGetItem(WORD type, WORD role) {
    tagTBREQUEST r = zylgal::request(4, type, role, 255);
    zylgal::askCurrentFirst(r, [](const tagTBREQUEST& q) { return q.wProperty != 255; });
    return r.wProperty;
}

WORD tbGetItemCount(WORD type) {
    tagTBREQUEST r = zylgal::request(30, type, 0, 0, 0, zylgal::kNone);
    zylgal::askUntilAnswered(r, [](const tagTBREQUEST& q) { return q.dwResult != zylgal::kNone; });
    return r.dwResult == zylgal::kNone ? 0 : static_cast<WORD>(r.dwValue);
}

LONG_PTR tbShowInfoItem(WORD type) {
    if (!zylgal::containerExists()) return 0;
    tagTBREQUEST r = zylgal::request(22, type, 0, 0, 0, zylgal::kNone);
    zylgal::askCurrentFirst(r, [](const tagTBREQUEST& q) { return q.dwResult != zylgal::kNone; });
    return static_cast<LONG_PTR>(r.dwResult);
}

LONG_PTR tbIsEmptyItem(WORD type, WORD item) {
    const zylgal::TabPage* page = zylgal::visiblePage();
    if (!page || !page->notify) return 0;
    tagTBREQUEST r = zylgal::request(25, type, item, 0, 0, zylgal::kNone);
    page->notify(page->window, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
    return r.dwResult == zylgal::kNone ? 0 : static_cast<LONG_PTR>(r.dwResult);
}

int tbGetVisibleType(void) {
    const zylgal::TabPage* page = zylgal::visiblePage();
    return page ? page->type : -1;
}

int tbDisplay(int type) {
    const zylgal::TabPage* page = zylgal::visiblePage();
    if (!page) return 0;
    const int visible = page->type;
    if (type == -1 || type == visible) return visible;
    auto& pages = zylgal::container()->pages;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].type == type) {
            zylgal::setVisiblePage(i);
            return visible;
        }
    return visible;
}

LRESULT tbSendNotification(UINT code, WPARAM wParam, LPARAM lParam) {
    const zylgal::TabPage* page = zylgal::visiblePage();
    return page && page->notify ? page->notify(page->window, code, wParam, lParam) : 0;
}

int tbIsProtectedWarning(HWND owner, WORD type, WORD item) {
    return utlWarning(zylgal::galleryInstance(), owner, type == TBTYPE_GRAPH ? 602 : 601, MB_OK | MB_ICONHAND,
                      static_cast<unsigned>(item));
}

HWND tbGetTrackingWnd(void) { return ::IsWindow(zylgal::g_trackingWindow) ? zylgal::g_trackingWindow : nullptr; }

ULONGLONG tbGetTrackingPoint(void) {
    return static_cast<ULONGLONG>(static_cast<DWORD>(zylgal::g_trackingPoint.x)) |
           (static_cast<ULONGLONG>(static_cast<DWORD>(zylgal::g_trackingPoint.y)) << 32);
}

HWND tbSetTracking(HWND window, int x, int y) {
    const HWND previous = zylgal::g_trackingWindow;
    zylgal::g_trackingWindow = ::IsWindow(window) ? window : nullptr;
    zylgal::g_trackingPoint = {x, y};
    return previous;
}

void tbClearTracking(void) { tbSetTracking(nullptr, -1, -1); }

WORD tbGetFBFromPoint(BYTE, int, int) { return 0xFFFF; }
