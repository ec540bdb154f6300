#pragma once
// A host application as the application core sees it: an application object
// with an MDI main frame and a document manager, the base library started.
// Like a host, the application forwards its document opening and recent-file
// list to the core, which forwards to the base library: the base library
// must not come back through them. Message boxes are answered by script.
#include <gtest/gtest.h>

#include "afx/docmanager.h"
#include "afx/mdi.h"
#include "afx/winapp.h"
#include "orvtest/message_boxes.h"
#include "zylbase.h"

using orvtest::drainQueue;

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

class BaseFixture : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        answerWhenEmpty = IDOK;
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
    }

    HostApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    LPCSTR title = nullptr;
};
