// The menus on a real X server, reached as a user reaches them (Alt and a
// menu's mnemonic, an item's mnemonic, clicks on the menu bar; no script):
// an automatic threshold and a median filter on images that tifffile and
// Pillow wrote, each result inserted into a new image database through the
// Database menu. The stored records are read with sqlite3, their image files
// with tifffile, and the pixels compared with numpy's and scipy's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

// The pooled two-sample t statistic over every threshold of the histogram
// (the method of the automatic threshold with two phases, the darker one
// background): the best threshold t, pixels above it 255.
constexpr const char* kThresholdReference =
    "def reference(a):\n"
    "    h = numpy.bincount(a.ravel(), minlength=256).astype(float)\n"
    "    i = numpy.arange(256.0)\n"
    "    best, t = -1.0, None\n"
    "    for k in range(1, 255):\n"
    "        lo, hi = h[:k + 1], h[k + 1:]\n"
    "        n0, n1 = lo.sum(), hi.sum()\n"
    "        if n0 < 2 or n1 < 2: continue\n"
    "        m0, m1 = (lo * i[:k + 1]).sum() / n0, (hi * i[k + 1:]).sum() / n1\n"
    "        v = ((lo * (i[:k + 1] - m0) ** 2).sum() + (hi * (i[k + 1:] - m1) ** 2).sum()) / (n0 + n1 - 2)\n"
    "        score = (m1 - m0) ** 2 / ((1 / n0 + 1 / n1) * max(v, 2.220446049250313e-16))\n"
    "        if score > best: best, t = score, k\n"
    "    return numpy.where(a > t, 255, 0).astype(numpy.uint8)\n";

constexpr const char* kMedianReference =
    "def reference(a):\n"
    "    return scipy.ndimage.median_filter(a, size=3, mode='nearest')\n";

class MenusOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "database");
    }

    // Bright cells on a dark, noisy ground, written by another program.
    fs::path writeImage(const std::string& name, const std::string& writer) {
        const fs::path path = dir / name;
        const auto r = orvtest::runTool(orvtest::kPython,
                                        {"-c",
                                         "import sys, numpy, tifffile\nfrom PIL import Image\n"
                                         "rng = numpy.random.default_rng(7)\n"
                                         "a = numpy.full((60, 80), 50.0)\n"
                                         "a[12:40, 10:35] = 170\na[30:52, 45:72] = 190\n"
                                         "a = numpy.clip(a + rng.normal(0, 14, a.shape), 0, 255).astype(numpy.uint8)\n"
                                         "if sys.argv[2] == 'tifffile': tifffile.imwrite(sys.argv[1], a)\n"
                                         "else: Image.fromarray(a).save(sys.argv[1])\n",
                                         path.string(), writer});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return path;
    }

    // The workbench on the X server with the image open.
    std::string start(const fs::path& image) {
        std::string main = desktop::startWorkbench(app, dir, {image.string()});
        EXPECT_FALSE(main.empty()) << app->errors();
        return main;
    }

    // Database > New Database... and Database > Insert > Active Image by
    // keyboard: the database "Cells" in the test's database folder.
    void insertIntoNewDatabase(const std::string& main) {
        ASSERT_TRUE(desktop::newDatabaseWithActiveImage(main, "Cells", dir / "database")) << app->errors();
        ASSERT_TRUE(desktop::waitFor([&] { return storedRecords() == "1"; })) << storedRecords() << app->errors();
    }

    // The records of the database, counted by sqlite3.
    std::string storedRecords() {
        const fs::path records = dir / "database" / "Cells_Records.orr";
        if (!fs::exists(records)) return "no database";
        auto r = orvtest::runTool("sqlite3", {"-readonly", records.string(), "SELECT COUNT(*) FROM images"});
        return r.out.substr(0, r.out.find('\n'));
    }

    // The stored record's image (its path from sqlite3, its pixels from
    // tifffile) against the reference made from the original image.
    void expectStoredImageIs(const fs::path& original, const std::string& reference) {
        const fs::path records = dir / "database" / "Cells_Records.orr";
        auto path = orvtest::runTool("sqlite3", {"-readonly", records.string(), "SELECT \"Image Path\" FROM images"});
        ASSERT_EQ(path.exitCode, 0) << path.err;
        const std::string stored = path.out.substr(0, path.out.find('\n'));
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             std::string("import sys, numpy, scipy.ndimage, tifffile\nfrom PIL import Image\n") + reference +
                 "original = numpy.asarray(Image.open(sys.argv[1]).convert('L'))\n"
                 "stored = tifffile.imread(sys.argv[2])\n"
                 "want = reference(original)\n"
                 "print(stored.shape == want.shape, int((stored != want).sum()) if stored.shape == want.shape else -1)\n",
             original.string(), stored});
        EXPECT_EQ(r.out, "True 0\n") << r.err << " (stored " << stored << ")";
    }

    // Ends the workbench by keyboard; the changed image is not saved.
    void quit(const std::string& main) {
        desktop::focus(main);
        desktop::keys({"alt+F4"});
        desktop::waitFor([&] {
            if (!app->running()) return true;
            // A question whether to save a changed image: No.
            for (const std::string& box : desktop::visibleWindows("^Orvantix$"))
                if (box != main) desktop::keys({"n"});
            return false;
        });
        EXPECT_EQ(app->wait(30000), 0) << app->errors();
    }

    int menuRow = -1;
};

