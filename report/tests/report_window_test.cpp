// The report window's page: the page viewport's grid and margin lines, the
// whole-page zoom, and a report made from the shipped template shown in a
// report view at whole-page zoom, rendered to PNG and measured on its
// pixels (kept with ORVANTIX_KEEP_TEST_FILES).
#include "edit_bar.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"
#include "report_view.h"
#include "report_viewport.h"
#include "zoom_text.h"

#include <afx/frame.h>
#include <afx/gdi.h>
#include <zylutil/help.h>
#include <zylutil/profile.h>

#include <QImage>
#include <orvtest/dib_canvas.h>
#include <orvtest/message_boxes.h>

#include <cmath>
#include <optional>

using namespace reptest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(128, 128, 128);

using Canvas = orvtest::DibCanvas;

TEST(ReportViewport, GridPositionsStartOnTheGridAndRoundHalvesAwayFromZero) {
    struct Case {
        double from, to, origin, spacing;
        std::vector<LONG> positions;
    };
    // The positions are origin + k * spacing from the first one not below `from`, with `to` itself
    // left out. With origin 1 and spacing 5 the lines are 1, 6, 11, 16, so a range from 3 starts
    // at 6. With spacing 2.5, 7.5 becomes 8 and -2.5 becomes -3. An empty range or a spacing of 0
    // gives an empty list.
    const Case cases[] = {
        {0, 20, 0, 5, {0, 5, 10, 15}},
        {3, 20, 0, 5, {5, 10, 15}},
        {3, 20, 1, 5, {6, 11, 16}},
        {0, 10, 0, 2.5, {0, 3, 5, 8}},
        {-5, 1, 0, 2.5, {-5, -3, 0}},
        {0, 0, 0, 5, {}},
        {0, 10, 0, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(repGridPositions(c.from, c.to, c.origin, c.spacing), c.positions) << c.from;
}

TEST(ReportViewport, MagnificationIsAHundredDividedByTheScaleFactor) {
    CZylReportViewport viewport;
    struct Case {
        float scale;
        LONG percent;
    };
    // The last case shows the rounding to whole percents: 100 / 16 is 6.25 and is reported as 6.
    // 0.8f is not exact in binary and must still come out as 125.
    for (const Case& c : {Case{0.8f, 125}, Case{0.5f, 200}, Case{1.0f, 100}, Case{16.0f, 6}}) {
        viewport.SetScaleFactors(c.scale, c.scale);
        POINT magnification{};
        viewport.GetMagnification(&magnification);
        EXPECT_EQ(magnification.x, c.percent) << c.scale;
        EXPECT_EQ(magnification.y, c.percent) << c.scale;
    }
}

// A page of 210 x 297 mm drawn at one pixel a millimetre: grid dots every
// 5 mm, margin lines 10 mm (left, top) and 20 mm (right, bottom) in.
struct PageCanvas {
    // The canvas is larger than the 210 x 297 pixel page, so ink that runs over the page edge
    // still lands on pixels that can be read.
    PageCanvas() : canvas(240, 330) {
        CZylReportOptions& o = repGetModule().m_options;
        o.LeftMargin = 10, o.TopMargin = 10, o.RightMargin = 20, o.BottomMargin = 20;
        model.SetPageExtent(CSize(2100, 2970));
        viewport.SetModel(&model);
        // 2100 units on 210 pixels make ten units a pixel, so pixel coordinates in the checks can
        // be read as millimetres from the page corner.
        viewport.SetExtentX(2100, 210);
        viewport.SetExtentY(2970, 297);
        viewport.SetGridSpacing(CODMeasure(5, OD_MILLIMETER), CODMeasure(5, OD_MILLIMETER));
        viewport.SetGridVisible(TRUE);
        viewport.SetShowBorder(1);
        // Comes after the extents, because the drawing calls use page units and rely on the
        // mapping this DC has been given.
        viewport.PrepareDC(canvas.dc);
    }
    // Declared first, so it exists before the constructor body writes to the module's options and
    // is destroyed after the other members. The viewport is declared after the model it points to,
    // so it goes away before the model.
    SavedOptions options;
    Canvas canvas;
    CODModel model;
    CZylReportViewport viewport;
};

TEST(ReportViewport, GridDotsAndMarginLinesLieWhereTheOptionsPutThem) {
    // The margin lines need the full-page mode, so the test stops here if a new viewport does not
    // start in it.
    ASSERT_TRUE(CZylReportViewport().IsFullPageMode()) << "FullPageMode is on without a profile key";
    PageCanvas page;
    // The rectangle is in page units, the points checked below are in pixels. (205, 295) is the
    // last grid crossing inside the page.
    page.viewport.DrawGrid(page.canvas.dc, RECT{0, 0, 2100, 2970});
    for (const POINT p : {POINT{0, 0}, POINT{5, 0}, POINT{50, 100}, POINT{205, 295}})
        EXPECT_EQ(page.canvas.at(p.x, p.y), kBlack) << p.x << "," << p.y;
    // The first two points lie between dots across the page, the third between dots down the page,
    // so neither rows nor columns may be joined into lines.
    for (const POINT p : {POINT{2, 0}, POINT{52, 100}, POINT{50, 102}}) EXPECT_EQ(page.canvas.at(p.x, p.y), kWhite);

    page.viewport.DrawPageBorder(page.canvas.dc, RECT{0, 0, 2100, 2970});
    // The right line lies at 210 - 20 = 190 and the bottom line at 297 - 20 = 277. The two samples
    // of a line sit close to opposite page edges and off the 5 mm grid, so no black dot can cover
    // the grey that is looked for.
    struct Line {
        POINT a, b;
    };
    // Across the whole page: they cross at the printable area's corners.
    for (const Line l : {Line{{10, 1}, {10, 296}}, Line{{190, 1}, {190, 296}}, Line{{1, 10}, {209, 10}},
                         Line{{1, 277}, {209, 277}}}) {
        EXPECT_EQ(page.canvas.at(l.a.x, l.a.y), kGrey) << l.a.x << "," << l.a.y;
        EXPECT_EQ(page.canvas.at(l.b.x, l.b.y), kGrey) << l.b.x << "," << l.b.y;
    }
    // One pixel to the right of the left margin line and off the grid: the line must not spread.
    EXPECT_EQ(page.canvas.at(11, 12), kWhite);
}

TEST(ReportViewport, NoGridAndNoMarginLinesWithoutTheirSwitchesOrWhenTheSpacingIsTooFine) {
    struct Case {
        const char* what;
        std::function<void(PageCanvas&)> set;
    };
    // PageCanvas turns the grid and the border on, and a case takes away what it names. The second
    // leaves both switches on: the hidden page alone stops the margin lines, the spacing alone
    // stops the grid. The third turns the grid off itself, so it tests the missing model for the
    // margin lines only.
    const Case cases[] = {
        {"grid and border off", [](PageCanvas& p) { p.viewport.SetGridVisible(FALSE), p.viewport.SetShowBorder(0); }},
        {"page hidden, grid finer than the kit draws",
         [](PageCanvas& p) {
             p.viewport.SetPageVisible(FALSE);
             // One millimetre is one pixel on this canvas, against the five pixels of the other
             // tests.
             p.viewport.SetGridSpacing(CODMeasure(1, OD_MILLIMETER), CODMeasure(1, OD_MILLIMETER));
         }},
        {"no model", [](PageCanvas& p) { p.viewport.SetModel(nullptr), p.viewport.SetGridVisible(FALSE); }},
    };
    for (const Case& c : cases) {
        // A new page for each case, so neither ink nor switches carry over from the case before.
        PageCanvas page;
        c.set(page);
        page.viewport.DrawGrid(page.canvas.dc, RECT{0, 0, 2100, 2970});
        page.viewport.DrawPageBorder(page.canvas.dc, RECT{0, 0, 2100, 2970});
        int inked = 0;
        // The scan goes a little past the 210 x 297 page, so an outline drawn on or just outside
        // the page edge would be counted too.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 220; ++x) inked += page.canvas.at(x, y) != kWhite;
        EXPECT_EQ(inked, 0) << c.what;
    }
}

// What pdftoppm makes of the first page of a PDF: the count of pixels that
// are not white.
int inkedPixelsOfPdf(const std::string& pdf) {
    const std::string stem = pdf + "-page";
    // At 36 dots an inch an A4 page is only about 298 x 421 pixels, which keeps the pixel loop
    // short. With -singlefile no page number is added to the name, so the result is exactly the
    // stem plus ".pgm".
    const orvtest::ToolResult r = orvtest::runTool("pdftoppm", {"-r", "36", "-gray", "-singlefile", pdf, stem});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    QImage image(QString::fromStdString(stem + ".pgm"));
    // A picture that cannot be read has no rows, so the count would be 0, just what the caller
    // expects of a blank page. This check makes the test fail in that case.
    EXPECT_FALSE(image.isNull());
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 250;
    return inked;
}

// Grid and border are switched on and the margins set, so the printer DC is what must keep the
// page blank. The second run adds a line of its own to the same drawing, since a count of 0 proves
// nothing unless the same route can also report ink.
TEST(ReportViewport, APrinterGetsNeitherGridNorMarginLines) {
    SavedOptions options;
    CZylReportOptions& o = repGetModule().m_options;
    o.LeftMargin = o.TopMargin = o.RightMargin = o.BottomMargin = 10;
    CODModel model;
    CZylReportViewport viewport;
    viewport.SetModel(&model);
    viewport.SetGridVisible(TRUE);
    viewport.SetShowBorder(1);
    struct Case {
        const char* name;
        bool direct;  // the same lines drawn directly, showing that the check sees them
    };
    for (const Case c : {Case{"steps", false}, Case{"direct", true}}) {
        const std::string pdf = scratchPath(std::string("printer-") + c.name + ".pdf");
        HDC printer = CreateDC(nullptr, "Orvantix PDF", pdf.c_str(), nullptr);
        ASSERT_NE(printer, nullptr);
        DOCINFO doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = "grid";
        ASSERT_GT(StartDoc(printer, &doc), 0);
        StartPage(printer);
        SetMapMode(printer, MM_ANISOTROPIC);
        SetWindowExtEx(printer, 2100, 2970, nullptr);
        // The 2100 x 2970 units are spread over the printer's whole printable area, so the direct
        // line at x = 100 falls on the page whatever the resolution.
        SetViewportExtEx(printer, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES), nullptr);
        viewport.DrawGrid(printer, RECT{0, 0, 2100, 2970});
        viewport.DrawPageBorder(printer, RECT{0, 0, 2100, 2970});
        if (c.direct) {
            // The pen is 10 of the 2100 units wide, about 1/210 of the printable width, which is
            // still more than a pixel when an A4 page is read back at 36 dots an inch.
            HPEN pen = CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(printer, pen);
            MoveToEx(printer, 100, 0, nullptr);
            LineTo(printer, 100, 2970);
            // The pen has to be out of the DC before it is deleted, as GDI does not delete an
            // object that is still selected.
            SelectObject(printer, old);
            DeleteObject(pen);
        }
        EndPage(printer);
        EndDoc(printer);
        // The document is ended and the DC deleted before the PDF is handed to pdftoppm, so the
        // file is no longer being written when it is read.
        DeleteDC(printer);
        if (c.direct)
            EXPECT_GT(inkedPixelsOfPdf(pdf), 0);
        else
            EXPECT_EQ(inkedPixelsOfPdf(pdf), 0);
    }
}

TEST(ReportView, WholePageZoomFitsThePageLessTheRulersAndStaysWithinSixToEightHundredPercent) {
    struct Case {
        const char* what;
        ZylWholePageInput in;
        // Empty when the paper has no size, as there is then nothing to fit; a paper without
        // height is still fitted by its width.
        std::optional<int> percent;
    };
    // The smaller of the two ratios wins: 1050 / 2100 gives 50 although 4000 / 2970 would allow
    // 134. The limits apply after the rulers are taken off: 50 - 5 * 20 is negative and ends at 6,
    // and twenty times the page would be 2000 and ends at 800.
    const Case cases[] = {
        {"width decides", {1050, 4000, 2100, 2970, 0, 0, FALSE, FALSE}, 50},
        {"height decides", {4000, 1485, 2100, 2970, 0, 0, FALSE, FALSE}, 50},
        // The vertical ruler takes from the width, the horizontal one from
        // the height, five times when shown, twice otherwise.
        {"vertical ruler", {2100 + 5 * 20, 9000, 2100, 2970, 0, 20, FALSE, TRUE}, 100},
        {"horizontal ruler", {9000, 2970 + 5 * 20, 2100, 2970, 20, 0, TRUE, FALSE}, 100},
        {"rulers hidden in the options", {2100 + 2 * 20, 2970 + 2 * 20, 2100, 2970, 20, 20, FALSE, FALSE}, 100},
        {"window narrower than the rulers", {50, 50, 2100, 2970, 20, 20, TRUE, TRUE}, 6},
        {"huge window", {2100 * 20, 2970 * 20, 2100, 2970, 0, 0, FALSE, FALSE}, 800},
        {"paper without height", {1050, 10, 2100, 0, 0, 0, FALSE, FALSE}, 50},
        {"paper without size", {1050, 1485, 0, 0, 0, 0, FALSE, FALSE}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(repWholePageZoom(c.in), c.percent) << c.what;
}

// A report from the shipped template in a report view of a window,
// served by the module as the current document.
struct ReportWindow {
    explicit ReportWindow(const std::string& folder) {
        openNewDocument(doc.GetModel(), folder);
        // The document is a member of this struct, so it must not delete itself when its last view
        // goes away.
        doc.m_bAutoDelete = FALSE;
        repGetModule().SetCurrentDoc(&doc);
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "Report", WS_POPUP | WS_VISIBLE, 0, 0, 640, 720, nullptr, nullptr));
        // The context carries the document to the view while it is created; without it the view
        // would have no document to attach to.
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view = new CZylReportView;  // deletes itself with its window
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 720), &parent,
                                 AFX_IDW_PANE_FIRST, &context));
        // Called by hand, because there is no frame window set up through a document template here
        // that would send the first update.
        view->OnInitialUpdate();
    }
    ~ReportWindow() {
        // Destroying the parent also destroys the child view, which deletes itself, while the
        // document is still alive and still current. Only then is the module's pointer cleared and
        // the database closed. `view` must not be used after this call.
        parent.DestroyWindow();
        repGetModule().SetCurrentDoc(nullptr);
        doc.GetModel().CloseDatabase();
    }
    CZylReportDoc doc;
    CWnd parent;
    CZylReportView* view = nullptr;
};

