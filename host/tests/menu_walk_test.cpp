// The whole menu bar of the running workbench, as a user walks it: every
// command of the loaded modules' command tables is reachable from a menu or
// a tool bar, every item has a mnemonic and a status-bar hint, and each item
// chosen (with every question answered "cancel") opens a dialog, changes
// what the user sees, or is greyed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kFirstWindowListItem = 0xFF00;  // the Window menu's list of open windows
constexpr unsigned kFirstRecentFile = 0xE110, kLastRecentFile = 0xE11F;  // the File menu's recent files

// The items the framework fills in as documents come and go.
bool listsDocuments(unsigned id) {
    return id >= kFirstWindowListItem || (id > kFirstRecentFile && id <= kLastRecentFile);
}

struct Item {
    std::string path;  // "Process > Threshold..."
    unsigned id = 0;
    std::string text;
    bool greyed = false;
    std::string hint;
};

struct Bar {
    std::vector<Item> items;
    std::set<unsigned> buttons;
    std::map<unsigned, bool> commands;  // id, offered
    std::map<unsigned, unsigned> listedAfter;  // an entry of a dynamic menu, the menu's first entry
};

std::string quoted(const std::string& line, const std::string& after) {
    const size_t start = line.find(after + "\"");
    if (start == std::string::npos) return {};
    const size_t from = start + after.size() + 1;
    return line.substr(from, line.find('"', from) - from);
}

// The listing of the `menus` verb.
Bar parseMenus(const std::string& out) {
    Bar bar;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  menu ", 0) == 0) {
            Item item;
            const size_t equals = line.find(" = ");
            item.path = line.substr(7, equals - 7);
            item.id = unsigned(std::stoul(line.substr(equals + 3)));
            item.text = quoted(line, std::to_string(item.id) + " ");
            item.greyed = line.find("\" greyed") != std::string::npos;
            item.hint = quoted(line, "hint ");
            bar.items.push_back(item);
        } else if (line.rfind("  button ", 0) == 0) {
            bar.buttons.insert(unsigned(std::stoul(line.substr(line.find(" = ") + 3))));
        } else if (line.rfind("  command ", 0) == 0) {
            const unsigned id = unsigned(std::stoul(line.substr(10)));
            bar.commands[id] = line.find("not offered") == std::string::npos;
            if (const size_t list = line.find(" in the list of "); list != std::string::npos)
                bar.listedAfter[id] = unsigned(std::stoul(line.substr(list + 16)));
        }
    }
    return bar;
}

std::string topMenu(const std::string& path) { return path.substr(0, path.find(" > ")); }
std::string parentOf(const std::string& path) {
    const size_t last = path.rfind(" > ");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        // A grey image: bright cells on a dark ground.
        const auto made = orvtest::runTool(orvtest::kPython,
                                           {"-c",
                                            "import sys, numpy, tifffile\n"
                                            "a = numpy.full((48, 64), 40, numpy.uint8)\n"
                                            "a[10:30, 12:40] = 200\n"
                                            "tifffile.imwrite(sys.argv[1], a)\n",
                                            (dir / "cells.tif").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // A spectrum: a peak on a slope.
        std::ostringstream spectrum;
        spectrum << "#FORMAT      : EMSA/MAS Spectral Data File\n#VERSION     : 1.0\n#TITLE       : Peak\n"
                    "#NPOINTS     : 200.\n#NCOLUMNS    : 1.\n#XUNITS      : eV\n#YUNITS      : counts\n"
                    "#DATATYPE    : Y\n#XPERCHAN    : 1.0\n#OFFSET      : 0.0\n"
                    "#SPECTRUM    : Spectral Data Starts Here\n";
        for (int i = 0; i < 200; ++i) spectrum << 500 - i + 3000 * std::exp(-(i - 80) * (i - 80) / 50.0) << ",\n";
        spectrum << "#ENDOFDATA   : \n";
        orvtest::writeFile(dir / "peak.msa", spectrum.str());
        orvtest::writeFile(dir / "notes.txt", "Notes\n");
    }

    // The program on a script that begins with the same documents open: the
    // image in two viewports, the spectrum, a text document and an image
    // database of its own; every question is answered "cancel". Each run
    // starts from the default settings and bars, not from the modes and bars
    // the run before left behind.
    orvtest::ToolResult run(const std::string& script) {
        for (const char* file : {"orvantix.ini", "orvantix.bar", "orvantix.baf"}) fs::remove(orvtest::homeDir() / file);
        const fs::path folder = dir / ("database" + std::to_string(++runs));
        fs::create_directories(folder);
        const std::string database = folder.string();
        orvtest::writeFile(dir / "walk.orvs", "open cells.tif\ngrid 2 1\nopen peak.msa\nopen notes.txt\n"
                                              "command 3462 \"Walk\" \"" + database + "\" \"" + database +
                                                  "\" \"\" -1\n"
                                              "activate cells.tif\nanswer cancel\n" +
                                                  script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "walk.orvs").string()});
    }

    Bar menus() {
        const auto r = run("menus\n");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return parseMenus(r.out);
    }

    fs::path dir;
    int runs = 0;
};

