#pragma once
// A test application with an MDI main frame, torn down after each test.
// Message boxes are answered from a script queue; every box asked is logged.
#include <gtest/gtest.h>

#include <vector>

#include "afx/mdi.h"
#include "afx/winapp.h"
#include "orvtest/message_boxes.h"

using orvtest::drainQueue;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("AfxTest") {}
    // The file a "save as" prompt answers with; empty cancels.
    CString m_promptAnswer;
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override {
        if (m_promptAnswer.IsEmpty()) return FALSE;
        fileName = m_promptAnswer;
        return TRUE;
    }
    // The framework services reach the application: what they were asked.
    std::vector<int> m_waitCodes;
    std::vector<UINT> m_exceptionMessages;
    void DoWaitCursor(int code) override {
        m_waitCodes.push_back(code);
        CWinApp::DoWaitCursor(code);
    }
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
        m_exceptionMessages.push_back(msg->message);
        return CWinApp::ProcessWndProcException(e, msg);
    }
};

class AppFixture : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    // Without the MDI main frame, the first frame a template makes becomes
    // the main window (one document at a time).
    explicit AppFixture(bool withMdiMainFrame = true) : m_withMdiMainFrame(withMdiMainFrame) {}

    void SetUp() override {
        app = new TestApp;
        if (!m_withMdiMainFrame) return;
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        app->m_pMainWnd = frame;
        mainFrame = frame;
    }

    void TearDown() override {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        drainQueue();
        delete app;
    }

    bool m_withMdiMainFrame;
    TestApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
};