// The bounds of the white page in a rendered picture, the rulers' room
// left out.
QRect whitePage(const QImage& image, const RECT& insets) {
    // The bounds start inside out, so the first white pixel sets all four. Without a white pixel
    // the rectangle has a negative width, which the caller's check of the width catches.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = insets.top; y < image.height(); ++y)
        for (int x = insets.left; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Both corners belong to the rectangle, so its width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(ReportView, AReportFromTheShippedTemplateShowsItsWholePageOnItsPaper) {
    struct Case {
        const char* name;
        UINT orientation;
        double ratio;  // width / height of the paper
    };
    for (const Case& c : {Case{"portrait", 1, 210.0 / 297.0}, Case{"landscape", 2, 297.0 / 210.0}}) {
        // The options are set before the window is made, because the view takes up its zoom mode,
        // paper and rulers from them. As the first object of the loop body this one is destroyed
        // last, after the window.
        SavedOptions options;
        CZylReportOptions& o = repGetModule().m_options;
        o.DocumentAutoZ = 1;
        o.PageSize = 9;  // A4
        o.PageOrientation = c.orientation;
        o.ShowGrid = 1, o.ShowBorder = 1, o.ShowHRuler = 1, o.ShowVRuler = 1;
        o.GridDistanceX = o.GridDistanceY = 10;
        o.GridUnit = OD_MILLIMETER;
        o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = 20;
        ReportWindow window(std::string("window-") + c.name);
        CZylReportView& view = *window.view;
        EXPECT_TRUE(view.IsWholePageMode());
        EXPECT_EQ(repGetCurrentView(FALSE), &view);

        const std::string png = scratchPath(std::string("report-window-") + c.name + ".png");
        ASSERT_TRUE(winRenderWindowToImage(view.m_hWnd, png.c_str()));
        const QImage image(QString::fromStdString(png));
        ASSERT_FALSE(image.isNull());
        const QRect page = whitePage(image, view.GetViewport().GetInsets());
        // A left inset above 0 shows that the vertical ruler has its room; without it the white
        // search would start inside the ruler.
        EXPECT_GT(view.GetViewport().GetInsets().left, 0);
        ASSERT_GT(page.width(), 100) << c.name;
        // The sides are whole pixels, so the ratio may be off by two percent: for portrait 0.707
        // give or take 0.014.
        EXPECT_NEAR(double(page.width()) / page.height(), c.ratio, c.ratio * 0.02) << c.name;
        // The whole page is in the window.
        EXPECT_LT(page.right(), image.width());
        EXPECT_LT(page.bottom(), image.height());

        // Pixels a millimetre, from the page on the picture.
        const double perMmX = page.width() / (c.orientation == 1 ? 210.0 : 297.0);
        // The scale is measured on the picture and not asked of the view, so a wrong zoom in the
        // view cannot hide itself. In landscape the two paper sides change places.
        const double perMmY = page.height() / (c.orientation == 1 ? 297.0 : 210.0);
        auto at = [&](double mmX, double mmY) {
            return QPoint(page.left() + int(std::lround(mmX * perMmX)), page.top() + int(std::lround(mmY * perMmY)));
        };
        // Looks at the pixel and its eight neighbours, since rounding from millimetres may land
        // one pixel beside the drawn one. The point must lie at least one pixel inside the
        // picture.
        auto near = [&](QPoint p, QRgb colour) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.pixel(p.x() + dx, p.y() + dy) == colour) return true;
            return false;
        };
        // Grid dots every 10 mm, the margin lines 20 mm in.
        for (const auto& [x, y] : {std::pair{30.0, 30.0}, std::pair{50.0, 70.0}, std::pair{150.0, 150.0}})
            EXPECT_TRUE(near(at(x, y), qRgb(0, 0, 0))) << c.name << " dot " << x << "," << y;
        // Halfway between the dots at 30 and 40 mm, this point shows that `near` does not find
        // black everywhere.
        EXPECT_FALSE(near(at(35, 35), qRgb(0, 0, 0))) << c.name;
        // The sample at 5 mm lies outside the printable area, so it shows the line running on to
        // the page edge. 180 mm fits on the short side of the paper too. Where a black dot shares
        // the place, the neighbouring pixels supply the grey.
        for (const double y : {5.0, 100.0, 180.0}) EXPECT_TRUE(near(at(20, y), qRgb(128, 128, 128))) << c.name << y;
        for (const double x : {5.0, 100.0, 180.0}) EXPECT_TRUE(near(at(x, 20), qRgb(128, 128, 128))) << c.name << x;
    }
}

