// The form view in the whole workbench, driven by the host script: an
// archive of two images shown in its form view, moved through, and its
// selection loaded into image buffers by command 3458.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "zylbase/image_files.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the program as a process of its own, so a check sees only the exit code, the
// printed text and the picture files, never the program's state.
class FormScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        // Pictures rendered by the script go under the program's folder rather than the temp
        // folder that holds the images and the script.
        artefacts = orvtest::binDir() / "test-artefacts";
        // Both folders must exist before the images are made, because Pillow's save does not
        // create missing folders.
        fs::create_directories(dir);
        fs::create_directories(artefacts);
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        // Written by Pillow: grey images of different widths.
        const auto made =
            orvtest::runTool(orvtest::kPython, {"-c",
                                                "import sys\nfrom PIL import Image\n"
                                                "Image.new('L', (120, 60), 90).save(sys.argv[1])\n"
                                                "Image.new('L', (200, 80), 200).save(sys.argv[2])\n"
                                                "Image.new('L', (30, 30), 10).save(sys.argv[3])\n",
                                                (dir / "narrow.tif").string(), (dir / "wide.tif").string(),
                                                (dir / "third.tif").string()});
        // A fatal failure in SetUp keeps the test body from running, so a missing Python or Pillow
        // shows up here with its error text.
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    // The script is written into the folder that also holds the images, which it names without a
    // path.
    orvtest::ToolResult run(const std::string& name, const std::string& script) {
        orvtest::writeFile(dir / name, script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / name).string()});
    }
    // The archive id: the stem of the record files' names, as the items
    // list shows them after loading.
    static std::string archiveId(const std::string& out) {
        // The first f1.tif followed by a quote marks the end of the id, and the nearest quote
        // before it marks the start. With "abcf1.tif" in the list the result is abc. Without a
        // match the result is "?", and the checks that build on it then fail.
        const size_t end = out.find("f1.tif\"");
        const size_t start = out.rfind('"', end);
        return end == std::string::npos || start == std::string::npos ? "?" : out.substr(start + 1, end - start - 1);
    }
    std::string art(const std::string& name) { return "\"" + (artefacts / name).string() + "\""; }
    fs::path dir, artefacts;
};

}  // namespace

// The script files two images, moves to the first record (3482) and the next (3454), and selects
// all (3481). It then loads third.tif into buffer 3 and activates it, so that 3 is the current
// buffer, and goes back to the archive window before command 3458. The two records should
// therefore land in buffers 3 and 4.
TEST_F(FormScript, TheFormViewMovesThroughRecordsAndLoadsTheSelection) {
    const std::string db = (dir / "db").string();
    const auto result = run("form.orvs",
                            "load narrow.tif 1\n"
                            "load wide.tif 2\n"
                            "command 3462 \"Forms\" \"" +
                                db + "\" \"" + db +
                                "\" \"\" -1\n"
                                "command 3456 1 \"narrow\"\n"
                                "press 1\n"
                                "press 1\n"
                                "command 3456 2 \"wide\"\n"
                                "command 3451\n"
                                "command 3482\n"
                                "render " +
                                art("form_view_first.png") +
                                "\n"
                                "command 3454\n"
                                "render " +
                                art("form_view_second.png") +
                                "\n"
                                "command 3450\n"
                                "command 3481\n"
                                "command 3451\n"
                                "load third.tif 3\n"
                                "activate third\n"
                                "activate Forms\n"
                                "items\n"
                                "command 3458\n"
                                "items\n"
                                "quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string& out = result.out;
    EXPECT_NE(out.find("command 3482: carried out"), std::string::npos) << out;
    // From the current buffer on, the records' files in selection order.
    const size_t loaded = out.find("command 3458: carried out");
    // This must be fatal, because substr throws when it is given npos as its start.
    ASSERT_NE(loaded, std::string::npos) << out;
    // The script lists the items twice. Only the text after the load counts, since buffer 3 was
    // already current in the first listing.
    const std::string after = out.substr(loaded);
    EXPECT_NE(after.find("current 3\n"), std::string::npos) << after;
    // The 120 x 60 record replaces the 30 x 30 image that third.tif had put into buffer 3, and the
    // 200 x 80 record follows in buffer 4.
    EXPECT_NE(after.find("  3 \"" + archiveId(out) + "f1.tif\" \"120 x 60 x 8\""), std::string::npos) << after;
    EXPECT_NE(after.find("  4 \"" + archiveId(out) + "f2.tif\" \"200 x 80 x 8\""), std::string::npos) << after;
    EXPECT_NE(after.find("  1 \"narrow\""), std::string::npos) << "buffers before the current one stay";
    EXPECT_TRUE(fs::exists(artefacts / "form_view_second.png"));
}
