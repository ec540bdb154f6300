// Printing a spectrum to the PDF printer, read back with pdfinfo and
// pdftotext: pages, paper, the information block, the record pages and
// their footers, the graph's place; failed and refused jobs.
#include "spectra_fixture.h"

#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "helpers.h"
#include "info.h"
#include "module.h"
#include "orvtest/pdf_pages.h"
#include "print.h"
#include "printer_folder.h"
#include "spectra/spectra.h"
#include "zylbase/printing.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// A word's box on a page as pdftotext -bbox gives it, in points.
struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double centreX() const { return (xMin + xMax) / 2; }
};

// The boxes of every occurrence of a word on a page (1-based).
std::vector<Box> wordBoxes(const fs::path& pdf, int page, const std::string& word) {
    // The page number goes in as both -f and -l, so the tool reports that single page, and the
    // trailing "-" sends the HTML to standard output instead of a file beside the PDF.
    const std::string html = orvtest::runTool("/usr/bin/pdftotext", {"-bbox", "-f", std::to_string(page), "-l",
                                                                      std::to_string(page), pdf.string(), "-"})
                                 .out;
    // Groups 1 to 4 are the box's edges and group 5 the word. The comparison is exact and
    // case-sensitive, and pdftotext splits text at spaces, so a phrase has to be looked up word by
    // word, as the margins test does with its footer.
    const std::regex pattern("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<Box> boxes;
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
        if ((*it)[5] == word)
            boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return boxes;
}

// The printer's page: millimetres of the printable area, its device
// resolution and its corner on the sheet.
struct Paper {
    int hSize, vSize, hRes, vRes, dpi;
    // Distance from the sheet's edge to the printable area, in points. It is measured vertically
    // but the tests add it to horizontal positions too, as they do with dpi, so they count on a
    // printer that has the same values in both directions.
    double offsetPoints;
};

// Copies everything the tests need, so the device context can be deleted right after the call.
// PHYSICALOFFSETY is in device pixels; 72.0 / dpi turns it into points, for example 100 pixels at
// 600 dpi into 12 points, and the floating-point 72.0 keeps the fraction.
Paper paperOf(HDC dc) {
    return {GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE), GetDeviceCaps(dc, HORZRES),
            GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, PHYSICALOFFSETY) * 72.0 /
                                                                            GetDeviceCaps(dc, LOGPIXELSY)};
}

class Printing : public SpectraFixture {
protected:
    // Slot 1 with numbers, comment, dates and text, printed in `mode`.
    void prepare(int mode, const char* margins = "") {
        start();
        std::vector<double> values(200);
        for (size_t i = 0; i < values.size(); ++i) values[i] = 50.0 + 40.0 * std::sin(i / 10.0);
        // 200 channels from x 100 in steps of 0.5 end at 100 + 199 * 0.5 = 199.5, the "Last x:"
        // the first test looks for. The title "Copper" is also the name of the PDF that pdf()
        // expects.
        fill(1, values, 100, 0.5, "Copper");
        tagSPCSLOT& s = slot(1);
        vurCopyText(s.comment, "Edge of the copper grid");
        vurCopyText(s.header.date, "03.04.2025");
        vurCopyText(s.header.time, "10:20:30");
        vurCopyText(s.header.text, "Grid bar");
        vurCopyText(s.header.readoutKey, "Energy");
        // Printed as "1.02.003": the top byte is 1, the next byte 2 is shown with two digits, and
        // the low word 3 with three.
        s.header.creatorVersion = 0x01020003;
        appWriteProfileInt("Spectra", "PrintInformation", mode, 0);
        // Written on each call, even when empty, so margins chosen by an earlier prepare() do not
        // carry over into the next job.
        appWriteProfileString("Spectra", "PrintMargins", margins, 0);
    }

    fs::path pdf(const char* title = "Copper") const { return orvtest::tempDir() / (std::string(title) + ".pdf"); }

    // Stores a record under the string that belongs to its kind, the same name the deletion loop
    // in the record group test uses. ASSERT_TRUE leaves only this helper when it fails; the
    // calling test goes on with its next statement.
    static void setBlock(WORD number, UINT kind, const std::vector<BYTE>& bytes) {
        ASSERT_TRUE(vurSetInfo(number, vurString(kind).c_str(), bytes.data(), static_cast<DWORD>(bytes.size())));
    }

