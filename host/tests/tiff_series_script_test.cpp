// Image > Save Sequence writing TIFF image series through the whole
// workbench: three pictures Pillow wrote, opened, selected and saved as a
// series with blended frames between them (alpha 50), each frame file read
// back by tifffile; an older series of the name replaced whole; frame files
// of that name that no series header claims left as they were, the save
// refused with its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kSeriesPictures[] = "host/tests/save_sequence_pictures.py";
constexpr char kSeriesCheck[] = "host/tests/tiff_series_check.py";

class TiffSeriesScript : public hosttest::PicturesScriptTest<kSeriesPictures> {
protected:
    // The three pictures opened and selected, saved as the series `name`
    // in grey with the frames entry `frames` (blended frames between two
    // pictures); the message boxes of the save get `answer`.
    std::string savingSeries(const std::string& name, const std::string& frames, const std::string& answer) const {
        return "open one.png\n"
               "open two.png\n"
               "open three.png\n"
               "choose \"Image > Select All Images\"\n"
               "answer " +
               answer +
               "\n"
               "choose \"Image > Save Sequence...\"\n"
               "pick 1136 \"TIF-image series (*.tfs)\"\n"
               "type 1152 \"" +
               (dir / name).string() +
               "\"\n"
               "pick 1235 \"8-Bit gray scale\"\n"
               "pick 1240 " +
               frames + "\npress 1\nquit\n";
    }

    orvtest::ToolResult check(const std::vector<std::string>& args) const { return python(kSeriesCheck, args); }
    std::string header(const std::string& name) const { return (dir / name).string(); }
};

}  // namespace

TEST_F(TiffSeriesScript, ThreeSelectedImagesAsASeriesWithBlendedFrames) {
    const auto r = run(savingSeries("cells.tfs", "1", "cancel"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto series = check({"series", header("cells.tfs"), "50"});
    EXPECT_EQ(series.exitCode, 0) << series.err;
    // 1 + 2 + 2 frame files within one grey level of the blends; the header
    // line alone in the header file.
    EXPECT_EQ(series.out.substr(0, 2), "5 ") << series.out;
    EXPECT_LE(std::stoi(series.out.substr(2)), 1) << series.out;
    EXPECT_EQ(series.out.substr(series.out.size() - 2), "1\n") << series.out;
}

TEST_F(TiffSeriesScript, AnOlderSeriesOfTheNameIsReplacedWhole) {
    ASSERT_EQ(check({"older", header("cells.tfs"), "7"}).exitCode, 0);
    const auto r = run(savingSeries("cells.tfs", "0", "yes"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto series = check({"series", header("cells.tfs"), "100"});
    EXPECT_NE(r.out.find("already exists"), std::string::npos) << "replacing it was asked: " << r.out;
    EXPECT_EQ(series.out, "3 0 1\n") << series.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "cells4.tif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cells7.tif"));
}

TEST_F(TiffSeriesScript, FrameFilesOfAnotherProgramAreLeftAndTheSaveRefused) {
    ASSERT_EQ(check({"foreign", header("cells1.tif")}).exitCode, 0);
    const std::string before = orvtest::readFile(dir / "cells1.tif");
    const auto r = run(savingSeries("cells.tfs", "0", "ok"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("message box \"Unexpected access of file '" + header("cells1.tif") +
                         "' which is not involved in the current process.\" -> ok"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(orvtest::readFile(dir / "cells1.tif"), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "cells.tfs"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cells2.tif"));
}
