// The options that the open report shows: grid and snapping pushed into the
// page viewport and read from it, the paper pushed into the page model,
// page sizes in the document unit and values measured from the margins.
// What the setters keep is read back from the profile with crudini.
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"
#include "report_options.h"
#include "report_view.h"
#include "report_viewport.h"

#include <zylutil/messages.h>

#include <cmath>
#include <functional>

using namespace reptest;

namespace {

// A document served by the module with a report view (no window).
struct ServedView {
    // The document is a member, not a heap object. With m_bAutoDelete left on, removing the last
    // view in the destructor would make the document delete itself.
    ServedView() {
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
        repGetModule().SetCurrentDoc(&doc);
    }
    // The module's pointer is cleared first, so it never refers to a document that is being taken
    // apart. The view is detached while both members still exist; they are destroyed only after
    // this body, the view before the document.
    ~ServedView() {
        repGetModule().SetCurrentDoc(nullptr);
        doc.RemoveView(&view);
    }
    CZylReportViewport& viewport() { return view.GetViewport(); }
    CZylReportDoc doc;
    CZylReportView view;
};

// The switches SavedOptions leaves alone, put back too.
struct SavedSwitches {
    // The snapping switch is read on construction and written back on destruction, so a test that
    // fails halfway still leaves the module's options as they were.
    SavedSwitches() : snap(repGetModule().m_options.SnapToGrid) {}
    ~SavedSwitches() { repGetModule().m_options.SnapToGrid = snap; }
    UINT snap;
};

}  // namespace

// No ServedView is made here, so the module has no current document and each call in the table has
// to raise instead of changing its field.
TEST(ReportOptionsShown, SettersNeedTheViewportOrModelAndChangeNothingWithoutThem) {
    SavedOptions saved;
    SavedSwitches switches;
    CZylReportOptions& o = repGetModule().m_options;
    // Each starting value differs from the one a setter will try, for example PageSize 9 against
    // SetPageSize(11). A setter that stored its value before looking for the report would show up
    // in the checks after the loop.
    o.ShowGrid = o.SnapToGrid = 1;
    o.GridDistanceX = o.GridDistanceY = 5;
    o.PageOrientation = 1;
    o.PageSize = 9;
    struct Case {
        const char* what;
        std::function<void()> call;
        long location;
    };
    // The location tells which part was missed: 5010141 for calls that need the viewport, 5010022
    // for those that need the page model. The two getters raise as well, but only because TRUE
    // asks them to read the viewport.
    const Case cases[] = {
        {"SetShowGrid", [&] { o.SetShowGrid(0); }, 5010141},
        {"SetSnapToGrid", [&] { o.SetSnapToGrid(0); }, 5010141},
        {"SetGridDistanceX", [&] { o.SetGridDistanceX(2); }, 5010141},
        {"SetGridDistanceY", [&] { o.SetGridDistanceY(2); }, 5010141},
        {"GetShowGrid from the viewport", [&] { o.GetShowGrid(TRUE); }, 5010141},
        {"GetSnapToGrid from the viewport", [&] { o.GetSnapToGrid(TRUE); }, 5010141},
        {"SetPageOrientation", [&] { o.SetPageOrientation(2); }, 5010022},
        {"SetPageSize", [&] { o.SetPageSize(11); }, 5010022},
    };
    for (const Case& c : cases) {
        const Raised raised = raisedBy(c.call);
        EXPECT_EQ(raised.error, 1001) << c.what;
        EXPECT_EQ(raised.location, c.location) << c.what;
    }
    EXPECT_EQ(o.ShowGrid, 1u);
    EXPECT_EQ(o.SnapToGrid, 1u);
    EXPECT_EQ(o.GridDistanceX, 5.0f);
    EXPECT_EQ(o.GridDistanceY, 5.0f);
    EXPECT_EQ(o.PageOrientation, 1u);
    EXPECT_EQ(o.PageSize, 9u);
    // Without asking the viewport the field is the answer.
    EXPECT_EQ(o.GetShowGrid(FALSE), 1u);
    EXPECT_EQ(o.GetSnapToGrid(FALSE), 1u);
    // The border switch needs no report: only the field changes.
    o.ShowBorder = 1;
    // The setter answers the value it replaces, here 1, and the field then holds the new one.
    EXPECT_EQ(o.SetShowBorder(0), 1u);
    EXPECT_EQ(o.ShowBorder, 0u);
}

