// The image database's own items of the Database menu on a real X server,
// reached by keyboard as a user reaches them: a recent database opened again
// from its entry, and Easy Menu switched on and off, which the user profile
// keeps (read with crudini) and the menu shows.
#include <gtest/gtest.h>

#include <memory>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveRegistrationOnDesktop : public desktop::DesktopTest {
protected:
    // An image database made by the workbench without a display, then put
    // on the recent list as an earlier session leaves it.
    fs::path makeRecentDatabase() {
        const fs::path folder = dir / "database";
        fs::create_directories(folder);
        orvtest::writeFile(dir / "make.orvs", "command 3462 \"Lab\" \"" + folder.string() + "\" \"" + folder.string() +
                                                  "\" \"\" -1\nquit\n");
        const auto made = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                           {"--offscreen", "--script", (dir / "make.orvs").string()});
        EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
        const fs::path database = folder / "Lab.oar";
        EXPECT_TRUE(fs::exists(database));
        const auto set =
            orvtest::runTool("crudini", {"--set", profile().string(), "DataBaseList", "File1", database.string()});
        EXPECT_EQ(set.exitCode, 0) << set.err;
        return database;
    }
    static fs::path profile() { return orvtest::homeDir() / "orvantix.ini"; }
    static std::string easyMenu() {
        const auto r = orvtest::runTool("crudini", {"--get", profile().string(), "Database", "EasyMenu"});
        return r.exitCode == 0 ? r.out.substr(0, r.out.find('\n')) : "none";
    }
};

TEST_F(ArchiveRegistrationOnDesktop, ARecentDatabaseReopensAndEasyMenuSwitchesFromTheMenu) {
    makeRecentDatabase();
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << app->errors();
    // Database > 1 Lab.oar: the archive's window opens in the middle of the
    // workspace, where the empty workspace's ground showed before.
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const std::pair<int, int> middle{frame.x + frame.width / 2, frame.y + frame.height * 9 / 20};
    const auto shade = [&] { return desktop::pixels(desktop::screenshot("workspace"), {middle})[0]; };
    const auto ground = shade();
    desktop::keys({"alt+d", "1"});
    EXPECT_TRUE(desktop::waitFor([&] { return shade() != ground; })) << app->errors();
    // Database > Easy Menu, twice: on, then off again.
    for (const char* expected : {"1", "0"}) {
        desktop::focus(main);
        desktop::keys({"alt+d", "e"});
        EXPECT_TRUE(desktop::waitFor([&] { return easyMenu() == expected; })) << easyMenu() << app->errors();
    }
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
