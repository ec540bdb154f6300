// Messages to the user: texts from string resources in scripted message
// boxes, the warnings and alert switches, and the language setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/frame.h"
#include "afx/module_state.h"
#include "afx/winapp.h"
#include "zylutil.h"

namespace {

// What one message box was asked to show. The texts are copied into strings, so they can be
// compared after the call that passed them has returned.
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Stands in for the user: a handler records each box and answers it at once, so no test waits for
// a click. The handler, the warnings switch and the alert switch belong to the process and not to
// the fixture, so they are set before and put back after each test.
class ZylutilMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler is a plain function pointer, so the fixture passes itself as the context and
        // gets it back in answer().
        winSetMessageBoxHandler(&ZylutilMessages::answer, this);
        utlEnableWarnings(TRUE);
        appAllowAlert(FALSE);  // no beeps in the captured output unless a test wants them
    }
    void TearDown() override {
        // The fixture object is about to go away; a handler left in place would be called with a
        // pointer to it by the next box.
        winSetMessageBoxHandler(nullptr, nullptr);
        utlEnableWarnings(TRUE);
        appAllowAlert(TRUE);
    }

    static int answer(HWND owner, LPCSTR text, LPCSTR caption, UINT type, void* context) {
        auto* self = static_cast<ZylutilMessages*>(context);
        // The caption must not be null here, as it becomes a std::string. Calls that give none
        // arrive with the application's name filled in.
        self->boxes.push_back({owner, text, caption, type});
        return self->nextAnswer;
    }

    // The string resources used by the tests are in the test program, so its own module is the one
    // to load from.
    HINSTANCE strings() const { return GetModuleHandle(nullptr); }

    std::vector<Box> boxes;
    int nextAnswer = IDOK;
};

}  // namespace

TEST_F(ZylutilMessages, WarningShowsTheFormattedStringAndAnswersTheBox) {
    nextAnswer = IDRETRY;
    // The trailing arguments fill the places in string 101, and the box's answer comes back
    // unchanged.
    EXPECT_EQ(utlWarning(strings(), nullptr, 101, MB_RETRYCANCEL | MB_ICONSTOP, "cells.tif", 5), IDRETRY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file 'cells.tif' could not be opened (5).");
    EXPECT_EQ(boxes[0].caption, "Orvantix");  // no application object
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONSTOP));
    EXPECT_EQ(boxes[0].owner, nullptr);

    // A missing string shows nothing and answers 0.
    testing::internal::CaptureStderr();
    EXPECT_EQ(utlWarning(strings(), nullptr, 999, MB_OK), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no string 999"), std::string::npos);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ZylutilMessages, BoxesBelongToTheMainWindowAndCarryTheApplicationsName) {
    CWinApp app("Orvantix Lab");
    // Not deleted here: an MFC frame window deletes itself when its window is destroyed, so the
    // DestroyWindow call at the end frees it.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main"));
    app.m_pMainWnd = frame;
    HWND other = CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);

    // No owner is given, so the box must go to the main window set above. The second call names
    // its own owner and caption, and both must be kept.
    utlWarning(strings(), nullptr, 102, MB_YESNO);
    utlWarningEx(0, other, "Text", "Caption", MB_OK, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, frame->m_hWnd);
    EXPECT_EQ(boxes[0].caption, "Orvantix Lab");
    EXPECT_EQ(boxes[1].owner, other);
    EXPECT_EQ(boxes[1].caption, "Caption");

    DestroyWindow(other);
    frame->DestroyWindow();
}

