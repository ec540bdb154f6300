// The structure dialog on the desktop, as a person reaches it: Database >
// Settings > Structure on a new archive, a field added, named and typed
// as a whole number, OK: the images table has the column and the fields
// table its row (read with SQLite's shell).
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveStructureOnDesktop : public desktop::DesktopTest {};

TEST_F(ArchiveStructureOnDesktop, AFieldAddedAndTypedBecomesAColumn) {
    const fs::path image = dir / "cells.png";
    const auto written = orvtest::runTool(
        orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (80, 60), 40).save(sys.argv[1])\n",
                           image.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    fs::create_directories(dir / "database");
    const std::string main = desktop::startWorkbench(app, dir, {image.string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_TRUE(desktop::newDatabaseWithActiveImage(main, "Fields", dir / "database")) << app->errors();

    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+d", "s", "s"}, "^Database Structure$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+a"});  // Add: the new field's name is selected in the name edit
    desktop::keys({"ctrl+a"});
    desktop::typeText("Stain");
    desktop::keys({"alt+t", "Down"});  // Type: Whole number
    // OK; the question whether to arrange the new field is answered No.
    desktop::keys({"Return"});
    // The question has the program's name as its caption, as the main window has.
    std::string question;
    ASSERT_TRUE(desktop::waitFor([&] {
        for (const std::string& window : desktop::visibleWindows("^Orvantix$"))
            if (window != main) question = window;
        return !question.empty();
    })) << app->errors();
    desktop::focus(question);
    desktop::keys({"alt+n"});
    EXPECT_TRUE(desktop::gone("^Database Structure$")) << app->errors();

    const std::string records = (dir / "database" / "Fields_Records.orr").string();
    const auto column = orvtest::runTool(
        "sqlite3", {"-readonly", records, "select name || '|' || type from pragma_table_info('images') where name = 'Stain'"});
    EXPECT_EQ(column.out, "Stain|INTEGER\n") << column.err << app->errors();
    const auto row = orvtest::runTool(
        "sqlite3", {"-readonly", (dir / "database" / "Fields.oar").string(), "select id, Name, Type from fields where id >= 100"});
    EXPECT_EQ(row.out, "100|Stain|4\n") << row.err;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