TEST(ReportView, FixedZoomsKeepBothMembersEqualAndLeaveWholePageMode) {
    SavedOptions options;
    repGetModule().m_options.DocumentAutoZ = 1;
    ReportWindow window("window-zoom");
    CZylReportView& view = *window.view;
    // ApplyZoom is static and is given no view: it works on the current one, which ReportWindow
    // has made known to the module through its document.
    EXPECT_TRUE(CZylReportView::ApplyZoom(1.5));
    EXPECT_EQ(view.GetZoomPercent(), 150);
    EXPECT_DOUBLE_EQ(CZylReportView::GetZoomFactor(), 1.5);
    EXPECT_FALSE(view.IsWholePageMode());
    // A fixed zoom also clears the option that was set to 1 above, so the view's mode and the
    // stored option agree.
    EXPECT_EQ(repGetModule().m_options.DocumentAutoZ, 0u);
    POINT magnification{};
    view.GetViewport().GetMagnification(&magnification);
    EXPECT_EQ(magnification.x, 150);
    EXPECT_EQ(magnification.y, 150);
    // A page larger than the window gets scroll bars.
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    // A factor of 0 stands for the whole page. The page has to shrink to fit the 640 x 720 window,
    // hence a zoom below 100.
    EXPECT_TRUE(CZylReportView::ApplyZoom(0.0));
    EXPECT_TRUE(view.IsWholePageMode());
    EXPECT_LT(view.GetZoomPercent(), 100);
}

}  // namespace

