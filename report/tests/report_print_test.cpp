// Printing a report with the module's own loop: the order of pages and
// copies, the remembered settings handed to the print dialog, the answers
// (printed, cancelled, failed), a job dropped after an error, and the
// page's look put back. The printer writes PDF, read with pdfinfo and
// pdftotext.
#include "report_app_fixture.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_print.h"
#include "report_print_dialog.h"
#include "report_shell.h"
#include "report_view.h"
#include "report_viewport.h"

#include <drawkit/shapes.h>
#include <orvtest/environment.h>
#include <orvtest/pdf_pages.h>

#include <functional>
#include <memory>

using namespace reptest;

namespace {

// Writes each page number as often as its visit prints copies, so the whole print order can be
// compared as one text. This is readable only for pages of one digit, which the cases keep to.
std::string order(const std::vector<RepPrintVisit>& visits) {
    std::string pages;
    for (const RepPrintVisit& visit : visits)
        for (int copy = 0; copy < visit.copies; ++copy) pages += std::to_string(visit.page);
    return pages;
}

TEST(ReportPrintOrder, CopiesAreSetsWhenCollatedAndRunsOfAPageOtherwise) {
    struct Case {
        LONG first, last;
        int copies;
        BOOL collate;
        const char* pages;
    };
    // Pages 1 to 3 twice give "123123" collated and "112233" otherwise. Zero copies still print
    // each page once, and a range whose first page is after its last gives no visits.
    const Case cases[] = {
        {1, 3, 2, TRUE, "123123"}, {1, 3, 2, FALSE, "112233"}, {2, 3, 3, TRUE, "232323"},
        {2, 3, 1, FALSE, "23"},    {1, 3, 0, FALSE, "123"},    {3, 2, 2, TRUE, ""},
        {5, 5, 2, FALSE, "55"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(repPrintVisits(c.first, c.last, c.copies, c.collate)), c.pages)
            << c.first << ".." << c.last << " x" << c.copies << (c.collate ? " collated" : "");
    // Collated: one page at a time, every pass; not collated: each page once with its copies.
    EXPECT_EQ(repPrintVisits(1, 2, 3, TRUE).size(), 6u);
    ASSERT_EQ(repPrintVisits(1, 2, 3, FALSE).size(), 2u);
    EXPECT_EQ(repPrintVisits(1, 2, 3, FALSE)[0].copies, 3);
}

TEST(ReportPrintSettings, TheDialogGetsTheRememberedRangeWithinTheReportsPages) {
    struct Case {
        tagREPPRINTINFO info;
        BOOL templatePage;
        WORD from, to, copies;
        DWORD flags;
    };
    // valid, file, quality, copies, collate, mode, from, to
    const Case cases[] = {
        {{1, 0, 2, 2, 1, 2, 2, 9}, FALSE, 2, 3, 2, PD_PAGENUMS | PD_COLLATE},
        {{1, 1, 1, 3, 0, 1, 0, 1}, FALSE, 1, 1, 3, PD_SELECTION | PD_PRINTTOFILE},
        {{0, 0, 2, 5, 0, 0, 1, 1}, FALSE, 2, 2, 1, 0},  // not valid: the current page, one copy
        {{1, 0, 2, 2, 0, 2, 2, 9}, TRUE, 1, 1, 2, 0},   // a page template's page: 1 to 1, no range
    };
    for (const Case& c : cases) {
        CReportPrint dialog(FALSE, 0, nullptr);
        InitPrintDialog(dialog, c.info, c.templatePage, TRUE, 2, 1, 3);
        EXPECT_EQ(dialog.m_pd.nFromPage, c.from);
        EXPECT_EQ(dialog.m_pd.nToPage, c.to);
        EXPECT_EQ(dialog.m_pd.nCopies, c.copies);
        // Only the flags that come from the remembered settings are compared; others that the
        // dialog sets for itself are masked out.
        EXPECT_EQ(dialog.m_pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE), c.flags);
        EXPECT_EQ(dialog.m_quality, c.info.quality);
        EXPECT_EQ(dialog.m_pd.lpPrintTemplateName, MAKEINTRESOURCE(c.templatePage ? 52 : 73));
    }
}

TEST(ReportPrintSettings, AReportPagesChoicesAreRememberedAndATemplatePageLeavesTheRange) {
    tagREPPRINTINFO info{1, 0, 1, 4, 1, 2, 2, 3};
    ASSERT_EQ(SavePrintInfo(&info, FALSE), 1);
    tagREPPRINTINFO read{};
    ASSERT_EQ(LoadPrintInfo(&read), 1);
    EXPECT_EQ(std::memcmp(&read, &info, sizeof info), 0);
    // Saved for a template page, this record replaces the copies, 4 by 1, but its range 7 to 8 is
    // dropped. The 2 to 3 of the report page must still be there for the next report print.
    tagREPPRINTINFO other{1, 1, 2, 1, 0, 0, 7, 8};
    SavePrintInfo(&other, TRUE);
    LoadPrintInfo(&read);
    EXPECT_EQ(read.copies, 1);
    EXPECT_EQ(read.rangeFrom, 2);
    EXPECT_EQ(read.rangeTo, 3);
}

// A shape that counts how often it is printed and acts while it is drawn
// onto the printer (fails, stops the print, closes the window).
class PrintProbe : public CODRectComponent {
public:
    // The action may be empty; then the probe only counts.
    explicit PrintProbe(std::function<void()> action)
        : CODRectComponent(CRect(100, 100, 600, 400)), m_action(std::move(action)) {}
    // Mutable because drawing is a const method.
    mutable int m_printed = 0;

protected:
    // Drawing on the screen is not counted and does not run the action. The count goes up before
    // the action, because the action may throw and the page would otherwise seem never to have
    // been printed.
    void OnDraw(HDC dc) const override {
        CODRectComponent::OnDraw(dc);
        if (!repIsPrinting()) return;
        ++m_printed;
        if (m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

class ReportPrint : public ReportDocuments {
protected:
    // The folder has to exist before TMPDIR points to it, since the printer writes its files
    // there. The stored print settings are made invalid, so copies or ranges chosen in an earlier
    // test do not change this one.
    void SetUp() override {
        ReportDocuments::SetUp();
        out = orvtest::tempDir() / "printed";
        fs::create_directories(out);
        printerFolder = std::make_unique<orvtest::ScopedVariable>("TMPDIR", out.string());
        tagREPPRINTINFO none{0, 0, 2, 1, 0, 0, 1, 1};
        SavePrintInfo(&none, FALSE);
    }
    void TearDown() override {
        // TMPDIR gets its old value back before the base class cleans up.
        printerFolder.reset();
        ReportDocuments::TearDown();
    }
    // The PDF files the printer wrote.
    std::vector<fs::path> printed() const {
        // Directory order is not defined, so tests use the position of a file only after checking
        // that there is just one.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }
    // The shape goes into the current page of the model. The returned pointer is for reading the
    // count after printing.
    PrintProbe* addProbe(std::function<void()> action = {}) {
        auto* probe = new PrintProbe(std::move(action));
        model().InsertComponent(probe);
        return probe;
    }
    // The look of the page that printing changes.
    struct Look {
        BOOL grid;
        UINT border;
        int pictures;
        LONG page;
        bool operator==(const Look&) const = default;
    };
    Look look() {
        // Read before and after a print and compared as a whole. The page number is included
        // because printing moves through the pages of the report.
        return {repGetCurrentViewport(FALSE)->IsGridVisible(), repGetCurrentViewport(FALSE)->GetShowBorder(),
                model().GetImageResolution(), model().GetCurrentPage().m_pageNumber};
    }

    fs::path out;
    std::unique_ptr<orvtest::ScopedVariable> printerFolder;
};

}  // namespace

TEST_F(ReportPrint, WithoutTheDialogEveryPagePrintsAndThePageLooksAsBefore) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().AppendPage(FALSE, -2);
    model().AppendPage(FALSE, -2);
    // The print starts from the middle page with the grid on. Neither would be right afterwards by
    // chance: the loop ends on another page, and the grid has to be switched back on.
    doc().GotoPage(2);
    module().m_options.SetShowGrid(1);
    const Look before = look();
    EXPECT_EQ(repPrint(0), kRepPrinted);
    EXPECT_FALSE(repIsExecutingPrintCommand());
    EXPECT_FALSE(repIsPrinting());
    EXPECT_TRUE(look() == before);
    const auto files = printed();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(orvtest::pdfPages(files[0]).size(), 3u);
}

TEST_F(ReportPrint, CancelInTheDialogAnswersTwoAndPrintsNothing) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    PrintProbe* probe = addProbe();
    const Look before = look();
    int shown = 0;
    // The handler is a plain function pointer and cannot capture, so the counter reaches it
    // through the context argument.
    winSetModalDialogHandler(
        [](HWND dialog, void* count) {
            ++*static_cast<int*>(count);
            // The report's own template, with its picture choice.
            EXPECT_NE(GetDlgItem(dialog, 408), nullptr);
            // The picture choice follows the stored quality, which SetUp left at 2; button 409
            // stands for quality 1 in the next test.
            EXPECT_EQ(IsDlgButtonChecked(dialog, 408), BST_CHECKED);
            return int(IDCANCEL);
        },
        &shown);
    EXPECT_EQ(repPrint(1), kRepPrintCancelled);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(probe->m_printed, 0);
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(look() == before);
    EXPECT_FALSE(repIsExecutingPrintCommand());
}

TEST_F(ReportPrint, OkInTheDialogPrintsTheCopiesAndRemembersTheChoices) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    PrintProbe* probe = addProbe();
    winSetModalDialogHandler(
        [](HWND dialog, void*) {
            SetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, 2, FALSE);
            CheckDlgButton(dialog, ORV_IDC_PRINT_COLLATE, BST_CHECKED);
            // CheckDlgButton changes a single button and does not clear the rest of its group, so
            // 408 is unchecked by hand before 409 is checked.
            CheckDlgButton(dialog, 408, BST_UNCHECKED);
            CheckDlgButton(dialog, 409, BST_CHECKED);
            return int(IDOK);
        },
        nullptr);
    EXPECT_EQ(repPrint(1), kRepPrinted);
    winSetModalDialogHandler(nullptr, nullptr);
    // One page in two copies is drawn twice, and both copies go into the same job: one file with
    // two pages.
    EXPECT_EQ(probe->m_printed, 2);
    const auto files = printed();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(orvtest::pdfPages(files[0]).size(), 2u);
    tagREPPRINTINFO remembered{};
    LoadPrintInfo(&remembered);
    EXPECT_EQ(remembered.valid, 1);
    EXPECT_EQ(remembered.copies, 2);
    EXPECT_EQ(remembered.collate, 1);
    EXPECT_EQ(remembered.quality, 1);
    EXPECT_EQ(model().GetImageResolution(), 2);  // only while printing
}