    // Built with the fixture object, so TMPDIR points to the test's folder before SetUp() runs,
    // and destroyed after TearDown(), so it still does while the fixture shuts down.
    std::unique_ptr<PrinterFolder> folder = std::make_unique<PrinterFolder>();
};

TEST_F(Printing, InformationModeOneOnAPortraitPage) {
    // Margins are in tenths of a millimetre: 100 is 10 mm on each side, which is where the 10 and
    // the 20 in the calculations below come from.
    prepare(1, "100,100,100,100");
    ASSERT_EQ(vurPrintSlot(1, 1), 1u);
    const std::vector<std::string> pages = orvtest::pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const std::string info = orvtest::runTool("/usr/bin/pdfinfo", {pdf().string()}).out;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    for (const char* text : {"First x:", "100", "Last x:", "199.5", "Step:", "0.5", "Channels:", "200", "Read-out key:",
                             "Energy", "Version:", "1.02.003", "Comment", "Edge of the copper grid", "Date:",
                             "03.04.2025", "Time:", "10:20:30", "Text:", "Grid bar", "Orvantix spectrum"})
        EXPECT_NE(pages[0].find(text), std::string::npos) << text << "\n" << pages[0];
    // A job of one page carries only the name in its footer; page numbers begin with the second
    // page.
    EXPECT_EQ(pages[0].find("Page 1"), std::string::npos);

    // The graph takes the frame's width and three fifths of it in height;
    // the block starts half a line step under it.
    HDC dc = prnGetDC(PRN_DEFAULT_PRINTER);
    const Paper p = paperOf(dc);
    DeleteDC(dc);
    // Whole millimetres with integer division. A printable width of 190 mm would give a graph 170
    // mm wide whose lower edge lies at 10 + 102 = 112 mm.
    const int width = p.hSize - 20, graphBottomMm = 10 + 3 * width / 5;
    // Ten points in device pixels, rounded down: 83 at 600 dpi.
    const int p10 = p.dpi * 10 / 72;
    const double toPoints = 72.0 / p.dpi;
    // The position is worked out in whole device pixels first and scaled to points last. The
    // offset is added because device coordinates start at the corner of the printable area, while
    // pdftotext measures from the corner of the sheet.
    const double blockTop = p.offsetPoints + (graphBottomMm * p.vRes / p.vSize + p10 * 15 / 10) * toPoints;
    // Exactly one hit is expected although the footer holds "spectrum" as well, because the
    // lower-case word does not match.
    const std::vector<Box> heading = wordBoxes(pdf(), 1, "Spectrum");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_NEAR(heading[0].yMin, blockTop, 3.0);
    const double graphLeft = p.offsetPoints + (10 * p.hRes / p.hSize) * toPoints;
    EXPECT_NEAR(heading[0].xMin, graphLeft, 2.0);
    // The graph's title is centred over the plot (the drawing's 2000 to
    // 12000 of 12500 across), inside the graph.
    const std::vector<Box> title = wordBoxes(pdf(), 1, "Copper");
    ASSERT_FALSE(title.empty());
    const double graphRight = p.offsetPoints + ((10 + width) * p.hRes / p.hSize) * toPoints;
    const double graphTop = p.offsetPoints + (10 * p.vRes / p.vSize) * toPoints;
    // 7000 is the middle of the plot, (2000 + 12000) / 2, so the title's centre lies at 56 percent
    // of the graph's width and not at its half.
    EXPECT_NEAR(title[0].centreX(), graphLeft + (graphRight - graphLeft) * 7000 / 12500, 3.0);
    EXPECT_GT(title[0].yMin, graphTop);
    EXPECT_LT(title[0].yMax, heading[0].yMin);
}