TEST_F(ZylutilMessages, WithWarningsOffNothingIsShownAndTheDefaultButtonAnswers) {
    struct Case {
        UINT style;
        int expected;
    };
    // The answer follows the default-button flag: without one it is the first button, so Yes for
    // MB_YESNO; MB_DEFBUTTON2 makes it No, and MB_DEFBUTTON3 with three buttons makes it Cancel.
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    EXPECT_TRUE(utlEnableWarnings(FALSE)) << "the previous state";
    EXPECT_FALSE(utlWarningsEnabled());
    // The second call answers FALSE because the first had already switched warnings off. Callers
    // can keep the answer to restore the state later.
    EXPECT_FALSE(utlEnableWarnings(FALSE));
    nextAnswer = IDABORT;  // would show if a box were asked
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(utlWarning(strings(), nullptr, 102, c.style), c.expected);
        EXPECT_EQ(utlWarningEx(0, nullptr, "Text", nullptr, c.style, 0), c.expected);
    }
    // Returns no answer to check, so only the empty list of boxes shows that it obeys the switch.
    OutOfMemoryError();
    EXPECT_TRUE(boxes.empty());

    utlEnableWarnings(TRUE);
    OutOfMemoryError();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is not enough memory to complete the operation.");
    // Masked down to the icon, so the test does not fix which buttons the box has.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(ZylutilMessages, AlertsBeepWithTheBoxWhileAllowed) {
    EXPECT_FALSE(appAllowAlert(TRUE));  // the fixture switched them off
    testing::internal::CaptureStderr();
    utlWarning(strings(), nullptr, 103, MB_OK);
    // The alert is the bell character on standard error. The comparison is exact, so nothing else
    // may be written there while the box is shown.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a");

    EXPECT_TRUE(appAllowAlert(FALSE));
    testing::internal::CaptureStderr();
    utlWarning(strings(), nullptr, 103, MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "All images were saved.");
}

