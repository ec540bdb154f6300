// Two maintenance commands of the Database menu on the desktop, as a
// person uses them: Record Entry > Take Over as Recent Input with the one
// record of an archive selected writes its values into the user's profile
// (read with crudini), and Fix Damaged Database... takes a database file
// by its typed path and repairs it (its OK stays off for other files).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveMaintenanceOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        hosttest::makeCellArchive(dir, "Upkeep", {"slide seven"});
        // A second archive's database, closed, to be repaired.
        hosttest::makeCellArchive(dir, "Spare", {"spare"});
    }
    std::string recentName(const std::string& archiveId) {
        const auto r = orvtest::runTool("crudini", {"--get", (orvtest::homeDir() / "orvantix.ini").string(),
                                                    "RecentInput-" + archiveId, "Field10"});
        return r.exitCode == 0 ? r.out : "";
    }
};

TEST_F(ArchiveMaintenanceOnDesktop, TakeOverAsRecentInputAndFixDamagedDatabase) {
    const auto id = orvtest::runTool("sqlite3", {"-readonly", (dir / "db" / "Upkeep.oar").string(), "select ArchiveID from sys"});
    ASSERT_EQ(id.exitCode, 0) << id.err;
    const std::string archiveId = id.out.substr(0, id.out.find('\n'));
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "db" / "Upkeep.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    // Until the archive is open, the items are off and the keys leave a
    // menu open: Escape closes it before the next round.
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape"});
        desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All: the one record
        desktop::keys({"alt+d", "y", "t"});  // Database > Record Entry > Take Over as Recent Input
        return recentName(archiveId) == "slide seven\n";
    })) << recentName(archiveId)
        << app->errors();

    const std::string repair = desktop::keysFor({"alt+d", "x"}, "^Fix Damaged Database$");
    ASSERT_FALSE(repair.empty()) << app->errors();
    desktop::typeText((dir / "db" / "Spare.txt").string());
    desktop::keys({"Return"});  // OK is off: nothing happens
    desktop::focus(repair);
    EXPECT_FALSE(desktop::visibleWindows("^Fix Damaged Database$").empty());
    desktop::keys({"ctrl+a"});
    desktop::typeText((dir / "db" / "Spare_Records.orr").string());
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::gone("^Fix Damaged Database$")) << app->errors();
    const auto check =
        orvtest::runTool("sqlite3", {"-readonly", (dir / "db" / "Spare_Records.orr").string(), "PRAGMA integrity_check"});
    EXPECT_EQ(check.out, "ok\n");
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
