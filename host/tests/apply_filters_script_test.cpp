// Process > Apply Filters through the whole workbench: a sequence built in
// the dialog on an image Pillow wrote (invert, then a 5 x 5 average), saved
// through "&File..." and read back with Python's struct; the image after OK
// compared with NumPy and SciPy; the dialog and its preview rendered.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// Fixture whose tests run a script in the workbench and then check what it left behind with Python
// helpers that share no code with it. The pictures, the script and the files it saves by bare name
// are all expected in dir.
class ApplyFiltersScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        // A fatal failure in SetUp keeps the test body from running, so no script starts without
        // its input pictures.
        const auto written = python("host/tests/image_files.py", {"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // Takes the script relative to the source tree and puts it before the arguments, where the
    // interpreter expects it.
    static orvtest::ToolResult python(const std::string& script, const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / script).string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    // Each call overwrites run.orvs, so a test that runs twice keeps only its last script.
    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    fs::path dir;
};

}  // namespace

TEST_F(ApplyFiltersScript, InvertThenAverageSavedAndApplied) {
    // Each step is picked and then executed, so the sequence holds invert before average; 1602
    // takes the 5 of the 5 x 5 average. The sequence is stored before the final press of 1 closes
    // the dialog, so one run yields both the descriptor file and the filtered image.
    const auto r = run(
        "open stained.png\n"
        "command 32846\n"  // Process > Apply Filters
        "pick 1094 Invert\n"
        "press 1605\n"  // E&xecute
        "pick 1094 Average\n"
        "type 1602 5\n"
        "press 1605\n"
        "render dialog.png \"Apply Filters\"\n"
        "render preview.png\n"
        "press 1091\n"  // &File...
        "type 1002 two-steps\n"
        "press 1004\n"  // &Save
        "press 1\n"
        "items\n"
        "save filtered.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The result is the number of the button that closed the dialog: 1 here, 2 in the cancelled
    // run below.
    EXPECT_NE(r.out.find("command 32846: carried out (result 1)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1 \"stained.png\" \"160 x 120 x 24\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("render dialog.png \"Apply Filters\": window"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"stained.png\" (type 10, document)"), std::string::npos)
        << "the preview window, named after the image\n"
        << r.out;

    // The script types only "two-steps"; the folder below the home directory and the ending .flt
    // come from the workbench.
    const fs::path saved = orvtest::homeDir() / "FilterDescriptors" / "two-steps.flt";
    const auto read = python("pixutil/tests/filter_sequences.py", {"read", saved.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // One line per step in the order executed: 18 is the invert, 12 the average with the 5 typed
    // into 1602.
    EXPECT_EQ(read.out, "1 2\n18 1.0 0.0\n12 5.0 0.0\n") << "invert, then the average of 5 x 5";

    // The helper applies the same two steps, given as the pairs 18 1 and 12 5, to the untouched
    // original and compares the outcome with the saved picture.
    const auto compared = python("pixutil/tests/filter_sequences.py",
                                 {"compare", (dir / "stained.png").string(), (dir / "filtered.png").string(),
                                  "18", "1", "12", "5"});
    ASSERT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_EQ(compared.out, "0\n") << "the image equals NumPy's and SciPy's result";
}

TEST_F(ApplyFiltersScript, CancelledLeavesTheImage) {
    // Invert is executed before the dialog is cancelled, so the saved file shows that an executed
    // step does not survive the cancel.
    const auto r = run(
        "open grey.png\n"
        "command 32846\n"
        "pick 1094 Invert\n"
        "press 1605\n"
        "press 2\n"
        "save same.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 32846: carried out (result 2)"), std::string::npos) << r.out;
    const auto same = python("host/tests/image_files.py", {"same", "png", (dir / "same.png").string()});
    EXPECT_EQ(same.out, "same\n") << same.err;
}

TEST_F(ApplyFiltersScript, IsGreyedWithoutAnImage) {
    // With no image open the choose line itself has to fail the run, which is why a non-zero exit
    // code is expected.
    const auto r = run("choose \"Process > Apply Filters...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
