// Image > Geometry > Resize on the desktop, by keyboard: the dialog opened
// with Alt+I, G and the item's mnemonic S, the focus in the width field (the field edited
// last), a new width typed and "&Resize" pressed with Alt+R. The dialog
// closes and the profile holds the width with the height that followed it
// and the factors. The copies fitted to the view, by the keys of their
// items, reach other programs through the clipboard: xclip reads them as
// PNG pictures that are the picture resized to the view's size.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "desktop_session.h"

namespace {

class ResizeOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<std::string> args{(orvtest::sourceDir() / "host/tests/resize_pictures.py").string(), "write",
                                      dir.string()};
        const auto written = orvtest::runTool(orvtest::kPython, args);
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // The clipboard's picture as xclip hands it out as PNG, once it has one.
    std::filesystem::path clipboardPicture(const std::string& name) const {
        EXPECT_TRUE(desktop::waitFor([] {
            return orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"})
                       .out.find("image/png") != std::string::npos;
        }));
        const auto read = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        orvtest::writeFile(dir / name, read.out);
        return dir / name;
    }

    orvtest::ToolResult pictures(const std::vector<std::string>& args) const {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/resize_pictures.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }
};

TEST_F(ResizeOnDesktop, TypedWidthResizedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"cells.png"});
    ASSERT_FALSE(main.empty());

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "s"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Resize");
    // The width field has the focus; its text is emptied, then typed key
    // by key (the field pauses after each change) and the dialog confirmed
    // once it shows the new width.
    desktop::focus(dialog);
    desktop::keys({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    desktop::settledDarkPixels(dialog, "emptied");
    desktop::typeThen(dialog, {"1", "8", "0"}, "alt+r");
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Resize$").empty(); })) << app->errors();

    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    std::string stored;
    EXPECT_TRUE(desktop::waitFor([&] {
        stored = orvtest::runTool("crudini", {"--get", profile, "System", "ZoomAffin"}).out;
        return stored == "0,180,120,2.000000,2.000000,1,1706\n";
    })) << stored;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(ResizeOnDesktop, CopiesFittedToTheViewReadByAnotherProgram) {
    const std::string main = desktop::startWorkbench(app, dir, {"cells.png"});
    ASSERT_FALSE(main.empty());

    desktop::keys({"alt+i", "g", "c"});
    const std::filesystem::path fitted = clipboardPicture("fitted.png");
    const auto size = pictures({"size", fitted.string()});
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.out.c_str(), "%d %d", &width, &height), 2) << size.out << size.err;
    EXPECT_GT(width, 90) << "the picture grows to the view";
    EXPECT_LE(std::abs(height - width * 2 / 3), 1) << width << " x " << height;
    EXPECT_LE(std::atoi(pictures({"compare", (dir / "cells.png").string(), fitted.string(), "1"}).out.c_str()), 1);

    // The copy shown in a view of its own, put on the clipboard from there
    // (Image > Copy to Clipboard) once another program took the clipboard.
    orvtest::writeFile(dir / "taken.txt", "taken");
    desktop::Child xclip("xclip", {"-i", "-selection", "clipboard", "-quiet", (dir / "taken.txt").string()});
    ASSERT_TRUE(desktop::waitFor([] {
        return orvtest::runTool("xclip", {"-o", "-selection", "clipboard"}).out == "taken";
    }));
    desktop::keys({"alt+i", "g", "f"});
    desktop::screenshot("fitted_view");
    desktop::keys({"alt+i", "l"});
    const std::filesystem::path shown = clipboardPicture("shown.png");
    EXPECT_EQ(pictures({"size", shown.string()}).out, size.out);
    EXPECT_LE(std::atoi(pictures({"compare", (dir / "cells.png").string(), shown.string(), "1"}).out.c_str()), 1);
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
