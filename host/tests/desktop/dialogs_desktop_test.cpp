// The small things a user meets on a real X display (Xvfb, no window
// manager), driven with xdotool: the keys of a text window, Escape on the
// Options sheet, the main window and its menu refusing input while a modal
// sheet runs, Help telling that no help is installed, and the desktop's
// file dialog keeping its state in the workbench's configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

class DialogsOnDesktop : public desktop::DesktopTest {
protected:
    // The workbench on the X server, its main window focused.
    std::string start(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra = {}) {
        std::string main = desktop::startWorkbench(app, dir, args, extra);
        EXPECT_FALSE(main.empty()) << app->errors();
        return main;
    }

    void quit(const std::string& main) { EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors(); }

    // Presses keys that open a window with that name (a pattern); once more
    // when none came (keys pressed before the program listened).
    static std::string openWithKeys(const std::vector<std::string>& names, const std::string& windowName) {
        desktop::keys(names);
        std::string opened = desktop::waitForWindow(windowName, 5000);
        if (opened.empty()) {
            desktop::keys({"Escape"});
            desktop::keys(names);
            opened = desktop::waitForWindow(windowName);
        }
        return opened;
    }

    static bool centredOver(const Geometry& window, const Geometry& over) {
        return std::abs((window.x + window.width / 2) - (over.x + over.width / 2)) <= 40 &&
               std::abs((window.y + window.height / 2) - (over.y + over.height / 2)) <= 40;
    }

};

TEST_F(DialogsOnDesktop, TextWindowKeysMoveByLineAndEndStaysInTheLine) {
    const std::string text = "first line here\nsecond\nthird line\n";
    orvtest::writeFile(dir / "notes.txt", text);
    std::string main = start({(dir / "notes.txt").string()});
    ASSERT_FALSE(main.empty());
    // The text window is there once its text reaches the clipboard.
    ASSERT_TRUE(desktop::waitFor([&] {
        desktop::focus(main);
        desktop::keys({"ctrl+a", "ctrl+c"});
        return orvtest::runTool("xclip", {"-o", "-selection", "clipboard"}).out == text;
    })) << app->errors();
    // Down and End: the end of the second line; Ctrl+End: the end of the
    // text; Shift+End on the first line selects that line only.
    desktop::keys({"ctrl+Home", "Down", "End"});
    desktop::typeText("!");
    desktop::keys({"ctrl+End"});
    desktop::typeText("Z");
    desktop::keys({"ctrl+Home", "shift+End"});
    desktop::typeText("R");
    desktop::keys({"ctrl+s"});
    std::string saved;
    EXPECT_TRUE(desktop::waitFor([&] {
        saved = orvtest::readFile(dir / "notes.txt");
        return saved != text;
    }));
    EXPECT_EQ(saved, "R\nsecond!\nthird line\nZ");
    quit(main);
}

TEST_F(DialogsOnDesktop, OptionsOpenOverTheMainWindowBlockItsMenuAndEscapeCloses) {
    std::string main = start({});
    ASSERT_FALSE(main.empty());
    const Geometry frame = desktop::windowGeometry(main);
    std::string sheet = openWithKeys({"alt+e", "o"}, "^Options$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    EXPECT_TRUE(centredOver(desktop::windowGeometry(sheet), frame));
    // A click on the main window's File menu while the sheet runs: the
    // main window takes it not, and hands the focus back to the sheet.
    const std::vector<std::string> before = desktop::visibleWindows("");
    desktop::clickAt(frame.x + 12, frame.y + 8);
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == sheet; }))
        << "the blocked main window kept the focus";
    // Its short-cut keys are quiet too: Ctrl+O opens no file dialog.
    desktop::keys({"ctrl+o"});
    // Escape reaches the sheet (no menu opened by the click took it) and closes it.
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Options$").empty(); }))
        << "Escape did not close the sheet";
    EXPECT_EQ(desktop::visibleWindows("").size(), before.size() - 1) << "a menu or dialog opened under the sheet";
    EXPECT_TRUE(desktop::visibleWindows("^Open$").empty());
    quit(main);
}

TEST_F(DialogsOnDesktop, HelpSaysThatNoHelpIsInstalled) {
    std::string main = start({});
    ASSERT_FALSE(main.empty());
    // Help > Help Topics.
    std::string told = openWithKeys({"alt+h", "h"}, "^Help$");
    ASSERT_FALSE(told.empty()) << "nothing showed; " << app->errors();
    EXPECT_NE(app->errors().find("no help viewer"), std::string::npos);
    desktop::focus(told);
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Help$").empty(); }));
    quit(main);
}

// The desktop's dialog serves the dialogs without a template or hook (File >
// Open has its preview in our chooser): the text's Save As.
TEST_F(DialogsOnDesktop, DesktopFileDialogKeepsItsStateInTheConfigurationFolder) {
    const fs::path elsewhere = orvtest::tempDir() / "xdg-config";
    fs::create_directories(elsewhere);
    orvtest::writeFile(dir / "notes.txt", "a line\n");
    std::string main = start({(dir / "notes.txt").string()},
                             {{"XDG_CONFIG_HOME", elsewhere.string()}, {"HOME", (orvtest::tempDir() / "user").string()}});
    ASSERT_FALSE(main.empty());
    std::string dialog = openWithKeys({"alt+f", "a"}, "^Save As$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Save As$").empty(); }));
    EXPECT_TRUE(desktop::waitFor([&] { return fs::exists(orvtest::homeDir() / "QtProject.conf"); }))
        << "the dialog's state is not in the configuration folder";
    quit(main);
    EXPECT_FALSE(fs::exists(elsewhere / "QtProject.conf"));
    EXPECT_FALSE(fs::exists(orvtest::tempDir() / "user" / ".config"));
}

}  // namespace
