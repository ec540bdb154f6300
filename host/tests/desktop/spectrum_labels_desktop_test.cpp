// Spectrum labels and overlays on the desktop, by keyboard: two spectra
// opened from the command line, Spectrum > Labels > Add Label... with a
// text typed and OK; Spectrum > Labels > Edit Labels..., greyed without
// labels, then opens on the new one. Spectrum > Overlays... adds the other
// spectrum with Alt+A and OK; opened again, its position list shows the
// longer entry "[green: 1] Copper L" (more dark text than "[green]").
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "../emsa_spectrum.h"
#include "desktop_session.h"

namespace {

class SpectrumLabelsOnDesktop : public desktop::DesktopTest {
protected:
    // The dark pixels of the overlay dialog's position list (its left third).
    static int positionListInk(const std::string& dialog, const std::string& name) {
        desktop::Geometry g = desktop::windowGeometry(dialog);
        g.width /= 3;
        return desktop::settledDarkPixels(dialog, name) >= 0 ? desktop::darkPixels(desktop::screenshot(name), g) : -1;
    }
};

}  // namespace

TEST_F(SpectrumLabelsOnDesktop, LabelTypedAndOverlayAddedByKeyboard) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");
    hosttest::writeCopperSpectrum(dir / "second.msa");
    const std::string main = desktop::startWorkbench(app, dir, {"copper.msa", "second.msa"});
    ASSERT_FALSE(main.empty());

    // Edit Labels is greyed while the spectrum has none: nothing opens.
    desktop::keys({"alt+s", "b", "e"});
    desktop::keys({"Escape", "Escape"});
    EXPECT_TRUE(desktop::visibleWindows("^Labels$").empty());

    const std::string add = desktop::keysFor({"alt+s", "b", "a"}, "^New Label$");
    ASSERT_FALSE(add.empty()) << app->errors();
    desktop::typeText("Cu L3 edge");
    desktop::screenshot("new_label_typed");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^New Label$")) << app->errors();

    const std::string edit = desktop::keysFor({"alt+s", "b", "e"}, "^Labels$");
    ASSERT_FALSE(edit.empty()) << "the label is there to edit\n" << app->errors();
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::gone("^Labels$"));

    const std::string before = desktop::keysFor({"alt+s", "y"}, "^Overlays$");
    ASSERT_FALSE(before.empty()) << app->errors();
    const int emptyInk = positionListInk(before, "overlays_empty");
    desktop::keys({"alt+a"});
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Overlays$")) << app->errors();
    const std::string after = desktop::keysFor({"alt+s", "y"}, "^Overlays$");
    ASSERT_FALSE(after.empty()) << app->errors();
    EXPECT_GT(positionListInk(after, "overlays_added"), emptyInk) << "the first position names the overlay";
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::gone("^Overlays$"));
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
