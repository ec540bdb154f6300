// The movie command of the workbench driven by a host script: image files
// chosen in the file chooser, the options given in the options dialog, the
// movie then read back by ffprobe and ffmpeg. The dialogs' pictures stay as
// test artefacts.
#include "movie_probe.h"

#include <kpx/buffers.h>
#include <zylbase/image_files.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(MovieScript, FileSelectionWrittenThroughTheOptionsDialog) {
    const fs::path dir = orvtest::tempDir();
    for (int n = 0; n < 3; ++n) {
        const WORD b = imgAlloc(32, 16, 1);
        ASSERT_NE(b, 0xFFFF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) bmpWritePixel(b, x, y, DWORD(40 + n * 80), 1);
        ASSERT_TRUE(imgSave(b, (dir / ("cell" + std::to_string(n) + ".tif")).string().c_str(), 0));
        imgFree(b);
    }
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    const fs::path movie = dir / "cells.avi";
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
    orvtest::writeFile(dir / "movie.orvs", script);
    const orvtest::ToolResult run = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                                     {"--offscreen", "--script", (dir / "movie.orvs").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    auto probed = avitest::probe(movie.string());
    EXPECT_EQ(probed["nb_frames"], "5");  // 3 images and 2 blended frames
    EXPECT_EQ(probed["nb_read_frames"], "5");
    EXPECT_EQ(probed["r_frame_rate"], "5/1");
    EXPECT_EQ(probed["width"], "32");
    const auto grey = avitest::decodeGrey(movie.string());
    ASSERT_EQ(grey.size(), 5u * 32 * 16);
    const int expected[] = {40, 80, 120, 160, 200};
    for (int n = 0; n < 5; ++n) EXPECT_NEAR(grey[size_t(n) * 512], expected[n], 1) << n;
    EXPECT_TRUE(fs::exists(artefacts / "movie_options.png"));
    EXPECT_TRUE(fs::exists(artefacts / "movie_chooser.png"));
}

}  // namespace