namespace {

// An edit bar of a report window beside the report's view.
struct ZoomBoxWindow {
    explicit ZoomBoxWindow(const std::string& folder) : report(folder) {
        frame = new CFrameWnd;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(nullptr, "Edit bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 200)));
        EXPECT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), kReportEditBar));
        // The two box ids take places in the row of buttons like the commands do, and 0 is the
        // toolbar separator. The boxes are laid out after the buttons have been set.
        const UINT buttons[] = {1531, 1532, kPageBoxId, 1533, 1534, 0, kZoomBoxId};
        EXPECT_TRUE(bar.SetButtons(buttons, int(std::size(buttons))));
        bar.LayoutBoxes();
    }
    // Runs before the members are destroyed, so the bar's window is already gone when the bar
    // object goes, and the report window closes after both.
    ~ZoomBoxWindow() { frame->DestroyWindow(); }
    // Gives the key straight to the box's message filter, with no message loop behind it. True
    // means the box has used the key; a key it lets through goes nowhere.
    bool press(CWnd& box, WPARAM key) {
        MSG msg{box.m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        return box.PreTranslateMessage(&msg);
    }
    CString entry(int index) {
        CString text;
        bar.GetZoomBox().GetLBText(index, text);
        return text;
    }
    SavedOptions options;
    ReportWindow report;
    CFrameWnd* frame = nullptr;
    CZylEditBar bar;
};

