// The record-entry dialog on the desktop, as a person files images: a new
// database takes the open image through Database > Insert > Active Image,
// then an image file that Pillow wrote through Database > Insert > From
// Files...; each time the record-entry dialog is typed into, Ctrl+Tab
// pressed and OK given, and SQLite's shell finds the typed values.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class RecordEntryOnDesktop : public desktop::DesktopTest {
protected:
    // Types into the focused entry of the open record-entry dialog, switches
    // the page with Ctrl+Tab and confirms with Return (OK is the default).
    bool fillRecordEntry(const std::string& text) {
        const std::string dialog = desktop::waitForWindow("^New Record$");
        if (dialog.empty()) return false;
        desktop::focus(dialog);
        desktop::keys({"ctrl+a"});
        desktop::typeText(text);
        EXPECT_GT(thumbnailPixels(dialog), 40) << "the image's yellow disc in the dialog's thumbnail";
        desktop::keys({"ctrl+Tab", "Return"});
        return desktop::gone("^New Record$");
    }
    // Keeps a picture of the dialog among the test artefacts; the number of
    // its pixels in the yellow of the images' disc.
    int thumbnailPixels(const std::string& dialog) {
        const fs::path artefacts = orvtest::binDir() / "test-artefacts";
        fs::create_directories(artefacts);
        std::vector<std::string> args{"-c",
                                      "import sys\nfrom PIL import Image\n"
                                      "x, y, w, h = map(int, sys.argv[2:6])\n"
                                      "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
                                      "im.save(sys.argv[6])\n"
                                      "print(sum(1 for p in im.getdata() if abs(p[0] - 220) + abs(p[1] - 200) + "
                                      "abs(p[2] - 90) < 40))\n"};
        for (const std::string& a : desktop::screenshotArea("entry", desktop::windowGeometry(dialog)))
            args.push_back(a);
        args.push_back((artefacts / ("record_entry_" + std::to_string(++shown) + ".png")).string());
        const auto r = orvtest::runTool(orvtest::kPython, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::atoi(r.out.c_str());
    }
    std::string records() const {
        return orvtest::runTool("sqlite3", {"-readonly", (dir / "database" / "Slides_Records.orr").string(), "select * from images"})
            .out;
    }
    int shown = 0;
};

TEST_F(RecordEntryOnDesktop, TypedValuesOfImagesFiledFromTheDatabaseMenuReachTheArchive) {
    const auto written =
        orvtest::runTool(orvtest::kPython, {"-c",
                                            "import sys\nfrom PIL import Image, ImageDraw\n"
                                            "for n, name in enumerate(sys.argv[1:]):\n"
                                            "    im = Image.new('RGB', (80, 60), (30, 40 + 80 * n, 60))\n"
                                            "    ImageDraw.Draw(im).ellipse((20, 10, 60, 50), fill=(220, 200, 90))\n"
                                            "    im.save(name)\n",
                                            (dir / "open.png").string(), (dir / "from_disk.png").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    fs::create_directories(dir / "database");
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "open.png").string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");

    // Database > New Database..., then Insert > Active Image.
    ASSERT_TRUE(desktop::newDatabaseWithActiveImage(main, "Slides", dir / "database", false)) << app->errors();
    ASSERT_TRUE(fillRecordEntry("typed for the open image")) << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return records().find("typed for the open image") != std::string::npos; }))
        << records() << app->errors();

    // Database > Insert > From Files... with one file: no question how to
    // file it, straight to the record-entry dialog.
    desktop::focus(main);
    const std::string files = desktop::keysFor({"alt+d", "i", "f"}, "^Insert Image Files$");
    ASSERT_FALSE(files.empty()) << app->errors();
    desktop::focus(files);
    desktop::keys({"alt+n", "ctrl+a"});
    desktop::typeText((dir / "from_disk.png").string());
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Insert Image Files$")) << app->errors();
    ASSERT_TRUE(fillRecordEntry("typed for the file")) << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return records().find("typed for the file") != std::string::npos; }))
        << records() << app->errors();
    EXPECT_EQ(
        orvtest::runTool("sqlite3", {"-readonly", (dir / "database" / "Slides_Records.orr").string(), "select count(*) from images"})
            .out,
        "2\n");
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
