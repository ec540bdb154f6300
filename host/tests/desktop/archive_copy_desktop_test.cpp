// Copying records on the desktop, as a person does it: the records of an
// archive selected, Database > New Database... with "Make it from the
// active archive" ticked makes a second archive whose records are copies
// of them (read with sqlite3).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveCopyOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        // The new-archive dialog offers "Make it from the active archive"
        // only with EnableLinkExtract.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\nEnableLinkExtract=1\n");
        hosttest::makeRedGreenArchive(dir, "Lab");
    }
    // Read-only, and not before the file is there: the shell would make an
    // empty database that the workbench then finds in its way.
    std::string query(const fs::path& file, const std::string& sql) {
        if (!fs::exists(file)) return "";
        const auto r = orvtest::runTool("sqlite3", {"-readonly", file.string(), sql});
        return r.exitCode == 0 ? r.out : "";
    }
};

TEST_F(ArchiveCopyOnDesktop, NewDatabaseFromTheActiveArchiveHoldsTheSelectedRecords) {
    const std::string id = query(dir / "db" / "Lab.oar", "select ArchiveID from sys");
    ASSERT_FALSE(id.empty());
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "db" / "Lab.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    // Database > Go To > Select All once the archive is open; until then
    // the keys leave a menu open, which Escape closes.
    std::string dialog;
    ASSERT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape"});
        desktop::focus(main);
        desktop::keys({"alt+d", "t", "a"});
        dialog = desktop::keysFor({"alt+d", "n"}, "^New Archive$");
        return !dialog.empty();
    })) << app->errors();
    desktop::focus(dialog);
    const fs::path copies = dir / "copies";
    fs::create_directories(copies);
    desktop::keys({"alt+n"});
    desktop::typeText("Picked");
    desktop::keys({"alt+d"});
    desktop::typeText(copies.string());
    desktop::keys({"alt+i"});
    desktop::typeText(copies.string());
    desktop::keys({"alt+m", "Return"});
    ASSERT_TRUE(desktop::gone("^New Archive$")) << app->errors();
    const fs::path records = copies / "Picked_Records.orr";
    const std::string sql = "select \"Record Name\", \"Source Archive\", \"Source Record\" from images order by 3";
    const std::string archiveId = id.substr(0, id.find('\n'));
    const std::string expected = "red|" + archiveId + "|1\ngreen|" + archiveId + "|2\n";
    EXPECT_TRUE(desktop::waitFor([&] { return query(records, sql) == expected; })) << query(records, sql)
                                                                                    << app->errors();
    EXPECT_EQ(query(copies / "Picked_Thumbs1.ort", "select count(*) from Thumbnails1"), "2\n");
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