TEST(ReportZoomBox, ATypedZoomIsAppliedAndKeptAsAnEntryUntilTheListDropsDown) {
    ZoomBoxWindow window("zoom-box");
    CZylZoomBox& box = window.bar.GetZoomBox();
    CZylReportView& view = *window.report.view;
    CZylReportView::ApplyZoom(1.0);
    EXPECT_EQ(repUpdateZoomBox(), 1);
    EXPECT_EQ(box.GetCurSel(), 5);  // 100%

    // The selection is cleared first, so that Enter has to read the typed text and not a list
    // entry.
    box.SetCurSel(-1);
    box.SetWindowText("137");
    EXPECT_TRUE(window.press(box, VK_RETURN));
    EXPECT_EQ(view.GetZoomPercent(), 137);
    // The list has ten entries of its own, so the typed zoom becomes the eleventh, at index 10.
    // Dropping the list down takes it out again.
    ASSERT_EQ(box.GetCount(), 11);
    EXPECT_EQ(window.entry(10), CString("137%"));
    EXPECT_EQ(box.GetCurSel(), 10);
    box.OnDropDown();
    EXPECT_EQ(box.GetCount(), 10);

    // Out of range: clamped without a word; unreadable: message 2500.
    orvtest::MessageBoxScript messages;
    messages.answerWhenEmpty = IDOK;
    struct Case {
        const char* text;
        int percent;
        bool message;
    };
    // The order matters: "50 %" sets the zoom to 50, and the last three texts must leave it there.
    // Empty text is ignored without a message, while "abc" and "50%%" each bring one.
    for (const Case& c : {Case{"5%", 6, false}, Case{"900", 800, false}, Case{"50 %", 50, false}, Case{"abc", 50, true},
                          Case{"50%%", 50, true}, Case{"", 50, false}}) {
        const size_t before = messages.boxes.size();
        box.SetCurSel(-1);
        box.SetWindowText(c.text);
        window.press(box, VK_RETURN);
        EXPECT_EQ(view.GetZoomPercent(), c.percent) << c.text;
        EXPECT_EQ(messages.boxes.size(), before + (c.message ? 1 : 0)) << c.text;
        // The check above does not stop the test, so the size is tested again before the last
        // message is read. The message has to name both limits.
        if (c.message && messages.boxes.size() > before) {
            EXPECT_NE(messages.boxes.back().find("6%"), std::string::npos) << messages.boxes.back();
            EXPECT_NE(messages.boxes.back().find("800%"), std::string::npos) << messages.boxes.back();
        }
    }

    // Escape brings back the view's zoom; the first entry is the whole page.
    box.SetCurSel(-1);
    // The typed 333 is dropped and never reaches the view, which still has the 50 from the cases
    // above.
    box.SetWindowText("333");
    EXPECT_TRUE(window.press(box, VK_ESCAPE));
    CString shown;
    box.GetWindowText(shown);
    EXPECT_EQ(shown, CString("50%"));
    box.SetCurSel(0);
    window.press(box, VK_RETURN);
    EXPECT_TRUE(view.IsWholePageMode());
    EXPECT_EQ(repUpdateZoomBox(), 1);
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(repRefreshZoomBox(), 1);
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(window.entry(0), CString(repLoadString(kStrWholePage)));
}

