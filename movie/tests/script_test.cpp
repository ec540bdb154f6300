// The movie command of the workbench driven by a host script: image files
// chosen in the file chooser, or opened images selected in the image
// manager, the options given in the options dialog, the movie then read
// back by ffprobe and ffmpeg. The dialogs' pictures stay as test artefacts.
#include "movie_probe.h"

#include <kpx/buffers.h>
#include <zylbase/image_files.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Three 32 x 16 grey images of one value each (40, 120, 200) as
// cell0.tif to cell2.tif in the folder.
void writeCells(const fs::path& dir) {
    for (int n = 0; n < 3; ++n) {
        const WORD b = imgAlloc(32, 16, 1);
        ASSERT_NE(b, 0xFFFF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) bmpWritePixel(b, x, y, DWORD(40 + n * 80), 1);
        ASSERT_TRUE(imgSave(b, (dir / ("cell" + std::to_string(n) + ".tif")).string().c_str(), 0));
        imgFree(b);
    }
}

// The script is saved beside the images, and the program runs without a visible screen. Exit code
// and output come back for the caller to check.
orvtest::ToolResult runProgram(const fs::path& dir, const std::string& script) {
    orvtest::writeFile(dir / "movie.orvs", script);
    return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                            {"--offscreen", "--script", (dir / "movie.orvs").string()});
}