TEST_F(ZylutilMessages, OutputGoesOverTheActiveWindowUnderTheWarningsSwitch) {
    CWinApp app("Orvantix Lab");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main"));
    app.m_pMainWnd = frame;
    HWND other = CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);

    nextAnswer = IDNO;
    EXPECT_EQ(dlgOutput("Stop the run?", "Tracing", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The handler answers No even to a box with just an OK button, which shows that the answer is
    // passed on and not derived from the style.
    EXPECT_EQ(dlgMessageBox(other, "Cannot open the source.", nullptr, MB_OK), IDNO);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, frame->m_hWnd) << "no document window: the main window";
    EXPECT_EQ(boxes[0].caption, "Tracing");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[1].owner, other);
    EXPECT_EQ(boxes[1].caption, "Orvantix Lab");

    utlEnableWarnings(FALSE);
    // The default second button is No, the same value the handler would give, so the unchanged box
    // count below is what proves that nothing was shown.
    EXPECT_EQ(dlgOutput("Stop the run?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(boxes.size(), 2u);

    DestroyWindow(other);
    frame->DestroyWindow();
}

TEST_F(ZylutilMessages, SystemErrorsAndMissingFunctionsAreTold) {
    utlDisplayErrorMsg(ERROR_ACCESS_DENIED);
    utlFunctionNotImplemented();
    ASSERT_EQ(boxes.size(), 2u);
    // ERROR_ACCESS_DENIED is 5; the message gives the number and, on a second line, the system's
    // text for it.
    EXPECT_EQ(boxes[0].text, "The operation failed: system error 5.\nAccess is denied.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(boxes[1].text, "This function is not available.");
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(ZylutilMessages, FileWarningsNameTheFile) {
    struct Case {
        const char* text;
        const char* path;
        UINT style;
        bool warnings;
        int answer;
        const char* shown;
    };
    // A text with %s gets the path in that place; one without it gets the path on a line of its
    // own. In the last case warnings are off, so no box is expected and No comes from
    // MB_DEFBUTTON2.
    const Case cases[] = {
        {"The file %s exists. Replace it?", "/data/a b.txt", MB_YESNO | MB_DEFBUTTON2, true, IDYES,
         "The file /data/a b.txt exists. Replace it?"},
        {"The file cannot be read:", "/data/c.txt", MB_OK | MB_ICONSTOP, true, IDOK,
         "The file cannot be read:\n/data/c.txt"},
        {"The file %s exists. Replace it?", "/data/d.txt", MB_YESNO | MB_DEFBUTTON2, false, IDNO, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case counts its own boxes; left-over ones would break the size check and put an
        // older text at index 0.
        boxes.clear();
        nextAnswer = c.answer;
        utlEnableWarnings(c.warnings);
        EXPECT_EQ(utlFileWarning(nullptr, c.text, c.path, c.style), c.answer);
        utlEnableWarnings(TRUE);
        ASSERT_EQ(boxes.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(boxes[0].type, c.style);
    }
}

TEST(ZylutilResources, ModulesAreTheirOwnLanguageLibraries) {
    const HINSTANCE program = GetModuleHandle(nullptr);
    EXPECT_EQ(locGetInst(program), program);
    // Looks up the module that contains locGetInst itself, which is the answer expected when no
    // module is given.
    const HINSTANCE own = winModuleFromAddress(reinterpret_cast<const void*>(&locGetInst));
    EXPECT_EQ(locGetInst(nullptr), own);
    EXPECT_NE(own, program);
}

TEST(ZylutilResources, TheResourceSwitchChoosesWhereNamelessStringsComeFrom) {
    const HINSTANCE program = GetModuleHandle(nullptr);
    const HINSTANCE own = locGetInst(nullptr);
    // The previous handle is kept because the switch holds for the whole process; it is put back
    // at the end of the test.
    const HINSTANCE before = utlSetResourceHandle(program);
    char text[64];
    EXPECT_GT(recLoadString(nullptr, 103, text, sizeof text), 0);
    EXPECT_STREQ(text, "All images were saved.");
    // String 103 exists in the program but not in the library, so the same call now failing shows
    // that the switch took effect.
    EXPECT_EQ(utlSetResourceHandle(own), program);
    EXPECT_EQ(recLoadString(nullptr, 103, text, sizeof text), 0) << "the library has no such string";
    // The MFC resource handle follows the same switch, so code that loads through either one sees
    // the same module.
    EXPECT_EQ(AfxGetResourceHandle(), own);
    utlSetResourceHandle(before);
}

TEST(ZylutilKeys, EatingAKeyTakesItsQueuedMessagesOnly) {
    HWND window = CreateWindowEx(0, "STATIC", "Run", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    // Removes presses already waiting, so an Escape typed earlier cannot stop a run that has just
    // begun.
    utlEatKeyStart(VK_ESCAPE);
    MSG message;
    EXPECT_FALSE(PeekMessage(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "a press before the run";
    PostMessage(window, WM_KEYDOWN, 'A', 0);
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(window, WM_KEYUP, VK_ESCAPE, 0);
    PostMessage(window, WM_KEYDOWN, 'B', 0);
    // Both the press and the release of Escape must go, while the other keys stay in the queue in
    // their order.
    utlEatKeyEnd(VK_ESCAPE);
    std::vector<WPARAM> left;
    while (PeekMessage(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) left.push_back(message.wParam);
    EXPECT_EQ(left, (std::vector<WPARAM>{'A', 'B'}));
    DestroyWindow(window);
}

TEST(ZylutilLanguage, LanguageComesFromTheUserProfileWithEnglishAsDefault) {
    // Nothing is stored yet, so this is the default. The last argument of the writes below picks
    // the profile: 2 for the machine, 1 for the user.
    EXPECT_EQ(locGetOrvLang(), 1u);
    // The machine-wide profile does not choose the user's language.
    appWriteProfileInt("System", "Language", 2, 2);
    EXPECT_EQ(locGetOrvLang(), 1u);
    appWriteProfileInt("System", "Language", 0, 1);
    // Zero is a real setting and must not be taken for a missing one, which would give 1. The
    // changed answers also show that the value is read anew after a write.
    EXPECT_EQ(locGetOrvLang(), 0u);
    appWriteProfileInt("System", "Language", 4, 1);
    EXPECT_EQ(locGetOrvLang(), 4u);
}

TEST(ZylutilKeys, AScopeEatsTheKeyFromStartToEnd) {
    HWND window = CreateWindowEx(0, "STATIC", "Run", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG message;
    {
        // The object needs a name: an unnamed one would be destroyed at the end of its statement,
        // and the key posted below would stay in the queue.
        const CUtlEatKey escape(VK_ESCAPE);
        EXPECT_FALSE(PeekMessage(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
        PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    // The key posted inside the block was removed by the destructor, so leaving the scope early
    // ends the eating as well.
    EXPECT_FALSE(PeekMessage(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    DestroyWindow(window);
}