TEST(ReportPageBox, ArrowsChangeTheTextOnlyAndEscapeShowsTheCurrentPageAgain) {
    ZoomBoxWindow window("page-box");
    CZylPageBox& box = window.bar.GetPageBox();
    CZylReportModel& model = window.report.doc.GetModel();
    for (int page = 0; page < 3; ++page) ASSERT_EQ(model.AppendPage(FALSE, -2), 0);
    ASSERT_EQ(model.GetPageNumberRange(), 1);
    // At least three pages are needed, so that 2 is a page below the highest one and the steps
    // down from it can be seen.
    ASSERT_GE(model.GetCurrentPage().m_highestPage, 3);
    const LONG highest = model.GetCurrentPage().m_highestPage;
    auto text = [&] {
        CString t;
        box.GetWindowText(t);
        return std::string(static_cast<LPCSTR>(t));
    };
    repUpdatePageBox();
    EXPECT_EQ(text(), std::to_string(model.GetCurrentPage().m_pageNumber));
    // On the highest page the up arrow leaves the number alone, yet the key counts as used.
    box.SetWindowText(std::to_string(highest).c_str());
    EXPECT_TRUE(window.press(box, VK_UP));
    EXPECT_EQ(text(), std::to_string(highest));
    // Two steps down from 2: the first gives 1, the second stays there, as 1 is the lowest number.
    box.SetWindowText("2");
    EXPECT_TRUE(window.press(box, VK_DOWN));
    EXPECT_EQ(text(), "1");
    EXPECT_TRUE(window.press(box, VK_DOWN));
    EXPECT_EQ(text(), "1");
    // 0 lies below the first page: after Enter the report is on page 1 and the box shows that
    // number instead of the typed one.
    box.SetWindowText("0");
    EXPECT_TRUE(window.press(box, VK_RETURN));
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, 1);
    EXPECT_EQ(text(), "1");
    box.SetWindowText("77");
    EXPECT_TRUE(window.press(box, VK_ESCAPE));
    EXPECT_EQ(text(), "1");

    // In context-help mode a press asks for the box's topic and goes no
    // further.
    MSG press{box.m_hWnd, WM_LBUTTONDOWN, 0, 0, 0, {}};
    // Outside help mode the same press is let through, so the box still reacts to the mouse as
    // usual.
    EXPECT_FALSE(box.PreTranslateMessage(&press));
    orvtest::MessageBoxScript help;  // no help viewer says so
    help.answerWhenEmpty = IDOK;
    utlSetContextHelpMode(TRUE);
    EXPECT_TRUE(box.PreTranslateMessage(&press));
    press.hwnd = window.bar.GetZoomBox().m_hWnd;
    EXPECT_TRUE(window.bar.GetZoomBox().PreTranslateMessage(&press));
    // The mode is shared by the whole program, so it is switched off again before the test ends.
    utlSetContextHelpMode(FALSE);
    EXPECT_EQ(help.boxes.size(), 2u);
}

}  // namespace

