// Image > Adjust > Gamma, Brightness, Contrast through the whole workbench:
// gamma and brightness typed into the dialog, the preview in the image's
// view following them, the dialog rendered, OK; the saved image against
// numpy's adjustment of the same file and the default settings the dialog
// left behind read with Python's struct (host/tests/colour_adjust_check.py).
// The three commands are greyed without an image.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

class ColourAdjustScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        const auto written = check({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult check(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/colour_adjust_check.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    // The mean value of the image's view in a picture that `render PNG`
    // wrote (the first viewport line after that command); -1 when absent.
    double viewMean(const std::string& out, const std::string& png) {
        const size_t from = out.find("render " + png);
        if (from == std::string::npos) return -1;
        std::smatch found;
        const std::string rest = out.substr(from);
        static const std::regex line(R"(viewport window, part \d+\)[^\n]* at (\d+),(\d+) size (\d+)x(\d+))");
        if (!std::regex_search(rest, found, line)) return -1;
        const auto mean = check({"mean", (dir / png).string(), found[1], found[2], found[3], found[4]});
        return mean.exitCode == 0 ? std::stod(mean.out) : -1;
    }

    fs::path dir;
};

TEST_F(ColourAdjustScript, GammaAndBrightnessTypedPreviewAndApplyOnOk) {
    const auto r = run(
        "open colours.png\n"
        "render before.png\n"
        "choose \"Image > Adjust > Gamma, Brightness, Contrast...\"\n"
        "type 2101 0.29\n"
        "key Tab\n"
        "render darker.png\n"
        "type 2102 100\n"
        "key Tab\n"
        "render dialog.png \"Define Intensity Adjustment\"\n"
        "render preview.png\n"
        "press 1\n"
        "render after.png\n"
        "save adjusted.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // The view follows each typed value: gamma 0.29 darkens, the
    // brightness then lifts it again.
    const double before = viewMean(r.out, "before.png"), darker = viewMean(r.out, "darker.png"),
                 preview = viewMean(r.out, "preview.png");
    EXPECT_GT(before, 0) << r.out;
    EXPECT_LT(darker, before - 20) << r.out;
    EXPECT_GT(preview, darker + 5) << r.out;

    // Typed 0.29 is gamma 29 hundredths (not 28, as truncating 0.28999…
    // would give), stored as the default settings.
    const auto stored = check({"settings", (orvtest::homeDir() / "Oper" / "default.$li").string()});
    EXPECT_EQ(stored.out, "1 3 29 100 0\n") << stored.err;
    const auto differing =
        check({"expected", dir.string(), (dir / "adjusted.png").string(), "gic", "29", "100", "0"});
    EXPECT_EQ(differing.out, "0\n") << differing.err << r.out;
}

TEST_F(ColourAdjustScript, CommandsAreGreyedWithoutAnImage) {
    for (const char* item : {"Hue, Saturation, Intensity...", "Gamma, Brightness, Contrast...", "Red, Green, Blue..."}) {
        const auto r = run(std::string("choose \"Image > Adjust > ") + item + "\"\n");
        EXPECT_NE(r.exitCode, 0) << item;
        EXPECT_NE(r.err.find("greyed"), std::string::npos) << item << r.out << r.err;
    }
}

}  // namespace
