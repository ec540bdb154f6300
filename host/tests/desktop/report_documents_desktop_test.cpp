// A report made, paged, saved and opened again on a real X server, all by
// keyboard as a user does it: Report > New Report with the template the
// dialog offers, two pages appended through the new-page dialog, the pages
// walked, the report saved under the name proposed, its window closed, and the
// report picked in the open dialog. The saved file is read with the sqlite3
// shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ReportDocumentsOnDesktop : public desktop::DesktopTest {
protected:
    // The Pages rows' numbers of the report, read once the file exists.
    static std::string pageNumbers(const fs::path& report) {
        const orvtest::ToolResult r =
            orvtest::runTool("sqlite3", {"-readonly", report.string(), "SELECT PageNumber FROM Pages ORDER BY PageNumber;"});
        return r.exitCode == 0 ? r.out : "sqlite3: " + r.err;
    }

    // The new-page dialog, confirmed as it comes (append is its default).
    static bool appendPage(const std::string& main) {
        desktop::focus(main);
        const std::string dialog = desktop::keysFor({"alt+r", "a"}, "^New Page$");
        if (dialog.empty()) return false;
        desktop::focus(dialog);
        desktop::keys({"Return"});
        return desktop::gone("^New Page$");
    }
};

TEST_F(ReportDocumentsOnDesktop, ANewReportGetsPagesIsSavedUnderANameAndOpensAgain) {
    // Reports are kept in the test's folder.
    desktop::writeReportProfile(dir);
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();

    ASSERT_TRUE(appendPage(main)) << app->errors();
    desktop::screenshot("report-new-page-dialog");
    ASSERT_TRUE(appendPage(main)) << app->errors();
    desktop::focus(main);
    desktop::keys({"alt+r", "f"});
    desktop::keys({"alt+r", "x"});

    // The new report is saved under the name the dialog proposes, in the
    // report folder: Enter takes it.
    const fs::path report = dir / "Report1.zrd";
    desktop::focus(main);
    const std::string saveDialog = desktop::keysFor({"alt+r", "v"}, "Save Report As");
    ASSERT_FALSE(saveDialog.empty()) << app->errors();
    desktop::focus(saveDialog);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("Save Report As"));
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(report); })) << app->errors();
    desktop::screenshot("report-saved");
    EXPECT_EQ(pageNumbers(report), "1\n2\n3\n");

    desktop::focus(main);
    desktop::keys({"ctrl+F4"});
    // Closing removes the backup that the open report kept.
    const fs::path backup = dir / "Report1_zrd_files" / "Temp";
    ASSERT_TRUE(desktop::waitFor([&] { return !fs::exists(backup); })) << app->errors();
    const std::string openDialog = desktop::keysFor({"alt+r", "o"}, "^Open Report");
    ASSERT_FALSE(openDialog.empty()) << app->errors();
    desktop::screenshot("report-open-dialog");
    desktop::focus(openDialog);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Open Report"));
    // A report opened writable is backed up in its companion folder again.
    EXPECT_TRUE(desktop::waitFor([&] { return fs::exists(backup); })) << app->errors();
    desktop::screenshot("report-opened");
    EXPECT_EQ(pageNumbers(report), "1\n2\n3\n");
    const int quit = desktop::quitWorkbench(*app, main);
    if (quit != 0) desktop::screenshot("report-not-quit");
    EXPECT_EQ(quit, 0) << app->errors();
}

}  // namespace
