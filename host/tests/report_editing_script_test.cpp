// A report page edited through the workbench's script as a person edits it
// with the mouse and keys, at whole-page zoom: a frame drawn with the image
// tool and filled from an image buffer, a text placed with the text tool,
// typed and set by name, a line drawn, the frame moved by the arrow keys
// and turned, text and line grouped, ungrouped and deleted; every step
// undone back to the empty page and made again; the saved report read with
// the sqlite3 shell, ImageMagick and Python.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "report_script.h"

namespace {

using namespace reportscript;

constexpr int kImageWidth = 64, kImageHeight = 48;
const std::vector<std::string> kRed{"200", "30", "30"};  // the image's cells
// Every step that changes the page below is one undoable command: the
// frame, the text, its typing, its new text, the line, two moves, the turn,
// the group, the ungroup and the deletion.
constexpr int kSteps = 11;

// The box of a "diff N L T R B" line.
Box diffBox(const std::string& line) {
    Box b;
    EXPECT_EQ(std::sscanf(line.c_str(), "diff %*d %d %d %d %d", &b.left, &b.top, &b.right, &b.bottom), 4) << line;
    return b;
}

class ReportEditingScript : public ReportScript {
protected:
    Box boxAt(double left, double top, double right, double bottom) const {
        Box b;
        std::sscanf((at(left, top) + " " + at(right, bottom)).c_str(), "%d %d %d %d", &b.left, &b.top, &b.right,
                    &b.bottom);
        return b;
    }

    std::string pictures(const std::vector<std::string>& args) const { return python(args, kEditPictures); }
    std::string png(const std::string& step) const { return (dir / (step + ".png")).string(); }
    // The pixels of the page (or of a part of it) that differ between two
    // steps' pictures.
    std::string diff(const std::string& a, const std::string& b) const { return diff(a, b, page); }
    std::string diff(const std::string& a, const std::string& b, const Box& area) const {
        return pictures({"diff", png(a), png(b), std::to_string(area.left), std::to_string(area.top),
                         std::to_string(area.right), std::to_string(area.bottom)});
    }
    // Pixels of the colour on the page: how many inside the box, how many
    // outside it, and the box around all of them.
    struct Colour {
        int inside = 0, outside = -1;
        Box all;
    };
    Colour colour(const std::string& step, const std::vector<std::string>& rgb, const Box& box) const {
        Colour c;
        std::vector<std::string> args{"colour", png(step)};
        args.insert(args.end(), rgb.begin(), rgb.end());
        for (const Box& b : {box, page})
            for (int v : {b.left, b.top, b.right, b.bottom}) args.push_back(std::to_string(v));
        const std::string out = pictures(args);
        std::sscanf(out.c_str(), "inside %d outside %d\nbox %d %d %d %d", &c.inside, &c.outside, &c.all.left,
                    &c.all.top, &c.all.right, &c.all.bottom);
        return c;
    }

};

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

}  // namespace

