// Printing a spectrum on the desktop, as a person does it: an EMSA file
// opened from the command line is the spectrum window's, the active
// document window (shown iconic, as the profile has it); File > Print
// by keyboard (Alt+F, P) opens the spectrum's print dialog, the graph alone
// is chosen (Alt+G) in place of the graph with its information and OK
// pressed: the PDF printer writes the spectrum's page, without the block.
// Database > Quick Print (Alt+D, Q) prints without asking, with the
// information block (the profile's default).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>
#include <orvtest/pdf_pages.h>

#include <string>
#include <vector>

#include "../emsa_spectrum.h"
#include "desktop_session.h"
#include "printed_pages.h"

namespace {

namespace fs = std::filesystem;

class SpectrumPrintOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hosttest::writeCopperSpectrum(dir / "copper.msa");
    }

    std::string start() {
        const std::string main = desktop::startWorkbench(app, dir, {"copper.msa"}, {{"TMPDIR", dir.string()}});
        EXPECT_FALSE(main.empty()) << (app ? app->errors() : "");
        return main;
    }
};

}  // namespace

TEST_F(SpectrumPrintOnDesktop, FilePrintWithTheGraphAloneChosen) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    desktop::screenshot("spectrum window");
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << app->errors();
    desktop::keys({"p"});
    const std::string dialog = desktop::waitForWindow("^Print Spectrum$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::screenshot("print dialog");
    desktop::keys({"alt+g", "Return"});
    const std::vector<std::string> pages = desktop::printedPages(dir / "Copper L.pdf");
    ASSERT_EQ(pages.size(), 1u) << app->errors();
    EXPECT_NE(pages[0].find("Copper L"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("Channels:"), std::string::npos) << pages[0];
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(SpectrumPrintOnDesktop, QuickPrintFromTheDatabaseMenu) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+d"}).empty()) << app->errors();
    desktop::keys({"q"});
    const std::vector<std::string> pages = desktop::printedPages(dir / "Copper L.pdf");
    ASSERT_EQ(pages.size(), 1u) << app->errors();
    for (const char* text : {"Copper L", "Channels:", "64", "Orvantix spectrum"})
        EXPECT_NE(pages[0].find(text), std::string::npos) << text << "\n" << pages[0];
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