TEST_F(Printing, ModeZeroOnALandscapePageIsTheGraphAlone) {
    prepare(0);
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    ASSERT_TRUE(appGetPrinterDeviceDefaults(&record));
    auto* mode = static_cast<DEVMODE*>(GlobalLock(record.hDevMode));
    // dmFields names the members of a DEVMODE that count, so the orientation needs its flag as
    // well as its value.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(record.hDevMode);
    // The block is unlocked before its handle is passed on, and the test frees both handles itself
    // once the printer is selected.
    ASSERT_TRUE(appSelectPrinter(record.hDevNames, record.hDevMode, 0));
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);

    ASSERT_EQ(vurPrintSlot(1, 1), 1u);
    const std::vector<std::string> pages = orvtest::pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const std::string info = orvtest::runTool("/usr/bin/pdfinfo", {pdf().string()}).out;
    EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
    EXPECT_EQ(pages[0].find("Orvantix spectrum"), std::string::npos) << "no footer";
    EXPECT_EQ(pages[0].find("First x:"), std::string::npos) << "no information block";
    // The graph fills the printable width: its title is centred over the plot.
    HDC dc = prnGetDC(PRN_DEFAULT_PRINTER);
    const Paper p = paperOf(dc);
    DeleteDC(dc);
    const double width = p.hRes * 72.0 / p.dpi;
    const std::vector<Box> title = wordBoxes(pdf(), 1, "Copper");
    ASSERT_FALSE(title.empty());
    // With no margins set the graph begins at the corner of the printable area, so the offset
    // alone is its left edge.
    EXPECT_NEAR(title[0].centreX(), p.offsetPoints + width * 7000 / 12500, 3.0);

    // Back to portrait for the tests after this one.
    ASSERT_TRUE(appGetPrinterDeviceDefaults(&record));
    mode = static_cast<DEVMODE*>(GlobalLock(record.hDevMode));
    mode->dmOrientation = DMORIENT_PORTRAIT;
    GlobalUnlock(record.hDevMode);
    appSelectPrinter(record.hDevNames, record.hDevMode, 0);
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);
}

TEST_F(Printing, ModeTwoAddsAPageForEachRecordGroup) {
    const struct {
        // The kinds stored for the case. Each expected heading stands for one page after the
        // graph's page, so the job must have headings.size() + 1 pages.
        std::vector<UINT> records;
        std::vector<const char*> headings;  // of the pages after the first
    } cases[] = {
        {{}, {}},
        {{SPCINFO_STAGE}, {"Stage"}},
        {{SPCINFO_MASOPT}, {"Microanalysis"}},
        {{SPCINFO_EFTEM, SPCINFO_TAD}, {"Temperature:", "Acquisition"}},
        {{SPCINFO_MICRO, SPCINFO_MAS, SPCINFO_TAD}, {"Microscope", "Microanalysis", "Acquisition"}},
    };
    prepare(2);
    for (const auto& c : cases) {
        std::vector<BYTE> none;
        // Clears what the case before left in the slot. The loop walks the ids from SPCINFO_EFTEM
        // to SPCINFO_TAD, so a kind used in the table must lie within that range or its page would
        // turn up in later cases.
        for (UINT kind = SPCINFO_EFTEM; kind <= SPCINFO_TAD; ++kind) vurDeleteInfo(1, vurString(kind).c_str());
        // The blocks have their full size but hold only zeros: a record gets its page by being
        // present, whatever its values are.
        for (UINT kind : c.records) setBlock(1, kind, std::vector<BYTE>(vurInfoMemorySize(kind), 0));
        // Each case prints to the same file name; without this a job that wrote nothing would be
        // judged by the PDF of the case before.
        fs::remove(pdf());
        ASSERT_EQ(vurPrintSlot(1, 1), 1u);
        const std::vector<std::string> pages = orvtest::pdfPages(pdf());
        const size_t count = c.headings.size() + 1;
        ASSERT_EQ(pages.size(), count);
        for (size_t i = 0; i < count; ++i) {
            // With two extra pages count is 3 and the graph's page reads "Page 1 of 3", so the
            // first page is numbered too as soon as others follow.
            const std::string footer = count == 1 ? "Orvantix spectrum"
                                                  : "Page " + std::to_string(i + 1) + " of " + std::to_string(count);
            EXPECT_NE(pages[i].find(footer), std::string::npos) << footer << "\n" << pages[i];
            if (i > 0) EXPECT_NE(pages[i].find(c.headings[i - 1]), std::string::npos) << pages[i];
        }
    }
}

