// A palette change reaching the archive views through arcUpdateColors: the
// shown gallery is painted again when forced or when colours changed, the
// form view takes the change while it is shown, other windows are left
// alone.
#include <afx/docmanager.h>
#include <afx/gdi.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "form_view.h"
#include "gallery_view.h"
#include "load_guard.h"
#include "main_window.h"
#include "zylpal/palette.h"

namespace {

class ColoursApp : public CWinApp {
public:
    ColoursApp() : CWinApp("ArchiveColoursTest") {}
};

class UpdateColours : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        app = new ColoursApp;
        app->m_pDocManager = new CDocManager;
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        frame->ShowWindow(SW_SHOW);
        app->m_pMainWnd = frame;
        createArchive("Colours");
        ASSERT_NE(arcGetArchiveFrame(), nullptr);
        LOGPALETTE grey{0x300, 1, {{128, 128, 128, 0}}};
        ASSERT_TRUE(palette.CreatePalette(&grey));
    }
    void TearDown() override {
        palResetNumColorChanged(0);
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        orvtest::drainQueue();
        arcForgetDocTemplate();
        delete app;
        ArchiveTest::TearDown();
    }
    // Paints what is pending, so that only what follows invalidates.
    static void paintNow(CWnd* view) {
        view->UpdateWindow();
        ASSERT_FALSE(::GetUpdateRect(view->m_hWnd, nullptr, FALSE));
    }
    static bool waitsForPaint(CWnd* view) { return ::GetUpdateRect(view->m_hWnd, nullptr, FALSE) != FALSE; }

    ColoursApp* app = nullptr;
    CPalette palette;
};

}  // namespace

TEST_F(UpdateColours, TheShownGalleryIsPaintedAgainWhenForcedOrWhenColoursChanged) {
    CArcMainMDI& frame = *arcGetArchiveFrame();
    CArcVwGallery* gallery = frame.Gallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(frame.ViewKind(), CArcMainMDI::kGalleryView);
    struct Case {
        BOOL force;
        int changedElsewhere;
        bool painted;
    };
    for (const Case& c : {Case{TRUE, 0, true}, Case{FALSE, 3, true}, Case{FALSE, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << ", changed elsewhere " << c.changedElsewhere);
        paintNow(gallery);
        // What the palette manager counted so far; a true-colour display
        // changes no colours of its own.
        palResetNumColorChanged(c.changedElsewhere);
        EXPECT_EQ(arcUpdateColors(gallery, &palette, c.force), 0);
        EXPECT_EQ(waitsForPaint(gallery), c.painted);
    }
}

TEST_F(UpdateColours, TheFormViewTakesTheChangeWhileItIsShown) {
    CArcMainMDI& frame = *arcGetArchiveFrame();
    frame.SwitchView(CArcMainMDI::kFormView);
    ASSERT_EQ(frame.ViewKind(), CArcMainMDI::kFormView);
    paintNow(frame.Form());
    EXPECT_EQ(arcUpdateColors(frame.Gallery(), &palette, TRUE), 0);
    EXPECT_TRUE(waitsForPaint(frame.Form()));
}

TEST_F(UpdateColours, OtherWindowsAndMissingArgumentsChangeNothing) {
    CArcVwGallery* gallery = arcGetArchiveFrame()->Gallery();
    paintNow(gallery);
    EXPECT_EQ(arcUpdateColors(app->m_pMainWnd, &palette, TRUE), 0) << "no archive window's gallery";
    EXPECT_EQ(arcUpdateColors(gallery, nullptr, TRUE), 0);
    EXPECT_EQ(arcUpdateColors(nullptr, &palette, TRUE), 0);
    EXPECT_FALSE(waitsForPaint(gallery));
}
