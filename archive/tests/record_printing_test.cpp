// Record lists printed through the base library's report loop: a page per
// selected record in selection order, the printed-list fields' labels and
// values beneath each record's image; the PDF read back with pdfinfo and
// pdftotext.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "commands.h"
#include "kpx/buffers.h"
#include "orvtest/environment.h"
#include "orvtest/orvtest.h"
#include "orvtest/pdf_pages.h"
#include "record_printing.h"
#include "texts.h"
#include "zylbase/report_printing.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// Notes of many words, longer than a printed line.
const std::string kLongNotes =
    "Mitochondria in a cardiac muscle cell after fixation with glutaraldehyde and osmium, embedded in epoxy "
    "resin and stained with uranyl acetate and lead citrate, imaged at eighty kilovolts on the second microscope "
    "of the east wing";

// Each test prints from an archive of three records, "alder", "birch" and "cedar", whose ids are 1
// to 3 and whose positions are 0 to 2. Printing goes through procedures that SetUp hands to the
// base library and TearDown withdraws. The results are PDF files in a folder of the test's own, so
// pages() can insist on finding exactly one.
class RecordPrinting : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // The stand-in printer writes each document into the temporary folder.
        printed = folder("printed");
        fs::create_directories(printed);
        // The variable has its old value back when this object is destroyed. TearDown resets it
        // explicitly, so that this happens before the base fixture cleans up.
        temporaryFolder = std::make_unique<orvtest::ScopedVariable>("TMPDIR", printed);
        createArchive("Slides");
        acceptNewVolume();
        for (const char* name : {"alder", "birch", "cedar"}) {
            const WORD image = imgAlloc(40, 30, 1);
            ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string(name)}), 1);
            // The buffer still belongs to the test after the insertion, so it is freed here for
            // each image.
            imgFree(image);
        }
        // The notes are pasted straight into the SQL string, which works only as long as
        // kLongNotes contains no apostrophe. The brackets allow field names with spaces.
        const std::string notes = "update images set [" + active().GetFieldName(14, true) + "] = '" + kLongNotes +
                                  "' where [" + active().GetFieldName(10, true) + "] = 'cedar'";
        ASSERT_EQ(dbExecSQL(active().Database(), notes.c_str()), 0);
        ASSERT_TRUE(active().Requery(nullptr, false));
        // From here on prnGetReportProc returns the archive's procedures, which the tests further
        // down call directly.
        arcSetPrintProcedures(true);
    }
    void TearDown() override {
        arcSetPrintProcedures(false);
        temporaryFolder.reset();
        ArchiveTest::TearDown();
    }
    // Selects the records at these positions, in this order.
    static void select(const std::vector<int>& positions) {
        CArcDoc& doc = active();
        // The second argument starts a new selection for the first position only; the rest are
        // added to it. For {0, 2} the result is exactly those two, whatever was selected before.
        for (size_t i = 0; i < positions.size(); ++i) doc.SelectRecords(positions[i], i == 0, true);
        ASSERT_EQ(doc.Selection().Selected(), positions);
    }
    // The printed-list view shows these fields, in this order (the user's
    // view settings of the archive).
    static void printFields(const std::vector<int>& ids) {
        CArcDoc& doc = active();
        std::string list;
        for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
        const std::string section = arcUtil().Format(3729, doc.ArchiveId().c_str());
        appWriteProfileString(section.c_str(), arcUtil().GetString(4026 + 3).c_str(), list.c_str(), 1);
        ASSERT_TRUE(doc.LoadViewFieldSettings());
        // The sizes differ if the document dropped one of the ids, and a test would then look for
        // a line that is not printed.
        ASSERT_EQ(doc.ViewMap(3).size(), ids.size());
    }
    // The documents the printer wrote.
    std::vector<std::string> documents() const {
        std::vector<std::string> files;
        // The order of directory entries is not defined, so callers may rely on the number of
        // files but not on which comes first.
        for (const auto& entry : fs::directory_iterator(printed))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
        return files;
    }
    // The text of each page of the one printed document.
    std::vector<std::string> pages() const {
        const std::vector<std::string> files = documents();
        // The failure is recorded without ending the test. The empty result then stops the
        // callers, each of which asserts the number of pages.
        if (files.size() != 1) {
            ADD_FAILURE() << files.size() << " documents printed";
            return {};
        }
        return orvtest::pdfPages(files[0]);
    }
    static std::string label(int fieldId) { return active().GetFieldName(fieldId, true) + ":"; }

    std::string printed;
    std::unique_ptr<orvtest::ScopedVariable> temporaryFolder;
};

}  // namespace

