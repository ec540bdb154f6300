// Report > Delete Report File on a real X server, by keyboard as a user
// does it: the file named in the delete dialog, which starts in the report
// folder, and the question confirmed (its default is Cancel). The report
// goes with its folder; the report beside it stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

using ReportDeleteOnDesktop = desktop::DesktopTest;

TEST_F(ReportDeleteOnDesktop, TheReportNamedInTheDeleteDialogGoesWithItsFolderOnceConfirmed) {
    desktop::writeReportProfile(dir);
    orvtest::writeFile(dir / "old.zrd", "report");
    orvtest::writeFile(dir / "old_zrd_files" / "page.bin", "page");
    orvtest::writeFile(dir / "kept.zrd", "report");
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << app->errors();

    const std::string dialog = desktop::keysFor({"alt+r", "i"}, "^Delete Report File$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+n", "ctrl+a"});
    desktop::typeText("old.zrd");
    desktop::screenshot("report-delete-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Delete Report File$"));

    const std::string question = desktop::waitForWindow("^Report$");
    ASSERT_FALSE(question.empty()) << app->errors();
    desktop::screenshot("report-delete-question");
    desktop::focus(question);
    desktop::keys({"shift+Tab", "space"});
    EXPECT_TRUE(desktop::waitFor([&] { return !fs::exists(dir / "old.zrd") && !fs::exists(dir / "old_zrd_files"); }))
        << app->errors();
    EXPECT_TRUE(fs::exists(dir / "kept.zrd"));
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