TEST_F(ReportPrint, APrinterThatCannotWriteAnswersZero) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    // Hides the fixture's folder for this test only. The path does not exist, so the printer
    // cannot create its file, and the old value returns at the end of the test.
    const orvtest::ScopedVariable nowhere("TMPDIR", (out / "missing" / "folder").string());
    const Look before = look();
    EXPECT_EQ(repPrint(0), kRepPrintFailed);
    EXPECT_TRUE(look() == before);
    EXPECT_FALSE(repIsExecutingPrintCommand());
}

TEST_F(ReportPrint, AnErrorWhileAPagePrintsDropsTheJobAndIsReported) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    PrintProbe* probe = addProbe([] { repThrowError(1001, 0); });
    const Look before = look();
    // The error is shown in a message box; this is the answer it gets, since the test has queued
    // none.
    answerWhenEmpty = IDOK;
    EXPECT_EQ(repPrint(0), kRepPrintFailed);
    // The count of 1 shows that the page is not tried again after the error, and the single box
    // that the error is reported once.
    EXPECT_EQ(probe->m_printed, 1);
    EXPECT_EQ(boxes.size(), 1u);
    // Aborted, not ended: no partial document is left.
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(look() == before);
    EXPECT_FALSE(repIsPrinting());
    EXPECT_FALSE(repIsExecutingPrintCommand());
}

