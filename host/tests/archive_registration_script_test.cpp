// The image database's registration as the workbench shows it: its items of
// the Database menu with their states and hints, Easy Menu taking the
// everyday commands' list from the menu bar and giving it back, the recent
// databases of an earlier session, and the last archive window activated.
#include <sstream>

#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ArchiveRegistration : public hosttest::ScriptTest {
protected:
    // The `menus` listing's line of a menu item ("" when the bar lacks it).
    static std::string itemLine(const std::string& out, const std::string& listing, const std::string& path) {
        const size_t start = out.find(listing);
        std::istringstream lines(start == std::string::npos ? std::string() : out.substr(start));
        std::string line;
        std::getline(lines, line);  // the listing's own line
        while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
            if (line.rfind("  menu " + path + " = ", 0) == 0) return line;
        return {};
    }
    std::string databaseFolder() const {
        const fs::path folder = dir / "database";
        fs::create_directories(folder);
        return folder.string();
    }
};

TEST_F(ArchiveRegistration, EasyMenuTakesTheRareCommandsOffTheMenuAndGivesThemBack) {
    const std::string folder = databaseFolder();
    const auto r = run("command 3462 \"Lab\" \"" + folder + "\" \"" + folder + "\" \"\" -1\n" +
                       "echo full-menu\nmenus\n"
                       "choose \"Database > Easy Menu\"\necho easy-menu\nmenus\n"
                       "choose \"Database > Easy Menu\"\necho full-again\nmenus\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const struct {
        const char* path;
        bool full, easy;
    } items[] = {
        {"Database > New Database...", true, false},
        {"Database > Open Database...", true, true},
        {"Database > Delete Database", true, false},
        {"Database > Move Files...", true, false},
        {"Database > Password...", true, false},
        {"Database > Filter > Expression...", true, true},
        {"Database > Filter > Repeat Last Query", true, true},
        {"Database > Activate Last Archive", true, true},
        {"Database > Easy Menu", true, true},
        {"Database > Documents > Check In...", false, false},  // only with the vault's security
        {"Database > 1 Lab.oar", true, true},  // the archive just made heads the recent list
    };
    for (const auto& item : items) {
        EXPECT_EQ(!itemLine(r.out, "menus: ", item.path).empty(), item.full) << item.path;
        EXPECT_EQ(!itemLine(r.out.substr(r.out.find("\neasy-menu\n")), "menus: ", item.path).empty(), item.easy)
            << item.path;
        EXPECT_EQ(!itemLine(r.out.substr(r.out.find("\nfull-again\n")), "menus: ", item.path).empty(), item.full)
            << item.path;
    }
    const std::string easy = itemLine(r.out.substr(r.out.find("\neasy-menu\n")), "menus: ", "Database > Easy Menu");
    EXPECT_NE(easy.find("enabled checked"), std::string::npos) << easy;
    EXPECT_NE(itemLine(r.out, "menus: ", "Database > Easy Menu").find("enabled,"), std::string::npos);
    EXPECT_NE(itemLine(r.out, "menus: ", "Database > Activate Last Archive").find("hint \"Activates the archive"),
              std::string::npos);
}

TEST_F(ArchiveRegistration, RecentDatabasesOfAnEarlierSessionShowByNameAndReopen) {
    const std::string folder = databaseFolder();
    const auto made = run("command 3462 \"Lab\" \"" + folder + "\" \"" + folder + "\" \"\" -1\n" +
                          "command 3462 \"Cells\" \"" + folder + "\" \"" + folder + "\" \"\" -1\nquit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const fs::path profile = orvtest::homeDir() / "orvantix.ini";
    const std::string lab = folder + "/Lab.oar", cells = folder + "/Cells.oar";
    for (const auto& [key, value] : {std::pair{"File1", cells}, std::pair{"File2", lab}})
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile.string(), "DataBaseList", key, value}).exitCode, 0);
    const auto r = run("menus\nchoose \"Database > 2 Lab.oar\"\nlist\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string first = itemLine(r.out, "menus: ", "Database > 1 Cells.oar");
    EXPECT_NE(first.find("= 3490 \"&1 Cells.oar\" enabled, hint \"" + cells + "\""), std::string::npos) << r.out;
    EXPECT_FALSE(itemLine(r.out, "menus: ", "Database > 2 Lab.oar").empty()) << r.out;
    EXPECT_TRUE(itemLine(r.out, "menus: ", "Database > 1 (No Recent Database)").empty()) << r.out;
    // Chosen, the entry opens its archive as a document of the workbench.
    const std::string listed = r.out.substr(r.out.find("\nlist"));
    EXPECT_NE(listed.find("Lab.oar"), std::string::npos) << r.out;
}

}  // namespace
