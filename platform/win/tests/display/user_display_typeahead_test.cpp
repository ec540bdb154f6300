// Keys typed ahead: a busy program takes the keys of the display only after
// the user has pressed several. Each key still reaches the window that has
// the focus when the program takes it (a Tab moves the keys after it to
// the next field), and the text comes in the order of its keys, also where
// a key between them moves the caret.
// Its own executable: the window system runs here with Qt's off-screen
// display, which gives every shown window a peer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../user_template_writer.h"
#include "qt_key_events.h"

namespace {

constexpr int kFirst = 101, kSecond = 102;
constexpr uint16_t kEditClass = 0x81;

INT_PTR CALLBACK fieldsProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

struct Key {
    Qt::Key key;
    const char* text;
};

struct TypedAhead {
    const char* name;
    const char* firstBefore;
    const char* secondBefore;
    std::vector<Key> keys;
    const char* first;
    const char* second;
};

std::string textOf(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

TEST(KeysTypedAhead, ReachTheFocusOfTheirTurnInTheOrderTyped) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const Key tab{Qt::Key_Tab, "\t"}, end{Qt::Key_End, ""}, home{Qt::Key_Home, ""}, back{Qt::Key_Backspace, "\b"};
    const TypedAhead cases[] = {
        {"a number, then Tab and the next field typed over", "", "old",
         {{Qt::Key_1, "1"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}, tab, end, back, back, back, {Qt::Key_4, "4"}},
         "1.5", "4"},
        {"Home between characters", "", "", {{Qt::Key_1, "1"}, {Qt::Key_2, "2"}, home, {Qt::Key_3, "3"}}, "312", ""},
    };
    for (const TypedAhead& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateWriter t;
        t.dialogEx(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 2, 0, 0, 160, 60, "Fields");
        const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        t.dialogItem(field, kEditClass, kFirst, 5, 5, 100, 12, c.firstBefore);
        t.dialogItem(field, kEditClass, kSecond, 5, 25, 100, 12, c.secondBefore);
        HWND dialog = CreateDialogIndirectParam(nullptr, t.bytes.data(), nullptr, fieldsProc, 0);
        ASSERT_TRUE(dialog);
        SetFocus(GetDlgItem(dialog, kFirst));
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
        QWindow* shown = nullptr;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->title() == "Fields" && w->isVisible()) shown = w;
        ASSERT_TRUE(shown);

        // All keys pressed before the program looks at its queue again.
        for (const Key& k : c.keys) {
            qt_handleKeyEvent(shown, QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
            qt_handleKeyEvent(shown, QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
        }
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);

        EXPECT_EQ(textOf(dialog, kFirst), c.first);
        EXPECT_EQ(textOf(dialog, kSecond), c.second);
        DestroyWindow(dialog);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
}

}  // namespace
