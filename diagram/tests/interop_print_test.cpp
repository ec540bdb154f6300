// Printing diagrams to the stand-in printer (PDF), read by poppler.
#include <cstdlib>

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include "diagram_fixture.h"

namespace {

namespace fs = std::filesystem;

// The page count that pdfinfo reports.
int pages(const std::string& info) {
    // atoi skips the blanks after the six characters of "Pages:". Without that label the result is
    // 0, which no test takes for a printed page.
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// Sends the printer's output to the temporary folder and lets a test answer the print dialog
// through a handler instead of a user.
class DiagramPrint : public DiagramFixture {
protected:
    void SetUp() override {
        DiagramFixture::SetUp();
        // The printer writes its documents into the temporary folder.
        const char* previous = std::getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
        // kept as an empty string, and TearDown then unsets it again.
        previousTmp = previous ? previous : "";
        setenv("TMPDIR", orvtest::tempDir().c_str(), 1);
    }
    void TearDown() override {
        if (previousTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previousTmp.c_str(), 1);
        DiagramFixture::TearDown();
    }
    // Eight points give an x range of 0..7, which the label checks below rely on.
    HWND chart() {
        HWND window = newDiagram(1, 8);
        setRow({0, 10, 20, 30, 40, 50, 60, 100});
        dgmSetTitle("Printed diagram");
        dgmSetXTitle("Channel");
        dgmSetYTitle("Counts");
        dgmShow();
        return window;
    }
    // The printed document is named after the window's title, so a second print of the same window
    // has the same path.
    fs::path pdfOf(HWND window) { return orvtest::tempDir() / (title(window) + ".pdf"); }
    // Static, as the handler is a plain function pointer; the answer reaches it through the void
    // pointer, here the address of dialogAnswer.
    static int answerWith(HWND, void* answer) { return *static_cast<int*>(answer); }
    int dialogAnswer = IDOK;
    std::string previousTmp;
};

TEST_F(DiagramPrint, PrintedPageHasTheTextsAndTheDeviceIsStored) {
    HWND window = chart();
    winSetModalDialogHandler(&answerWith, &dialogAnswer);
    // The tests here expect 1 for printed, 2 for a cancelled dialog and 3 for a printer that
    // cannot be opened.
    EXPECT_EQ(dgmPrint(1), 1u);
    // The handler holds a pointer into this fixture, so it is taken out before the test ends.
    winSetModalDialogHandler(nullptr, nullptr);
    const fs::path pdf = pdfOf(window);
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_EQ(pages(orvtest::runTool("pdfinfo", {pdf.string()}).out), 1);
    const std::string text = orvtest::runTool("pdftotext", {pdf.string(), "-"}).out;
    for (const char* s : {"Printed diagram", "Channel", "Counts", "50", "100", "6"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    // The default printer was chosen: an empty "Device" entry.
    const auto entry = orvtest::runTool(orvtest::kPython,
                                        {"-c",
                                         "import configparser, sys\nc = configparser.RawConfigParser()\n"
                                         "c.optionxform = str\nc.read(sys.argv[1])\nprint(repr(c['Printer']['Device']))",
                                         (orvtest::homeDir() / "orvantix.ini").string()});
    EXPECT_EQ(entry.out, "''\n") << entry.err;
    EXPECT_TRUE(IsWindow(window));
    // Printing must leave the diagram's window open and not minimised.
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(DiagramPrint, CancelledDialogPrintsNothing) {
    HWND window = chart();
    dialogAnswer = IDCANCEL;
    winSetModalDialogHandler(&answerWith, &dialogAnswer);
    EXPECT_EQ(dgmPrint(1), 2u);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_FALSE(fs::exists(pdfOf(window)));
    // "unset" is also the default passed below, so reading it back shows that cancelling stored no
    // device.
    char device[16] = "unset";
    appGetProfileString("Printer", "Device", "unset", device, sizeof device, 0);
    EXPECT_STREQ(device, "unset");
}

TEST_F(DiagramPrint, PrintCopyOfTheSettingsGivesMoreLabels) {
    HWND window = chart();
    // With 0 no dialog handler is needed: the print goes ahead without asking.
    ASSERT_EQ(dgmPrint(0), 1u);
    const std::string screen = orvtest::runTool("pdftotext", {pdfOf(window).string(), "-"}).out;
    EXPECT_EQ(screen.find("6.5"), std::string::npos) << screen;
    // Property 1034 switches to the print copy of the settings; the chart itself stays the same,
    // so only the labels tell the two prints apart.
    dgmSetPropWord(1034, 1);
    ASSERT_EQ(dgmPrint(0), 1u);
    const std::string print = orvtest::runTool("pdftotext", {pdfOf(window).string(), "-"}).out;
    // x 0..7 with 16 labels: steps of 0.5.
    EXPECT_NE(print.find("6.5"), std::string::npos) << print;
    EXPECT_NE(print.find("0.5"), std::string::npos) << print;
}

TEST_F(DiagramPrint, PrinterThatCannotBeOpenedIsReported) {
    HWND window = chart();
    // The printer's name is the part before the first comma, as the message below shows.
    appWriteProfileString("Printer", "Device", "Nowhere,winspool,LPT9:", 0);
    answers = {IDOK};
    EXPECT_EQ(dgmPrint(0), 3u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The printer 'Nowhere' cannot be opened. Nothing was printed.");
    EXPECT_FALSE(fs::exists(pdfOf(window)));
    EXPECT_FALSE(IsIconic(window));
}

}  // namespace
