// Image > Load Multi Frame Image through the whole workbench on a
// multi-page TIFF that tifffile wrote: the file picked in the open dialog,
// a range of frames chosen in the "Load Frames" dialog (rendered), the
// frames loaded as one stack into the first free buffer, saved and read
// back page by page with tifffile.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kLoadFramesPictures[] = "host/tests/load_frames_pictures.py";

class LoadFramesScript : public hosttest::PicturesScriptTest<kLoadFramesPictures> {
protected:
    std::string pick() const { return "command 32901\ntype 1152 \"" + (dir / "frames.tif").string() + "\"\npress 1\n"; }
};

}  // namespace

TEST_F(LoadFramesScript, RangeOfFramesLoadedAsOneStack) {
    const auto r = run(pick() +
                       "pick 1308 \"Range of frames\"\n"
                       "type 1289 2\n"
                       "type 1290 3\n"
                       "type 1291 10\n"
                       "render load_frames.png \"Load Frames\"\n"
                       "press 1\n"
                       "items\n"
                       "save stack.tif\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "load_frames.png"));
    EXPECT_NE(r.out.find("\n  1 \"frames\" \"40 x 30 x 8\""), std::string::npos) << r.out;
    const auto read = pictures({"pages", (dir / "stack.tif").string(), "1", "4", "7"});
    EXPECT_EQ(read.out, "equal\n") << read.err << r.out;
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto last = orvtest::runTool("crudini", {"--get", profile, "MultiLoadHandler", "LastFilePath"});
    EXPECT_EQ(last.out, (dir / "frames.tif").string() + "\n") << last.err;
}
