#pragma once
// A tab page for tests: a hidden window that answers the image manager's
// requests for one item type as the manager's own pages do: item
// properties 100 to 110 (120 counts refreshes), the operand roles, the
// current item and the item count. Each request it receives is logged.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "zylgal/tab_container.h"

namespace zylgaltest {

struct TestItem {
    std::string title, sizeText;
    WORD word = 0;
    BYTE protection = 0, protection2 = 0, selection = 0, flag = 0;
    DWORD_PTR icon = 0, picture = 0;
    WORD generation = 0;
    int refreshes = 0;
};

class TestPage {
public:
    // A page of `type` with `count` items (1 .. count), added to the
    // container (created when needed) with the notify callback.
    TestPage(WORD type, WORD count, TBNOTIFYPROC notify = nullptr, WORD subtype = 4);
    ~TestPage();
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    HWND window() const { return window_; }
    TestItem& item(WORD number) { return items_.at(number - 1u); }
    // The item of a role, 0 for none (stored as item - 1 like the pages).
    WORD role(WORD r) const;
    void setRole(WORD r, WORD item);

    std::vector<DWORD> opcodes;  // every request received, in order
    std::string constText;       // the answer to opcode 6, as it stands

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void answer(tagTBREQUEST& r);

    HWND window_ = nullptr;
    WORD type_;
    std::vector<TestItem> items_;
    std::array<int, 12> roles_{};  // index: role; value: item - 1, -1 none
};

}  // namespace zylgaltest