TEST(ReportOptionsShown, GridAndSnappingGoIntoTheViewportAndComeBackFromIt) {
    SavedOptions saved;
    SavedSwitches switches;
    ServedView served;
    CZylReportOptions& o = repGetModule().m_options;
    CZylReportViewport& viewport = served.viewport();
    // Fields and viewport start out equal, so the old values answered below are known and each
    // later difference comes from the call being tested.
    o.ShowGrid = o.SnapToGrid = 1;
    o.GridUnit = OD_MILLIMETER;
    o.GridDistanceX = o.GridDistanceY = 5;
    viewport.SetGridSpacing(CODMeasure(5, OD_MILLIMETER), CODMeasure(5, OD_MILLIMETER));

    EXPECT_EQ(o.SetShowGrid(0), 1u);
    EXPECT_FALSE(viewport.IsGridVisible());
    EXPECT_EQ(o.SetSnapToGrid(0), 1u);
    EXPECT_FALSE(viewport.IsSnapToGrid());
    // Each setter answers the previous distance: 5 here, then 2.5 when X is set to 4. The
    // distances used have exact binary values, so they can be compared for equality.
    EXPECT_EQ(o.SetGridDistanceX(2.5f), 5.0f);
    EXPECT_EQ(o.SetGridDistanceY(7.5f), 5.0f);
    EXPECT_EQ(viewport.GetGridSpacingX().GetValue(), 2.5f);
    EXPECT_EQ(viewport.GetGridSpacingX().GetUnit(), OD_MILLIMETER);
    EXPECT_EQ(viewport.GetGridSpacingY().GetValue(), 7.5f);
    EXPECT_EQ(o.SetGridDistanceX(4.0f), 2.5f);
    // Setting X again must keep the Y spacing. The viewport takes both distances in one call, so a
    // setter for one axis has to pass the other one along unchanged.
    EXPECT_EQ(viewport.GetGridSpacingY().GetValue(), 7.5f);

    // The user's switches in the viewport win when asked for.
    viewport.SetGridVisible(TRUE);
    viewport.SetSnapToGrid(TRUE);
    // With FALSE the field still says 0 although the viewport now shows the grid. With TRUE the
    // viewport's 1 is answered and also copied into the field, which is why ShowGrid is 1
    // afterwards.
    EXPECT_EQ(o.GetShowGrid(FALSE), 0u);
    EXPECT_EQ(o.GetShowGrid(TRUE), 1u);
    EXPECT_EQ(o.ShowGrid, 1u);
    EXPECT_EQ(o.GetSnapToGrid(TRUE), 1u);
    EXPECT_EQ(o.SetSnapToGrid(0), 1u);

    viewport.SetShowBorder(1);
    EXPECT_EQ(o.SetShowBorder(0), 1u);
    EXPECT_EQ(viewport.GetShowBorder(), 0u);

    o.SaveProfile();
    // ShowGrid is stored as 1 only because GetShowGrid(TRUE) took it over from the viewport; the
    // last SetShowGrid had written 0. Distances are stored with four decimals.
    const std::pair<const char*, const char*> stored[] = {{"ShowGrid", "1"},
                                                          {"SnapToGrid", "0"},
                                                          {"GridDistanceX", "4.0000"},
                                                          {"GridDistanceY", "7.5000"},
                                                          {"ShowBorder", "0"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(profileValue(key), value) << key;
}

TEST(ReportOptionsShown, PaperGoesIntoTheModelsPageSetupAndExtent) {
    SavedOptions saved;
    ServedView served;
    CZylReportOptions& o = repGetModule().m_options;
    CZylReportModel& model = served.doc.GetModel();
    o.PageOrientation = 1;
    o.PageSize = 9;
    struct Case {
        UINT orientation, paper;
        LONG width, height;  // tenths of a millimetre
    };
    // The rows depend on their order, since each setter must answer the value left by the row
    // before. The starting pair is orientation 1 and paper 9.
    const Case cases[] = {{2, 11, 2100, 1480}, {1, 11, 1480, 2100}, {1, 3, 2794, 4318}, {2, 9, 2970, 2100}};
    UINT orientationBefore = 1, paperBefore = 9;
    for (const Case& c : cases) {
        EXPECT_EQ(o.SetPageOrientation(c.orientation), orientationBefore);
        EXPECT_EQ(model.GetPageSettings().m_orientation, int(c.orientation));
        EXPECT_EQ(o.SetPageSize(c.paper), paperBefore);
        // The extent is checked only after both setters, because after the orientation alone the
        // model still has the previous paper. Paper 11 is 1480 by 2100 upright, so orientation 2
        // gives 2100 by 1480.
        EXPECT_EQ(model.GetPageExtent(), CSize(c.width, c.height)) << c.paper;
        // The page settings hold hundredths of a millimetre, ten times finer than the extent: 2100
        // tenths become 21000.
        EXPECT_EQ(model.GetPageSettings().m_paperWidth, c.width * 10) << c.paper;
        EXPECT_EQ(model.GetPageSettings().m_paperHeight, c.height * 10) << c.paper;
        EXPECT_EQ(served.viewport().GetMapMode(), MM_ANISOTROPIC);
        orientationBefore = c.orientation;
        paperBefore = c.paper;
    }
    o.SaveProfile();
    EXPECT_EQ(profileValue("PageOrientation"), "2");
    EXPECT_EQ(profileValue("PageSize"), "9");
}

TEST(ReportOptionsShown, PageSizesInTheDocumentUnitAndValuesFromTheMargins) {
    SavedOptions saved;
    CZylReportOptions& o = repGetModule().m_options;
    o.PageOrientation = 2;
    o.PageSize = 11;  // A5, landscape: 210 x 148 mm
    o.LeftMargin = 10;
    o.TopMargin = 25.4;
    struct PageCase {
        WORD unit;
        double width, height;
    };
    // The same paper is asked for in three units: 210 mm are 8.268 inches or 595.28 points. The
    // tolerance is a thousandth of the expected size, so it suits each unit equally.
    for (const PageCase& c : {PageCase{OD_MILLIMETER, 210, 148}, PageCase{OD_INCH, 210 / 25.4, 148 / 25.4},
                              PageCase{OD_POINT, 210 / 25.4 * 72, 148 / 25.4 * 72}}) {
        o.DocumentUnit = c.unit;
        EXPECT_NEAR(o.GetDocPageWidth(), c.width, 1e-3 * c.width) << c.unit;
        EXPECT_NEAR(o.GetDocPageHeight(), c.height, 1e-3 * c.height) << c.unit;
    }
    struct MarginCase {
        UINT anchor;
        WORD from, to;
        double value, x, y;  // FromMarginX and FromMarginY of the value
    };
    // Only anchor 2 adds the margin; 0 and 1 convert the value alone. The margins are in
    // millimetres whatever the units of the value: 1 inch becomes 25.4 mm, plus 10 gives 35.4 for
    // x, plus 25.4 gives 50.8 for y.
    const MarginCase cases[] = {
        {2, OD_MILLIMETER, OD_MILLIMETER, 50, 60, 75.4},
        {1, OD_MILLIMETER, OD_MILLIMETER, 50, 50, 50},
        {2, OD_INCH, OD_MILLIMETER, 1, 35.4, 50.8},
        {2, OD_MILLIMETER, OD_INCH, 0, 10 / 25.4, 1},
        {0, OD_INCH, OD_POINT, 1, 72, 72},
    };
    for (const MarginCase& c : cases) {
        const double x = o.FromMarginX(c.anchor, c.from, c.to, c.value);
        const double y = o.FromMarginY(c.anchor, c.from, c.to, c.value);
        EXPECT_NEAR(x, c.x, 1e-4 * std::max(1.0, c.x)) << c.anchor << " " << c.value;
        EXPECT_NEAR(y, c.y, 1e-4 * std::max(1.0, c.y)) << c.anchor << " " << c.value;
        // ToMargin takes the margin off again: the plain conversion.
        EXPECT_NEAR(o.ToMarginX(c.anchor, c.to, c.to, x), o.FromMarginX(1, c.from, c.to, c.value), 1e-4);
        EXPECT_NEAR(o.ToMarginY(c.anchor, c.to, c.to, y), o.FromMarginY(1, c.from, c.to, c.value), 1e-4);
    }
}
