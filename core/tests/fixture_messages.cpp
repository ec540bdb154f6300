/*
 * Lets tests count or log the messages that reach a window. MessageCounter hooks into an existing
 * window, while MessageLog creates its own. Window procedures receive only a handle, so two maps
 * lead from it to the object.
 */
#include "fixture_messages.h"

#include <map>

namespace {

std::map<HWND, MessageCounter*>& counters() {
    static std::map<HWND, MessageCounter*> map;
    return map;
}

std::map<HWND, MessageLog*>& logs() {
    static std::map<HWND, MessageLog*> map;
    return map;
}

long nextSequence = 0;

}  // namespace

MessageCounter::MessageCounter(HWND window, UINT message) : m_window(window), m_message(message) {
    // Registered before the procedure is replaced, because proc uses the entry without a check.
    // The map holds one counter per window.
    counters()[window] = this;
    m_previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageCounter::proc)));
}

MessageCounter::~MessageCounter() {
    // Put back before the entry goes, for the same reason; a window already destroyed is left
    // alone.
    if (::IsWindow(m_window)) ::SetWindowLongPtr(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    counters().erase(m_window);
}

LRESULT CALLBACK MessageCounter::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageCounter* self = counters()[window];
    if (message == self->m_message) ++self->count;
    return ::CallWindowProc(self->m_previous, window, message, wParam, lParam);
}

MessageLog::MessageLog() {
    static const char* className = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &MessageLog::proc;
        wc.lpszClassName = "OrvTestMessageLog";
        ::RegisterClass(&wc);
        return "OrvTestMessageLog";
    }();
    m_window = ::CreateWindowEx(0, className, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Messages sent during creation arrive before this entry exists and are not logged.
    logs()[m_window] = this;
}

MessageLog::~MessageLog() {
    // Erased first, so the messages of the destruction are not logged.
    logs().erase(m_window);
    ::DestroyWindow(m_window);
}

LRESULT CALLBACK MessageLog::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = logs().find(window);
    if (it != logs().end()) it->second->m_entries.push_back({message, wParam, lParam, nextSequence++});
    return ::DefWindowProc(window, message, wParam, lParam);
}

std::vector<std::pair<WPARAM, LPARAM>> MessageLog::messages(UINT message) const {
    std::vector<std::pair<WPARAM, LPARAM>> found;
    for (const Entry& e : m_entries)
        if (e.message == message) found.emplace_back(e.wParam, e.lParam);
    return found;
}

// Numbers start at 0 and run on across tests, so only their order matters.
long MessageLog::order(UINT message) const {
    for (const Entry& e : m_entries)
        if (e.message == message) return e.sequence;
    return -1;
}
