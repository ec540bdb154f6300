#pragma once
// A test application with an MDI main frame, torn down after each test.
// Message boxes are answered from a script queue; every box asked is logged.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "afx/mdi.h"
#include "afx/winapp.h"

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

// Runs what is left in the queue (posted updates), dropping WM_QUIT.
inline void drainQueue() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) ::DispatchMessage(&msg);
    }
}

class AppFixture : public ::testing::Test {
protected:
    // Without the MDI main frame, the first frame a template makes becomes
    // the main window (one document at a time).
    explicit AppFixture(bool withMdiMainFrame = true) : m_withMdiMainFrame(withMdiMainFrame) {}

    void SetUp() override {
        winSetMessageBoxHandler(&AppFixture::answerBox, this);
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
        winSetMessageBoxHandler(nullptr, nullptr);
        EXPECT_TRUE(answers.empty()) << "unused message box answers";
    }

    static int answerBox(HWND, LPCSTR text, LPCSTR, UINT, void* context) {
        auto* self = static_cast<AppFixture*>(context);
        self->boxes.emplace_back(text);
        if (self->answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << text;
            return IDCANCEL;
        }
        int answer = self->answers.front();
        self->answers.pop_front();
        return answer;
    }

    bool m_withMdiMainFrame;
    TestApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    std::deque<int> answers;
    std::vector<std::string> boxes;
};
