// The lab's day as the demonstration runs it: host/demo/run_demo.sh runs
// demo.orvs with the test build's program on the sample data the build
// made, and check_demo.py checks every output against the data's truth
// with outside tools (tifffile, numpy, scipy, OpenCV, sqlite3, identify,
// dcmdump, pydicom). Each failed check names its stage and what it compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoInterop, EveryStageOfTheDemonstrationChecksOut) {
    // As scripts/run runs it, with the test build's program.
    const fs::path demo = orvtest::tempDir() / "demo";
    const auto run = orvtest::runTool("/bin/bash", {(orvtest::sourceDir() / "host" / "demo" / "run_demo.sh").string(),
                                                    orvtest::binDir().parent_path().string(), demo.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const auto checked = orvtest::runTool(orvtest::kPython,
                                          {(orvtest::sourceDir() / "host" / "tests" / "demo" / "check_demo.py").string(),
                                           demo.string()});
    std::istringstream lines(checked.out);
    int checks = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ok ", 0) == 0) ++checks;
        if (line.rfind("FAIL ", 0) == 0) ADD_FAILURE() << line;
    }
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    EXPECT_GE(checks, 50) << "every stage checked:\n" << checked.out << checked.err;
}

}  // namespace