TEST_F(Printing, RecordPagesShowTheRecordsValues) {
    prepare(2);
    std::vector<BYTE> stage(vurInfoMemorySize(SPCINFO_STAGE), 0);
    const double tilt = 12.345;
    // Values go in by byte offset with memcpy, which needs no alignment of the buffer. The offset
    // has to match the record's layout, or the value would appear under another label or not at
    // all.
    std::memcpy(stage.data() + 24, &tilt, sizeof tilt);
    setBlock(1, SPCINFO_STAGE, stage);
    std::vector<BYTE> micro(vurInfoMemorySize(SPCINFO_MICRO), 0);
    std::strcpy(reinterpret_cast<char*>(micro.data()), "Column 7");
    // Two fields that hold the number of a choice: 1 at offset 302 is printed as "STEM", while 40
    // at offset 296 lies outside the list and must leave the value blank instead of falling back
    // to a choice such as "Off".
    const WORD stem = 1, outside = 40;
    std::memcpy(micro.data() + 302, &stem, 2);
    std::memcpy(micro.data() + 296, &outside, 2);  // no such beam state: no value
    setBlock(1, SPCINFO_MICRO, micro);
    std::vector<BYTE> options(vurInfoMemorySize(SPCINFO_MASOPT), 0);
    // This record is text, with one "name:value" entry up to each carriage return. The surplus
    // spaces have to go: " Detector : SiLi" must come out as "Detector:" and "SiLi".
    std::strcpy(reinterpret_cast<char*>(options.data()), " Detector : SiLi\r#OWNER:  Lab 3 \r");
    setBlock(1, SPCINFO_MASOPT, options);
    std::vector<BYTE> tad(vurInfoMemorySize(SPCINFO_TAD), 0);
    // A negative number shows that the field is read as signed; read as unsigned it would print as
    // 4294967279.
    const INT frames = -17;
    const DWORD projection = 2;
    std::memcpy(tad.data() + 752, &frames, 4);
    std::memcpy(tad.data() + 896, &projection, 4);
    setBlock(1, SPCINFO_TAD, tad);

    ASSERT_EQ(vurPrintSlot(1, 1), 1u);
    const std::vector<std::string> pages = orvtest::pdfPages(pdf());
    // Four records but only three pages after the graph, since the stage and microscope records
    // share page 2.
    ASSERT_EQ(pages.size(), 4u);
    for (const char* text : {"Tilt alpha:", "12.345", "Column 7", "STEM", "Temperature:", "Page 2 of 4"})
        EXPECT_NE(pages[1].find(text), std::string::npos) << text << "\n" << pages[1];
    EXPECT_EQ(pages[1].find("Off"), std::string::npos) << "a beam state outside the choices shows nothing";
    for (const char* text : {"Detector:", "SiLi", "#OWNER:", "Lab 3", "Further values", "Page 3 of 4"})
        EXPECT_NE(pages[2].find(text), std::string::npos) << text << "\n" << pages[2];
    for (const char* text : {"Frames:", "-17", "Projection:", "Scanning", "Page 4 of 4"})
        EXPECT_NE(pages[3].find(text), std::string::npos) << text << "\n" << pages[3];
}

