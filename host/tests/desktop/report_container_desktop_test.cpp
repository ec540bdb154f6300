// A report saved as a container and opened from it on a real X server, by
// keyboard as a user does it: Report > New Report, File > Save As with a
// ".zrc" name typed, the window closed, File > Open of the container, and
// the report's window with its page shown again. The container is read
// with Python's olefile (host/tests/report_files.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"

namespace {

namespace fs = std::filesystem;

class ReportContainerOnDesktop : public desktop::DesktopTest {
protected:
    // The report module's temporary folders (other programs keep theirs
    // beside them).
    static std::vector<fs::path> unpackedFolders(const fs::path& temporary) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(temporary))
            if (entry.path().filename().string().starts_with("Zyl_Temp_Report")) found.push_back(entry.path());
        return found;
    }
    // The bounds of the active document window inside the workbench, as
    // its screenshot shows them; empty when none is seen.
    static std::vector<int> activeWindow(const std::string& main, const std::string& name) {
        const std::vector<int> found = desktop::measureReportScreen(name, "window", desktop::windowGeometry(main));
        return found.size() == 4 && found[0] >= 0 && found[3] > found[1] ? found : std::vector<int>();
    }
};

TEST_F(ReportContainerOnDesktop, AReportSavedAsAContainerOpensFromItWithItsPage) {
    desktop::writeReportProfile(dir);
    // The module's temporary folder, where a container is unpacked, goes
    // below the test's folder, to be seen.
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"TMPDIR", temporary.string()}});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();

    // File > Save As, the container's name typed over the one proposed.
    const fs::path container = dir / "Box.zrc";
    desktop::focus(main);
    const std::string saveDialog = desktop::keysFor({"alt+f", "a"}, "Save Report As");
    ASSERT_FALSE(saveDialog.empty()) << app->errors();
    desktop::focus(saveDialog);
    desktop::keys({"ctrl+a"});
    desktop::typeText(container.string());
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("Save Report As"));
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(container); })) << app->errors();

    // Closing the window packs the report back into its container; another
    // of the workbench's windows is the active one then.
    const std::vector<int> reportWindow = activeWindow(main, "report-container-saved");
    ASSERT_FALSE(reportWindow.empty());
    desktop::focus(main);
    desktop::keys({"ctrl+F4"});
    std::vector<int> otherWindow;
    ASSERT_TRUE(desktop::waitFor([&] {
        otherWindow = activeWindow(main, "report-container-closed");
        return otherWindow != reportWindow;
    })) << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return unpackedFolders(temporary).empty(); })) << app->errors();

    const std::string opened = desktop::openFileByKeys(main, container.string());
    ASSERT_EQ(opened, "") << app->errors();
    // The report's window with its page, the report unpacked and backed up
    // in the temporary folder.
    EXPECT_TRUE(desktop::waitFor([&] {
        const std::vector<int> shown = activeWindow(main, "report-container-opened");
        return !shown.empty() && shown != otherWindow;
    })) << app->errors();
    const std::vector<fs::path> unpacked = unpackedFolders(temporary);
    ASSERT_EQ(unpacked.size(), 1u) << app->errors();
    EXPECT_TRUE(fs::is_directory(unpacked[0] / "Report1_zrd_files" / "Temp"));

    const orvtest::ToolResult read = orvtest::runTool(
        orvtest::kPython, {(orvtest::sourceDir() / "host/tests/report_files.py").string(), "container", container.string()});
    EXPECT_EQ(read.out,
              "entry \005DocumentSummaryInformation\nentry \005SummaryInformation\nentry Report1.zrd\npages 1\n"
              "entry Report1_zrd_files\n")
        << read.err;
    const int quit = desktop::quitWorkbench(*app, main);
    if (quit != 0) desktop::screenshot("report-container-not-quit");
    EXPECT_EQ(quit, 0) << app->errors();
    // Nothing unpacked stays behind.
    EXPECT_EQ(unpackedFolders(temporary), std::vector<fs::path>());
    EXPECT_FALSE(fs::exists(dir / "Report1.zrd"));
}

}  // namespace
