// Record lists of an archive printed through the whole workbench: images
// written by tifffile and Pillow filed into a new archive, the records
// selected in the archive window, then File > Print (with the print
// dialog) and Database > Quick Print (the default printer) write a page per
// selected record to the PDF printer; read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "archive_by_script.h"
#include "orvtest/environment.h"
#include "orvtest/orvtest.h"
#include "orvtest/pdf_pages.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ArchivePrintScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The printer writes into the work folder.
        temporaryFolder = std::make_unique<orvtest::ScopedVariable>("TMPDIR", dir.string());
        const auto written = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys, numpy, tifffile\n"
                               "from PIL import Image\n"
                               "ramp = numpy.tile(numpy.arange(0, 240, 3, dtype=numpy.uint8), (60, 1))\n"
                               "tifffile.imwrite(sys.argv[1], ramp)\n"
                               "Image.new('RGB', (64, 48), (200, 30, 40)).save(sys.argv[2])\n",
                               (dir / "cells.tif").string(), (dir / "section.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
    // Runs the script after filing both images into the archive "lab".
    orvtest::ToolResult runOnArchive(const std::string& commands) const {
        return run(hosttest::archiveScript("lab", ".", "images",
                                           {{"cells.tif", "Cells ramp"}, {"section.png", "Section red"}}) +
                   commands + "quit\n");
    }
    // The text of each page of the printed archive (the document is named
    // after the archive window).
    std::vector<std::string> printedPages() const {
        const fs::path pdf = dir / "lab.oar.pdf";
        if (!fs::exists(pdf)) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return orvtest::pdfPages(pdf);
    }

    std::unique_ptr<orvtest::ScopedVariable> temporaryFolder;
};

}  // namespace

TEST_F(ArchivePrintScript, FilePrintInTheArchiveWindowPrintsTheSelectedRecordsAfterThePrintDialog) {
    const auto r = runOnArchive(
        "render gallery.png\n"
        "command 3481\n"
        "answer ok\n"
        "command 57607\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  dialog \"Print\" -> ok\n"), std::string::npos) << r.out;
    const std::vector<std::string> pages = printedPages();
    ASSERT_EQ(pages.size(), 2u) << r.out;
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Record Name: +Cells ramp"))) << pages[0];
    EXPECT_TRUE(std::regex_search(pages[1], std::regex("Record Name: +Section red"))) << pages[1];
}

TEST_F(ArchivePrintScript, QuickPrintPrintsTheSelectedRecordOnTheDefaultPrinter) {
    const auto r = runOnArchive("command 3482\ncommand 110\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("dialog \"Print\""), std::string::npos) << "the print dialog showed:\n" << r.out;
    const std::vector<std::string> pages = printedPages();
    ASSERT_EQ(pages.size(), 1u) << r.out;
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Record Name: +Cells ramp"))) << pages[0];
}
