#pragma once
// Windows that tell a test which messages reached them.
#include <windows.h>

#include <utility>
#include <vector>

// Counts one message sent to an existing window while it lives (the
// window's procedure is replaced and put back).
class MessageCounter {
public:
    MessageCounter(HWND window, UINT message);
    ~MessageCounter();
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int count = 0;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
    UINT m_message;
    WNDPROC m_previous;
};

// A hidden window of its own that logs every message it gets, numbered
// across all logs so that tests can see the order between windows.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    HWND window() const { return m_window; }
    // The wParam and lParam of each arrival of the message.
    std::vector<std::pair<WPARAM, LPARAM>> messages(UINT message) const;
    // The sequence number of the first arrival; -1 when none came.
    long order(UINT message) const;

private:
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        long sequence;
    };
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window = nullptr;
    std::vector<Entry> m_entries;
};
