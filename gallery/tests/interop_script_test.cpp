// The image manager in the whole workbench, driven by the host script:
// three image files of different types opened into buffers and shown on
// the gallery page, a thumbnail clicked and deleted with the Delete key.
// The rendered pictures are read with Pillow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// A number after `"key": ` in Pillow's JSON, or the n-th number of a list.
long jsonNumber(const std::string& json, const std::string& key, int n = 0) {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return -1;
    at += key.size() + 4;
    if (json.compare(at, 4, "null") == 0) return -1;
    if (json[at] == '[') ++at;
    for (int i = 0; i < n; ++i) at = json.find(',', at) + 1;
    return std::strtol(json.c_str() + at, nullptr, 10);
}

class ManagerScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        const auto written = orvtest::runTool(orvtest::kPython, {helper(), "write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // The gallery tab was the one used last.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[ImageManager]\nTab_1_0=0\nTab_1_1=1\n");
    }
    static std::string helper() { return (orvtest::sourceDir() / "gallery/tests/manager_images.py").string(); }
    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }
    std::string find(const std::string& png, const std::string& box = "") {
        std::vector<std::string> args{helper(), "find", (dir / png).string()};
        if (!box.empty()) args.push_back(box);
        const auto r = orvtest::runTool(orvtest::kPython, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    fs::path dir;
};

const char kOpen[] = "open grey.tif\nopen colour.tif\nopen deep.tif\n";

}  // namespace

TEST_F(ManagerScript, OpenedShownClickedAndDeleted) {
    const auto first = run(std::string(kOpen) + "render one.png\nitems\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("open colour.tif: loaded into image buffer 2\n"), std::string::npos) << first.out;
    // The image opened last is the current one.
    EXPECT_NE(first.out.find("items: visible tab 1/1, 16 items, current 3\n"
                             "  1 \"grey.tif\" \"200 x 100 x 8\"\n"
                             "  2 \"colour.tif\" \"60 x 120 x 24\"\n"
                             "  3 \"deep.tif\" \"80 x 80 x 16\"\n"),
              std::string::npos)
        << first.out;

    // The colour image (60 x 120) fills the box's height: 39 x 78; the grey
    // one (200 x 100) its width: 104 x 52, white on top; both centred on
    // one column, the grey one a row higher.
    const std::string seen = find("one.png");
    const long left = jsonNumber(seen, "red", 0), top = jsonNumber(seen, "red", 1);
    const long right = jsonNumber(seen, "red", 2), bottom = jsonNumber(seen, "red", 3);
    ASSERT_GE(left, 0) << seen;
    EXPECT_EQ(right - left + 1, 39) << seen;
    EXPECT_EQ(bottom - top + 1, 78) << seen;
    EXPECT_EQ(jsonNumber(seen, "white", 1), 26) << seen;
    EXPECT_EQ(jsonNumber(seen, "black", 1), 26) << seen;
    EXPECT_EQ(jsonNumber(seen, "black", 0), jsonNumber(seen, "white", 0) + 26) << "white above black";
    EXPECT_LT(jsonNumber(seen, "black", 0) + 26, top) << "the grey image's row is above";
    // The role column: the current item's badge and the two-byte mark in
    // the row below the colour image's, the RGB mark in the colour image's.
    EXPECT_EQ(jsonNumber(seen, "current_badge", 2) - jsonNumber(seen, "current_badge", 0) + 1, 25 - 2) << seen;
    EXPECT_GT(jsonNumber(seen, "current_badge", 1), bottom) << seen;
    EXPECT_GT(jsonNumber(seen, "rgb_mark", 1), top - 40) << seen;
    EXPECT_LT(jsonNumber(seen, "rgb_mark", 3), bottom) << seen;
    EXPECT_GT(jsonNumber(seen, "two_mark", 1), bottom) << seen;

    const std::string box = "[" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right) +
                            ", " + std::to_string(bottom) + "]";
    const std::string click =
        "click " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2) + "\n";
    const auto second = run(std::string(kOpen) + "render one.png\n" + click + "key Delete\nitems\nrender two.png\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("left click on OrvGalleryThumbList"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("items: visible tab 1/1, 16 items, current 2\n"
                              "  1 \"grey.tif\" \"200 x 100 x 8\"\n"
                              "  3 \"deep.tif\" \"80 x 80 x 16\"\n"),
              std::string::npos)
        << second.out;
    const std::string after = find("two.png", box);
    EXPECT_EQ(jsonNumber(after, "red", 0), -1) << after;
    EXPECT_GT(jsonNumber(after, "hatch_at_red"), 100) << "the deleted buffer's picture is hatched: " << after;
    EXPECT_EQ(jsonNumber(after, "rgb_mark", 0), -1) << "the emptied buffer has the empty mark: " << after;
}
