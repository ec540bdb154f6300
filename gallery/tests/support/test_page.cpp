/*
 * Stands in for a gallery page by answering WM_TBREQUEST from plain members that a test can read
 * and set. The constructor creates the window, ties it to the object and adds it to the container;
 * the destructor undoes this in reverse. Requests reach proc, which finds the object through the
 * window's user data and passes them to answer, where the opcode picks the action.
 */
#include "test_page.h"

#include <cstdio>
#include <cstring>

namespace zylgaltest {

namespace {

constexpr const char* kClass = "OrvTestGalleryPage";

void registerClass() {
    static bool done = false;
    if (done) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    done = true;
}

}  // namespace

TestPage::TestPage(WORD type, WORD count, TBNOTIFYPROC notify, WORD subtype) : type_(type), items_(count) {
    roles_.fill(-1);
    registerClass();
    window_ = CreateWindowEx(0, kClass, "page", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The object pointer and then the procedure are set before addPage, so a request sent to the
    // window from then on finds a page that can answer.
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestPage::proc));
    zylgal::createContainer();
    zylgal::addPage({window_, type, subtype, 2, notify});
}

TestPage::~TestPage() {
    zylgal::removePage(window_);
    DestroyWindow(window_);
}

// Roles are stored one lower than they are reported: item 3 is kept as 2, and -1 stands for no
// item, which comes back as 0. A role outside the array also gives 0.
WORD TestPage::role(WORD r) const { return r < roles_.size() && roles_[r] >= 0 ? WORD(roles_[r] + 1) : 0; }

void TestPage::setRole(WORD r, WORD item) {
    if (r < roles_.size()) roles_[r] = item ? int(item) - 1 : -1;
}

LRESULT CALLBACK TestPage::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestPage*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (message != WM_TBREQUEST || !self) return DefWindowProc(window, message, wParam, lParam);
    // A request without the magic value is refused before it is read, so it does not appear in
    // opcodes.
    if (wParam != TBREQUEST_MAGIC) return -1;
    self->answer(*reinterpret_cast<tagTBREQUEST*>(lParam));
    return 1;
}

void TestPage::answer(tagTBREQUEST& r) {
    opcodes.push_back(r.dwOpcode);
    // The opcode is logged first, so a request for another type still shows in opcodes though it
    // gets no answer.
    if (r.wType != type_ && r.dwOpcode != 22) return;
    const WORD count = static_cast<WORD>(items_.size());
    switch (r.dwOpcode) {
    case 1: {
        if (r.wItem < 1 || r.wItem > count) return;
        TestItem& it = item(r.wItem);
        switch (r.wProperty) {
        // Texts arrive as a pointer in dwValue, other properties as the value itself. The cut at
        // 39 characters leaves room for the terminator in the 40 bytes that opcode 2 writes.
        case TBPROP_TITLE: it.title = std::string(reinterpret_cast<const char*>(r.dwValue)).substr(0, 39); break;
        case TBPROP_SIZETEXT: it.sizeText = std::string(reinterpret_cast<const char*>(r.dwValue)).substr(0, 19); break;
        case TBPROP_WORD: it.word = WORD(r.dwValue); break;
        case TBPROP_PROTECTION: it.protection = BYTE(r.dwValue); break;
        case TBPROP_ICON: it.icon = r.dwValue; break;
        case TBPROP_GENERATION: it.generation = WORD(r.dwValue); break;
        case TBPROP_PROTECTION2: it.protection2 = BYTE(r.dwValue); break;
        case TBPROP_PICTURE: it.picture = r.dwValue; break;
        case TBPROP_SELECTION: it.selection = BYTE(r.dwValue); break;
        case TBPROP_FLAG: it.flag = BYTE(r.dwValue); break;
        case TBPROP_REFRESH: ++it.refreshes; break;
        default: break;
        }
        return;
    }
    case 2: {
        if (r.wItem < 1 || r.wItem > count) return;
        TestItem& it = item(r.wItem);
        auto copy = [&](const std::string& s, size_t size) {
            char* out = reinterpret_cast<char*>(r.dwValue);
            // strncpy pads with zeros up to size - 1, so the caller's buffer must hold the full 40
            // or 20 bytes even for a short text.
            std::strncpy(out, s.c_str(), size - 1);
            out[size - 1] = 0;
            r.dwResult = 0;
        };
        switch (r.wProperty) {
        case TBPROP_TITLE: copy(it.title, 40); break;
        case TBPROP_SIZETEXT: copy(it.sizeText, 20); break;
        case TBPROP_WORD: r.dwResult = it.word; break;
        case TBPROP_PROTECTION: r.dwResult = it.protection; break;
        case TBPROP_ICON: r.dwResult = it.icon; break;
        case TBPROP_PROTECTION2: r.dwResult = it.protection2; break;
        case TBPROP_PICTURE: r.dwResult = it.picture; break;
        case TBPROP_SELECTION: r.dwResult = it.selection; break;
        case TBPROP_FLAG: r.dwResult = it.flag; break;
        default: r.dwResult = 0; break;
        }
        return;
    }
    case 3:
        if (r.wProperty < 1 || r.wProperty > count) return;
        // Here wItem is the role and wProperty the item number. The active role is an alias of the
        // current one, so both share one entry.
        if (r.wItem == TBROLE_ACTIVE) r.wItem = TBROLE_CURRENT;
        setRole(r.wItem, r.wProperty);
        return;
    case 4: {
        const WORD role = r.wItem == TBROLE_ACTIVE ? TBROLE_CURRENT : r.wItem;
        // No conversion is needed for an unset role: its -1 plus 1 is already the 0 that means
        // none.
        r.wProperty = role < roles_.size() ? WORD(roles_[role] + 1) : 0;
        return;
    }
    case 6:
        // wProperty is the size of the caller's buffer; snprintf cuts the text to fit and
        // terminates it.
        std::snprintf(reinterpret_cast<char*>(r.dwValue), r.wProperty, "%s", constText.c_str());
        return;
    case 30:
        r.dwValue = count;
        r.dwResult = 1;
        return;
    default: return;
    }
}

}  // namespace zylgaltest
