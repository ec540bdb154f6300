// The image utility library is loaded when the workbench starts, and the
// libraries that load learn that the application runs.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

TEST(ImageLibraryScript, TheUtilityLibraryIsThereOnceTheApplicationRuns) {
    const fs::path file = orvtest::tempDir() / "image_library.orvs";
    orvtest::writeFile(file,
                       "call hosa HOSAGetState\n"
                       "call pixutil bmpxGetLangResId 514\n"
                       "call pixutil imgIsVisible 1\n"
                       "quit\n");
    const auto r =
        orvtest::runTool((orvtest::binDir() / "orvantix").string(), {"--offscreen", "--script", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* line : {"call HOSAGetState = 300\n", "call bmpxGetLangResId = 13514\n", "call imgIsVisible = 1\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.err.find("does not load"), std::string::npos) << r.err;
}

}  // namespace
