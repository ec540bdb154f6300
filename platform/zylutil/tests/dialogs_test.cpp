// The dialog base, its icon button, the expand button, the message window,
// caught exceptions and the recorder's scope.
#include <gtest/gtest.h>

#include <afx/module_state.h>
#include <orvtest/message_boxes.h>
#include <win/modal_answers.h>

#include <cstdarg>
#include <string>

#include "zylutil/dialog_template.h"
#include "zylutil/dialogs.h"
#include "zylutil/exceptions.h"
#include "zylutil/macro_recording.h"
#include "zylutil/messages.h"
#include "zylutil/windows.h"

namespace {

// The function's own address lies in the test's module, so the lookup gives the handle of the
// module that holds the test's icon.
HINSTANCE self() { return winModuleFromAddress(reinterpret_cast<const void*>(&self)); }

// A dialog template with a button 1005 and a Help button.
zylutil_dialogs::TemplateWriter buttonDialog(const char* buttonText) {
    zylutil_dialogs::TemplateWriter t;
    t.header(2, 120, 40, "Fields");
    // 0x0080 is the class atom of a button in a Win32 dialog template.
    t.item(BS_PUSHBUTTON, 7, 7, 50, 14, 1005, 0x0080, buttonText);
    t.item(BS_PUSHBUTTON, 63, 7, 50, 14, IDHELP, 0x0080, "Help");
    return t;
}

std::string textOf(HWND window) {
    // Longer window text is cut to 127 characters and a terminator, which is ample for the texts
    // compared here.
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(ZylutilDialogs, HelpButtonShowsTheDialogsContext) {
    const auto t = buttonDialog("Up");
    CZylDialog dialog(0, nullptr, 32076);
    ASSERT_TRUE(dialog.CreateIndirect(t.data()));
    // The capture has to start before the command is sent, since the help request is recognised
    // only by what it writes to stderr. The number looked for is the third constructor argument.
    testing::internal::CaptureStderr();
    dialog.SendMessage(WM_COMMAND, IDHELP, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("data 32076"), std::string::npos) << log;
    dialog.DestroyWindow();
}

TEST(ZylutilDialogs, IconButtonShowsAnIconOfTheResourceModule) {
    const auto t = buttonDialog("Up");
    CZylDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(t.data()));
    CButtonST up;
    ASSERT_TRUE(up.SubclassDlgItem(1005, &dialog));
    // Makes this module the one whose resources are searched, for as long as the scope lives.
    // SetIcon must therefore be called inside it.
    CAfxResourceScope resources(self());
    EXPECT_EQ(up.SetIcon(105), 0u);
    EXPECT_NE(up.SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0);
    // The result is an error code rather than a success flag: 0 when the icon was found, 1 when it
    // was not.
    EXPECT_EQ(up.SetIcon(999), 1u) << "a missing icon";
    // Detached while the window still exists, so the button object no longer refers to it when the
    // dialog is destroyed.
    up.UnsubclassWindow();
    dialog.DestroyWindow();
}

TEST(ZylutilDialogs, ExpandButtonShowsWhetherThePartIsHidden) {
    const auto t = buttonDialog("&Details");
    CZylDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(t.data()));
    HWND button = ::GetDlgItem(dialog.m_hWnd, 1005);
    ASSERT_TRUE(utlSetExpandButton(dialog.m_hWnd, 1005, TRUE));
    EXPECT_EQ(textOf(button), "&Details >>");
    ASSERT_TRUE(utlSetExpandButton(dialog.m_hWnd, 1005, FALSE));
    EXPECT_EQ(textOf(button), "&Details <<") << "the marker is replaced";
    // Asking for the same state twice must not add a second marker: the text stays "&Details <<"
    // and does not become "&Details << <<".
    ASSERT_TRUE(utlSetExpandButton(dialog.m_hWnd, 1005, FALSE));
    EXPECT_EQ(textOf(button), "&Details <<");
    // The dialog has no control 1999, so there is no button to change and the call reports
    // failure.
    EXPECT_FALSE(utlSetExpandButton(dialog.m_hWnd, 1999, TRUE));
    dialog.DestroyWindow();
}

namespace {

struct ShownMessage {
    std::string text, caption, button;
    RECT rect{};
};

// Stands in for the user while the message window is open. The texts and the rectangle have to be
// read here, because the window is gone once dlgShowMessage returns. The IDOK given back is the
// answer that dlgShowMessage passes on.
int readMessage(HWND dialog, void* context) {
    auto* shown = static_cast<ShownMessage*>(context);
    shown->text = textOf(::GetDlgItem(dialog, 1001));
    shown->caption = textOf(dialog);
    shown->button = textOf(::GetDlgItem(dialog, IDOK));
    ::GetWindowRect(dialog, &shown->rect);
    return IDOK;
}

}  // namespace

