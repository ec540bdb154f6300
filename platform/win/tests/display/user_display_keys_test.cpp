// Keys from the display while a dialog disables its owner: a modifier let
// go at the owner (whose keys Qt keeps from us while the dialog is modal)
// is up for the keys that follow.
// Its own executable: the window system runs here with Qt's off-screen
// display, which gives every shown window a peer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "qt_key_events.h"

namespace {

class KeysWhileADialogDisablesItsOwner : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        owner = CreateWindowEx(0, "Static", "Owner of the dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                               200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        ASSERT_TRUE(qGuiApp);
        pump();
        ownerWindow = displayWindow("Owner of the dialog");
        ASSERT_TRUE(ownerWindow);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        if (owner) DestroyWindow(owner);
        pump();
    }

    // As a modal dialog starts: the owner disabled, the dialog shown with
    // the focus in its field.
    void openDialog() {
        EnableWindow(owner, FALSE);
        dialog = CreateWindowEx(0, "Static", "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 200,
                                100, owner, nullptr, nullptr, nullptr);
        field = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 150, 20, dialog, nullptr,
                               nullptr, nullptr);
        SetFocus(field);
        pump();
    }

    static void pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    static QWindow* displayWindow(const std::string& title) {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->title().toStdString() == title) return w;
        return nullptr;
    }

    // A key pressed and let go at a display window, with the modifiers the
    // display reports.
    static void keyAt(QWindow* w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {}) {
        qt_handleKeyEvent(w, type, key, mods, text);
    }

    static std::string textOf(HWND hwnd) {
        char text[64] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    HWND owner = nullptr, dialog = nullptr, field = nullptr;
    QWindow* ownerWindow = nullptr;
};

TEST_F(KeysWhileADialogDisablesItsOwner, AModifierLetGoAtTheOwnerIsUp) {
    // Ctrl held at the owner opens the dialog; Ctrl is let go only after.
    keyAt(ownerWindow, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    pump();
    openDialog();
    keyAt(ownerWindow, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    pump();
    // What is typed next, with the display reporting no modifier, is text,
    // not control characters, and Ctrl is up.
    QWindow* dialogWindow = displayWindow("Dialog");
    ASSERT_TRUE(dialogWindow);
    keyAt(dialogWindow, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    keyAt(dialogWindow, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
    pump();
    EXPECT_EQ(textOf(field), "b");
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(KeysWhileADialogDisablesItsOwner, AModifierLetGoElsewhereIsUpForAClick) {
    // Alt pressed here, its release taken by a window Qt kept from us (a
    // menu it opened); the display reports the click without Alt.
    keyAt(ownerWindow, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    pump();
    ASSERT_TRUE(GetKeyState(VK_MENU) & 0x8000);
    const QPointF at(20, 20);
    qt_handleMouseEvent(ownerWindow, at, ownerWindow->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, 0);
    qt_handleMouseEvent(ownerWindow, at, ownerWindow->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, 0);
    pump();
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
}

}  // namespace
