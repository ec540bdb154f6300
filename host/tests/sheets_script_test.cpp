// The workbench's property sheets through the host script: the Options
// sheet shows each library's page under its label, filled, and the
// diagram's properties show their three tabs; Escape closes each sheet as
// Cancel (a sheet still open when the script goes on would be answered).
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class SheetScript : public hosttest::ScriptTest {};

TEST_F(SheetScript, OptionsShowEveryLibrarysPageUnderItsLabelAndEscapeCloses) {
    const auto r = run(
        "command 32770\n"
        "pick 12320 Diagrams\n"
        "render diagrams.png Options\n"
        "pick 12320 \"Image Database\"\n"
        // The page is filled: its storage list holds the file types.
        "pick 1002 TIFF\n"
        "render database.png Options\n"
        "pick 12320 TWAIN\n"
        "render twain.png Options\n"
        "key Escape\n"
        "echo after the sheet\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("pick 1002 TIFF: picked"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("dialog \"Options\" ->"), std::string::npos) << "Escape did not close the sheet:\n" << r.out;
    EXPECT_NE(r.out.find("command 32770: carried out"), std::string::npos) << r.out;
    for (const char* picture : {"diagrams.png", "database.png", "twain.png"}) EXPECT_TRUE(fs::exists(dir / picture));
}

TEST_F(SheetScript, DiagramPropertiesShowTheirThreeTabsAndEscapeCloses) {
    const auto written = orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(),
                                                             "write-v4", (dir / "sample.dgm").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const auto r = run(
        "open sample.dgm\n"
        "command 32771\n"
        "pick 12320 \"Diagram Type\"\n"
        "pick 12320 \"X Axis\"\n"
        "pick 12320 \"Y Axis\"\n"
        "render properties.png \"Change Diagram\"\n"
        "key Escape\n"
        "echo after the sheet\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("dialog \"Change Diagram\" ->"), std::string::npos) << "Escape did not close the sheet:\n" << r.out;
    EXPECT_TRUE(fs::exists(dir / "properties.png"));
}

}  // namespace
