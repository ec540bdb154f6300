// Start and end, the main frame's status bar, and the small services of the
// base library's application part.
#include <gtest/gtest.h>

#include "afx/bars.h"
#include "afx/doctemplate.h"
#include "afx/exception.h"
#include "afx/file.h"
#include "base_fixture.h"
#include "orvtest/paint_counter.h"
#include "zylutil/profile.h"

namespace {

// Checks the base library's start and end, status bar, exception handling, wait cursor and
// repainting through its exported functions. Tests on BaseFixture get a new host application and
// main frame with the library already started, and the fixture ends it afterwards; one plain test
// runs without an application object to show a refused start. textTemplates walks the template
// list by POSITION and counts those with the extension .txt, which shows that a second start adds
// none.
int textTemplates(CWinApp* app) {
    int count = 0;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CString ext;
        if (app->GetNextDocTemplate(pos)->GetDocString(ext, CDocTemplate::filterExt) && ext == ".txt") ++count;
    }
    return count;
}

}  // namespace

using BaseApplication = BaseFixture;

TEST_F(BaseApplication, StartRegistersTheTextTemplateOnceAndNamesTheApplication) {
    EXPECT_STREQ(title, "Orvantix");
    EXPECT_STREQ(appGetName(), "Orvantix");
    EXPECT_EQ(textTemplates(app), 1);
    // Null at first, so that the match with the fixture's title can only come from the call below
    // filling it in. The fixture has already started the library, so that call is a second start.
    LPCSTR again = nullptr;
    EXPECT_TRUE(baseInit(nullptr, nullptr, nullptr, SW_SHOWNORMAL, &again));
    EXPECT_EQ(again, title);
    EXPECT_EQ(textTemplates(app), 1);

    CDocTemplate* text = nullptr;
    // The loop ends holding the last template in the list, whose class and strings are then
    // checked.
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) text = app->GetNextDocTemplate(pos);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)));
    CString name, filter;
    text->GetDocString(name, CDocTemplate::docName);
    text->GetDocString(filter, CDocTemplate::filterName);
    EXPECT_EQ(name, "Text");
    EXPECT_EQ(filter, "Text files (*.txt)");
}

TEST(BaseApplicationWithoutApp, StartNeedsAnApplicationObject) {
    LPCSTR title = nullptr;
    EXPECT_FALSE(baseInit(nullptr, nullptr, nullptr, SW_SHOWNORMAL, &title));
    EXPECT_EQ(title, nullptr);
    baseExit(nullptr, nullptr);  // harmless without a start
}

TEST_F(BaseApplication, FrameGetsAStatusBarAtTheBottomUntilItIsDestroyed) {
    ASSERT_EQ(baseFrameOnCreate(mainFrame), 0);
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    mainFrame->RecalcLayout();
    HWND barWindow = ::GetDlgItem(mainFrame->m_hWnd, 0xE801);
    ASSERT_NE(barWindow, nullptr);
    CWnd* bar = CWnd::FromHandlePermanent(barWindow);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsKindOf(RUNTIME_CLASS(CStatusBar)));
    EXPECT_EQ(static_cast<CStatusBar*>(bar)->GetCount(), 1);

    RECT client, barRect;
    ::GetClientRect(mainFrame->m_hWnd, &client);
    ::GetWindowRect(barWindow, &barRect);
    // GetWindowRect gives screen coordinates, so the corner is mapped into the frame's client area
    // before it is compared with the client size.
    POINT bottomRight{barRect.right, barRect.bottom};
    ::ScreenToClient(mainFrame->m_hWnd, &bottomRight);
    EXPECT_EQ(bottomRight.y, client.bottom);
    EXPECT_EQ(bottomRight.x, client.right);
    EXPECT_GT(barRect.bottom - barRect.top, 0);

    // The frame's messages show in it.
    mainFrame->SetMessageText("Loading cells.tif");
    char shown[64] = "";
    ::GetWindowText(barWindow, shown, sizeof shown);
    EXPECT_STREQ(shown, "Loading cells.tif");

    // A silenced status bar takes no text; silenced progress shows nothing.
    EXPECT_TRUE(statusEnableProgress(FALSE));
    statusSetProgress(1, 4);
    ::GetWindowText(barWindow, shown, sizeof shown);
    EXPECT_STREQ(shown, "Loading cells.tif");
    // The switches return their previous state: TRUE when turned off here, FALSE when turned on
    // again below.
    EXPECT_TRUE(statusEnable(FALSE));
    statusSetText("Hidden");
    ::GetWindowText(barWindow, shown, sizeof shown);
    EXPECT_STREQ(shown, "Loading cells.tif");
    EXPECT_FALSE(statusEnable(TRUE));
    EXPECT_FALSE(statusEnableProgress(TRUE));
    statusSetProgress(1, 4);
    ::GetWindowText(barWindow, shown, sizeof shown);
    // 1 of 4 gives 25 %; the same call left the text alone while progress was off.
    EXPECT_STREQ(shown, "25 %");

    baseFrameOnDestroy(mainFrame->m_hWnd);
    EXPECT_FALSE(::IsWindow(barWindow));
    EXPECT_EQ(::GetDlgItem(mainFrame->m_hWnd, 0xE801), nullptr);
    baseFrameOnDestroy(mainFrame->m_hWnd);  // a second time does nothing

    EXPECT_EQ(baseFrameOnCreate(nullptr), -1);
    // A frame object with no window behind it is refused with -1, just like a null pointer.
    CFrameWnd unmade;
    EXPECT_EQ(baseFrameOnCreate(&unmade), -1);
}