TEST(MovieScript, FileSelectionWrittenThroughTheOptionsDialog) {
    const fs::path dir = orvtest::tempDir();
    writeCells(dir);
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    const fs::path movie = dir / "cells.avi";
    // The commands run in order through two dialogs. The chooser gets the folder and then three
    // names; the inner quotes are escaped for the script too, so they stay part of the text typed.
    // The first "press 1" is its OK and leads to the options: file name, 5 frames per second, one
    // blended frame, and 1050 pressed to clear the start player box. The second "press 1" begins
    // the writing.
    const std::string script =
        "command 32790\n"
        "type 1088 \"" + dir.string() + "\"\n"
        "type 1152 \"\\\"cell0.tif\\\" \\\"cell1.tif\\\" \\\"cell2.tif\\\"\"\n"
        "render \"" + (artefacts / "movie_chooser.png").string() + "\" \"Choose Image Files for Movie\"\n"
        "press 1\n"
        "type 1000 \"" + movie.string() + "\"\n"
        "type 1095 5\n"
        "type 1096 1\n"
        "press 1050\n"
        "render \"" + (artefacts / "movie_options.png").string() + "\" \"Create Movie from File Selection\"\n"
        "press 1\n"
        "quit\n";
    const orvtest::ToolResult run = runProgram(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    auto probed = avitest::probe(movie.string());
    EXPECT_EQ(probed["nb_frames"], "5");  // 3 images and 2 blended frames
    EXPECT_EQ(probed["nb_read_frames"], "5");
    EXPECT_EQ(probed["r_frame_rate"], "5/1");
    EXPECT_EQ(probed["width"], "32");
    // One grey byte per pixel, so a frame is 32 x 16 = 512 bytes and n × 512 is the first pixel of
    // frame n.
    const auto grey = avitest::decodeGrey(movie.string());
    ASSERT_EQ(grey.size(), 5u * 32 * 16);
    // The blended frames are the means of their neighbours: (40 + 120) / 2 = 80 and (120 + 200) /
    // 2 = 160.
    const int expected[] = {40, 80, 120, 160, 200};
    for (int n = 0; n < 5; ++n) EXPECT_NEAR(grey[size_t(n) * 512], expected[n], 1) << n;
    EXPECT_TRUE(fs::exists(artefacts / "movie_options.png"));
    EXPECT_TRUE(fs::exists(artefacts / "movie_chooser.png"));
}

TEST(MovieScript, BuffersSelectedInTheImageManager) {
    const fs::path dir = orvtest::tempDir();
    writeCells(dir);
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    // The image manager shows its gallery page.
    fs::create_directories(orvtest::homeDir());
    // Written before the first run, so that both runs start with the same page and the thumbnails
    // lie in the same places.
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[ImageManager]\nTab_1_0=0\nTab_1_1=1\n");
    // Shared by both runs: the same images opened in the same order make the positions found in
    // the first picture valid for the clicks in the second run.
    const std::string open = "open cell0.tif\nopen cell1.tif\nopen cell2.tif\n";
    // This run only takes a picture. Where the thumbnails lie is measured from it rather than
    // fixed in the test.
    const orvtest::ToolResult shown = runProgram(dir, open + "render manager.png\nquit\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    // Where the manager bar (the left part of the window) shows each
    // image's grey: the median of its pixels.
    const orvtest::ToolResult found = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "im = Image.open(sys.argv[1]).convert('RGB')\n"
         "w, h = im.size\npx = im.load()\n"
         "for v in (40, 120, 200):\n"
         "    xs, ys = [], []\n"
         "    for y in range(h):\n"
         "        for x in range(min(w, 240)):\n"
         "            r, g, b = px[x, y]\n"
         "            if r == g == b and abs(r - v) <= 6:\n"
         "                xs.append(x)\n"
         "                ys.append(y)\n"
         "    xs.sort()\n    ys.sort()\n"
         "    print(len(xs), xs[len(xs) // 2] if xs else -1, ys[len(ys) // 2] if ys else -1)\n",
         (dir / "manager.png").string()});
    // A failed search is reported here with Python's own message, before its output is read as
    // numbers.
    ASSERT_EQ(found.exitCode, 0) << found.err;
    // One line per grey value: the number of matching pixels, then their median x and y. Within 6
    // steps of the value counts as a match. The median lands inside the thumbnail even if a few
    // stray pixels elsewhere have the same grey.
    std::istringstream places(found.out);
    int count[3] = {}, x[3] = {}, y[3] = {};
    for (int n = 0; n < 3; ++n) {
        places >> count[n] >> x[n] >> y[n];
        // A grey that was not found prints a count of 0 and the position -1 -1, so this check also
        // keeps such a position out of the click commands.
        ASSERT_GT(count[n], 100) << "thumbnail " << n << " not seen: " << found.out;
    }
    // The first thumbnail clicked, the third with Shift: all three selected.
    const std::string script =
        open + "render manager.png\n" + "click " + std::to_string(x[0]) + " " + std::to_string(y[0]) + "\n" +
        "click " + std::to_string(x[2]) + " " + std::to_string(y[2]) + " shift\n" + "items\n" +
        "command 32790\n"
        "type 1000 \"" + (dir / "selected.avi").string() + "\"\n"
        "type 1095 5\n"
        "type 1096 0\n"
        "press 1050\n"
        "render \"" + (artefacts / "movie_buffer_options.png").string() +
        "\" \"Create Movie from Image Buffer Selection\"\n"
        "press 1\n"
        "quit\n";
    // A new process, so nothing of the first run's selection is left and the script has to open
    // the images again.
    const orvtest::ToolResult run = runProgram(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // This is what the "items" command printed. The second image was not clicked itself; it is
    // selected because Shift takes in the range from the first to the third.
    EXPECT_NE(run.out.find("  1 \"cell0.tif\" \"32 x 16 x 8\" selected\n"
                           "  2 \"cell1.tif\" \"32 x 16 x 8\" selected\n"
                           "  3 \"cell2.tif\" \"32 x 16 x 8\" selected\n"),
              std::string::npos)
        << run.out;
    const fs::path movie = dir / "selected.avi";
    auto probed = avitest::probe(movie.string());
    // With 0 blended frames the movie holds just the three images.
    EXPECT_EQ(probed["nb_frames"], "3");
    EXPECT_EQ(probed["nb_read_frames"], "3");
    EXPECT_EQ(probed["r_frame_rate"], "5/1");
    EXPECT_EQ(probed["width"], "32");
    EXPECT_EQ(probed["height"], "16");
    const auto grey = avitest::decodeGrey(movie.string());
    ASSERT_EQ(grey.size(), 3u * 32 * 16);
    // Offset 100 is row 3, column 4 of a frame (3 × 32 + 4), inside the picture and away from its
    // edge. Each image has a single value, so 40, 120 and 200 are expected, and their order shows
    // that the frames follow the order of the images.
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(grey[size_t(n) * 512 + 100], 40 + 80 * n, 1) << n;
    EXPECT_TRUE(fs::exists(artefacts / "movie_buffer_options.png"));
}

}  // namespace
