// The spectrum module's shell on a real X server, reached by keyboard as a
// user reaches it: the "Spectra" page of the Options sheet changed and
// confirmed (the profile read with crudini), and the second spectrum tool
// bar hidden and shown again from Spectrum > View.
#include <gtest/gtest.h>

#include <memory>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class SpectraShellOnDesktop : public desktop::DesktopTest {
protected:
    static fs::path profile() { return orvtest::homeDir() / "orvantix.ini"; }
    static std::string spectraKey(const char* key) {
        const auto r = orvtest::runTool("crudini", {"--get", profile().string(), "Spectra", key});
        return r.exitCode == 0 ? r.out.substr(0, r.out.find('\n')) : "none";
    }
    // Dark pixels of the main window's top band, where the docked bars stand.
    static int barBandInk(const std::string& main, const char* name) {
        desktop::Geometry band = desktop::windowGeometry(main);
        band.height = 120;
        return desktop::darkPixels(desktop::screenshot(name), band);
    }
};

TEST_F(SpectraShellOnDesktop, OptionsPageWritesTheProfileAndTheViewMenuTogglesTheToolBar) {
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << app->errors();

    // Edit > Options; the spectrum page is the sheet's fourth (after the
    // diagrams', the image database's and the report's). Alt+H unchecks the
    // hatched background, Alt+C asks before copies; Return confirms.
    const std::string sheet = desktop::keysFor({"alt+e", "o"}, "^Options$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    desktop::keys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab"});
    desktop::keys({"alt+h"});
    desktop::keys({"alt+c"});
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::gone("^Options$"));
    EXPECT_TRUE(desktop::waitFor([] { return spectraKey("Options") == "6"; })) << spectraKey("Options")
                                                                                 << app->errors();
    EXPECT_EQ(spectraKey("Count"), "20");
    EXPECT_EQ(spectraKey("ListTab"), "0");

    // Spectrum > View > Second Tool Bar, twice: the main window's bar band
    // loses the bar and gets it back as it was (the spectrum tool bar stands
    // in the spectrum window, minimised here).
    desktop::focus(main);
    const int before = barBandInk(main, "bars-before");
    desktop::keys({"alt+s", "v", "b"});
    int toggled = before;
    EXPECT_TRUE(desktop::waitFor([&] { return (toggled = barBandInk(main, "bars-toggled")) != before; }))
        << app->errors();
    desktop::focus(main);
    desktop::keys({"alt+s", "v", "b"});
    EXPECT_TRUE(desktop::waitFor([&] { return barBandInk(main, "bars-back") == before; })) << toggled << " " << before;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
