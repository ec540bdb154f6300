// Process > Gaussian Blur on the desktop, by keyboard: the dialog opened
// with Alt+P and the item's mnemonic U, standard deviation and radius
// typed, "E&xecute" with Alt+X. The image window then shows the squares of
// host/tests/gaussian_blur_pictures.py blurred (many grey levels where
// there were two) and the profile holds the typed values.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

constexpr char kGaussianBlurOnDesktopPictures[] = "host/tests/gaussian_blur_pictures.py";

class GaussianBlurOnDesktop : public desktop::PicturesDesktopTest<kGaussianBlurOnDesktopPictures> {
protected:
    // The grey levels a screenshot shows within the main window.
    static int greys(const std::string& main, const std::string& name) {
        const Geometry g = desktop::windowGeometry(main);
        const auto counted = pictures({"greys", desktop::screenshot(name).string(), std::to_string(g.x),
                                       std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)});
        return std::atoi(counted.out.c_str());
    }

    // Replaces the focused field's text by typing: keys by their names
    // (a typed "." may come through a keyboard mapping changed for it, and
    // the key after it gets lost while the field pauses after each key).
    static void typeOver(const std::vector<std::string>& names) {
        desktop::keys({"End"});
        for (int i = 0; i < 8; ++i) desktop::keys({"BackSpace"});
        desktop::keys(names);
    }
};

TEST_F(GaussianBlurOnDesktop, TypedValuesExecutedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"checks.png"});
    ASSERT_FALSE(main.empty());
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = greys(main, "before")) > 0; }));

    const std::string dialog = desktop::openWithKeys({"alt+p", "u"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Gaussian Blur");
    typeOver({"1", "period", "5"});  // "Standard deviation", the first field, has the focus
    desktop::keys({"Tab"});
    typeOver({"4"});
    desktop::screenshot("typed");
    desktop::keys({"alt+x"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Gaussian Blur$").empty(); }))
        << app->errors();

    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = greys(main, "executed")) > before + 30; }))
        << "before " << before << ", after " << after;
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto stored = orvtest::runTool("crudini", {"--get", profile, "System", "GaussianBlur"});
    EXPECT_EQ(stored.out, "0, 4.000000, 1.500000\n") << stored.err;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
