// The print loop of record reports: a module's procedures hand over the
// records; each record is a page with its image above its texts (the PDF
// read back with pdfinfo, pdftotext, and its first page's pixels with
// Pillow).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "image_buffer.h"
#include "zylbase/printing.h"
#include "zylbase/report_printing.h"

namespace {

// A module with records; a record without image does not load.
struct FakeArchive {
    // Parallel to hasImage: nextRecord() and drawTexts() index both by record, so a test must give
    // them the same length.
    std::vector<std::string> names;
    std::vector<bool> hasImage;
    // Index of the record nextRecord() hands out next; while a page is drawn, the current record
    // is therefore next - 1.
    size_t next = 0;
    std::vector<std::string> calls;
    // One image handle reused for every record: SetUp allocates it, nextRecord() refills it and
    // TearDown frees it.
    WORD work = 0;
};
// The procedures are plain functions without a context argument, so they reach the running test's
// archive through this pointer.
FakeArchive* gArchive = nullptr;

int begin() {
    gArchive->calls.push_back("begin");
    // -1 ends the report at once: neither the device procedure nor end() is called after it.
    return gArchive->names.empty() ? -1 : 0;
}
void end() {
    gArchive->calls.push_back("end");
}
int device(int kind, HDC) {
    gArchive->calls.push_back("device " + std::to_string(kind));
    return 0;
}
int remaining() {
    // Counts down as nextRecord() advances. This, nextRecord() and drawTexts() leave no entry in
    // calls, so the expected logs don't show them.
    return int(gArchive->names.size() - gArchive->next);
}
WORD nextRecord() {
    // The index moves on before the image check, so a record without image is used up too and
    // remaining() still falls.
    const size_t index = gArchive->next++;
    // 0 in place of an image handle tells the print loop that this record did not load.
    if (!gArchive->hasImage[index]) return 0;
    EXPECT_TRUE(bmpCreate(gArchive->work, 40, 20, 24, KPX_TYPE_RGB));
    std::vector<BYTE> row(40 * 3);
    for (size_t x = 0; x < row.size(); x += 3)
        row[x] = 255; // red, written in R, G, B order
    for (int y = 0; y < 20; ++y)
        bmpWriteRow(gArchive->work, 0, y, 40, row.data(), 1);
    return gArchive->work;
}
int measure(HDC, int, int, LPCSTR font, int* lines, int* labelWidth, int* lineHeight) {
    // The font is logged with the call, so the test also pins the font string the library passes.
    gArchive->calls.push_back(std::string("measure ") + font);
    *lines = 2;
    *labelWidth = 100;
    *lineHeight = 60;
    return 0;
}
int drawTexts(HDC dc, const RECT* rect) {
    // Relies on nextRecord() having run for this page: after the first call next is 1 and names[0]
    // is drawn.
    const std::string text = "Name: " + gArchive->names[gArchive->next - 1];
    // DrawText takes a non-const rectangle, hence the copy.
    RECT area = *rect;
    ::DrawText(dc, text.c_str(), int(text.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX);
    return 0;
}

class ReportPrinting : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        archive.work = imgAlloc(1, 1, 1);
        gArchive = &archive;
        registerAll();
    }
    void TearDown() override {
        // The registrations live in the library, not in the fixture; left in place, they would run
        // in a later test with gArchive null. Procedure numbers start at 1.
        for (int n = 1; n <= PRNPROC_COUNT_OF; ++n)
            prnSetReportProc(n, nullptr);
        imgFree(archive.work);
        gArchive = nullptr;
        BaseFixture::TearDown();
    }
    static void registerAll() {
        // The procedures differ in signature and are stored as one pointer type, so each must be
        // called through exactly the signature defined above.
        prnSetReportProc(PRNPROC_BEGIN, reinterpret_cast<PRNREPORTPROC>(&begin));
        prnSetReportProc(PRNPROC_END, reinterpret_cast<PRNREPORTPROC>(&end));
        prnSetReportProc(PRNPROC_DEVICE, reinterpret_cast<PRNREPORTPROC>(&device));
        prnSetReportProc(PRNPROC_COUNT, reinterpret_cast<PRNREPORTPROC>(&remaining));
        prnSetReportProc(PRNPROC_NEXT, reinterpret_cast<PRNREPORTPROC>(&nextRecord));
        prnSetReportProc(PRNPROC_MEASURE, reinterpret_cast<PRNREPORTPROC>(&measure));
        prnSetReportProc(PRNPROC_DRAW, reinterpret_cast<PRNREPORTPROC>(&drawTexts));
    }
    // Prints to a PDF; its page count (0 when nothing was printed).
    int print(const std::string& pdf) {
        HDC dc = ::CreateDC(nullptr, ORV_PRINTER_NAME, pdf.c_str(), nullptr);
        // The DC is deleted before pdfinfo opens the file, whatever the result was.
        const BOOL printed = prnPrintReport(dc, "Records");
        ::DeleteDC(dc);
        if (!printed) return 0;
        std::smatch pages;
        const std::string info = orvtest::runTool("/usr/bin/pdfinfo", {pdf}).out;
        // -1 marks a report that claims to have printed but whose page count can't be read, which
        // keeps it apart from the 0 of nothing printed.
        return std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(pages[1]) : -1;
    }
    FakeArchive archive;
};

