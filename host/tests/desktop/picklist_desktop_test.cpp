// The pick list offer of the record-entry dialog on the desktop, as a
// person files an image: the record name's field offers unknown values for
// its pick list; a new name typed, the offer answered Yes, the pick list
// editor confirmed with the value it added: the archive's pick list holds
// it and the field carries the list's bits (sqlite3).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

class PicklistOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        const auto made = orvtest::runTool(orvtest::kPython, {"-c",
                                                              "import sys\nfrom PIL import Image\n"
                                                              "Image.new('L', (30, 20), 60).save(sys.argv[1])\n"
                                                              "Image.new('L', (64, 48), 90).save(sys.argv[2])\n",
                                                              (dir / "seed.tif").string(), (dir / "open.tif").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        db = dir / "db";
        hosttest::makeArchive(dir, hosttest::archiveScript("Lists", db.string(), db.string(), {{"seed.tif", "seed"}}),
                              db / "Lists.oar");
        // The record name's field (id 10) offers unknown values for its list.
        EXPECT_EQ(archive("update fields set attributes = attributes | 16 where id = 10"), "");
    }

    std::string archive(const std::string& sql) const {
        const auto r = orvtest::runTool("sqlite3", {(db / "Lists.oar").string(), sql});
        return r.exitCode == 0 ? r.out : r.err;
    }

    std::filesystem::path db;
};

TEST_F(PicklistOnDesktop, ANewRecordNameOfferedAndAddedToItsPickList) {
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "open.tif").string(), (db / "Lists.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    desktop::keys({"Escape"});
    desktop::focus(main);

    // Database > Insert > Active Image: the record name typed, OK.
    const std::string entry = desktop::keysFor({"alt+d", "i", "a"}, "^New Record$");
    ASSERT_FALSE(entry.empty()) << app->errors();
    desktop::focus(entry);
    desktop::keys({"ctrl+a"});
    // Return once the name shows, so that it cannot overtake the letters.
    desktop::typeThen(entry, {"L", "e", "i", "c", "a"}, "Return");

    // The offer (captioned with the program's name, as the main window is).
    std::string offer;
    ASSERT_TRUE(desktop::waitFor([&] {
        for (const std::string& window : desktop::visibleWindows("^Orvantix$"))
            if (window != main) offer = window;
        return !offer.empty();
    })) << app->errors();
    desktop::focus(offer);
    desktop::keys({"alt+y"});

    // The editor comes with the value added; OK keeps it.
    const std::string editor = desktop::waitForWindow("^Pick List$");
    ASSERT_FALSE(editor.empty()) << app->errors();
    desktop::focus(editor);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Pick List$")) << app->errors();
    ASSERT_TRUE(desktop::gone("^New Record$")) << app->errors();

    std::string rows;
    EXPECT_TRUE(desktop::waitFor([&] {
        return (rows = archive("select Position, [Record Name] from [Picklist 10]")) == "0|Leica\n";
    })) << rows << app->errors();
    EXPECT_EQ(archive("select attributes & 912 from fields where id = 10"), std::to_string(0x10 | 0x80 | 0x200) + "\n");
    EXPECT_TRUE(desktop::waitFor([&] {
        return orvtest::runTool("sqlite3", {"-readonly", (db / "Lists_Records.orr").string(),
                                            "select count(*) from images where [Record Name] = 'Leica'"})
                   .out == "1\n";
    })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
