// Runs of the built program: a script that opens two documents, lists and
// renders them (the picture read back with Python's Pillow), and scripts
// and command lines that must fail with a clear message.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>

#include "orvtest/orvtest.h"
#include "program_with_modules.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        orvtest::writeFile(dir / "first.txt", "Cell counts\n12 18 25\n");
        orvtest::writeFile(dir / "second.txt", "Second sample\n");
    }

    orvtest::ToolResult run(const std::string& script, std::vector<std::string> args = {"--offscreen", "--script"}) {
        orvtest::writeFile(dir / "run.orvs", script);
        args.push_back((dir / "run.orvs").string());
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(), args);
    }

    fs::path programWithModules() { return ::programWithModules({"libHostTestModule.so", "libHostNewerModule.so"}); }

    // Runs the program of a folder on a script.
    orvtest::ToolResult runIn(const fs::path& folder, const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((folder / "orvantix").string(), {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    // Pixels of a rectangle of the picture that have the given colour.
    int countColour(const fs::path& png, const Rect& r, COLORREF colour) {
        const std::string code =
            "import sys\n"
            "from PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "x, y, w, h, r, g, b = map(int, sys.argv[2:9])\n"
            "print(sum(1 for i in range(x, x + w) for j in range(y, y + h) if im.getpixel((i, j)) == (r, g, b)))\n";
        const auto result = orvtest::runTool(
            orvtest::kPython, {"-c", code, png.string(), std::to_string(r.x), std::to_string(r.y),
                               std::to_string(r.width), std::to_string(r.height), std::to_string(GetRValue(colour)),
                               std::to_string(GetGValue(colour)), std::to_string(GetBValue(colour))});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return std::atoi(result.out.c_str());
    }

    fs::path dir;
};

// "... at X,Y size WxH" at the end of a line of the render command.
Rect rectAtLineEnd(const std::string& line) {
    Rect r;
    const size_t at = line.rfind(" at ");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, " at %d,%d size %dx%d", &r.x, &r.y, &r.width, &r.height) != 4)
        return {};
    return r;
}

TEST_F(Program, ScriptOpensListsAndRendersTwoDocuments) {
    const auto r = run(
        "# two documents, listed and rendered\n"
        "open first.txt\n"
        "open " + (dir / "second.txt").string() + "\n"
        "list\n"
        "render frame.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // The viewport window is open from the start; the spectrum module beside
    // the program adds its window (type 4), last.
    ASSERT_EQ(lines.size(), 11u) << r.out;
    const std::string first = (dir / "first.txt").string(), second = (dir / "second.txt").string();
    EXPECT_EQ(lines[0], "open first.txt: opened \"first.txt\" (type 1, text) " + first);
    EXPECT_EQ(lines[2], "list: 2 documents");
    // The document functions enumerate from the top of the z-order.
    EXPECT_EQ(lines[3], "  \"second.txt\" (type 1, text) " + second);
    EXPECT_EQ(lines[4], "  \"first.txt\" (type 1, text) " + first);
    EXPECT_NE(lines[8].find("\"\" (type 0, viewport window, part 1) at "), std::string::npos) << lines[8];
    EXPECT_NE(lines[9].find("\"Empty\" (type 4, spectrum, part 1) at "), std::string::npos) << lines[9];
    EXPECT_EQ(lines[10], "quit: the application quit");

    // The picture: the frame, its menu bar and the two document windows.
    const fs::path png = dir / "frame.png";
    ASSERT_TRUE(fs::exists(png));
    Rect frame;
    ASSERT_EQ(std::sscanf(lines[5].c_str(), "render frame.png: main frame %dx%d", &frame.width, &frame.height), 2)
        << lines[5];
    EXPECT_NE(lines[5].find(", menu bar \"File | Edit | View | Image | Process | Measure | Database | Spectrum | "
                            "Report | Window | Help\" at "),
              std::string::npos)
        << lines[5];
    const auto size = orvtest::runTool(orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\n"
                                                                "print('%dx%d' % Image.open(sys.argv[1]).size)",
                                                          png.string()});
    EXPECT_EQ(size.out, std::to_string(frame.width) + "x" + std::to_string(frame.height) + "\n");

    const Rect menuBar = rectAtLineEnd(lines[5]);
    ASSERT_GT(menuBar.width, 100);
    const int menuPixels = menuBar.width * menuBar.height;
    const int menuColoured = countColour(png, menuBar, GetSysColor(COLOR_MENU));
    EXPECT_GT(menuColoured, menuPixels / 2);
    EXPECT_LT(menuColoured + 50, menuPixels);  // the titles' text

    // Each document window covers the main frame's empty workspace.
    const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_GT(countColour(png, frame, workspace), 1000);
    for (int line : {6, 7}) {
        const Rect window = rectAtLineEnd(lines[line]);
        ASSERT_GT(window.width, 50) << lines[line];
        ASSERT_LE(window.x + window.width, frame.width);
        ASSERT_LE(window.y + window.height, frame.height);
        // Below the caption (an inactive window's caption has the
        // workspace's grey), only the shadow lines of the view's scroll bars
        // share the workspace's grey.
        const int caption = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
        const Rect below{window.x, window.y + caption, window.width, window.height - caption};
        EXPECT_LT(countColour(png, below, workspace), window.width * window.height / 200) << lines[line];
    }
    EXPECT_NE(lines[6].find("second.txt"), std::string::npos);
    EXPECT_NE(lines[7].find("first.txt"), std::string::npos);
}