namespace {

TEST(ReportViewport, WithoutFullPageModeTheKitDrawsThePageAndNoMarginLines) {
    // Written before the viewport is built, and a second viewport is built after the key has
    // changed below. The test ends with the key at 1, which gives the same mode as having no key.
    appWriteProfileInt("Report", "FullPageMode", 0, 0);
    PageCanvas page;
    EXPECT_FALSE(page.viewport.IsFullPageMode());
    CODPageSettings settings;
    // The paper width is in hundredths of a millimetre, the extent in tenths: 10000 here is 1000
    // at the end of the test.
    settings.m_paperWidth = 10000;  // 100 mm, unlike the extent
    page.model.SetPageSettings(settings);
    page.viewport.UpdatePageExtent();
    EXPECT_EQ(page.viewport.GetPageSize().cx, 2100);  // the model's extent
    page.viewport.DrawPageBorder(page.canvas.dc, RECT{0, 0, 2100, 2970});
    EXPECT_EQ(page.canvas.at(10, 100), kWhite);        // no margin line
    EXPECT_EQ(page.canvas.at(0, 100), RGB(64, 64, 64));  // the kit's outline

    appWriteProfileInt("Report", "FullPageMode", 1, 0);
    PageCanvas full;
    full.model.SetPageSettings(settings);
    full.viewport.UpdatePageExtent();
    EXPECT_EQ(full.viewport.GetPageSize().cx, 1000);  // the paper
}

TEST(ReportViewport, TheFirstPreparedMappingIsKeptAndTheLayoutMeasuresTenPixels) {
    CZylReportViewport viewport;
    EXPECT_FALSE(viewport.IsMappingSaved());
    Canvas first(8, 8), second(8, 8);
    // The mapping mode has to be set first, because the window extent is ignored in the default
    // text mode.
    SetMapMode(first.dc, MM_ANISOTROPIC);
    SetViewportOrgEx(first.dc, 3, 4, nullptr);
    SetWindowExtEx(first.dc, 10, 20, nullptr);
    viewport.PrepareDC(first.dc);
    ASSERT_TRUE(viewport.IsMappingSaved());
    EXPECT_EQ(viewport.GetSavedViewportOrigin().x, 3);
    EXPECT_EQ(viewport.GetSavedViewportOrigin().y, 4);
    EXPECT_EQ(viewport.GetSavedWindowExtent().cx, 10);
    // The second DC gets a different origin, so a saved origin of 3 afterwards can only come from
    // the first one.
    SetViewportOrgEx(second.dc, 30, 40, nullptr);
    viewport.PrepareDC(second.dc);
    EXPECT_EQ(viewport.GetSavedViewportOrigin().x, 3);

    // At 200 %, with 100 pixels for 1000 units, ten pixels are 50 units.
    viewport.SetExtentX(1000, 100);
    viewport.SetExtentY(1000, 100);
    viewport.SetMagnification(200, 200);
    viewport.UpdateLayout();
    EXPECT_EQ(viewport.GetTenPixelLength(), 50);
    EXPECT_EQ(viewport.GetHorizontalRuler().GetSetting(300), 2000);
    EXPECT_EQ(viewport.GetVerticalRuler().GetSetting(301), 25);
    EXPECT_EQ(viewport.GetVerticalRuler().GetColour(), GetSysColor(COLOR_BTNFACE));
}

TEST(ReportView, PageExtentsMakeATenthOfAMillimetreOfEveryDevice) {
    SavedOptions options;
    ReportWindow window("window-extents");
    CZylReportView& view = *window.view;
    CClientDC dc(&view);
    view.SetPageExtents(&dc);
    int32_t width = 0, height = 0;
    repGetModule().m_options.GetPaperSize(width, height);
    const int px = dc.GetDeviceCaps(LOGPIXELSX), py = dc.GetDeviceCaps(LOGPIXELSY);
    EXPECT_EQ(view.GetViewport().GetLogicalExtent().cx, width);
    EXPECT_EQ(view.GetViewport().GetLogicalExtent().cy, height);
    // Tenths of a millimetre become inches and then pixels, cut off and not rounded: at 96 dots an
    // inch a width of 2100 is 96 * 210 / 25.4 = 793.7, so 793.
    EXPECT_EQ(view.GetViewport().GetDeviceExtent().cx, LONG(px * (width / 10.0) / 25.4));
    EXPECT_EQ(view.GetViewport().GetDeviceExtent().cy, LONG(py * (height / 10.0) / 25.4));
}

}  // namespace