TEST_F(Printing, MarginsAreReadWithinLimits) {
    // The footer is centred in the frame: its centre tells the left and
    // right margins apart (millimetres).
    const struct {
        // Values are tenths of a millimetre, the left margin first and the right one second. A
        // missing or unreadable value counts as 0, -50 is raised to 0, and 20000 is cut to 1000,
        // which is 100 mm.
        const char* text;
        int left, right;
    } cases[] = {{"", 0, 0}, {"100", 10, 0}, {"100,300", 10, 30}, {"x,y", 0, 0}, {"-50,20000,0,0", 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prepare(1, c.text);
        fs::remove(pdf());
        ASSERT_EQ(vurPrintSlot(1, 1), 1u);
        HDC dc = prnGetDC(PRN_DEFAULT_PRINTER);
        const Paper p = paperOf(dc);
        DeleteDC(dc);
        const double toPoints = 72.0 / p.dpi;
        // Margins of 10 and 30 mm move the footer's centre 10 mm to the left, about 28 points, so
        // the tolerance of 2 points below still tells the cases apart.
        const double left = p.offsetPoints + (c.left * p.hRes / p.hSize) * toPoints;
        const double right = p.offsetPoints + ((p.hSize - c.right) * p.hRes / p.hSize) * toPoints;
        const std::vector<Box> footer = wordBoxes(pdf(), 1, "Orvantix");
        const std::vector<Box> last = wordBoxes(pdf(), 1, "spectrum");
        ASSERT_EQ(footer.size(), 1u);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_NEAR((footer[0].xMin + last[0].xMax) / 2, (left + right) / 2, 2.0);
        // prepare() starts the module anew for each case, so the fixture is taken down and set up
        // again in between. The last turn ends with SetUp() as well, which leaves gtest's own
        // TearDown() something to take down.
        SpectraFixture::TearDown();
        SpectraFixture::SetUp();
    }
}

TEST_F(Printing, RefusedAndFailedJobsAnswerZero) {
    prepare(1);
    EXPECT_EQ(vurPrintSlot(5, 1), 0u) << "an empty slot";
    // Set directly and cleared again below, so that the last job can fail only because of its
    // output folder.
    slot(1).locked = 1;
    EXPECT_EQ(vurPrintSlot(1, 1), 0u) << "a locked slot";
    slot(1).locked = 0;
    // The printer cannot write its file: the job is abandoned.
    setenv("TMPDIR", (orvtest::tempDir() / "missing" / "folder").c_str(), 1);
    // Two levels of the path are missing, and the check below shows that the printer does not
    // create them. The destructor of PrinterFolder puts back the TMPDIR from before the test.
    EXPECT_EQ(vurPrintSlot(1, 1), 0u);
    EXPECT_FALSE(fs::exists(orvtest::tempDir() / "missing"));
}

// Here the caller owns the document and the page, and vurPrintEx only draws into the rectangle,
// given in device pixels. The single page in the result shows that it starts none of its own.
TEST_F(Printing, PrintExDrawsIntoTheCallersPage) {
    prepare(1);
    HDC dc = prnGetDC(PRN_DEFAULT_PRINTER);
    DOCINFO info{};
    info.cbSize = sizeof info;
    const std::string out = (orvtest::tempDir() / "other.pdf").string();
    info.lpszDocName = "Other";
    info.lpszOutput = out.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    RECT r{300, 300, 1500, 1100};
    EXPECT_EQ(vurPrintEx(dc, 1, &r), 1u);
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    const std::vector<std::string> pages = orvtest::pdfPages(out);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].find("Copper"), std::string::npos) << "no title";
    // Guards against an empty page passing the check for the missing title.
    EXPECT_NE(pages[0].find("eV"), std::string::npos) << pages[0];
}

TEST_F(Printing, PrintDialogChoosesTheInformationMode) {
    // The dialog shows the profile's mode and stores the choice on OK;
    // Cancel prints nothing and keeps the mode.
    prepare(1);
    // Stays -1 if the dialog never appears or has no button checked, so neither can pass for mode
    // 1.
    int shown = -1;
    // Has to be set up before the print call, because the dialog runs inside that call and it does
    // not return until a button is pressed.
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        for (int id = 1801; id <= 1803; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) shown = id - 1801;
        CheckRadioButton(dialog, 1801, 1803, 1803);
    });
    // With this record mode 2 gives two pages where mode 1 gives one, so the page count shows that
    // the choice applies to the job it was made for.
    setBlock(1, SPCINFO_STAGE, std::vector<BYTE>(vurInfoMemorySize(SPCINFO_STAGE), 0));
    ASSERT_EQ(vurPrintSlot(1, 0), 1u);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(appGetProfileInt("Spectra", "PrintInformation", -1, 0), 2);
    EXPECT_EQ(orvtest::pdfPages(pdf()).size(), 2u);

    fs::remove(pdf());
    // Picks mode 0 before cancelling, so a dialog that stored its choice on Cancel would leave 0
    // in the profile instead of 2.
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) { CheckRadioButton(dialog, 1801, 1803, 1801); });
    EXPECT_EQ(vurPrintSlot(1, 0), 0u);
    EXPECT_EQ(appGetProfileInt("Spectra", "PrintInformation", -1, 0), 2);
    EXPECT_FALSE(fs::exists(pdf()));
}

TEST_F(Printing, DocumentCommandsPrintTheDocumentsSlot) {
    // 107 asks with the dialog, 110 prints at once; both print the slot
    // the document works on.
    prepare(1);
    // The title becomes the file name, so the existence of Second.pdf proves which slot was
    // printed.
    fill(2, {3, 1, 2}, 0, 1, "Second");
    spectra::module().documentSlot = 2;
    EXPECT_EQ(vurPrintDocument(FALSE), 1u);
    EXPECT_TRUE(fs::exists(pdf("Second")));
    spectratest::pressWhenShown(IDOK);
    EXPECT_EQ(vurPrintDocument(TRUE), 1u);
    // The module's state is shared, so slot 2 must not stay set as the document's slot.
    spectra::module().documentSlot = 0xFFFF;
}

}  // namespace
