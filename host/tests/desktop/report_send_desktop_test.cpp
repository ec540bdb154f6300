// A report exported as RTF and sent on a real X server, by keyboard as a
// user does it: Report > Export as RTF shows the options dialog, a path
// typed and Enter pressed end it with the path kept in the profile and the
// RTF file written (the question whether to save the never-saved report
// answered No); File > Send Files offers the report window and, answered
// Yes, hands a report container made in a private folder to the mail
// program (a stand-in that keeps what it gets). The container is read with
// Python's olefile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "../fake_mail_program.h"

namespace {

namespace fs = std::filesystem;

using ReportSendOnDesktop = desktop::DesktopTest;

std::string profileLine(const std::string& key) {
    std::ifstream profile(orvtest::homeDir() / "orvantix.ini");
    for (std::string line; std::getline(profile, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<missing>";
}

TEST_F(ReportSendOnDesktop, TheRtfDialogTakesAPathAndSendingMailsAContainer) {
    desktop::writeReportProfile(dir, "[ReportSend]\nSendAsContainer=1\n");
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    const fs::path bin = hosttest::fakeMailProgram(dir), mailed = dir / "mailed";
    const std::string main = desktop::startWorkbench(
        app, dir, {}, {{"TMPDIR", temporary.string()}, {"PATH", bin.string() + ":" + std::getenv("PATH")}});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();

    // Report > Export as RTF: the path typed, OK by Enter.
    desktop::focus(main);
    const std::string options = desktop::keysFor({"alt+r", "r"}, "^Export as RTF$");
    ASSERT_FALSE(options.empty()) << app->errors();
    desktop::screenshot("report-rtf-options");
    desktop::focus(options);
    desktop::keys({"ctrl+a"});
    desktop::typeText((dir / "Week 12").string());
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Export as RTF$")) << app->errors();
    // The report was never saved: the question, answered No.
    const std::string question = desktop::waitForWindow("^Report$");
    ASSERT_FALSE(question.empty()) << app->errors();
    desktop::screenshot("report-rtf-save-question");
    desktop::focus(question);
    desktop::keys({"Tab", "space"});
    ASSERT_TRUE(desktop::gone("^Report$")) << app->errors();
    EXPECT_EQ(profileLine("RtfExportDirectory"), (dir / "Week 12.rtf").string());
    EXPECT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "Week 12.rtf"); })) << app->errors();

    // File > Send Files: the dialog's OK, then Yes for the report window.
    desktop::focus(main);
    const std::string send = desktop::keysFor({"alt+f", "e"}, "^Send Files$");
    ASSERT_FALSE(send.empty()) << app->errors();
    desktop::focus(send);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Send Files$")) << app->errors();
    const std::string offer = desktop::waitForWindow("^Send$");
    ASSERT_FALSE(offer.empty()) << app->errors();
    desktop::screenshot("report-send-offer");
    desktop::focus(offer);
    desktop::keys({"space"});
    // The stand-in writes its arguments, then copies the attachments.
    fs::path container;
    ASSERT_TRUE(desktop::waitFor([&] {
        for (const auto& entry : fs::directory_iterator(mailed))
            if (entry.path().extension() == ".zrc") container = entry.path();
        return !container.empty();
    })) << app->errors();
    // Read once the copy is complete.
    orvtest::ToolResult read;
    EXPECT_TRUE(desktop::waitFor([&] {
        read = orvtest::runTool(orvtest::kPython, {"-c", "import olefile, sys\nole = olefile.OleFileIO(sys.argv[1])\n"
                                                         "print(any(e[0].endswith('.zrd') for e in ole.listdir()))\n",
                                                   container.string()});
        return read.out == "True\n";
    })) << read.out << read.err;
    // The copy was made in a private folder below the temporary one.
    std::ifstream arguments(dir / "arguments.txt");
    std::string attach, copy;
    std::getline(arguments, attach);
    std::getline(arguments, copy);
    EXPECT_EQ(attach, "--attach");
    EXPECT_EQ(fs::path(copy).parent_path().parent_path(), temporary);
    EXPECT_EQ(fs::status(fs::path(copy).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
    // The module's end removed the send folder.
    EXPECT_FALSE(fs::exists(fs::path(copy).parent_path()));
}

}  // namespace
