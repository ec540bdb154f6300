#pragma once
// A host application as the application core sees it: an application object
// with an MDI main frame and a document manager, the base library started.
// Like a host, the application forwards its document opening and recent-file
// list to the core, which forwards to the base library: the base library
// must not come back through them. Message boxes are answered by script.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "afx/docmanager.h"
#include "afx/mdi.h"
#include "afx/winapp.h"
#include "zylbase.h"

class HostApp : public CWinApp {
public:
    HostApp() : CWinApp("BaseTest") {}
    CDocument* OpenDocumentFile(LPCSTR path) override {
        ++forwardedOpens;
        return baseOpenDocumentFile(path, 0);
    }
    void AddToRecentFileList(LPCSTR path) override {
        ++forwardedRecent;
        menuAddToRecentFileList(path, 0);
    }
    int forwardedOpens = 0;
    int forwardedRecent = 0;
};

inline void drainQueue() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT) ::DispatchMessage(&msg);
}

class BaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        winSetMessageBoxHandler(&BaseFixture::answerBox, this);
        app = new HostApp;
        app->m_pDocManager = new CDocManager;
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        app->m_pMainWnd = frame;
        mainFrame = frame;
        ASSERT_TRUE(baseInit(nullptr, nullptr, nullptr, SW_SHOWNORMAL, &title));
    }

    void TearDown() override {
        baseExit(nullptr, nullptr);
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        drainQueue();
        delete app;
        winSetMessageBoxHandler(nullptr, nullptr);
        EXPECT_TRUE(answers.empty()) << "unused message box answers";
    }

    static int answerBox(HWND, LPCSTR text, LPCSTR, UINT, void* context) {
        auto* self = static_cast<BaseFixture*>(context);
        self->boxes.emplace_back(text);
        if (self->answers.empty()) return IDOK;
        const int answer = self->answers.front();
        self->answers.pop_front();
        return answer;
    }

    HostApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    LPCSTR title = nullptr;
    std::deque<int> answers;
    std::vector<std::string> boxes;
};