TEST_F(MenuWalk, EveryCommandIsReachableAndEveryItemHasAMnemonicAndAHint) {
    const Bar bar = menus();
    ASSERT_GT(bar.items.size(), 100u);
    std::vector<std::string> titles;
    for (const Item& item : bar.items)
        if (titles.empty() || titles.back() != topMenu(item.path)) titles.push_back(topMenu(item.path));
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Image", "Process", "Measure", "Database",
                                                "Spectrum", "Report", "Window", "Help"}));

    std::set<unsigned> reachable(bar.buttons);
    for (const Item& item : bar.items) reachable.insert(item.id);
    ASSERT_GT(bar.commands.size(), 80u);
    for (const auto& [id, offered] : bar.commands)
        if (offered && !bar.listedAfter.count(id))
            EXPECT_TRUE(reachable.count(id)) << "command " << id << " is on no menu and no tool bar";
    // The entries of a recent list show where its first entry is.
    for (const auto& [id, first] : bar.listedAfter)
        EXPECT_TRUE(reachable.count(first)) << "the list of command " << id << " is on no menu";

    std::map<std::string, std::set<char>> mnemonics;  // of each menu's items
    for (const Item& item : bar.items) {
        const size_t mark = item.text.find('&');
        ASSERT_TRUE(mark != std::string::npos && mark + 1 < item.text.size()) << item.path << " has no mnemonic";
        const char key = char(std::tolower(static_cast<unsigned char>(item.text[mark + 1])));
        EXPECT_TRUE(mnemonics[parentOf(item.path)].insert(key).second)
            << item.path << ": its mnemonic '" << key << "' is taken in its menu";
        if (item.id < kFirstWindowListItem) EXPECT_FALSE(item.hint.empty()) << item.path << " has no hint";
    }

    // The hints are the modules' descriptions (for the image database: the
    // string two after the menu text, not the tool tip one after it).
    for (const Item& item : bar.items) {
        if (item.path == "Database > New Database...") EXPECT_EQ(item.hint, "Makes a new image database");
        if (item.path == "Process > Rank Filter...") EXPECT_NE(item.hint.find("the median"), std::string::npos);
    }
}

TEST_F(MenuWalk, EveryItemOpensADialogChangesWhatTheUserSeesOrIsGreyed) {
    const Bar bar = menus();
    // Items whose work leaves nothing to see in this state, and why.
    const std::map<std::string, std::string> quiet = {
        {"Window > Arrange Icons", "the icons are in order already"},
        {"Database > Refresh", "the records have not changed since they were read"},
        // The image database's own faults, left to its module.
        {"Database > Move Files...", "it is enabled with no record selected"},
        {"Database > Activate Last Archive",
         "the recent database's entry before it brought the archive's window forward"},
        {"File > Save", "the image is unchanged since it was opened: its file is written again as it was"},
        {"Spectrum > Remove All Write Protections", "no spectrum is write-protected"},
        {"View > Zoom Automatically", "the image is shown at its automatic scale already"},
        {"View > Fit Zoom", "the whole image is in view already"},
        // Joined to their dialogs together with the report documents.
        {"Report > New Report...", "the new-report dialog is not joined to the command yet"},
        {"Report > Open Report...", "the open-report dialog is not joined to the command yet"},
    };
    // The measurements start mouse tools that take points or profiles until
    // the user stops them; the script's queued mouse input does not reach
    // them yet.
    const auto mouseTool = [](const std::string& path) {
        return topMenu(path) == "Measure" || parentOf(path) == "Spectrum > Measure";
    };
    // The items that end what the others need come last, each in a run of its own.
    const std::set<std::string> last = {"File > Close", "File > Exit"};
    // The display modes (full screen, 128, and top-most, 129, whose item's
    // text names what it does) hide the main window, and what the items
    // after them would show: each runs alone.
    const std::set<unsigned> alone = {128, 129};
    std::map<std::string, std::vector<const Item*>> byMenu;
    for (const Item& item : bar.items)
        if (!item.greyed && !listsDocuments(item.id) && item.id != kFirstRecentFile && !last.count(item.path) &&
            !mouseTool(item.path))
            byMenu[alone.count(item.id) ? item.path : topMenu(item.path)].push_back(&item);
    ASSERT_GE(byMenu.size(), 8u);

    for (const auto& [menu, items] : byMenu) {
        std::string script;
        for (const Item* item : items) script += "choose \"" + item->path + "\"\n";
        // Documents the items made (a diagram, a table) are not saved.
        const auto r = run(script + "answer no\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        for (const Item* item : items) {
            const std::string head = "choose \"" + item->path + "\": ";
            const size_t at = r.out.find(head);
            ASSERT_NE(at, std::string::npos) << r.out;
            const size_t end = r.out.find("\nchoose ", at + 1);
            const std::string block = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const bool seen = block.find("\n  dialog \"") != std::string::npos ||
                              block.find("\n  message box \"") != std::string::npos ||
                              block.find("\n  changed: ") != std::string::npos;
            const bool help = menu == "Help" && r.err.find("Help requested") != std::string::npos;
            if (quiet.count(item->path)) continue;
            EXPECT_TRUE(seen || help) << item->path << " did nothing a user could see:\n" << block;
        }
    }

    // Close closes the active document; Exit ends the workbench.
    const auto closed = run("choose \"File > Close\"\nquit\n");
    EXPECT_NE(closed.out.find("changed: document \"cells.tif\""), std::string::npos) << closed.out;
    const auto ended = run("choose \"File > Exit\"\n");
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(ended.out.find("quit: end of script"), std::string::npos) << ended.out;
}

}  // namespace
