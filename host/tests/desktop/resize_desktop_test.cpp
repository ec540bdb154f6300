// Image > Geometry > Resize on the desktop, by keyboard: the dialog opened
// with Alt+I, G and the item's mnemonic S, the focus in the width field (the field edited
// last), a new width typed and "&Resize" pressed with Alt+R. The dialog
// closes and the profile holds the width with the height that followed it
// and the factors.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

class ResizeOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<std::string> args{(orvtest::sourceDir() / "host/tests/resize_pictures.py").string(), "write",
                                      dir.string()};
        const auto written = orvtest::runTool(orvtest::kPython, args);
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
};

TEST_F(ResizeOnDesktop, TypedWidthResizedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"cells.png"});
    ASSERT_FALSE(main.empty());

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "s"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Resize");
    // The width field has the focus; its text is replaced key by key (the
    // field pauses after each).
    desktop::keys({"End"});
    for (int i = 0; i < 6; ++i) desktop::keys({"BackSpace"});
    desktop::keys({"1", "8", "0"});
    desktop::screenshot("typed");
    desktop::keys({"alt+r"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Resize$").empty(); })) << app->errors();

    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    std::string stored;
    EXPECT_TRUE(desktop::waitFor([&] {
        stored = orvtest::runTool("crudini", {"--get", profile, "System", "ZoomAffin"}).out;
        return stored == "0,180,120,2.000000,2.000000,1,1706\n";
    })) << stored;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