TEST_F(MenusOnDesktop, AutomaticThresholdByKeyboardThenIntoANewDatabase) {
    const fs::path image = writeImage("cells.tif", "tifffile");
    const std::string main = start(image);
    ASSERT_FALSE(main.empty());
    // Process > Automatic Threshold...: the sheet on the displayed image.
    const std::string sheet = desktop::keysFor({"alt+p", "a"}, "^Thresholds$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    // The sheet takes no Enter yet: a click on its OK button, the first of
    // the two at its bottom right.
    const desktop::Geometry box = desktop::windowGeometry(sheet);
    desktop::clickAt(box.x + box.width - 124, box.y + box.height - 18);
    ASSERT_TRUE(desktop::gone("^Thresholds$"));
    insertIntoNewDatabase(main);
    expectStoredImageIs(image, kThresholdReference);
    quit(main);
}

TEST_F(MenusOnDesktop, MedianFilterFromAClickOnTheMenuBarThenIntoANewDatabase) {
    const fs::path image = writeImage("cells.png", "pillow");
    const std::string main = start(image);
    ASSERT_FALSE(main.empty());
    // The menu bar's titles, left to right, are the runs of dark pixels in
    // the row of the bar: Process is the fifth.
    const desktop::Geometry frame = desktop::windowGeometry(main);
    std::vector<std::pair<int, int>> titles;
    desktop::waitFor([&] {
        titles = desktop::menuBarTitles(desktop::screenshot("menu_bar"), frame, menuRow);
        return titles.size() == 11;
    });
    ASSERT_EQ(titles.size(), 11u) << "the menu bar's titles were not found";
    // A click on it opens the menu; its item Rank Filter by its mnemonic.
    std::string rank;
    for (int attempt = 0; attempt < 2 && rank.empty(); ++attempt) {
        const std::vector<std::string> before = desktop::visibleWindows("");
        desktop::clickAt((titles[4].first + titles[4].second) / 2, menuRow);
        desktop::waitFor([&] { return desktop::visibleWindows("").size() > before.size(); }, 5000);
        desktop::keys({"r"});
        rank = desktop::waitForWindow("^Rank Filter$", 10000);
    }
    ASSERT_FALSE(rank.empty()) << app->errors();
    // Size 3 pixels, rank 50 %: the median.
    desktop::focus(rank);
    desktop::keys({"alt+s", "End", "shift+Home"});
    desktop::typeText("3");
    desktop::keys({"alt+r", "End", "shift+Home"});
    desktop::typeText("50");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Rank Filter$"));
    insertIntoNewDatabase(main);
    expectStoredImageIs(image, kMedianReference);
    quit(main);
}

}  // namespace
