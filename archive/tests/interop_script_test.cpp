// The image database in the whole workbench, driven by the host script: an
// archive made, two images inserted, filtered, its settings dialog looked
// at; then opened again and deleted whole through its confirmation box.
// The archive is read with SQLite's own shell in between; the dialogs'
// pictures stay as test artefacts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "archive_fixture.h"
#include "gallery_cells.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "zylbase/image_files.h"

namespace {

namespace fs = std::filesystem;

class ArchiveScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        artefacts = orvtest::binDir() / "test-artefacts";
        fs::create_directories(dir);
        fs::create_directories(artefacts);
        // New archives take their image directory as it is given.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        for (int n = 1; n <= 2; ++n) {
            const WORD b = imgAlloc(100 * n, 50, 1);
            ASSERT_NE(b, 0xFFFF);
            for (int x = 0; x < 100 * n; ++x) bmpWritePixel(b, x, 10, 200, 1);
            ASSERT_TRUE(imgSave(b, (dir / ("cell" + std::to_string(n) + ".tif")).string().c_str(), 0));
            imgFree(b);
        }
    }
    orvtest::ToolResult run(const std::string& name, const std::string& script) {
        orvtest::writeFile(dir / name, script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / name).string()});
    }
    std::string art(const std::string& name) { return "\"" + (artefacts / name).string() + "\""; }
    // Where a render listed the archive window of that file: x, y, width
    // and height in the picture; all 0 when it listed none.
    static std::array<int, 4> archiveWindow(const std::string& out, const std::string& file) {
        // An archive window is of type 12.
        const size_t line = out.find("\"" + file + "\" (type 12");
        std::array<int, 4> place{};
        if (line != std::string::npos)
            std::sscanf(out.c_str() + out.find(" at ", line), " at %d,%d size %dx%d", &place[0], &place[1], &place[2],
                        &place[3]);
        return place;
    }
    // The number of gallery cells in a picture of the artefacts inside a
    // window placed there: the records the archive window shows.
    std::string recordCells(const std::string& picture, const std::array<int, 4>& window) {
        std::vector<std::string> area;
        for (int value : window) area.push_back(std::to_string(value));
        return std::to_string(arctest::galleryCells(artefacts / picture, area).size()) + "\n";
    }
    // Script lines that make the archive name in folder db and insert
    // image buffer 1 (cell1.tif) into it as its record "first".
    static std::string newArchiveWithFirstRecord(const std::string& name, const std::string& db) {
        return "load cell1.tif 1\n"
               "command 3462 \"" + name + "\" \"" + db + "\" \"" + db + "\" \"\" -1\n"
               "command 3456 1 \"first\"\n"
               // The archive's first volume: a new one where proposed,
               // with the proposed name.
               "press 1\n"
               "press 1\n";
    }
    fs::path dir, artefacts;
};