TEST(ZylutilDialogs, MessageWindowShowsTheTextWhereAsked) {
    ShownMessage shown;
    // The handler keeps a pointer to the local variable, so it has to be removed before the test
    // returns. Until then it answers each message window below.
    winSetModalDialogHandler(&readMessage, &shown);
    const RECT rect{100, 400, 700, 500};
    EXPECT_EQ(dlgShowMessage("Step 1: open the stack.", reinterpret_cast<LPCSTR>(-1), -1, "Demo", 0, 0, "&Next", &rect),
              IDOK);
    EXPECT_EQ(shown.text, "Step 1: open the stack.");
    EXPECT_EQ(shown.caption, "Demo");
    EXPECT_EQ(shown.button, "&Next");
    EXPECT_EQ(shown.rect.left, 100) << "no main window: the rectangle is on the screen";
    EXPECT_EQ(shown.rect.top, 400);
    EXPECT_EQ(shown.rect.right - shown.rect.left, 600);
    // A heading goes above the body with an empty line between them, and a null button text gives
    // "OK".
    EXPECT_EQ(dlgShowMessage("Body", "Heading", 1, nullptr, 0, 0, nullptr, nullptr), IDOK);
    EXPECT_EQ(shown.text, "Heading\r\n\r\nBody");
    EXPECT_EQ(shown.button, "OK");
    // With neither a text nor a heading there is nothing to show, and the result is 0 instead of a
    // button.
    EXPECT_EQ(dlgShowMessage(nullptr, nullptr, 0, nullptr, 0, 0, nullptr, nullptr), 0);
    // Warnings off: nothing shows.
    shown = {};
    // The switch is global, so it is turned on again for later tests. The call still answers IDOK,
    // and the emptied record shows that the handler never ran.
    utlEnableWarnings(FALSE);
    EXPECT_EQ(dlgShowMessage("Quiet", nullptr, 0, nullptr, 0, 0, nullptr, nullptr), IDOK);
    utlEnableWarnings(TRUE);
    EXPECT_EQ(shown.text, "");
    winSetModalDialogHandler(nullptr, nullptr);
}

TEST(ZylutilDialogs, CaughtExceptionsAreReportedAndFreed) {
    orvtest::MessageBoxScript script;
    // Answers each box with IDOK, which is the value appHandleException then returns.
    script.answerWhenEmpty = IDOK;
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        EXPECT_EQ(appHandleException(e), IDOK);
    }
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_FALSE(script.boxes[0].empty());
    // A null exception gives 0 and shows no box, so the count below stays at 1.
    EXPECT_EQ(appHandleException(nullptr), 0);
    EXPECT_EQ(script.boxes.size(), 1u);
}

namespace {

// Turns its variable arguments into a va_list, because appThrowException takes the address of one
// rather than the arguments themselves.
void throwFormatted(LPCSTR format, ...) {
    va_list values;
    va_start(values, format);
    appThrowException(0xE12C03F3, 5120201, "plain", format, &values);
}

}  // namespace

TEST(ZylutilDialogs, ModuleAndFileExceptionsCarryWhatTheThrowerGave) {
    try {
        throwFormatted("Page %d of %s", 7, "Report");
    } catch (CZylException* e) {
        // The code holds two of the values below: 0x12C in its upper half is the facility, and
        // 0x03F3 in its lower 16 bits is 1011, the error number.
        EXPECT_EQ(e->GetErrorCode(), 0xE12C03F3u);
        EXPECT_EQ(e->GetFacility(), 0x12Cu);
        EXPECT_EQ(e->GetErrorNumber(), 1011u);
        EXPECT_EQ(e->GetErrorLocation(), 5120201);
        EXPECT_STREQ(e->GetErrorText(), "Page 7 of Report");
        EXPECT_STREQ(e->GetPlainText(), "plain");
        // Reporting shows it and leaves it to the catcher.
        orvtest::MessageBoxScript script;
        script.answerWhenEmpty = IDOK;
        EXPECT_EQ(appReportException(e), IDOK);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_NE(script.boxes[0].find("Page 7 of Report"), std::string::npos);
        // The catcher still owns the exception after appReportException and must delete it. After
        // appHandleException, as in the test above, it must not.
        e->Delete();
    }
    try {
        // Without an argument list the text is taken as it stands, so "% a" is not read as a
        // conversion. 0x1234 fits in the lower 16 bits, which leaves facility 0.
        appThrowException(0x1234, 9, nullptr, "100 % as given", nullptr);
    } catch (CZylException* e) {
        EXPECT_EQ(e->GetFacility(), 0u);
        EXPECT_STREQ(e->GetErrorText(), "100 % as given");
        e->Delete();
    }
    try {
        appThrowFileError(CFileException::accessDenied, 13, "/tmp/x.zrd");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        EXPECT_EQ(e->m_lOsError, 13);
        EXPECT_STREQ(e->m_strFileName, "/tmp/x.zrd");
        e->Delete();
    }
}

TEST(ZylutilDialogs, RecorderScopeHoldsRecordingOffAndPutsItBack) {
    recEnable(TRUE);
    recText("Before;");
    {
        // Text offered inside this scope is dropped and recText returns 0. When the scope ends,
        // recording is on again as before.
        CEnableRecorder scope(FALSE);
        EXPECT_FALSE(recIsEnabled());
        EXPECT_EQ(recText("Inside;"), 0);
    }
    EXPECT_TRUE(recIsEnabled());
    {
        CEnableRecorder scope(TRUE);
        EXPECT_TRUE(recIsEnabled());
        recText("Recorded;");
    }
    char text[64] = "";
    recGetRecordedText(text, sizeof text);
    EXPECT_STREQ(text, "Before;Recorded;") << "the text stays across the scopes";
    recEnable(FALSE);
    {
        // A scope can hold recording off but cannot turn it on: inside, recording is on only if it
        // was on before and the scope was given TRUE.
        CEnableRecorder scope(TRUE);
        EXPECT_FALSE(recIsEnabled()) << "the scope does not start a recording";
    }
}
