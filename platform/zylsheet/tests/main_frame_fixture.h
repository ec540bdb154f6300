#pragma once
// Table windows need an application whose main window is an MDI frame:
// each test gets a shown one, taken down with everything in it.
#include <gtest/gtest.h>

#include <afx/mdi.h>
#include <afx/winapp.h>

#include <orvtest/message_boxes.h>

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = new CWinApp("SheetTest");
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
    }
    void TearDown() override {
        frame->DestroyWindow();
        orvtest::drainQueue();
        delete app;
    }
    CWinApp* app = nullptr;
    CMDIFrameWnd* frame = nullptr;
};