TEST_F(BaseApplication, ExceptionsOutOfWindowProceduresAreReportedWithTheRightResult) {
    CFileException fileError(CFileException::fileNotFound, 2, "cells.tif");
    MSG create{mainFrame->m_hWnd, WM_CREATE, 0, 0, 0, {0, 0}};
    // -1 is the WM_CREATE result that makes window creation fail; 0 would let it go on after the
    // exception.
    EXPECT_EQ(baseProcessWndProcException(&fileError, &create), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cells.tif"), std::string::npos) << boxes[0];

    // A user exception was reported where it was thrown.
    CUserException userError;
    // The window is invalidated before the call so that there is an update region for it to clear.
    MSG paint{mainFrame->m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    ::InvalidateRect(mainFrame->m_hWnd, nullptr, TRUE);
    EXPECT_EQ(baseProcessWndProcException(&userError, &paint), 0);
    EXPECT_EQ(boxes.size(), 1u);
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(mainFrame->m_hWnd, &update, FALSE));  // no endless repaints

    MSG command{mainFrame->m_hWnd, WM_COMMAND, 0, 0, 0, {0, 0}};
    EXPECT_EQ(baseProcessWndProcException(&userError, &command), 0);
    EXPECT_EQ(baseProcessWndProcException(nullptr, nullptr), 0);
}

TEST_F(BaseApplication, WaitCursorNestsAndEnds) {
    const HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    // Two begins need two ends. The call with 0 only puts the wait cursor back after something
    // else changed it and does not count as an end, so the first -1 still shows the wait cursor
    // and the second brings back the arrow.
    baseDoWaitCursor(1);
    EXPECT_EQ(::GetCursor(), wait);
    baseDoWaitCursor(1);
    ::SetCursor(arrow);  // something changed it meanwhile
    baseDoWaitCursor(0);
    EXPECT_EQ(::GetCursor(), wait);
    baseDoWaitCursor(-1);
    EXPECT_EQ(::GetCursor(), wait);
    baseDoWaitCursor(-1);
    EXPECT_EQ(::GetCursor(), arrow);
    baseDoWaitCursor(-1);  // unbalanced end does nothing
    EXPECT_EQ(::GetCursor(), arrow);
}

TEST_F(BaseApplication, LanguageIsTheLowWordOfTheUtilityLibrarysLanguage) {
    EXPECT_EQ(appGetLanguage(), 1u);
    // 0x10002 has 1 in its high word and 2 in its low word, and only the 2 comes back.
    appWriteProfileInt("System", "Language", 0x10002, 1);
    EXPECT_EQ(appGetLanguage(), 2u);
    appWriteProfileInt("System", "Language", 0, 1);
    EXPECT_EQ(appGetLanguage(), 0u);
}

TEST_F(BaseApplication, NoKeysAndNoIdleWorkOfItsOwn) {
    MSG key{mainFrame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_FALSE(basePreTranslateMessage(&key));
    EXPECT_FALSE(baseOnIdle(0));
}

TEST_F(BaseApplication, RedrawPaintsWhatWaitsAndNothingElse) {
    orvtest::PaintCounter counter;
    ASSERT_NE(counter.window, nullptr);
    // Flushes paints still waiting from the window's creation, so that the count from zero below
    // covers only later calls.
    appRedrawIfNecessary();
    counter.paints = 0;
    appRedrawIfNecessary();
    EXPECT_EQ(counter.paints, 0) << "nothing waits";
    ::InvalidateRect(counter.window, nullptr, FALSE);
    appRedrawIfNecessary();
    EXPECT_EQ(counter.paints, 1);
    ::PostMessage(counter.window, WM_USER, 0, 0);
    appRedrawIfNecessary();
    MSG message;
    EXPECT_TRUE(::PeekMessage(&message, counter.window, WM_USER, WM_USER, PM_REMOVE)) << "other messages stay queued";
}