TEST_F(ReportEditingScript, APageEditedWithTheToolsIsUndoneAndRedoneAndSaved) {
    writeProfile("DocumentAutoZ=1\nPageSize=9\nPageOrientation=1\nShowGrid=0\nSnapToGrid=1\nGridUnit=4\n"
                 "GridDistanceX=5\nGridDistanceY=5\n");
    page = measurePage();
    ASSERT_GT(page.right - page.left, 150) << page.text();

    // Red cells between blue rows, written by Pillow.
    const fs::path image = dir / "cells.png";
    ASSERT_EQ(orvtest::runTool(orvtest::kPython,
                               {"-c", "from PIL import Image\nim = Image.new('RGB', (" + std::to_string(kImageWidth) +
                                          ", " + std::to_string(kImageHeight) +
                                          "), (200, 30, 30))\n"
                                          "for x in range(im.width):\n"
                                          "    for y in range(0, im.height, 8): im.putpixel((x, y), (20, 20, 200))\n"
                                          "im.save(r'" + image.string() + "')\n"})
                  .exitCode,
              0);

    const fs::path saved = dir / "saved" / "lab.zrd";
    fs::create_directories(saved.parent_path());
    const Box frame = boxAt(30, 30, 110, 90), line = boxAt(20, 230, 180, 258);
    const std::string status = "text 59393\n";
    const auto r = run("open " + image.string() + "\ncall Report repNewDocument 0 null\nrender " + png("empty") +
                       "\ncall Report rtInsertImageI 0\ndrag " + at(30, 30) + " " + at(110, 90) + "\nrender " +
                       png("frame") + "\n" + status + "call Report repInsImgFromFramebuffer \"Image 1\" 1\nrender " +
                       png("image") + "\ncall Report rtInsertObjectI 2\nclick " + at(150, 150) +
                       "\nkey H\nkey I\nkey Escape\nrender " + png("typed") +
                       // The frame's caption and scale bars hold texts 1 to 4.
                       "\ncall Report repSetText \"Text 5\" \"Lab day\"\nrender " + png("set") +
                       "\ncall Report rtInsertObjectI 4\ndrag " + at(20, 230) + " " + at(180, 258) + "\nrender " +
                       png("line") + "\nclick " + at(70, 60) + "\n" + status + "key Right\nkey Down shift\n" + status +
                       "command 1543\nrender " + png("turned") + "\nclick " + at(100, 244) + "\nclick " +
                       at(150, 150) + " shift\ncommand 1557\ncommand 1556\nkey Delete\nrender " + png("deleted") +
                       "\n" + repeated("command 1572\n", kSteps) + "render " + png("undone") + "\n" +
                       repeated("command 1573\n", kSteps) + "render " + png("redone") + "\nsave " + saved.string() +
                       "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // The frame where it was dragged, and the image inside it and nowhere else.
    const std::string drawn = diff("empty", "frame");
    ASSERT_NE(drawn, "diff 0\n");
    EXPECT_TRUE(frame.grown(3).holds(diffBox(drawn))) << drawn << " in " << frame.text();
    const Colour red = colour("image", kRed, frame.grown(2));
    EXPECT_GT(red.inside, (frame.right - frame.left) * (frame.bottom - frame.top) / 2);
    EXPECT_EQ(red.outside, 0);

    // The typed text and the text set by name show where the text went.
    // The text tool's click places an 85 x 40 mm text around the point.
    const Box textArea = boxAt(105, 128, 195, 172);
    const std::string typed = diff("image", "typed"), set = diff("typed", "set");
    ASSERT_NE(typed, "diff 0\n");
    ASSERT_NE(set, "diff 0\n");
    EXPECT_TRUE(textArea.holds(diffBox(set))) << set;
    EXPECT_NE(r.out.find("call repSetText = 1\n"), std::string::npos) << r.out;
    const std::string drawnLine = diff("set", "line");
    // The line's ends show the selection's handles.
    EXPECT_TRUE(line.grown(5).holds(diffBox(drawnLine))) << drawnLine << " in " << line.text();

    // The frame clicked, then moved one unit right and five down with
    // Shift; then the turn makes it taller than wide.
    EXPECT_NE(r.out.find("X: 30.0 mm  Y: 30.0 mm | W: 80.0 mm  H: 60.0 mm"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("X: 30.1 mm  Y: 30.5 mm | W: 80.0 mm  H: 60.0 mm"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("command 1543: carried out (result 1)"), std::string::npos) << r.out;
    const Box wide = colour("line", kRed, frame).all, turned = colour("turned", kRed, frame).all;
    EXPECT_GT(wide.right - wide.left, wide.bottom - wide.top) << wide.text();
    EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left) << turned.text();
    for (const char* id : {"1557", "1556"})
        EXPECT_NE(r.out.find(std::string("command ") + id + ": carried out (result 1)"), std::string::npos) << r.out;
    // Text and line are gone; the turned frame stays.
    for (const Box& area : {textArea, line.grown(5)}) {
        EXPECT_NE(diff("empty", "line", area), "diff 0\n") << area.text();
        EXPECT_EQ(diff("empty", "deleted", area), "diff 0\n") << area.text();
    }
    EXPECT_EQ(colour("deleted", kRed, frame).all.text(), turned.text());

    // Undone step by step to the empty page, and made again.
    EXPECT_EQ(diff("empty", "undone"), "diff 0\n");
    EXPECT_EQ(diff("deleted", "redone"), "diff 0\n");

    // What was saved: the image's rows, its thumbnail, the frame's block.
    EXPECT_EQ(sqlite(saved, "select ImageID, ImageFile, LinkType, Deleted from Images"), "1|cells.png|1|0\n");
    EXPECT_EQ(sqlite(saved, "select count(*) from PageImage where ImageID = 1"), "1\n");
    const std::string thumbnail = sqlite(saved, "select ThumbnailPath from Images");
    const auto identified =
        orvtest::runTool("identify", {"-format", "%m %w %h", thumbnail.substr(0, thumbnail.size() - 1)});
    EXPECT_EQ(identified.out, "JPEG 256 192") << identified.err;
    EXPECT_EQ(pictures({"frame", (dir / "saved" / "lab_zrd_files").string(), std::to_string(kImageWidth),
                        std::to_string(kImageHeight)}),
              "frame found\n");
}