TEST_F(ReportPrinting, APagePerRecordInOrderWithTheImageAboveTheTexts) {
    archive.names = {"alpha", "beta", "gamma"};
    archive.hasImage = {true, true, true};
    const std::string pdf = testPath("records.pdf");
    ASSERT_EQ(print(pdf), 3);
    // Three records, yet one measure call: the text layout is measured once for the report,
    // between the two device calls.
    EXPECT_EQ(archive.calls,
              (std::vector<std::string>{"begin", "device 1", "measure Arial,10,0,0", "device 2", "end"}));
    const std::string text = orvtest::runTool("/usr/bin/pdftotext", {pdf, "-"}).out;
    // Checking g alone for npos is enough: npos is the largest size_t, so a missing alpha or beta
    // fails one of the comparisons below.
    const size_t a = text.find("Name: alpha"), b = text.find("Name: beta"), g = text.find("Name: gamma");
    ASSERT_NE(g, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, g);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3); // one record a page

    // The red image fills the page's width above the texts, 2:1 as loaded.
    orvtest::runTool("/usr/bin/pdftoppm", {"-png", "-r", "20", "-f", "1", "-l", "1", pdf, testPath("page")});
    // The script takes the bounding box of the nearly pure red pixels. The 40 × 20 image must give
    // a ratio of 2 after rounding, which absorbs the coarse 20 dpi; the box must start in the left
    // 15% of the page, end in the right 15% and stay within the upper 60%.
    const std::string box =
        orvtest::runTool(orvtest::kPython, {"-c",
                                            "import sys\nfrom PIL import Image\nimport numpy as np\n"
                                            "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
                                            "red = (a[:,:,0] > 200) & (a[:,:,1] < 60) & (a[:,:,2] < 60)\n"
                                            "ys, xs = np.nonzero(red)\n"
                                            "h, w = red.shape\n"
                                            "print(round((xs.max() - xs.min() + 1) / (ys.max() - ys.min() + 1)), "
                                            "xs.min() < w * 0.15, xs.max() > w * 0.85, ys.max() < h * 0.6)\n",
                                            testPath("page-1.png")})
            .out;
    EXPECT_EQ(box, "2 True True True\n");
}

TEST_F(ReportPrinting, RecordsWhoseImageDoesNotLoadAreLeftOut) {
    archive.names = {"alpha", "lost", "gamma"};
    archive.hasImage = {true, false, true};
    const std::string pdf = testPath("two.pdf");
    // Three records give two pages: the lost one leaves no blank page and does not stop gamma
    // after it.
    ASSERT_EQ(print(pdf), 2);
    const std::string text = orvtest::runTool("/usr/bin/pdftotext", {pdf, "-"}).out;
    EXPECT_EQ(text.find("lost"), std::string::npos);
}

TEST_F(ReportPrinting, NothingPrintsWithoutRecordsOrProcedures) {
    EXPECT_EQ(print(testPath("none.pdf")), 0); // begin answers -1
    EXPECT_EQ(archive.calls, std::vector<std::string>{"begin"});
    archive.names = {"alpha"};
    archive.hasImage = {false};
    EXPECT_EQ(print(testPath("unloaded.pdf")), 0);
    // Once begin() has succeeded, end() still follows, even though no page came out.
    EXPECT_EQ(archive.calls.back(), "end");
    // With one procedure missing the report is refused before begin(), which the emptied call log
    // proves; the page count of 0 alone would not.
    prnSetReportProc(PRNPROC_DRAW, nullptr);
    archive.calls.clear();
    EXPECT_EQ(print(testPath("unregistered.pdf")), 0);
    EXPECT_TRUE(archive.calls.empty());
    // 0 and 9 lie just outside the valid procedure numbers, so setting is refused and getting
    // yields null.
    EXPECT_FALSE(prnSetReportProc(0, nullptr));
    EXPECT_FALSE(prnSetReportProc(9, nullptr));
    EXPECT_EQ(prnGetReportProc(9), nullptr);
    EXPECT_EQ(prnGetReportProc(PRNPROC_BEGIN), reinterpret_cast<PRNREPORTPROC>(&begin));
}

} // namespace
