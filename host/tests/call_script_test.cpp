// The call verb: exports of loaded modules called by name from a script,
// with whole numbers, decimals, texts, null and earlier results, which the
// echo verb shows.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "program_with_modules.h"
#include "script.h"

namespace {

namespace fs = std::filesystem;

// Refused while parsing, so no program is started and kpx need not exist. The two limits are
// counted apart and each is passed by one: seven whole numbers against six, nine decimals against
// eight. 9e0 has to count as a decimal through its exponent alone; taken as a whole number it
// would leave 8 and 1, which is allowed.
TEST(CallScriptWords, WrongCallsAreRefusedWithTheirLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"call kpx\n", "line 1: call needs at least 2 arguments"},
        {"call kpx 12\n", "line 1: '12' is no function name"},
        {"call kpx f 1+2\n", "line 1: argument 1 '1+2' is no number, text in double quotes, null or function name"},
        {"call kpx f 1 2 3 4 5 6 7\n",
         "line 1: at most 6 whole-number, text, null or result arguments and 8 decimal ones"},
        {"call kpx f 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9e0\n",
         "line 1: at most 6 whole-number, text, null or result arguments and 8 decimal ones"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the case before cannot match.
        std::string error;
        EXPECT_FALSE(host::parseScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    std::string error;
    // Fills the first limit exactly: 1, -2, 0x10, "t", null and earlier make six, beside three
    // decimals. The parser takes earlier although no such function was called; that is found out
    // only when the script runs.
    EXPECT_TRUE(host::parseScript("call kpx f 1 -2 0x10 \"t\" null earlier 0.5 -1e3 2.\n", error)) << error;
}

class CallScript : public ::testing::Test {
protected:
    // Each call overwrites call.orvs and starts a new process, so results of earlier calls never
    // carry over from one run to the next.
    orvtest::ToolResult run(const std::string& script) {
        const fs::path file = orvtest::tempDir() / "call.orvs";
        orvtest::writeFile(file, script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(), {"--offscreen", "--script", file.string()});
    }
};

TEST_F(CallScript, ArgumentsReachTheExportAndResultsPassOn) {
    // The order matters: bmpCreate makes image 3, which the later calls work on, and dtcDestroy
    // comes after the detection that uses the handle. orvDetect runs twice, with -1 and then 0, so
    // the echo's "found 0" also shows that a name stands for its latest result.
    const auto r = run("call kpx bmpCreate 3 20 10 8 256\n"
                       "call zylbase imgSetName 3 \"stained section\"\n"
                       "items\n"
                       // The fraction is the second decimal: only 0 to 1 is taken.
                       "call kpx fltRank 3 3 1.5 0.5 1 0 65535\n"
                       "call kpx fltRank 3 3 1.5 2.0 1 0 65535\n"
                       "call kpx fltRank 3 3 1500.0 0.5 1 0 65535\n"
                       // Detection needs parameters: null is refused, an
                       // earlier call's handle is taken.
                       "call kpx orvDetect 3 null null 0\n"
                       "call kpx dtcCreate 1025 1 100 0\n"
                       "call kpx orvDetect 3 null dtcCreate 0\n"
                       "call kpx dtcDestroy dtcCreate\n"
                       "echo found \"{orvDetect} particles\" in {bmpCreate} image\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Every search starts at the top of the output, so the order of these pieces among themselves
    // is not checked. Lines that must follow each other directly stand in one piece, as the two
    // refused fltRank calls do.
    for (const char* line : {"call bmpCreate = 1\n", "  3 \"stained section\"", "call fltRank = 1\n",
                             "call fltRank = 0\ncall fltRank = 0\n", "call orvDetect = -1\n",
                             "call orvDetect = 0\ncall dtcDestroy = 1\n",
                             "\nfound 0 particles in 1 image\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// These scripts parse and fail only when run. None ends with quit, so exit code 1 is expected from
// the failing step itself.
TEST_F(CallScript, UnknownModulesFunctionsAndResultsStopTheScript) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"call nosuchmodule f\n", "the module nosuchmodule is not loaded"},
        {"call kpx noSuchExport\n", "the module kpx exports no noSuchExport"},
        {"call kpx orvDetect 3 null dtcCreate 0\n", "argument 3 'dtcCreate' names no function called before"},
        {"echo {orvDetect} particles\n", "{orvDetect} names no function called before"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script << r.out;
        // Searched for rather than compared whole, so other text may stand around the message.
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << r.err;
    }
}

// A module's error raised by the export is printed with its code and
// location, and the script goes on.
TEST_F(CallScript, ModuleErrorsArePrintedAndTheScriptGoesOn) {
    // The program is started from the folder prepared with the test module, not from binDir(),
    // which is why run() is not used here.
    const fs::path folder = programWithModules({"libHostTestModule.so"});
    const fs::path script = orvtest::tempDir() / "raise.orvs";
    orvtest::writeFile(script, "call HostTestModule sampleRaise 1001 5010122\n"
                               "call HostTestModule sampleRaise 1050 5160043\n"
                               "echo after the errors\n"
                               "quit\n");
    const auto r = orvtest::runTool((folder / "orvantix").string(), {"--offscreen", "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The first argument comes back in the low 16 bits of the printed code: 1001 is 0x03E9, 1050
    // is 0x041A. The second is printed unchanged as the location. One string for three lines
    // proves that nothing comes between them.
    EXPECT_NE(r.out.find("call sampleRaise raised 0xE12C03E9 at 5010122\n"
                         "call sampleRaise raised 0xE12C041A at 5160043\n"
                         "after the errors\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
