#pragma once
// Message boxes answered by script, for tests that drive the window
// system (test programs that link platform/win). A fixture takes the
// script in as a base class; while it lives, every box is logged in
// `boxes` and answered from `answers`, in order.
#include <windows.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace orvtest {

class MessageBoxScript {
public:
    MessageBoxScript() { winSetMessageBoxHandler(&MessageBoxScript::answer, this); }
    ~MessageBoxScript() {
        winSetMessageBoxHandler(nullptr, nullptr);
        EXPECT_TRUE(answers.empty()) << "unused message box answers";
    }
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    std::deque<int> answers;
    std::vector<std::string> boxes;
    // Runs as each box comes, before it is answered.
    std::function<void()> onBox;
    // When set, answers each box by its text instead of the queue.
    std::function<int(const std::string& text)> answerByText;
    // The answer to a box beyond the queue; 0 fails the test and cancels.
    int answerWhenEmpty = 0;

private:
    static int answer(HWND, LPCSTR text, LPCSTR, UINT, void* context) {
        auto* self = static_cast<MessageBoxScript*>(context);
        self->boxes.emplace_back(text);
        if (self->onBox) self->onBox();
        if (self->answerByText) return self->answerByText(text);
        if (self->answers.empty()) {
            if (self->answerWhenEmpty) return self->answerWhenEmpty;
            ADD_FAILURE() << "unexpected message box: " << text;
            return IDCANCEL;
        }
        const int next = self->answers.front();
        self->answers.pop_front();
        return next;
    }
};

// Runs what is left in the thread's queue (posted updates), dropping WM_QUIT.
inline void drainQueue() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT) ::DispatchMessage(&msg);
}

}  // namespace orvtest
