// The lab's day as the demonstration runs it: the test build's program runs
// host/demo/demo.orvs on the sample data the build made, in the test's own
// folder, and check_demo.py checks every output against the data's truth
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
    // Tools run in the test's folder: the image database's folders, which
    // the script names relative to where the program runs, land beside the
    // script as in scripts/run.
    const fs::path dir = orvtest::tempDir();
    for (const auto& entry : fs::directory_iterator(orvtest::binDir() / "demo-data"))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    const fs::path demo = orvtest::sourceDir() / "host" / "demo";
    fs::copy_file(demo / "demo.orvs", dir / "demo.orvs");
    fs::copy_file(demo / "orvantix.ini", orvtest::homeDir() / "orvantix.ini", fs::copy_options::overwrite_existing);

    const auto run = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                      {"--offscreen", "--script", (dir / "demo.orvs").string()});
    orvtest::writeFile(dir / "demo.log", run.out);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const auto checked = orvtest::runTool(orvtest::kPython,
                                          {(orvtest::sourceDir() / "host" / "tests" / "demo" / "check_demo.py").string(),
                                           dir.string()});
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