TEST_F(RecordPrinting, DefaultPrinterPrintsAPagePerSelectedRecordInSelectionOrder) {
    printFields({10, 1});
    select({0, 2});
    ASSERT_TRUE(arcPrintRecords(&active(), false)) << testing::PrintToString(boxes);
    const std::vector<std::string> text = pages();
    ASSERT_EQ(text.size(), 2u);
    const std::vector<std::string> expected[] = {{label(10), "alder", label(1), "1"},
                                                 {label(10), "cedar", label(1), "3"}};
    for (size_t page = 0; page < 2; ++page) {
        size_t at = 0;
        for (const std::string& piece : expected[page]) {
            // Each search starts where the last piece was found, so the pieces have to appear in
            // this order. After a miss the position is npos, and the pieces that follow fail as
            // well.
            at = text[page].find(piece, at);
            EXPECT_NE(at, std::string::npos) << "page " << page + 1 << " lacks " << piece << " in order:\n"
                                             << text[page];
        }
        EXPECT_EQ(text[page].find("birch"), std::string::npos) << "an unselected record printed";
    }
}

TEST_F(RecordPrinting, PrintDialogChoosesThePrinterOrCancels) {
    printFields({10});
    select({0});
    // Each queued function answers one dialog, the first with Cancel and the second with OK.
    dialogs.push_back([](HWND) { return IDCANCEL; });
    EXPECT_FALSE(arcPrintRecords(&active(), true));
    EXPECT_TRUE(documents().empty());
    dialogs.push_back([](HWND) { return IDOK; });
    ASSERT_TRUE(arcPrintRecords(&active(), true)) << testing::PrintToString(boxes);
    const std::vector<std::string> text = pages();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("alder"), std::string::npos) << text[0];
}

TEST_F(RecordPrinting, LongValueIsCutWithAnEllipsisExceptOnTheLastLineWhereItWraps) {
    select({2});
    // The notes come first and so are not on the last line, which is the case where a long value
    // is cut. Further down the order is reversed and the same value wraps.
    printFields({14, 10});
    ASSERT_TRUE(arcPrintRecords(&active(), false)) << testing::PrintToString(boxes);
    std::vector<std::string> text = pages();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("Mitochondria in a cardiac"), std::string::npos) << text[0];
    EXPECT_NE(text[0].find("..."), std::string::npos) << text[0];
    EXPECT_EQ(text[0].find("east wing"), std::string::npos) << "the cut value went on:\n" << text[0];

    // The first PDF has to go, since pages() accepts only one. The folder is made again because
    // TMPDIR still points to it.
    fs::remove_all(printed);
    fs::create_directories(printed);
    printFields({10, 14});
    ASSERT_TRUE(arcPrintRecords(&active(), false)) << testing::PrintToString(boxes);
    text = pages();
    ASSERT_EQ(text.size(), 1u);
    const size_t first = text[0].find("Mitochondria"), last = text[0].find("east wing");
    ASSERT_NE(first, std::string::npos) << text[0];
    ASSERT_NE(last, std::string::npos) << "the last value was not wrapped whole:\n" << text[0];
    // The next line break after the first word and the one after the last words are the same if
    // the value fits on one line, so different positions prove that it wrapped.
    EXPECT_NE(text[0].find('\n', first), text[0].find('\n', last)) << "the value stayed on one line";
    EXPECT_EQ(text[0].find("..."), std::string::npos) << text[0];
}

