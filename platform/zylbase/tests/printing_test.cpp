// The printer of the base library: the default printer, page margins from
// the profile, millimetres and device units, and tables printed page by
// page (the PDF read back with pdfinfo and pdftotext).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base_fixture.h"
#include "image_buffer.h"
#include "zylbase/printing.h"
#include "zylsheet/zylsheet.h"
#include "zylutil/profile.h"

namespace {

// The number 1 cast to a pointer, not the address of a text. It may only be handed to the profile
// functions and must not be read as a string.
LPCSTR const kPrintProfile = reinterpret_cast<LPCSTR>(1);

// Deletes the device context on every way out of a test, including a failed ASSERT. It is the sole
// owner, so a copy would delete the same context twice; pass on the dc member instead.
struct PrinterDC {
    HDC dc;
    explicit PrinterDC(HDC made) : dc(made) {}
    ~PrinterDC() {
        if (dc) ::DeleteDC(dc);
    }
};

class BasePrinting : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        // A null key removes the whole section, so each test starts from the default margins, and
        // the same call in TearDown keeps its values from the next one.
        appWriteProfileString("Print", nullptr, nullptr, kPrintProfile, nullptr);
    }
    void TearDown() override {
        appWriteProfileString("Print", nullptr, nullptr, kPrintProfile, nullptr);
        BaseFixture::TearDown();
    }
};

