// Exporting RTF and sending reports through the workbench's script: the
// export command's options dialog and the send options sheet's report page
// rendered (and looked at), the dialog's path kept in the profile and the
// RTF file written there, the page's choice written to the send settings,
// and File > Send Files handing a report container to the mail program (a
// stand-in that keeps what it gets), read back with Python's olefile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "fake_mail_program.h"
#include "orvtest/environment.h"
#include "orvtest/orvtest.h"
#include "report_script.h"

namespace {

using namespace reportscript;

std::string profileLine(const std::string& key) {
    std::ifstream profile(orvtest::homeDir() / "orvantix.ini");
    for (std::string line; std::getline(profile, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<missing>";
}

TEST_F(ReportScript, TheRtfOptionsDialogTakesThePathAndKeepsIt) {
    const fs::path report = dir / "reports" / "Week 12.zrd";
    makeReport(report, 1);
    const auto r = run("answer yes\n"
                       "open \"" + report.string() + "\"\n"
                       "command 1516\n"
                       "render rtf_options.png \"Export as RTF\"\n"
                       "press 403\n"
                       "type 402 \"" + (dir / "out" / "Week 12").string() + "\"\n"
                       "press 1\n"
                       "echo after the dialog\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("dialog \"Export as RTF\" ->"), std::string::npos) << "OK did not end the dialog:\n" << r.out;
    EXPECT_EQ(profileLine("RtfExportDirectory"), (dir / "out" / "Week 12.rtf").string()) << r.out;
    // The missing folder was offered and made, and the export wrote the file.
    EXPECT_TRUE(fs::is_directory(dir / "out")) << r.out;
    std::ifstream rtf(dir / "out" / "Week 12.rtf");
    std::string head(6, '\0');
    rtf.read(head.data(), 6);
    EXPECT_EQ(head, "{\\rtf1") << r.out;
    EXPECT_TRUE(fs::exists(dir / "rtf_options.png"));
}

TEST_F(ReportScript, TheSendSheetsReportPageChoosesTheFormatAndSendingMailsAContainer) {
    const fs::path report = dir / "reports" / "Week 12.zrd";
    makeReport(report, 2);
    // RTF documents until the page says containers.
    writeProfile("[ReportSend]\nSendAsContainer=0\n");
    const fs::path bin = hosttest::fakeMailProgram(dir), mailed = dir / "mailed";
    orvtest::ToolResult r;
    {
        const orvtest::ScopedVariable mailProgramFirst("PATH", bin.string() + ":" + std::getenv("PATH"));
        r = run("answer yes\n"
                "open \"" + report.string() + "\"\n"
                "choose \"File > Send Files...\"\n"
                "press 1006\n"
                "pick 12320 Report\n"
                "render send_format.png \"Send Options\"\n"
                "press 1007\n"
                "press 1\n"
                "press 1\n"
                "quit\n");
    }
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(profileLine("SendAsContainer"), "1") << r.out;
    EXPECT_TRUE(fs::exists(dir / "send_format.png"));
    ASSERT_TRUE(fs::exists(mailed / "Week 12.zrc")) << r.out;
    const orvtest::ToolResult read = orvtest::runTool(
        orvtest::kPython, {"-c", "import olefile, sys\nole = olefile.OleFileIO(sys.argv[1])\n"
                                 "print(ole.exists('Week 12.zrd'), ole.exists('Week 12_zrd_files/globals.bin'))\n",
                           (mailed / "Week 12.zrc").string()});
    EXPECT_EQ(read.out, "True True\n") << read.err;
    std::ifstream arguments(dir / "arguments.txt");
    std::string attach, copy;
    std::getline(arguments, attach);
    std::getline(arguments, copy);
    EXPECT_EQ(attach, "--attach");
    EXPECT_EQ(fs::path(copy).filename(), "Week 12.zrc");
    // Gone with the workbench.
    EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
