// Database > Export Selected Records... on the desktop, as a person uses
// it: every record selected, the export dialog asks for the target folder,
// a typed folder and Return write the records' image files there under
// their record names. File > Send Files... hands the selected records'
// files to the mail program.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../archive_by_script.h"
#include "../fake_mail_program.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveExportOnDesktop : public desktop::DesktopTest {};

TEST_F(ArchiveExportOnDesktop, SelectedRecordsAreWrittenIntoTheTypedFolder) {
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    hosttest::makeCellArchive(dir, "Slides", {"slide one", "slide two"});
    const fs::path out = dir / "exported";
    fs::create_directories(out);
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "db" / "Slides.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    std::string dialog;
    // Until the archive is open, the items are off and the keys leave a
    // menu open: Escape closes it before the next round.
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape"});
        desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
        dialog = desktop::keysFor({"alt+d", "l"}, "^Export Selected Records$");
        return !dialog.empty();
    })) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"ctrl+a"});
    desktop::typeText(out.string());
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::gone("^Export Selected Records$")) << app->errors();
    // The files keep the archive's image type.
    const auto stems = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().stem().string());
        return names;
    };
    EXPECT_TRUE(desktop::waitFor([&] { return stems() == std::set<std::string>{"slide one", "slide two"}; }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(ArchiveExportOnDesktop, SendFilesOffersTheArchiveAndMailsItsSelectedRecords) {
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    hosttest::makeCellArchive(dir, "Slides", {"slide one", "slide two"});
    const fs::path bin = hosttest::fakeMailProgram(dir);
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "db" / "Slides.oar").string()},
                                                     {{"PATH", bin.string() + ":" + std::getenv("PATH")}});
    ASSERT_FALSE(main.empty()) << app->errors();
    std::string question;
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape"});
        desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
        question = desktop::keysFor({"alt+f", "e"}, "^Send$");  // File > Send Files...
        return !question.empty();
    })) << app->errors();
    desktop::focus(question);
    desktop::keys({"alt+y"});
    const auto mailed = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "mailed")) names.insert(entry.path().stem().string());
        return names;
    };
    EXPECT_TRUE(desktop::waitFor([&] { return mailed() == std::set<std::string>{"slide one", "slide two"}; }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
