// Image > Stack > Z Positions on the desktop, by keyboard: a multi-page
// TIFF (tifffile) opened from the command line, the "Define Z-Positions"
// dialog opened with Alt+I, K, Z, an offset and a spacing typed and Enter
// pressed; opened again, the spacing field shows the longer text it took.
// A spacing typed and dropped with Escape leaves what the dialog showed.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>
#include <vector>

#include "desktop_session.h"

namespace {

// Its "write" makes stack.tif, three 48 x 32 grey pages.
constexpr char kStackPictures[] = "host/tests/save_sequence_pictures.py";

using ZPositionsOnDesktop = desktop::PicturesDesktopTest<kStackPictures>;

// The dialog opened from the main window's menu by keyboard and focused;
// its dark pixels (its texts; the offset field, focused with its text
// selected, shows none), or -1 when it did not open.
int openedDialogText(const std::string& main, const std::string& name, std::string& dialog) {
    desktop::focus(main);
    desktop::openWithKeys({"alt+i", "k", "z"});
    // The menus are windows too: the dialog is waited for by its name.
    dialog = desktop::waitForWindow("^Define Z-Positions$");
    if (dialog.empty()) return -1;
    desktop::focus(dialog);
    return desktop::settledDarkPixels(dialog, name);
}

bool dialogClosed() {
    if (desktop::waitFor([] { return desktop::visibleWindows("^Define Z-Positions$").empty(); })) return true;
    desktop::screenshot("not_closed");
    return false;
}

TEST_F(ZPositionsOnDesktop, OffsetAndSpacingTypedAndKeptOnlyWithEnter) {
    const std::string main = desktop::startWorkbench(app, dir, {"stack.tif"});
    ASSERT_FALSE(main.empty());

    std::string dialog;
    const int first = openedDialogText(main, "opened", dialog);
    ASSERT_GT(first, 0) << app->errors();
    desktop::typeThen(dialog, {"1", "0"}, "Tab");
    desktop::typeThen(dialog, {"2", "period", "5", "5", "5", "5"}, "Return");
    ASSERT_TRUE(dialogClosed()) << app->errors();

    const int kept = openedDialogText(main, "reopened", dialog);
    ASSERT_GT(kept, first) << "the spacing shows 2.5555 where it showed 1";
    desktop::keys({"Tab"});
    desktop::typeThen(dialog, {"8", "8", "8", "8", "8", "8"}, "Escape");
    ASSERT_TRUE(dialogClosed()) << app->errors();

    const int afterCancel = openedDialogText(main, "after_cancel", dialog);
    // The same texts; only the offset field's caret may blink.
    EXPECT_NEAR(afterCancel, kept, 16) << "Escape kept the spacing";
    desktop::keys({"Escape"});
    ASSERT_TRUE(dialogClosed()) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
