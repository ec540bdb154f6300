// Printing an archive's records on the desktop, as a person does it: an
// archive of two images (made beforehand by a script) opened from the
// command line, its window showing the records; File > Print by keyboard
// (Alt+F, P), the print dialog answered with Enter: the PDF printer writes
// a page for the selected record (the first, current one) with its printed fields. Database > Quick
// Print (Alt+D, Q) prints without asking.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>
#include <orvtest/pdf_pages.h>

#include <regex>
#include <string>
#include <vector>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "printed_pages.h"

namespace {

namespace fs = std::filesystem;

class ArchivePrintOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written =
            orvtest::runTool(orvtest::kPython, {"-c",
                                                "import sys\nfrom PIL import Image\n"
                                                "Image.new('L', (64, 48), 90).save(sys.argv[1])\n"
                                                "Image.new('RGB', (64, 48), (20, 160, 40)).save(sys.argv[2])\n",
                                                (dir / "grey.png").string(), (dir / "green.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        hosttest::makeArchive(dir,
                              hosttest::archiveScript("lab", dir.string(), (dir / "images").string(),
                                                      {{"grey.png", "Grey plate"}, {"green.png", "Green plate"}}),
                              dir / "lab.oar");
    }

    // The workbench with the archive's window open; the printer writes into
    // the work folder.
    std::string start() {
        const std::string main = desktop::startWorkbench(app, dir, {"lab.oar"}, {{"TMPDIR", dir.string()}});
        EXPECT_FALSE(main.empty()) << (app ? app->errors() : "");
        return main;
    }
};

}  // namespace

TEST_F(ArchivePrintOnDesktop, FilePrintAnsweredInThePrintDialog) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    desktop::screenshot("archive window");
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << app->errors();
    desktop::keys({"p"});
    const std::string dialog = desktop::waitForWindow("^Print$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"Return"});
    const std::vector<std::string> pages = desktop::printedPages(dir / "lab.oar.pdf");
    ASSERT_EQ(pages.size(), 1u) << app->errors();
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Record Name: +Grey plate"))) << pages[0];
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(ArchivePrintOnDesktop, QuickPrintFromTheDatabaseMenu) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    desktop::screenshot("archive window");
    const std::string menu = desktop::openMenuWithKeys({"alt+d"});
    ASSERT_FALSE(menu.empty()) << app->errors();
    desktop::keys({"q"});
    const std::vector<std::string> pages = desktop::printedPages(dir / "lab.oar.pdf");
    ASSERT_EQ(pages.size(), 1u) << app->errors();
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Record Name: +Grey plate"))) << pages[0];
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