TEST_F(BasePrinting, TheDefaultPrinterIsTheOnlyOneAskedFor) {
    PrinterDC printer(prnGetDC(PRN_DEFAULT_PRINTER));
    ASSERT_NE(printer.dc, nullptr);
    EXPECT_EQ(::GetDeviceCaps(printer.dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(prnGetDC(0), nullptr);
    EXPECT_EQ(prnGetDC(2), nullptr);
}

TEST_F(BasePrinting, MarginsComeFromTheProfileAndThePaperFromThePrinter) {
    PrinterDC printer(prnGetDC(PRN_DEFAULT_PRINTER));
    RECT margins{};
    SIZE paper{};
    ASSERT_TRUE(prnGetMargins(printer.dc, &margins, &paper));
    EXPECT_EQ(margins.left, 15);
    EXPECT_EQ(margins.bottom, 15);
    EXPECT_EQ(paper.cx, 210); // A4 portrait
    EXPECT_EQ(paper.cy, 297);
    appWriteProfileInt("Print", "LeftMargin", 25, kPrintProfile, nullptr);
    // A negative margin reads as 0, while the right margin, never written, keeps the default of
    // 15.
    appWriteProfileInt("Print", "TopMargin", -3, kPrintProfile, nullptr);
    // The margins need no printer; only the paper size does, and it is not asked for here.
    ASSERT_TRUE(prnGetMargins(nullptr, &margins, nullptr));
    EXPECT_EQ(margins.left, 25);
    EXPECT_EQ(margins.top, 0);
    EXPECT_EQ(margins.right, 15);
    EXPECT_FALSE(prnGetMargins(printer.dc, nullptr, &paper));
}

// A position is mm * 300 / 25.4 - 75, rounded to the nearest unit. For 15 that is 177.17 - 75,
// giving 102; for 282 it is 3330.71 - 75 = 3255.71, giving 3256. The edge of the paper lies
// outside the printable area and so becomes -75. On the way back 102 gives 177 * 25.4 / 300 =
// 14.99, which rounds to 15 again.
TEST_F(BasePrinting, MillimetresBecomeDeviceUnitsFromThePrintableCorner) {
    PrinterDC printer(prnGetDC(PRN_DEFAULT_PRINTER));
    // 300 dpi, the printable area 6.35 mm (75 pixels) in from each edge.
    struct Case {
        RECT mm, device;
    };
    for (const Case& c : {Case{{15, 15, 195, 282}, {102, 102, 2228, 3256}}, Case{{0, 0, 0, 0}, {-75, -75, -75, -75}},
                          Case{{254, 127, 254, 127}, {2925, 1425, 2925, 1425}}}) {
        RECT rect = c.mm;
        ASSERT_TRUE(prnCvtDevicePoints(printer.dc, &rect, PRNCVT_TO_DEVICE));
        EXPECT_EQ(rect.left, c.device.left);
        EXPECT_EQ(rect.top, c.device.top);
        EXPECT_EQ(rect.right, c.device.right);
        EXPECT_EQ(rect.bottom, c.device.bottom);
        ASSERT_TRUE(prnCvtDevicePoints(printer.dc, &rect, PRNCVT_TO_MM));
        EXPECT_EQ(rect.left, c.mm.left);
        EXPECT_EQ(rect.bottom, c.mm.bottom);
    }
    RECT rect{};
    // A direction other than the two known ones is refused.
    EXPECT_FALSE(prnCvtDevicePoints(printer.dc, &rect, 3));
    EXPECT_FALSE(prnCvtDevicePoints(nullptr, &rect, PRNCVT_TO_DEVICE));
    EXPECT_FALSE(prnCvtDevicePoints(printer.dc, nullptr, PRNCVT_TO_DEVICE));
}

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(BasePrinting, TablesPrintEveryRowInOrderWithHeadersOnEachPage) {
    HWND sheet = shCreateWindow("Cell areas", 0, 0);
    ASSERT_NE(sheet, nullptr);
    shUpdateWindow(sheet, FALSE);
    shSetHeader(sheet, 0, "Name");
    shSetHeader(sheet, 1, "Area");
    // Enough rows to need more than one page, which the page count below confirms.
    constexpr int kRows = 150;
    for (int r = 0; r < kRows; ++r) {
        shSetStr(sheet, r, 0, ("record" + std::to_string(r + 1)).c_str());
        shSetDbl(sheet, r, 1, (r + 1) * 1.5);
    }
    const std::string pdf = testPath("table.pdf");
    // Made directly and not through prnGetDC, so that the output goes to a file of the test's own.
    PrinterDC printer(::CreateDC(nullptr, ORV_PRINTER_NAME, pdf.c_str(), nullptr));
    RECT page{15, 15, 195, 282};
    ASSERT_TRUE(prnCvtDevicePoints(printer.dc, &page, PRNCVT_TO_DEVICE));
    ASSERT_TRUE(PrintSheetStyle(sheet, printer.dc, &page));

    // The PDF is read while the device context is still open, so PrintSheetStyle must have
    // finished the document when it returns.
    const std::string info = orvtest::runTool("/usr/bin/pdfinfo", {pdf}).out;
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")));
    const int pageCount = std::stoi(pages[1]);
    EXPECT_GE(pageCount, 2);
    const std::string text = orvtest::runTool("/usr/bin/pdftotext", {"-layout", pdf, "-"}).out;
    // One hit per page means the headers are repeated. The search is case sensitive, so the
    // "areas" in the window's title cannot add to the count for "Area".
    EXPECT_EQ(occurrences(text, "Name"), pageCount);
    EXPECT_EQ(occurrences(text, "Area"), pageCount);
    size_t at = 0;
    for (int r = 1; r <= kRows; ++r) {
        // The space after the number keeps "record1" from matching "record10". Each search starts
        // at the previous hit, so a row printed out of order is not found.
        const size_t found = text.find("record" + std::to_string(r) + " ", at);
        ASSERT_NE(found, std::string::npos) << r;
        at = found;
    }
    // The last row's value, 150 * 1.5, printed with two decimals.
    EXPECT_NE(text.find("225.00"), std::string::npos);
    shDestroyWindow(sheet);
}

TEST_F(BasePrinting, NothingPrintsWithoutTableOrRoom) {
    HWND sheet = shCreateWindow("Empty", 0, 0);
    PrinterDC printer(prnGetDC(PRN_DEFAULT_PRINTER));
    const RECT page{100, 100, 2000, 3000};
    EXPECT_FALSE(PrintSheetStyle(sheet, printer.dc, &page)); // no columns
    // One cell gives the sheet a column, so the refusals that follow are due to the rectangle or
    // the null arguments and not to an empty table.
    shSetStr(sheet, 0, 0, "x");
    // Only 10 device units high, too little for any row.
    const RECT flat{100, 100, 2000, 110};
    EXPECT_FALSE(PrintSheetStyle(sheet, printer.dc, &flat));
    EXPECT_FALSE(PrintSheetStyle(nullptr, printer.dc, &page));
    EXPECT_FALSE(PrintSheetStyle(sheet, nullptr, &page));
    EXPECT_FALSE(PrintSheetStyle(sheet, printer.dc, nullptr));
    shDestroyWindow(sheet);
}

} // namespace
