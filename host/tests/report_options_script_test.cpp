// The report options page through the workbench's script: Tools > Options
// shows it under its label with the profile's folders, and OK with a
// missing document folder offers it and makes it.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "report_script.h"

namespace {

using namespace reportscript;

TEST_F(ReportScript, TheOptionsSheetShowsTheReportPageAndOkMakesAMissingFolder) {
    const fs::path missing = dir / "made" / "deeper";
    const auto r = run("answer yes\n"
                       "command 32770\n"
                       "pick 12320 Report\n"
                       "text 180\n"
                       "render report_options.png Options\n"
                       "type 180 \"" +
                       missing.string() +
                       "\"\n"
                       "press 1\n"
                       "echo after the sheet\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("text 180 \"" + (dir / "reports").string() + "\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("dialog \"Options\" ->"), std::string::npos) << "OK did not close the sheet:\n" << r.out;
    EXPECT_TRUE(fs::is_directory(missing)) << r.out;
    EXPECT_TRUE(fs::exists(dir / "report_options.png"));
}

}  // namespace
