// Messages to the user: texts from string resources in scripted message
// boxes, the warnings and alert switches, and the language setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/frame.h"
#include "afx/winapp.h"
#include "zylutil.h"

namespace {

struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

class ZylutilMessages : public ::testing::Test {
protected:
    void SetUp() override {
        winSetMessageBoxHandler(&ZylutilMessages::answer, this);
        utlEnableWarnings(TRUE);
        appAllowAlert(FALSE);  // no beeps in the captured output unless a test wants them
    }
    void TearDown() override {
        winSetMessageBoxHandler(nullptr, nullptr);
        utlEnableWarnings(TRUE);
        appAllowAlert(TRUE);
    }

    static int answer(HWND owner, LPCSTR text, LPCSTR caption, UINT type, void* context) {
        auto* self = static_cast<ZylutilMessages*>(context);
        self->boxes.push_back({owner, text, caption, type});
        return self->nextAnswer;
    }

    HINSTANCE strings() const { return GetModuleHandle(nullptr); }

    std::vector<Box> boxes;
    int nextAnswer = IDOK;
};

}  // namespace

TEST_F(ZylutilMessages, WarningShowsTheFormattedStringAndAnswersTheBox) {
    nextAnswer = IDRETRY;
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
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main"));
    app.m_pMainWnd = frame;
    HWND other = CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);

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
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    utlEnableWarnings(FALSE);
    EXPECT_FALSE(utlWarningsEnabled());
    nextAnswer = IDABORT;  // would show if a box were asked
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(utlWarning(strings(), nullptr, 102, c.style), c.expected);
        EXPECT_EQ(utlWarningEx(0, nullptr, "Text", nullptr, c.style, 0), c.expected);
    }
    OutOfMemoryError();
    EXPECT_TRUE(boxes.empty());

    utlEnableWarnings(TRUE);
    OutOfMemoryError();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is not enough memory to complete the operation.");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(ZylutilMessages, AlertsBeepWithTheBoxWhileAllowed) {
    EXPECT_FALSE(appAllowAlert(TRUE));  // the fixture switched them off
    testing::internal::CaptureStderr();
    utlWarning(strings(), nullptr, 103, MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a");

    EXPECT_TRUE(appAllowAlert(FALSE));
    testing::internal::CaptureStderr();
    utlWarning(strings(), nullptr, 103, MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "All images were saved.");
}

TEST(ZylutilLanguage, LanguageComesFromTheUserProfileWithEnglishAsDefault) {
    EXPECT_EQ(locGetOrvLang(), 1u);
    // The machine-wide profile does not choose the user's language.
    appWriteProfileInt("System", "Language", 2, 2);
    EXPECT_EQ(locGetOrvLang(), 1u);
    appWriteProfileInt("System", "Language", 0, 1);
    EXPECT_EQ(locGetOrvLang(), 0u);
    appWriteProfileInt("System", "Language", 4, 1);
    EXPECT_EQ(locGetOrvLang(), 4u);
}
