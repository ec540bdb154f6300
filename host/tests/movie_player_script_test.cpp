// Write Movie with "Start movie player after writing": the new movie goes
// to the desktop's player (through xdg-open, here one of the test's own
// that writes down what it got), not into the workbench as a document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

TEST(MoviePlayerScript, TheWrittenMovieGoesToTheDesktopsPlayer) {
    const fs::path dir = orvtest::tempDir() / "work";
    const fs::path desktop = orvtest::tempDir() / "desktop";
    fs::create_directories(dir);
    fs::create_directories(desktop);
    const auto drawn = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image\n"
                           "for n in range(2):\n"
                           "    Image.new('L', (32, 16), 40 + 120 * n).save(f'{sys.argv[1]}/frame{n}.tif')\n",
                           dir.string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const fs::path opener = desktop / "xdg-open", note = desktop / "opened";
    orvtest::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + note.string() + ".part\"\nmv \"" + note.string() +
                                   ".part\" \"" + note.string() + "\"\n");
    chmod(opener.c_str(), 0755);
    const fs::path movie = dir / "frames.avi";
    orvtest::writeFile(dir / "run.orvs",
                       "command 32790\n"
                       "type 1088 \"" + dir.string() + "\"\n"
                       "type 1152 \"\\\"frame0.tif\\\" \\\"frame1.tif\\\"\"\n"
                       "press 1\n"
                       "type 1000 \"" + movie.string() + "\"\n"
                       "press 1\n"
                       "list\n");
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    setenv("PATH", (desktop.string() + ":" + savedPath).c_str(), 1);
    const auto run = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                      {"--offscreen", "--script", (dir / "run.orvs").string()});
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(fs::exists(movie));
    // No document was opened from the movie.
    EXPECT_NE(run.out.find("list: 0 documents"), std::string::npos) << run.out;
    // The player runs on its own; its note comes when it is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(note) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(note)) << run.out << run.err;
    EXPECT_EQ(orvtest::readFile(note), movie.string());
}

}  // namespace