TEST_F(RecordPrinting, NothingSelectedPrintsNothingAndSaysSo) {
    createArchive("Empty");
    CArcDoc& empty = active();
    ASSERT_TRUE(empty.Selection().Selected().empty());
    // The answer for the message box has to be queued before the call that shows it.
    answers.push_back(IDOK);
    EXPECT_FALSE(arcPrintRecords(&empty, false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], arcUtil().GetString(4170));
    EXPECT_TRUE(documents().empty());
}

// The procedures as the base library calls them.
TEST_F(RecordPrinting, ProceduresKeepTheFirstJobAndHandOverTheRecordsImages) {
    select({0, 2});
    // Each pointer is cast to the type that belongs to its PRNPROC constant. The compiler cannot
    // check the pairing, so the two have to be changed together.
    const auto begin = reinterpret_cast<PRNBEGINPROC>(prnGetReportProc(PRNPROC_BEGIN));
    const auto count = reinterpret_cast<PRNCOUNTPROC>(prnGetReportProc(PRNPROC_COUNT));
    const auto device = reinterpret_cast<PRNDEVICEPROC>(prnGetReportProc(PRNPROC_DEVICE));
    const auto next = reinterpret_cast<PRNNEXTPROC>(prnGetReportProc(PRNPROC_NEXT));
    const auto end = reinterpret_cast<PRNENDPROC>(prnGetReportProc(PRNPROC_END));
    const auto settings = reinterpret_cast<PRNSETTINGSPROC>(prnGetReportProc(PRNPROC_SETTINGS));
    ASSERT_TRUE(begin && count && device && next && end && settings);
    ASSERT_EQ(begin(), 0);
    // Only one record is selected now. Had the second begin prepared the list again, the count
    // would be 1 and not 2.
    active().SelectRecords(1, true, true);
    ASSERT_EQ(begin(), 0);
    EXPECT_EQ(count(), 2) << "a second begin changed the prepared list";
    EXPECT_EQ(next(), 0) << "a record handed over before the printer was taken";
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Records are handed over only between device(1) and device(2); before that, next() returned 0
    // and left the count at 2.
    device(1, dc);
    const WORD buffer = next();
    ASSERT_NE(buffer, 0);
    SIZE size{};
    bmpGetSize(buffer, &size, 0);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 30);
    EXPECT_EQ(count(), 1);
    // The second record arrives in the same buffer as the first, so the caller must be done with
    // one image before it asks for the next. The count falls from 2 to 1 to 0 on the way.
    EXPECT_EQ(next(), buffer);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(next(), 0);
    device(2, dc);
    end();
    ::DeleteDC(dc);
    // The settings are the field arrangement of the printed lists.
    dialogs.push_back([](HWND sheet) {
        char caption[64] = {};
        ::GetWindowText(sheet, caption, sizeof caption);
        EXPECT_STREQ(caption, "Field Arrangement");
        return IDCANCEL;
    });
    EXPECT_EQ(settings(), 0);

    // Without an active archive there is nothing to prepare.
    arcCloseAllArchives();
    EXPECT_EQ(begin(), -1);
}

