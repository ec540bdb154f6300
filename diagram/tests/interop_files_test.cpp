// Diagram files written by an independent Python writer from the layout
// table, opened and saved back by the library, and checked by the Python
// reader byte for byte; the probability scale against scipy.
#include <cstdio>
#include <sstream>

#include <orvtest/orvtest.h>

#include "axis_functions.h"
#include "diagram_fixture.h"
#include "record.h"

namespace {

namespace fs = std::filesystem;

// One script does both jobs: its first argument either names the kind of file to write or is
// "compare".
std::string script() { return (orvtest::sourceDir() / "diagram" / "tests" / "diagram_files.py").string(); }

class DiagramFileInterop : public DiagramFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiagramFileInterop, OpenedAndSavedBackKeepsEveryByte) {
    const fs::path in = orvtest::tempDir() / "in.dgm", out = orvtest::tempDir() / "out.dgm";
    const auto written = orvtest::runTool(orvtest::kPython, {script(), GetParam(), in.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    answers = {IDOK};  // the question of the old format
    // Further boxes, beyond the one answer queued above, also get OK.
    answerWhenEmpty = IDOK;
    HWND window = dgmLoadFile(in.c_str());
    ASSERT_TRUE(window);
    ASSERT_EQ(dgmSaveFile(window, out.c_str()), 1u);
    const auto compared = orvtest::runTool(orvtest::kPython, {script(), "compare", in.string(), out.string()});
    EXPECT_EQ(compared.out, "same\n") << compared.err;
    // A file that raises no question leaves its IDOK in the queue, so the queue is emptied.
    answers.clear();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiagramFileInterop, ::testing::Values("write-v4", "write-v1", "write-bare"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // Drops "write-", so "write-v4" gives the test name "v4"; a hyphen is
                             // not allowed there.
                             return name.substr(6);
                         });

TEST(ProbabilityScale, QuantileAgreesWithScipy) {
    const double ps[] = {0.0002, 0.001, 0.02425, 0.1, 0.3, 0.5, 0.8, 0.97575, 0.999, 0.9998};
    std::string list;
    // to_string keeps six decimals, enough for these values: 0.0002 is passed as 0.000200.
    for (double p : ps) list += (list.empty() ? "" : ",") + std::to_string(p);
    const auto scipy = orvtest::runTool(orvtest::kPython,
                                        {"-c", "import sys; from scipy.stats import norm\n"
                                               "for p in sys.argv[1].split(','): print(repr(float(norm.ppf(float(p)))))",
                                         list});
    ASSERT_EQ(scipy.exitCode, 0) << scipy.err;
    std::istringstream lines(scipy.out);
    for (double p : ps) {
        // If a line is missing this stays 0, which fails for each p but 0.5, whose quantile is 0.
        double expected = 0;
        lines >> expected;
        // Going through the same text as the script's argument gives both sides the same double.
        // The lines come back in the order of ps.
        EXPECT_NEAR(dgm::normalQuantile(std::stod(std::to_string(p))), expected, 1e-7) << p;
    }
}

}  // namespace
