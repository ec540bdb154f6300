// The shape every scripted test of the whole workbench shares: a work
// folder of its own for each test, the workbench run off screen on a
// script written there, and the Python helpers beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace hosttest {

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        std::filesystem::create_directories(dir);
    }

    // Runs `orvantix --offscreen --script` on `script`.
    orvtest::ToolResult run(const std::string& script) const {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    // Runs the Python helper `helper` (a path below the source folder) with `args`.
    static orvtest::ToolResult python(const std::string& helper, const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / helper).string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    std::filesystem::path dir;
};

// A scripted test whose printouts land in its work folder: the PDF printer
// writes into the folder that TMPDIR names, restored after the test.
class PrintingScriptTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const char* previous = std::getenv("TMPDIR");
        previousTmp_ = previous ? previous : "";
        setenv("TMPDIR", dir.c_str(), 1);
    }

    void TearDown() override {
        if (previousTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previousTmp_.c_str(), 1);
    }

private:
    std::string previousTmp_;
};

// A scripted test whose pictures the Python helper `kHelper` writes into the
// work folder before each case ("write DIR"); the same helper answers the
// case's checks through `pictures`.
template <const char* kHelper>
class PicturesScriptTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = pictures({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult pictures(const std::vector<std::string>& args) { return python(kHelper, args); }
};

}  // namespace hosttest
