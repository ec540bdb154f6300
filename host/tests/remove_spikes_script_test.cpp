// Process > Remove Spikes through the whole workbench: the dialog on the
// displayed image rendered, a width and an interpolation angle chosen, OK,
// and the saved image compared with numpy's model of the removal
// (remove_spikes_images.py); Cancel leaving the image as it was; the item
// greyed without an image.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

class RemoveSpikesScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        ASSERT_EQ(images({"write", dir.string()}).exitCode, 0);
    }

    static orvtest::ToolResult images(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/remove_spikes_images.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    fs::path dir;
};

TEST_F(RemoveSpikesScript, OkRemovesTheSpikesWithTheParametersChosen) {
    const auto r = run(
        "open specks.png\n"
        "command 32848\n"  // Process > Remove Spikes
        "render dialog.png \"Remove Spikes\"\n"
        "type 1391 2\n"
        "pick 1426 #5\n"
        "press 1\n"
        "save cleaned.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(dir / "dialog.png")) << r.out;
    // Nothing in the profile: depth 32 and a detection step of 30; the
    // caller's spike detection; 10 degrees is the sixth angle.
    const auto checked = images({"check", (dir / "specks.png").string(), (dir / "cleaned.png").string(), "2", "32",
                                 "30", "10", "2"});
    EXPECT_EQ(checked.out, "same changed\n") << checked.err << r.out;
    const std::string profile = orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
    EXPECT_NE(profile.find("DustAndScratches=3,2,32,30,5,255,10,0"), std::string::npos) << profile;
}

TEST_F(RemoveSpikesScript, CancelLeavesTheImageAsItWas) {
    const auto r = run(
        "open specks.png\n"
        "command 32848\n"
        "type 1391 3\n"
        "press 2\n"
        "save same.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto checked = images({"unchanged", (dir / "specks.png").string(), (dir / "same.png").string()});
    EXPECT_EQ(checked.out, "same\n") << checked.err;
}

TEST_F(RemoveSpikesScript, IsGreyedWithoutAnImage) {
    const auto r = run("choose \"Process > Remove Spikes...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

}  // namespace
