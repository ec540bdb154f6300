// Image > Row Display through the whole workbench, on striped images that
// Pillow wrote (8-bit grey, RGB, 16-bit grey): the window opens titled with
// the image's name and each row is painted as it is written. The rendered
// pictures are read back with Python (host/tests/row_display_rows.py):
// every client line shows the row that the row mapping puts there, at the
// client heights the window's fit to the main window gives (the image's own
// height when it fits, else lower with the image's aspect kept; the images'
// aspects make them differ).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;
};

class RowDisplayScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = rows({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult rows(const std::vector<std::string>& args) {
        return python("host/tests/row_display_rows.py", args);
    }

    // The frame of the row display window titled `title` in the document
    // lines of `render PNG`: they name the window's document and its frame's
    // rectangle in the picture.
    static bool frameIn(const std::string& out, const std::string& png, const std::string& title, WindowArea& frame) {
        const size_t from = out.find("render " + png + ":");
        if (from == std::string::npos) return false;
        const size_t to = out.find("\n", out.find("render ", from + 1));
        const std::string lines = out.substr(from, to == std::string::npos ? std::string::npos : to - from);
        std::smatch found;
        const std::regex line("\n  \"" + title + R"(\" \(type \d+, document\) at (\d+),(\d+) size (\d+)x(\d+))");
        if (!std::regex_search(lines, found, line)) return false;
        frame = {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
        return true;
    }

    std::string check(const std::string& png, const std::string& image, const WindowArea& client,
                      const std::vector<std::string>& range = {}) {
        std::vector<std::string> args{"check",
                                      (dir / png).string(),
                                      (dir / image).string(),
                                      std::to_string(client.x),
                                      std::to_string(client.y),
                                      std::to_string(client.width),
                                      std::to_string(client.height)};
        args.insert(args.end(), range.begin(), range.end());
        const auto checked = rows(args);
        return checked.exitCode == 0 ? checked.out : checked.err;
    }
};

constexpr const char* kRowsBelong = "rows where they belong\n";

TEST_F(RowDisplayScript, EachRowLiesOnTheClientLineItsMappingGives) {
    const auto r = run(
        "open small.png\n"
        "command 32841\n"  // Image > Row Display
        "render small_rows.png\n"
        "open tall.png\n"
        "command 32841\n"
        "render tall_rows.png\n"
        "open slim.png\n"
        "command 32841\n"
        "render slim_rows.png\n"
        "open colour.png\n"
        "command 32841\n"
        "render colour_rows.png\n"
        "open deep.tif\n"
        "call kpx bmpSetDisplayMap 5 1000 3000 0\n"
        "command 32841\n"
        "render deep_rows.png\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  5 \"deep.tif\" \"56 x 950 x 16\"\n"), std::string::npos) << r.out;

    // The small image fits: its client area is the image's size, which
    // tells the frame's borders and caption.
    WindowArea small;
    ASSERT_TRUE(frameIn(r.out, "small_rows.png", "small.png", small)) << r.out;
    const int borders = small.width - 100, nonClientHeight = small.height - 60;
    const int left = borders / 2, top = nonClientHeight - borders / 2;
    const auto clientOf = [&](const WindowArea& frame) {
        return WindowArea{frame.x + left, frame.y + top, frame.width - borders, frame.height - nonClientHeight};
    };
    EXPECT_EQ(check("small_rows.png", "small.png", clientOf(small)), kRowsBelong) << r.out;

    struct Tall {
        const char* image;
        int rows;
        std::vector<std::string> range;
    };
    const Tall talls[] = {
        {"tall.png", 900, {}},
        {"slim.png", 1000, {}},
        {"colour.png", 1100, {}},
        {"deep.tif", 950, {"1000", "3000"}},
    };
    std::set<int> heights;
    for (const Tall& t : talls) {
        SCOPED_TRACE(t.image);
        const std::string png = std::string(t.image).substr(0, std::string(t.image).find('.')) + "_rows.png";
        WindowArea frame;
        ASSERT_TRUE(frameIn(r.out, png, t.image, frame)) << r.out;
        const WindowArea client = clientOf(frame);
        EXPECT_LT(client.height, t.rows);
        heights.insert(client.height);
        EXPECT_EQ(check(png, t.image, client, t.range), kRowsBelong) << r.out;
    }
    EXPECT_GE(heights.size(), 2u) << "the windows are as high as one another";
}

TEST_F(RowDisplayScript, GreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Row Display\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

TEST_F(RowDisplayScript, ChosenFromTheMenuItOpensAWindowAndLeavesTheImage) {
    const auto r = run(
        "open tall.png\n"
        "choose \"Image > Row Display\"\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  changed: document \"tall.png\" (type "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1 \"tall.png\" \"64 x 900 x 8\"\n"), std::string::npos) << r.out;
}

}  // namespace