TEST_F(RecordPrinting, MeasuringWithALargerFontGivesTallerLinesAndFewerOfThem) {
    printFields({10, 1, 4});
    active().SelectRecords(0, true, true);
    const auto begin = reinterpret_cast<PRNBEGINPROC>(prnGetReportProc(PRNPROC_BEGIN));
    const auto measure = reinterpret_cast<PRNMEASUREPROC>(prnGetReportProc(PRNPROC_MEASURE));
    const auto end = reinterpret_cast<PRNENDPROC>(prnGetReportProc(PRNPROC_END));
    // The lines to measure come from the prepared job, so begin() has to run first.
    ASSERT_EQ(begin(), 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    struct Measured {
        int lines = 0, labelWidth = 0, lineHeight = 0;
    };
    auto measured = [&](const char* font, int height) {
        Measured m;
        EXPECT_EQ(measure(dc, 2000, height, font, &m.lines, &m.labelWidth, &m.lineHeight), 0);
        return m;
    };
    const Measured small = measured("Arial,10,0,0", 1000), large = measured("Arial,20,0,0", 1000);
    EXPECT_EQ(small.lines, 3);
    EXPECT_EQ(large.lines, 3);
    EXPECT_GT(large.lineHeight, small.lineHeight);
    EXPECT_GT(large.labelWidth, small.labelWidth);
    EXPECT_GE(small.labelWidth, 2);
    // Half a line above the first, then as many lines as fit.
    EXPECT_EQ(measured("Arial,10,0,0", small.lineHeight * 3).lines, 2);
    // Half a line is kept free at the top. Three line heights leave room for two and a half lines,
    // which makes 2, and one line height leaves only half a line, which makes 0.
    EXPECT_EQ(measured("Arial,10,0,0", small.lineHeight).lines, 0);
    // Label widths are limited to the rectangle's.
    EXPECT_EQ(measured("Arial,10,0,0", 1000).labelWidth, small.labelWidth);
    // The three results are optional, and the call succeeds with null for all of them.
    EXPECT_EQ(measure(dc, 5, 1000, "Arial,10,0,0", nullptr, nullptr, nullptr), 0);
    Measured narrow;
    measure(dc, 5, 1000, "Arial,10,0,0", &narrow.lines, &narrow.labelWidth, &narrow.lineHeight);
    // The labels need more than this, but the rectangle is 5 wide and the width is cut to that.
    EXPECT_EQ(narrow.labelWidth, 5);
    end();
    ::DeleteDC(dc);
}

// The base library measures once the printer is taken: the job keeps its
// fields and draws them in the font of the text measured last.
TEST_F(RecordPrinting, TextsAreDrawnInTheFontMeasuredLastDuringTheJob) {
    printFields({10, 1});
    select({0});
    const auto begin = reinterpret_cast<PRNBEGINPROC>(prnGetReportProc(PRNPROC_BEGIN));
    const auto device = reinterpret_cast<PRNDEVICEPROC>(prnGetReportProc(PRNPROC_DEVICE));
    const auto next = reinterpret_cast<PRNNEXTPROC>(prnGetReportProc(PRNPROC_NEXT));
    const auto measure = reinterpret_cast<PRNMEASUREPROC>(prnGetReportProc(PRNPROC_MEASURE));
    const auto draw = reinterpret_cast<PRNDRAWPROC>(prnGetReportProc(PRNPROC_DRAW));
    const auto end = reinterpret_cast<PRNENDPROC>(prnGetReportProc(PRNPROC_END));
    constexpr int kWidth = 600, kHeight = 300;
    // The rows of the drawn texts that hold dark pixels.
    const auto inkRows = [&](const char* font) {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // The bitmap is made for the screen's device context. A new memory context holds a
        // monochrome bitmap, and one made to match it would be black and white only.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
        ::ReleaseDC(nullptr, screen);
        // The old bitmap is kept so that it can be selected back at the end; GDI does not delete a
        // bitmap that is still selected.
        HGDIOBJ previous = ::SelectObject(dc, bitmap);
        ::PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        EXPECT_EQ(begin(), 0);
        // The order is that of a real job: the printer is taken, the texts are measured, a record
        // is handed over and only then drawn. The font reaches draw() through measure() alone.
        device(1, dc);
        int lines = 0;
        measure(dc, kWidth, kHeight, font, &lines, nullptr, nullptr);
        EXPECT_EQ(lines, 2);
        EXPECT_NE(next(), 0);
        const RECT area{0, 0, kWidth, kHeight};
        draw(dc, &area);
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) {
            bool dark = false;
            // The low byte of a COLORREF is red, which is enough for black text on white. The
            // search stops at the first dark pixel, so each row counts at most once.
            for (int x = 0; x < kWidth && !dark; ++x) dark = (::GetPixel(dc, x, y) & 0xFF) < 96;
            rows += dark;
        }
        device(2, dc);
        end();
        ::SelectObject(dc, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return rows;
    };
    const int small = inkRows("Arial,10,0,0"), large = inkRows("Arial,24,0,0");
    EXPECT_GT(small, 0) << "the texts were not drawn";
    // A size of 24 against 10 should give about 2.4 times the rows. Asking for more than one and a
    // half times, over 30 when the small text has 20, leaves room for rounding and letter shapes.
    EXPECT_GT(large, small * 3 / 2);
}
