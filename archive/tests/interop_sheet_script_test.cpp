// The sheet view in the whole workbench, driven by the host script: an
// archive of three records shown as a sheet, two of them picked by clicks,
// printed by command 110 (the PDF read with pdftotext) and shown as a
// table window by command 3507.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// Each call of run() starts the workbench as a process of its own. What one run leaves for the
// next is on disk under dir, and the test learns the rest from the printed output.
class SheetScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        // The rendered pictures go beside the binaries and not into the temporary folder, which
        // holds only the working files.
        artefacts = orvtest::binDir() / "test-artefacts";
        // The folder has to exist before the workbench starts, because run() names it as TMPDIR
        // and the printed PDF is looked for there.
        fs::create_directories(dir / "tmp");
        fs::create_directories(artefacts);
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        // An image that another program wrote.
        const auto made = orvtest::runTool("/usr/bin/python3",
                                           {"-c", "from PIL import Image\nImage.new('L', (64, 32), 90).save('" +
                                                      (dir / "cell.tif").string() + "')\n"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    // Goes through env so that TMPDIR is changed for the started program only and not for the test
    // process.
    orvtest::ToolResult run(const std::string& name, const std::string& script) {
        orvtest::writeFile(dir / name, script);
        // Printed tables land in the temporary folder.
        return orvtest::runTool("/usr/bin/env", {"TMPDIR=" + (dir / "tmp").string(),
                                                 (orvtest::binDir() / "orvantix").string(), "--offscreen", "--script",
                                                 (dir / name).string()});
    }
    // The quotes keep a path with spaces together as one argument of a script command.
    std::string art(const std::string& name) { return "\"" + (artefacts / name).string() + "\""; }
    fs::path dir, artefacts;
};

TEST_F(SheetScript, PickedRowsPrintedAndShownAsATable) {
    const std::string db = (dir / "db").string();
    const std::string make = "load " + (dir / "cell.tif").string() + " 1\n"
                             "command 3462 \"Sheets\" \"" + db + "\" \"" + db + "\" \"\" -1\n"
                             "command 3456 1 \"alpha\"\n"
                             "press 1\n"
                             "press 1\n"
                             "command 3456 1 \"beta\"\n"
                             "command 3456 1 \"gamma\"\n"
                             "command 3452\n"
                             "render " + art("sheet_view.png") + "\n";
    // The first run makes the archive and shows where the sheet window lands; the clicks of the
    // second run need that place.
    const auto shown = run("show.orvs", make + "quit\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    const size_t line = shown.out.find("\"Sheets.oar\" (type 12");
    ASSERT_NE(line, std::string::npos) << shown.out;
    int x = 0, y = 0;
    // Reading starts at the first " at " behind the window's title, so the position of a window
    // listed earlier is not taken.
    std::sscanf(shown.out.c_str() + shown.out.find(" at ", line), " at %d,%d", &x, &y);

    // The rows below the header row: alpha, beta, gamma; the names in the
    // first column after the row numbers.
    const int nameX = x + 70, firstRowY = y + 83, rowHeight = 20;
    // Gamma is clicked first and alpha is added with ctrl. Alpha must still be printed first, so
    // the check further down shows that the order of the clicks does not decide the order of the
    // rows.
    const auto picked = run("pick.orvs", "command 3461 \"" + db + "/Sheets.oar\" 0\n"
                                         "command 3452\n"
                                         "render " + art("sheet_before_clicks.png") + "\n"
                                         "click " + std::to_string(nameX) + " " + std::to_string(firstRowY + 2 * rowHeight) + "\n"
                                         "click " + std::to_string(nameX) + " " + std::to_string(firstRowY) + " ctrl\n"
                                         "render " + art("sheet_picked.png") + "\n"
                                         "command 110\n"
                                         "command 3507\n"
                                         "list\n"
                                         "quit\n");
    ASSERT_EQ(picked.exitCode, 0) << picked.out << picked.err;
    // The tables are numbered as they are made: printing took number 1, so the window opened by
    // command 3507 is number 2.
    EXPECT_NE(picked.out.find("\"Sheets - Table 2\" (type 2"), std::string::npos) << picked.out;
    const fs::path pdf = dir / "tmp" / "Sheets - Table 1.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << picked.out;
    // The -layout option keeps the columns in place, and the dash sends the text to standard
    // output, where runTool collects it.
    const std::string text = orvtest::runTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    EXPECT_NE(text.find("Record Name"), std::string::npos) << text;
    const size_t alpha = text.find("alpha"), gamma = text.find("gamma");
    ASSERT_NE(alpha, std::string::npos) << text;
    ASSERT_NE(gamma, std::string::npos) << text;
    EXPECT_LT(alpha, gamma) << "rows in selection order";
    EXPECT_EQ(text.find("beta"), std::string::npos) << "only the picked rows";
}

}  // namespace