TEST_F(ReportPrint, StoppingTheRunningPrintAnswersTwoAfterThePageInProgress) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    model().AppendPage(FALSE, -2);
    doc().GotoPage(1);
    // The stop is asked for while page 1 is being drawn. The drawing is completed, then the job is
    // dropped as cancelled, so not even the finished page leaves a file.
    PrintProbe* probe = addProbe([] { repAbortPrintCommand(); });
    EXPECT_EQ(repPrint(0), kRepPrintCancelled);
    EXPECT_EQ(probe->m_printed, 1);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(model().GetCurrentPage().m_pageNumber, 1);
}

TEST_F(ReportPrint, NoReportNoPrint) {
    // No document is made in this test, and a message box may appear, so it needs an answer.
    answerWhenEmpty = IDOK;
    EXPECT_EQ(repPrint(0), kRepPrintFailed);
    EXPECT_FALSE(repIsExecutingPrintCommand());
    EXPECT_TRUE(printed().empty());
}

TEST_F(ReportPrint, ClosingTheWindowWhileItPrintsStopsThePrintAndKeepsTheWindow) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    CFrameWnd* frame = doc().GetReportView()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // The handle is taken before printing. IsWindow can be asked about a handle even if its window
    // is gone, which would not hold for the frame pointer.
    const HWND window = frame->GetSafeHwnd();
    // SendMessage returns only after the close was handled, so the request arrives in the middle
    // of drawing, with the print loop still running. Destroying the window then would take the
    // view away from under that loop; the close only cancels the print.
    PrintProbe* probe = addProbe([window] { ::SendMessage(window, WM_CLOSE, 0, 0); });
    EXPECT_EQ(repPrint(0), kRepPrintCancelled);
    EXPECT_EQ(probe->m_printed, 1);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_TRUE(printed().empty());
}

TEST_F(ReportPrint, APrinterPaperOfAnotherOrientationIsAskedAboutAndPrintsWithoutWarnings) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    CZylReportOptions& options = module().m_options;
    const UINT orientation = options.PageOrientation;
    // The report lies landscape; the printer's paper stands upright.
    options.PageOrientation = 2;
    PrintProbe* probe = addProbe();
    // The queued No answers the question about the orientation. The print ends as cancelled before
    // any page is drawn, so the probe stays at 0 and there is no file.
    answers = {IDNO};
    EXPECT_EQ(repPrint(0), kRepPrintCancelled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("orientation"), std::string::npos) << boxes[0];
    EXPECT_EQ(probe->m_printed, 0);
    EXPECT_TRUE(printed().empty());

    // With warnings off the same mismatch is not asked about and the report prints. The box count
    // stays at 1 from the first attempt.
    utlEnableWarnings(FALSE);
    EXPECT_EQ(repPrint(0), kRepPrinted);
    utlEnableWarnings(TRUE);
    // The orientation is put back before the last checks.
    options.PageOrientation = orientation;
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(probe->m_printed, 1);
    EXPECT_EQ(printed().size(), 1u);
}
