// Database > Documents on the desktop, as a person uses it: with an archive
// of two records open, Attach Files... with one file chosen in the file
// dialog puts the file into the current record's documents folder and the
// record counts it (read back with SQLite's shell); Load Record Images then
// loads the record's image and the attached picture into the first two image
// buffers, whose titles the image manager's list then shows (dark text).
// Attach Open Documents with two open images of the same title lists them
// with their display indexes and stores them as "cells [1].png" and
// "cells [2].png".
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "../two_record_archive.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveDocumentsOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hosttest::makeTwoRecordArchive(dir);
        const auto made = orvtest::runTool(
            orvtest::kPython,
            {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (200, 150), 40).save(sys.argv[1])\n",
             (dir / "stained.png").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    std::string documentsOfFirstRecord() {
        return orvtest::runTool("sqlite3", {"-readonly", (dir / "lab_Records.orr").string(),
                                            "select Documents from images where \"Record ID\" = 1"})
            .out;
    }
    // The dialog that an entry of Database > Documents opens (by its key),
    // or "". The entries are greyed until the archive window is open, so
    // they are asked for again (a menu left open closed first).
    static std::string fromDocumentsMenu(const std::string& main, const std::string& key, const std::string& title) {
        std::string dialog;
        for (int attempt = 0; attempt < 4 && dialog.empty(); ++attempt) {
            desktop::focus(main);
            desktop::keys({"Escape", "Escape", "alt+d", "u", key});
            dialog = desktop::waitForWindow(title, 8000);
        }
        return dialog;
    }
    bool attachedFileThere() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "images", error))
            if (entry.path().filename() == "stained.png" && entry.path().parent_path().filename() == "Documents 1")
                return true;
        return false;
    }
};

TEST_F(ArchiveDocumentsOnDesktop, AttachFilesThenLoadRecordImages) {
    const std::string main = desktop::startWorkbench(app, dir, {"lab.oar"});
    ASSERT_FALSE(main.empty()) << app->errors();

    // Database > Documents > Attach Files...
    const std::string files = fromDocumentsMenu(main, "f", "^Attach Files$");
    ASSERT_FALSE(files.empty()) << app->errors();
    desktop::focus(files);
    desktop::keys({"alt+n", "ctrl+a"});
    desktop::typeText((dir / "stained.png").string());
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Attach Files$")) << app->errors();
    // The database is read once the workbench has ended: another program's
    // connection must not share its write-ahead log while it writes.
    EXPECT_TRUE(desktop::waitFor([&] { return attachedFileThere(); }));

    // Database > Documents > Load Record Images: the image manager's first
    // two rows, empty before, show the two images' titles and sizes.
    const auto firstTwoBufferRows = [&](const std::string& name) {
        const desktop::Geometry frame = desktop::windowGeometry(main);
        return desktop::darkPixels(desktop::screenshot(name), {frame.x + 80, frame.y + 120, 120, 80});
    };
    const int before = firstTwoBufferRows("documents-before");
    desktop::focus(main);
    desktop::keys({"alt+d", "u", "i"});
    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = firstTwoBufferRows("documents-after")) > before + 300; }))
        << before << " dark pixels before, " << after << " after\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
    EXPECT_EQ(documentsOfFirstRecord(), "1\n");
}

TEST_F(ArchiveDocumentsOnDesktop, TwoOpenImagesOfOneTitleAreAttachedWithTheirIndexes) {
    // Two pictures of the same name in two folders: two images titled "cells".
    for (const char* sub : {"left", "right"}) {
        fs::create_directories(dir / sub);
        fs::copy_file(dir / "stained.png", dir / sub / "cells.png");
    }
    const std::string main = desktop::startWorkbench(
        app, dir, {(dir / "left" / "cells.png").string(), (dir / "right" / "cells.png").string(), "lab.oar"});
    ASSERT_FALSE(main.empty()) << app->errors();

    // Database > Documents > Attach Open Documents...
    const std::string chooser = fromDocumentsMenu(main, "d", "^Attach Open Documents$");
    ASSERT_FALSE(chooser.empty()) << app->errors();
    // Both lines are checked; the names are not asked (Alt+N unchecks the
    // box), and OK stores them.
    const desktop::Geometry box = desktop::windowGeometry(chooser);
    fs::path shot;
    EXPECT_TRUE(desktop::waitFor([&] {
        shot = desktop::screenshot("attach-chooser");
        return desktop::darkPixels(shot, {box.x + 12, box.y + 40, 260, 60}) > 100;
    })) << "the chooser lists no lines";
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    fs::copy_file(shot, artefacts / "attach-chooser-desktop.png", fs::copy_options::overwrite_existing);
    desktop::focus(chooser);
    desktop::keys({"alt+n", "Return"});
    ASSERT_TRUE(desktop::gone("^Attach Open Documents$")) << app->errors();
    // A file still being written lies beside its place under a hidden
    // name until it is complete: only complete files count.
    const auto attachedNames = [&] {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "images", error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().parent_path().filename() == "Documents 1" && name[0] != '.') names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> names;
    EXPECT_TRUE(desktop::waitFor([&] { return (names = attachedNames()).size() == 2; }))
        << testing::PrintToString(names) << app->errors();
    ASSERT_EQ(names.size(), 2u);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string lower = names[i];
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower, "cells [" + std::to_string(i + 1) + "].png");
    }
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
    EXPECT_EQ(documentsOfFirstRecord(), "2\n");
}

}  // namespace
