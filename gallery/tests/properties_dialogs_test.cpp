// The manager's modal dialogs answered as a user would: the page
// properties (200, 201) and the arithmetic constant (202).
#include <gtest/gtest.h>

#include <windows.h>

#include "properties_dialogs.h"
#include "win/modal_answers.h"

namespace {

// Runs modal dialogs without a user: a handler receives the dialog window, sets its controls and
// returns the button that closes it. Each test supplies that step as a function, and a guard
// object installs it for the length of a block. The tests then compare the dialog's return value
// and the caller's settings.
struct Choice {
    int (*fill)(HWND dialog);
};

int answerWith(HWND dialog, void* context) { return static_cast<Choice*>(context)->fill(dialog); }

// The handler keeps a pointer to choice_, so this object must live until the dialog has returned.
// The destructor clears the handler whoever set it, so one guard has to end before the next
// begins.
class ModalAnswer {
public:
    explicit ModalAnswer(int (*fill)(HWND)) : choice_{fill} { winSetModalDialogHandler(&answerWith, &choice_); }
    ~ModalAnswer() { winSetModalDialogHandler(nullptr, nullptr); }

private:
    Choice choice_;
};

}  // namespace

TEST(PropertiesDialogs, GalleryPageTakesShowAndSize) {
    ModalAnswer answer([](HWND dialog) {
        CheckDlgButton(dialog, 10004, BST_UNCHECKED);
        // The size index is the button's distance from 1000, so button 1002 gives index 2.
        CheckRadioButton(dialog, 1000, 1002, 1002);
        return IDOK;
    });
    zylgal::PageSettings settings{1, 1, 0};
    EXPECT_EQ(zylgal::runPageProperties(nullptr, settings, true), 1);
    EXPECT_EQ(settings.showOperands, 1u);
    EXPECT_EQ(settings.showIcons, 0u);
    EXPECT_EQ(settings.sizeIndex, 2u);
}

TEST(PropertiesDialogs, UnchangedOrCancelledAnswersZero) {
    zylgal::PageSettings settings{1, 0, 1};
    {
        ModalAnswer answer([](HWND) { return IDOK; });
        EXPECT_EQ(zylgal::runPageProperties(nullptr, settings, false), 0) << "nothing changed";
    }
    {
        ModalAnswer answer([](HWND dialog) {
            CheckDlgButton(dialog, 10003, BST_UNCHECKED);
            return IDCANCEL;
        });
        EXPECT_EQ(zylgal::runPageProperties(nullptr, settings, false), 0);
        EXPECT_EQ(settings.showOperands, 1u) << "cancel leaves the settings";
    }
}

TEST(ConstantDialog, TakesTheValueInTheChosenBase) {
    WORD value = 10, base = 1;
    {
        ModalAnswer answer([](HWND dialog) {
            // The base is chosen before the text is entered, so "1A" is read as 1 * 16 + 10 = 26.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(250, BN_CLICKED), 0);  // hexadecimal
            SetDlgItemText(dialog, 260, "1A");
            return IDOK;
        });
        EXPECT_TRUE(zylgal::runConstantDialog(&value, &base));
    }
    EXPECT_EQ(value, 26);
    EXPECT_EQ(base, 0);
    {
        ModalAnswer answer([](HWND dialog) {
            SetDlgItemText(dialog, 260, "7");
            return IDCANCEL;
        });
        EXPECT_FALSE(zylgal::runConstantDialog(&value, &base));
    }
    EXPECT_EQ(value, 26) << "cancel leaves both";
    EXPECT_EQ(base, 0);
}
