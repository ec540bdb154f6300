// The image database in the whole workbench, driven by the host script: an
// archive made, two images inserted, filtered, its settings dialog looked
// at; then opened again and deleted whole through its confirmation box.
// The archive is read with SQLite's own shell in between; the dialogs'
// pictures stay as test artefacts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "archive_fixture.h"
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
    fs::path dir, artefacts;
};

TEST_F(ArchiveScript, ANewArchiveOpensInItsWindowListingItsRecords) {
    const std::string db = (dir / "windowed").string();
    const auto shown = run("window.orvs",
                           "load cell1.tif 1\n"
                           "command 3462 \"Windowed\" \"" + db + "\" \"" + db + "\" \"\" -1\n"
                           "command 3456 1 \"first\"\n"
                           // The archive's first volume: a new one where
                           // proposed, with the proposed name.
                           "press 1\n"
                           "press 1\n"
                           "command 3456 1 \"second\"\n"
                           "command 3459 \"[Record Name] <> 'none'\"\n"
                           "render " + art("archive_window.png") + "\n"
                           "quit\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    // The render lists the document windows: the archive's is among them,
    // an archive window (type 12).
    const size_t line = shown.out.find("\"Windowed.oar\" (type 12");
    ASSERT_NE(line, std::string::npos) << shown.out;
    int x = 0, y = 0, w = 0, h = 0;
    const size_t at = shown.out.find(" at ", line);
    ASSERT_EQ(std::sscanf(shown.out.c_str() + at, " at %d,%d size %dx%d", &x, &y, &w, &h), 4) << shown.out;
    // The two record lines are dark text at the top of the list; below
    // them the list is empty.
    const std::string count =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('L')\n"
        "x, y, w = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])\n"
        "def dark(top, bottom):\n"
        "    return sum(1 for i in range(x + 8, x + w - 8) for j in range(y + top, y + bottom) if im.getpixel((i, j)) < 80)\n"
        "print(dark(28, 70), dark(90, 200))\n";
    const auto pixels = orvtest::runTool("/usr/bin/python3", {"-c", count, (artefacts / "archive_window.png").string(),
                                                              std::to_string(x), std::to_string(y), std::to_string(w)});
    ASSERT_EQ(pixels.exitCode, 0) << pixels.err;
    int text = 0, below = -1;
    ASSERT_EQ(std::sscanf(pixels.out.c_str(), "%d %d", &text, &below), 2) << pixels.out;
    EXPECT_GT(text, 60) << "the record names are drawn";
    EXPECT_EQ(below, 0) << "only two records";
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