TEST_F(ArchiveScript, ANewArchiveOpensInItsWindowListingItsRecords) {
    const std::string db = (dir / "windowed").string();
    const auto shown = run("window.orvs", newArchiveWithFirstRecord("Windowed", db) +
                                              "command 3456 1 \"second\"\n"
                                              "command 3459 \"[Record Name] <> 'none'\"\n"
                                              "render " + art("archive_window.png") + "\n"
                                              "quit\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    // The render lists the document windows: the archive's is among them.
    const auto window = archiveWindow(shown.out, "Windowed.oar");
    ASSERT_GT(window[2], 0) << shown.out;
    EXPECT_EQ(recordCells("archive_window.png", window), "2\n") << "the two records' names";
}

TEST_F(ArchiveScript, MadeFilledFilteredAndDeletedWhole) {
    const std::string db = (dir / "db").string(), images = (dir / "images").string();
    const auto made = run("make.orvs",
                          "load cell1.tif 1\n"
                          "load cell2.tif 2\n"
                          "command 3462 \"Scripted\" \"" + db + "\" \"" + images + "\" \"\" -1\n"
                          "command 3456 1 \"first\"\n"
                          "render " + art("archive_volume_choice.png") + " \"Archive Volume\"\n"
                          "press 1\n"
                          "render " + art("archive_volume_name.png") + " \"Volume Name\"\n"
                          "press 1\n"
                          "command 3456 2 \"second\"\n"
                          "command 3459 \"[Record Name] = 'second'\"\n"
                          "command 3476\n"
                          "render " + art("archive_settings.png") + " \"Archive Settings\"\n"
                          "press 1\n"
                          "quit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string file = db + "/Scripted.oar";
    EXPECT_EQ(sqliteShell(db + "/Scripted_Records.orr", "select \"Record Name\" from images order by \"Record ID\""),
              "first\nsecond\n");
    EXPECT_EQ(sqliteShell(db + "/Scripted_Thumbs1.ort", "select count(*) from Thumbnails1"), "2\n");
    // The first insertion made the volume the user took, with its proposed name.
    EXPECT_EQ(sqliteShell(file, "select VolumeName from Volumes"), "Scripted Volume 1\n");
    EXPECT_EQ(sqliteShell(file, "pragma integrity_check"), "ok\n");
    EXPECT_TRUE(fs::exists(artefacts / "archive_settings.png"));

    const auto deleted = run("delete.orvs",
                             "command 3461 \"" + file + "\" 1\n"
                             "answer yes\n"
                             "command 3505\n"
                             "render " + art("archive_delete.png") + " \"Delete Archive\"\n"
                             "press 1\n"
                             "quit\n");
    ASSERT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
    EXPECT_TRUE(fs::exists(artefacts / "archive_delete.png"));
    for (const char* name : {"Scripted.oar", "Scripted_Records.orr", "Scripted_Thumbs1.ort"})
        EXPECT_FALSE(fs::exists(db + "/" + name)) << name;
    size_t left = 0;
    for (const auto& entry : fs::recursive_directory_iterator(images))
        if (entry.is_regular_file() && entry.path().extension() == ".tif") ++left;
    EXPECT_EQ(left, 0u) << "the records' image files went with the archive";
}

// The query last run on the archive runs again through command 3479 and
// through the archive window's context menu: the filter dialog comes back
// with the filter in force, and the window shows the records it lets
// through. The records are counted as the gallery's cells in the window's
// picture.
TEST_F(ArchiveScript, TheLastQueryRepeatsFromTheCommandAndTheContextMenu) {
    const auto repeated = run("repeat.orvs", "load cell2.tif 2\n" +
                                                 newArchiveWithFirstRecord("Repeat", (dir / "repeat").string()) +
                                                 "command 3456 2 \"second\"\n"
                                                 "command 3456 1 \"third\"\n"
                                                 "command 3459 \"[Record Name] <> 'second'\"\n"
                                                 "render " + art("archive_filtered.png") + "\n"
                                                 "command 3479\n"
                                                 "render " + art("archive_repeat_dialog.png") + " \"Filter\"\n"
                                                 "type 1004 \"[Record Name] = 'second'\"\n"
                                                 "press 1\n"
                                                 "render " + art("archive_repeated.png") + "\n"
                                                 "menu \"Repeat Last Query\"\n"
                                                 "click 440 380 right\n"
                                                 "type 1004 \"[Record Name] <> 'first'\"\n"
                                                 "press 1\n"
                                                 "render " + art("archive_repeated_from_menu.png") + "\n"
                                                 "quit\n");
    ASSERT_EQ(repeated.exitCode, 0) << repeated.out << repeated.err;
    EXPECT_NE(repeated.out.find("command 3479: carried out (result 1)"), std::string::npos) << repeated.out;
    const auto window = archiveWindow(repeated.out, "Repeat.oar");
    const auto [x, y, w, h] = window;
    // The right click lands in the window's list, below its records.
    ASSERT_TRUE(x < 440 && 440 < x + w && y + 200 < 380 && 380 < y + h - 40) << repeated.out;
    EXPECT_EQ(recordCells("archive_filtered.png", window), "2\n") << "first and third";
    EXPECT_EQ(recordCells("archive_repeated.png", window), "1\n") << "second";
    EXPECT_EQ(recordCells("archive_repeated_from_menu.png", window), "2\n") << "second and third";
}

// The search dialog driven by the host script: a row picked and typed finds
// its record, Repeat Last Query brings the rows back, Show All Records
// shows every record again.
TEST_F(ArchiveScript, TheSearchFindsARecordAndShowAllBringsAllBack) {
    const auto searched = run("search.orvs", "load cell2.tif 2\n" +
                                                 newArchiveWithFirstRecord("Finds", (dir / "finds").string()) +
                                                 "command 3456 2 \"second\"\n"
                                                 "command 3468\n"
                                                 "pick 4020 \"Record Name\"\n"
                                                 "pick 4040 \"=\"\n"
                                                 "type 4060 second\n"
                                                 "render " + art("archive_search_dialog.png") + " \"Search\"\n"
                                                 "press 235\n"
                                                 "render " + art("archive_searched.png") + "\n"
                                                 "command 3479\n"
                                                 "render " + art("archive_search_again.png") + " \"Search\"\n"
                                                 "press 2\n"
                                                 "command 3512\n"
                                                 "render " + art("archive_all_again.png") + "\n"
                                                 "quit\n");
    ASSERT_EQ(searched.exitCode, 0) << searched.out << searched.err;
    EXPECT_NE(searched.out.find("command 3468: carried out (result 235)"), std::string::npos) << searched.out;
    EXPECT_NE(searched.out.find("command 3512: carried out (result 1)"), std::string::npos) << searched.out;
    // The last query was the search: its dialog came again (the render
    // found it by its caption) and was cancelled.
    EXPECT_NE(searched.out.find("command 3479: carried out (result 2)"), std::string::npos) << searched.out;
    const auto window = archiveWindow(searched.out, "Finds.oar");
    EXPECT_EQ(recordCells("archive_searched.png", window), "1\n") << "second";
    EXPECT_EQ(recordCells("archive_all_again.png", window), "2\n");
}

// The gallery driven like a person through the host script: images that
// Pillow wrote filed as records, then clicks, Shift-clicks, arrow keys and
// select-all; the selection frames are read from the pictures.
class GalleryScript : public ArchiveScript {
protected:
    std::vector<arctest::GalleryCell> cells(const std::string& picture) {
        return arctest::galleryCells(artefacts / picture);
    }
    // Which of the cells at their places carry the selection frame.
    std::vector<int> framed(const std::string& picture, const std::vector<arctest::GalleryCell>& at) {
        const auto now = cells(picture);
        EXPECT_EQ(now.size(), at.size()) << picture;
        return arctest::framedCells(now);
    }
    static std::string clickOn(const arctest::GalleryCell& cell, const std::string& keys = "") {
        return "click " + std::to_string(cell.centreX()) + " " + std::to_string(cell.centreY()) + keys + "\n";
    }
};

TEST_F(GalleryScript, FramesFollowClicksKeysAndSelectAll) {
    for (const auto& [name, colour] : {std::pair{"red", "(255, 0, 0)"}, {"green", "(0, 160, 0)"}}) {
        const auto made = orvtest::runTool(
            "/usr/bin/python3", {"-c", std::string("from PIL import Image\nImage.new('RGB', (400, 200), ") + colour +
                                           ").save('" + (dir / (std::string(name) + ".tif")).string() + "')"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    const std::string db = (dir / "gallery").string();
    const auto filled = run("gallery.orvs", "load red.tif 1\n"
                                            "load green.tif 2\n"
                                            "command 3462 \"Gallery\" \"" + db + "\" \"" + db + "\" \"\" -1\n"
                                            "command 3456 1 \"red one\"\n"
                                            "press 1\n"
                                            "press 1\n"
                                            "command 3456 2 \"green one\"\n"
                                            "command 3456 1 \"red two\"\n"
                                            "command 3456 2 \"green two\"\n"
                                            "render " + art("gallery_script_filled.png") + "\n"
                                            "quit\n");
    ASSERT_EQ(filled.exitCode, 0) << filled.out << filled.err;
    const auto at = cells("gallery_script_filled.png");
    ASSERT_EQ(at.size(), 4u) << filled.out;
    EXPECT_EQ(framed("gallery_script_filled.png", at), std::vector<int>{3}) << "the last record filed";

    const auto clicked = run("clicks.orvs", "command 3461 \"" + db + "/Gallery.oar\" 1\n"
                                            "render " + art("gallery_script_open.png") + "\n" + clickOn(at[1]) +
                                                "render " + art("gallery_script_click.png") + "\n" +
                                                clickOn(at[3], " shift") +
                                                "render " + art("gallery_script_shift_click.png") + "\n" +
                                                clickOn(at[0], " ctrl") +
                                                "render " + art("gallery_script_ctrl_click.png") + "\n"
                                                "key Right\n"
                                                "render " + art("gallery_script_right.png") + "\n"
                                                "key Left shift\n"
                                                "render " + art("gallery_script_shift_left.png") + "\n"
                                                "key A ctrl\n"
                                                "render " + art("gallery_script_all.png") + "\n"
                                                "quit\n");
    ASSERT_EQ(clicked.exitCode, 0) << clicked.out << clicked.err;
    const std::pair<const char*, std::vector<int>> expected[] = {
        {"gallery_script_click.png", {1}},         {"gallery_script_shift_click.png", {1, 2, 3}},
        {"gallery_script_ctrl_click.png", {0, 1, 2, 3}}, {"gallery_script_right.png", {2}},
        {"gallery_script_shift_left.png", {1, 2}}, {"gallery_script_all.png", {0, 1, 2, 3}},
    };
    for (const auto& [picture, frames] : expected) EXPECT_EQ(framed(picture, at), frames) << picture;
}

// An image the archive loads for its current record leads back to that
// record: the workbench announces every image file it loads, and the
// archive answers while it loads one of its own. An image the user loads
// himself carries no link.
TEST_F(ArchiveScript, ARecordsImageLoadedIntoABufferLeadsBackToItsRecord) {
    const auto linked = run("linked.orvs", "load cell2.tif 2\n" +
                                               newArchiveWithFirstRecord("Linked", (dir / "linked").string()) +
                                               "command 3456 2 \"second\"\n"
                                               "call Archive dbLoadImage 3 2\n"
                                               "load cell1.tif 4\n"
                                               "call Archive dbGotoRecord \"[Record ID] = 1\"\n"
                                               "call Archive dbGotoImageLinkedRecord 3\n"
                                               "call Archive dbGetCurrentRecordPosition\n"
                                               "call Archive dbGotoImageLinkedRecord 4\n"
                                               "quit\n");
    ASSERT_EQ(linked.exitCode, 0) << linked.out << linked.err;
    const auto at = [&linked](const std::string& line) { return linked.out.find(line + "\n"); };
    ASSERT_NE(at("call dbLoadImage = 0"), std::string::npos) << linked.out;
    EXPECT_NE(at("call dbGotoRecord = 1"), std::string::npos) << linked.out;
    EXPECT_NE(at("call dbGotoImageLinkedRecord = 1"), std::string::npos) << linked.out;
    EXPECT_NE(at("call dbGetCurrentRecordPosition = 1"), std::string::npos) << "back at record 2\n" << linked.out;
    EXPECT_NE(at("call dbGotoImageLinkedRecord = 0"), std::string::npos) << "the user's own image\n" << linked.out;
}

}  // namespace

namespace {

// Other modules bind GetVolumeDirectory by its C++ name: a char pointer and
// two unsigned longs, an int result.
TEST(ArchiveExports, VolumeDirectoryUnderItsCppName) {
    const auto symbols = orvtest::runTool("nm", {"-D", "--defined-only", (orvtest::binDir() / "libArchive.so").string()});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    EXPECT_NE(symbols.out.find(" T _Z18GetVolumeDirectoryPcmm\n"), std::string::npos);
    EXPECT_EQ(symbols.out.find(" T GetVolumeDirectory\n"), std::string::npos);
}

}  // namespace

namespace {

// Entries that other modules bind by their C names.
TEST(ArchiveExports, EntriesBoundByName) {
    const auto symbols = orvtest::runTool("nm", {"-D", "--defined-only", (orvtest::binDir() / "libArchive.so").string()});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    const auto address = [&](const std::string& name) {
        const size_t at = symbols.out.find(" T " + name + "\n");
        if (at == std::string::npos) return std::string();
        return symbols.out.substr(symbols.out.rfind('\n', at) + 1, at - symbols.out.rfind('\n', at) - 1);
    };
    for (const char* name : {"dbGetHandles", "dbGetSafeFileName", "dbGetSafeDocDirectory", "dbExportThumbnail",
                             "dbGetActiveDatabase", "dbCreateReportSource", "dbCreateReportSourceEx",
                             "arcLockedRecordOp", "dbInsertionRecord"})
        EXPECT_FALSE(address(name).empty()) << name;
    EXPECT_EQ(address("dbGetSafeFileName"), address("dbGetSafeDocDirectory")) << "one function under two names";
}

}  // namespace
