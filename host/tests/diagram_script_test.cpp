// A diagram file through the whole workbench: opened by the host script,
// rendered, saved in the own format and as pictures, printed to the PDF
// printer, and the workbench quits cleanly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

// The page count that pdfinfo reports.
int pages(const std::string& info) {
    const size_t at = info.find("Pages:");
    // Six is the length of "Pages:", and atoi skips the blanks after it, so "Pages:   1" gives 1.
    // Text without the label gives 0, so output from a failed pdfinfo cannot pass for one page.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

class DiagramScript : public hosttest::PrintingScriptTest {
protected:
    void SetUp() override {
        // Goes first: the sample is written into dir, which this class does not set itself.
        PrintingScriptTest::SetUp();
        const auto written =
            orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(),
                                                "write-v4", (dir / "sample.dgm").string()});
        // A fatal failure in SetUp makes googletest skip the test body, so no script runs without
        // its sample.
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
};

TEST_F(DiagramScript, OpenedRenderedSavedPrintedAndQuit) {
    // The answer stands before the command because the print dialog opens while the command is
    // being carried out.
    const auto r = run(
        "open sample.dgm\n"
        "render diagram.png\n"
        "save copy.dgm\n"
        "save picture.bmp\n"
        "save picture.wmf\n"
        "answer ok\n"
        "command 57607\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("open sample.dgm: opened \"sample\" (type 3, diagram) " + (dir / "sample.dgm").string()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  dialog \"Print\" -> ok\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("command 57607: carried out"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("quit: the application quit"), std::string::npos) << r.out;

    // The saved diagram keeps what the file had.
    const auto compared = orvtest::runTool(
        orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(), "compare",
                           (dir / "sample.dgm").string(), (dir / "copy.dgm").string()});
    EXPECT_EQ(compared.out, "same\n") << compared.err;
    EXPECT_EQ(orvtest::runTool("identify", {"-format", "%m %w %h", (dir / "picture.bmp").string()}).out,
              "BMP3 1200 800");
    // Converted to SVG so that the metafile's text can be searched; the label is found only if it
    // was recorded as one run of text, not as drawn shapes.
    const auto svg = orvtest::runTool("wmf2svg", {"-o", (dir / "picture.svg").string(), (dir / "picture.wmf").string()});
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    EXPECT_NE(orvtest::readFile(dir / "picture.svg").find("Energy (keV)"), std::string::npos);
    // Printed after the last save: the document is named after picture.wmf.
    const fs::path pdf = dir / "picture.pdf";
    // Fatal, because pdfinfo and pdftotext below read this file.
    ASSERT_TRUE(fs::exists(pdf)) << r.out;
    EXPECT_EQ(pages(orvtest::runTool("pdfinfo", {pdf.string()}).out), 1);
    const std::string text = orvtest::runTool("pdftotext", {pdf.string(), "-"}).out;
    EXPECT_NE(text.find("Energy (keV)"), std::string::npos) << text;
    ASSERT_TRUE(fs::exists(dir / "diagram.png"));
}

TEST_F(DiagramScript, CancelledPrintPrintsNothing) {
    const auto r = run(
        "open sample.dgm\n"
        "answer cancel\n"
        "command 57607\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  dialog \"Print\" -> cancel\n"), std::string::npos) << r.out;
    // Nothing is saved in this script, so a printout would be named after the opened sample.dgm.
    EXPECT_FALSE(fs::exists(dir / "sample.pdf"));
}

TEST_F(DiagramScript, DamagedFileIsRefusedWithItsMessage) {
    // The length is given because the last byte is zero: from the literal alone the string would
    // end there, with 5 bytes instead of 6.
    orvtest::writeFile(dir / "bad.dgm", std::string("ZYL4\x03\x00", 6));
    // No quit follows: the refused open must end the run itself, with exit code 1.
    const auto r = run("answer ok\nopen bad.dgm\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("message box \"Cannot convert file format.\" -> ok"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
}

}  // namespace
