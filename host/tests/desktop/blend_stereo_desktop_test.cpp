// Image > Stack > Shake Stereo on the desktop, by keyboard: a red-green
// picture opened from the command line, the shake started (Alt+I, K, E):
// the view shows the picture's colour planes as grey by turns, until
// Escape brings the colours back.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>

#include "desktop_session.h"

namespace {

constexpr char kBlendStereoPictures[] = "host/tests/blend_stereo_pictures.py";

using BlendStereoOnDesktop = desktop::PicturesDesktopTest<kBlendStereoPictures>;

TEST_F(BlendStereoOnDesktop, ShakeStereoShowsGreyPlanesUntilEscape) {
    const std::string main = desktop::startWorkbench(app, dir, {"stereo.png"});
    ASSERT_FALSE(main.empty());
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const auto colourful = [&](const std::string& name) {
        std::vector<std::string> args{"colourful"};
        for (const std::string& a : desktop::screenshotArea(name, frame)) args.push_back(a);
        const auto counted = pictures(args);
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    };
    // The picture's 64 x 48 red-green pixels show.
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = colourful("before")) >= 64 * 48; })) << before;

    desktop::keys({"alt+i", "k", "e"});
    int shaking = before;
    EXPECT_TRUE(desktop::waitFor([&] { return (shaking = colourful("shaking")) < before - 64 * 40; }))
        << before << " colourful pixels before, " << shaking << " while shaking";

    desktop::focus(main);
    desktop::keys({"Escape"});
    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = colourful("after")) >= before - 64; }))
        << before << " before, " << after << " after Escape";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
