#pragma once
// Tool tips of the manager's lists: one tool over the whole list whose text
// is asked for the point under the pointer; a move to a point with another
// text shows the new text.
#include <windows.h>

#include <string>

namespace zylgal {

class ListTip {
public:
    ListTip() = default;
    ~ListTip();
    ListTip(const ListTip&) = delete;
    ListTip& operator=(const ListTip&) = delete;

    // Creates the tip control for `list`.
    void create(HWND list);
    // Passes a mouse message of the list on; `textAt` gives the text for a
    // client point (empty: no tip).
    template <typename TextAt>
    void relay(UINT message, WPARAM wParam, LPARAM lParam, TextAt textAt) {
        if (message != WM_MOUSEMOVE && (message < WM_LBUTTONDOWN || message > WM_MBUTTONDBLCLK)) return;
        if (message == WM_MOUSEMOVE) {
            point_ = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            std::string text = textAt(point_.x, point_.y);
            if (text != text_) pop();
            text_ = std::move(text);
        }
        forward(message, wParam, lParam);
    }
    // Answers the tip's text request (WM_NOTIFY); false for other notices.
    bool answer(LPARAM lParam) const;

private:
    void pop() const;
    void forward(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND list_ = nullptr;
    HWND tip_ = nullptr;
    POINT point_{};
    std::string text_;
};

// A tip text cut to the 79 characters a tip holds.
std::string tipText(const std::string& text);

}  // namespace zylgal