TEST_F(Program, FailuresStopWithAClearMessage) {
    const std::string script = (dir / "run.orvs").string();
    const struct {
        std::string text;
        int exitCode;
        std::string message;
    } cases[] = {
        {"open first.txt\nopen missing.txt\nlist\n", 1,
         "orvantix: " + script + ":2: open missing.txt: no such file: " + (dir / "missing.txt").string() + "\n"},
        {"activate nothing-like-it\n", 1,
         "orvantix: " + script + ":1: activate nothing-like-it: no document title contains \"nothing-like-it\"\n"},
        // The spectrum window is always there: its empty spectrum has no file.
        {"save\n", 1, "orvantix: " + script + ":1: save: the document has no file yet: give save a PATH\n"},
        {"command 40000\n", 1, "orvantix: " + script + ":1: command 40000: no window or module handles command 40000\n"},
        {"render nowhere/frame.png\n", 1,
         "orvantix: " + script + ":1: render nowhere/frame.png: no such folder: " + (dir / "nowhere").string() + "\n"},
        {"list\nprint\n", 2, "orvantix: " + script + ": line 2: unknown command 'print'\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.text);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.text << "\n" << r.err;
        // A script that ran quits without saving; one that did not parse never started.
        EXPECT_EQ(r.out.find("quit: after the failure, without saving") != std::string::npos, c.exitCode == 1)
            << r.out;
    }
    // The commands before the failure did their work.
    EXPECT_NE(run("open first.txt\nopen missing.txt\n").out.find("open first.txt: opened \"first.txt\""),
              std::string::npos);
}

TEST_F(Program, ModulesBesideTheProgramJoinIt) {
    const fs::path folder = programWithModules();
    orvtest::writeFile(dir / "run.orvs", "command 40100\nrender menus.png\n");
    const auto r = orvtest::runTool((folder / "orvantix").string(),
                                    {"--offscreen", "--script", (dir / "run.orvs").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Each module loads once; the one that wants newer resources is left out.
    const std::string expected =
        "module: loaded, events joined\n"  // HostNewerModule, found first
        "module: loaded, events joined\n"  // HostTestModule
        "module: commands registered\n"
        "module: menus registered\n"
        "module: menu stage\n"
        "module: configuration handed over\n"
        "  message box \"Counted 3 cells.\" -> ok\n"
        "command 40100: carried out (result 1)\n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
    EXPECT_NE(r.out.find("menu bar \"File | Edit | View | Image | Process | Measure | Sample | Window | Help\""), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("orvantix: the module HostNewerModule is left out: The resource library HostNewerModule has "
                         "version " + std::to_string(ORV_VERSION_MAJOR) + "." + std::to_string(ORV_VERSION_MINOR) +
                         "; version " + std::to_string(ORV_VERSION_MAJOR) + "." +
                         std::to_string(ORV_VERSION_MINOR + 1) + " or later is needed.\n"),
              std::string::npos)
        << r.err;

    // A module that refuses to register stops the start.
    setenv("HOST_TEST_MODULE_REFUSES", "1", 1);
    const auto refused = orvtest::runTool((folder / "orvantix").string(),
                                          {"--offscreen", "--script", (dir / "run.orvs").string()});
    unsetenv("HOST_TEST_MODULE_REFUSES");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("orvantix: a module refused host event 14005\n"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("command 40100"), std::string::npos) << refused.out;
}

TEST_F(Program, CommandLines) {
    auto r = orvtest::runTool((orvtest::binDir() / "orvantix").string(), {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--script FILE"), std::string::npos);
    r = orvtest::runTool((orvtest::binDir() / "orvantix").string(), {"--offscreen"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("orvantix: --offscreen needs --script FILE\nUsage:"), std::string::npos) << r.err;
    r = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                         {"--offscreen", "--script", (dir / "absent.orvs").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "orvantix: cannot read the script " + (dir / "absent.orvs").string() + "\n");
}

// The lines of one `bars` listing, after its "bars: N tool bars" line.
std::map<std::string, std::string> barLines(const std::string& out, int listing) {
    std::map<std::string, std::string> bars;
    std::istringstream lines(out);
    int seen = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("bars: ", 0) == 0) {
            ++seen;
            continue;
        }
        if (seen == listing && line.rfind("  ", 0) != 0) break;
        if (seen == listing) bars[line.substr(2, line.find(' ', 2) - 2)] = line;
    }
    return bars;
}

bool has(const std::string& line, const std::string& word) { return line.find(word) != std::string::npos; }

TEST_F(Program, BarsComeBackWhereTheyWereLeft) {
    const fs::path folder = programWithModules();
    auto first = runIn(folder, "bars\nrender bars.png\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    auto bars = barLines(first.out, 1);
    ASSERT_EQ(bars.size(), 4u) << first.out;
    // A first start: the main bar and the module's bar shown, the top-most
    // bar hidden, all docked on top; the viewport window's own bar in it.
    EXPECT_TRUE(has(bars["4821"], "visible undocked")) << bars["4821"];
    EXPECT_TRUE(has(bars["7210"], "key \"7210\" visible docked 59419")) << bars["7210"];
    EXPECT_TRUE(has(bars["7212"], "hidden docked 59419")) << bars["7212"];
    EXPECT_TRUE(has(bars["7500"], "visible docked 59419")) << bars["7500"];
    // The main bar's folder icon shows below the menu bar.
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(first.out.substr(first.out.find("render bars.png: ")).c_str(),
                          "render bars.png: main frame %dx%d", &width, &height),
              2);
    EXPECT_GT(countColour(dir / "bars.png", Rect{0, 0, width, 120}, RGB(232, 200, 40)), 20);

    // The layout was written at exit; edited between the runs, it comes back.
    const fs::path file = orvtest::homeDir() / "orvantix.bar";
    ASSERT_TRUE(fs::exists(file));
    for (const std::vector<std::string>& edit :
         {std::vector<std::string>{"7210-Bar0", "Floating", "1"}, {"7210-Bar0", "XPos", "300"},
          {"7210-Bar0", "YPos", "260"}, {"7500-Bar0", "Visible", "0"}})
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", file.string(), edit[0], edit[1], edit[2]}).exitCode, 0);
    const auto edited = fs::last_write_time(file);
    auto second = runIn(folder, "bars\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    bars = barLines(second.out, 1);
    EXPECT_TRUE(has(bars["7210"], "visible floating")) << bars["7210"];
    EXPECT_TRUE(has(bars["7500"], "hidden docked 59419")) << bars["7500"];
    EXPECT_NE(fs::last_write_time(file), edited);
    EXPECT_EQ(orvtest::runTool("crudini", {"--get", file.string(), "7210-Bar0", "Floating"}).out, "1\n");
    EXPECT_EQ(orvtest::runTool("crudini", {"--get", file.string(), "7500-Bar0", "Visible"}).out, "0\n");
}

TEST_F(Program, FullScreenHasABarLayoutOfItsOwn) {
    const fs::path folder = programWithModules();
    auto r = runIn(folder, "bars\ncommand 128\nbars\ncommand 128\nbars\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // In full-screen mode the main bar only; back, the bars of before.
    EXPECT_TRUE(has(barLines(r.out, 1)["7500"], "visible"));
    EXPECT_TRUE(has(barLines(r.out, 2)["7210"], "visible"));
    EXPECT_TRUE(has(barLines(r.out, 2)["7500"], "hidden"));
    EXPECT_TRUE(has(barLines(r.out, 3)["7500"], "visible"));
    EXPECT_TRUE(fs::exists(orvtest::homeDir() / "orvantix.baf"));
}

}  // namespace

namespace {

// The number after "third row at " in the module's output, as "X Y".
std::string thirdRowPoint(const std::string& out) {
    int x = 0, y = 0;
    const size_t at = out.find("module: third row at ");
    if (at == std::string::npos || std::sscanf(out.c_str() + at, "module: third row at %d,%d", &x, &y) != 2) return "";
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

TEST_F(Program, ScriptsDriveModalDialogsAndPassArguments) {
    const fs::path folder = programWithModules();
    // Arguments reach the command as numbers and texts.
    auto r = runIn(folder, "command 40102 7 -3 0x10 \"two words\" \"12\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: 5 arguments 7 -3 16 \"two words\" \"12\"\n"), std::string::npos) << r.out;

    // A dialog the script leaves alone gets the answer's default.
    r = runIn(folder, "command 40101\nlist\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  dialog \"Sample settings\" -> cancel\nmodule: Cancel with \"\", row -1, stained 0\n"
                         "command 40101: carried out (result 2)\n"),
              std::string::npos)
        << r.out;
    const std::string point = thirdRowPoint(r.out);
    ASSERT_FALSE(point.empty()) << r.out;

    // The lines after the command run inside the dialog, a nested dialog
    // takes the lines after the one that opened it, and the picture of
    // the dialog shows what was typed.
    r = runIn(folder,
              "command 40101\n"
              "type 1001 \"Sample 4\"\n"
              "key b shift\n"
              "pick 1002 hematoxylin\n"
              "click " + point + "\n"
              "press 1003\n"
              "press 1004\n"
              "pick 1002 \"#0\"\n"
              "press 2\n"
              "render settings.png \"Sample settings\"\n"
              "press 1\n"
              "list\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string expected =
        "type 1001 \"Sample 4\": typed into Edit 1001\n"
        "key b shift: pressed in Edit\n"
        "module: row 1 chosen\n"
        "pick 1002 hematoxylin: picked 1 row of ListBox 1002\n"
        "click " + point + ": left click on ListBox #1002\n"
        "module: row 2 chosen\n"
        "press 1003: pressed \"Stained\"\n"
        "press 1004: pressed \"Again...\"\n";
    const size_t start = r.out.find("type 1001");
    ASSERT_NE(start, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(start, expected.size()), expected) << r.out;
    EXPECT_NE(r.out.find("module: row 0 chosen\npick 1002 \"#0\": picked 1 row of ListBox 1002\n"
                         "press 2: pressed \"Cancel\"\nmodule: Cancel with \"\", row 0, stained 0\n"
                         "module: the inner dialog ended with 2\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("module: OK with \"Sample 4B\", row 2, stained 1\ncommand 40101: carried out (result 1)\n"),
              std::string::npos)
        << r.out;
    const fs::path png = dir / "settings.png";
    ASSERT_TRUE(fs::exists(png));
    // The dialog's picture: the clicked third row is the highlighted one.
    const std::vector<int> rows = {countColour(png, Rect{12, 60, 170, 12}, GetSysColor(COLOR_HIGHLIGHT)),
                                   countColour(png, Rect{12, 86, 170, 8}, GetSysColor(COLOR_HIGHLIGHT))};
    EXPECT_EQ(rows[0], 0);
    EXPECT_GT(rows[1], 170 * 8 / 2);

    // A failure inside a dialog stops the script and cancels the dialog.
    r = runIn(folder, "command 40101\npress 4711\nlist\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(":2: press 4711: no control 4711 in \"Sample settings\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("list:"), std::string::npos) << r.out;
}
