// The position and size page, driven while its sheet runs: the shown
// values follow the anchor, a line of no height cannot be given one,
// different anchor modes show none, and confirming moves and sizes the
// selection as one undoable command.
#include "component_sheet.h"
#include "edited_document.h"
#include "format_property_page.h"
#include "line_component.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <gtest/gtest.h>

#include <string>

using namespace reptest;

namespace {

// The report options of a test: millimetres, paper anchor by default and
// margins of 20 mm left and 15 mm top; the module's options come back
// afterwards.
struct MillimetreOptions {
    MillimetreOptions() : saved(snapshot()) {
        CZylReportOptions& o = repGetModule().m_options;
        o.DocumentUnit = 4;
        o.DefaultAnchorMode = 1;
        o.LeftMargin = 20;
        o.TopMargin = 15;
    }
    ~MillimetreOptions() {
        CZylReportOptions& o = repGetModule().m_options;
        o.DocumentUnit = saved.unit;
        o.DefaultAnchorMode = saved.anchor;
        o.LeftMargin = saved.left;
        o.TopMargin = saved.top;
    }
    struct Saved {
        WORD unit;
        UINT anchor;
        double left, top;
    };
    static Saved snapshot() {
        const CZylReportOptions& o = repGetModule().m_options;
        return {o.DocumentUnit, o.DefaultAnchorMode, o.LeftMargin, o.TopMargin};
    }
    Saved saved;
};

CODRectComponent* addBox(CZylReportModel& model, const CRect& bounds) {
    auto* box = new CODRectComponent;
    box->SetRect(bounds);
    model.InsertComponent(box);
    return box;
}

// The number the field shows.
double shown(HWND page, int id) {
    char text[64] = "";
    GetDlgItemText(page, id, text, sizeof text);
    return std::stod(text);
}

void chooseAnchor(HWND page, int index) {
    SendDlgItemMessage(page, kFormatAnchor, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(kFormatAnchor, CBN_SELCHANGE), LPARAM(GetDlgItem(page, kFormatAnchor)));
}

// Runs a sheet of the format page alone on the controller's selection;
// `step` drives the page and names the button.
void runFormatPage(EditedDocument& edited, const std::function<int(HWND)>& step) {
    CZylCompPropSheet sheet(&edited.controller.GetSelection(), &edited.view.GetViewport(), "Properties", 0, nullptr, 0,
                            &edited.doc.GetModel(), &edited.controller);
    CFormatPropertyPage page;
    sheet.AddPage(&page);
    runModal(sheet, [&](HWND) { return step(page.m_hWnd); });
}

}  // namespace

// Switching to the margins' corner shows x and y less the margins and,
// confirmed, moves nothing but stores the mode.
TEST(FormatPage, AnchorSwitchShowsMarginRelativeValues) {
    MillimetreOptions options;
    EditedDocument edited;
    CODRectComponent* box = addBox(edited.doc.GetModel(), CRect(300, 400, 800, 700));
    edited.controller.Select(box, FALSE);
    runFormatPage(edited, [](HWND page) {
        EXPECT_DOUBLE_EQ(shown(page, kFormatX), 30);
        EXPECT_DOUBLE_EQ(shown(page, kFormatY), 40);
        EXPECT_DOUBLE_EQ(shown(page, kFormatWidth), 50);
        EXPECT_EQ(SendDlgItemMessage(page, kFormatAnchor, CB_GETCURSEL, 0, 0), 0);
        chooseAnchor(page, 1);
        EXPECT_DOUBLE_EQ(shown(page, kFormatX), 10);
        EXPECT_DOUBLE_EQ(shown(page, kFormatY), 25);
        EXPECT_DOUBLE_EQ(shown(page, kFormatHeight), 30);
        return int(IDOK);
    });
    EXPECT_EQ(box->GetBounds(), CRect(300, 400, 800, 700));
    int mode = 0;
    EXPECT_TRUE(box->GetValue(REP_PROP_ANCHOR_MODE, mode));
    EXPECT_EQ(mode, 2);
    EXPECT_FALSE(edited.doc.GetModel().CanUndo());
}

// A horizontal line has no height to change; a new width moves its
// right-hand point only.
TEST(FormatPage, HorizontalLineKeepsItsZeroHeight) {
    MillimetreOptions options;
    EditedDocument edited;
    auto* line = new CZylReportLineComponent;
    line->Create({CPoint(100, 500), CPoint(400, 500)});
    edited.doc.GetModel().InsertComponent(line);
    edited.controller.Select(line, FALSE);
    runFormatPage(edited, [](HWND page) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kFormatHeight)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kFormatWidth)));
        SetDlgItemText(page, kFormatWidth, "40");
        return int(IDOK);
    });
    const CRect moved = line->GetBounds();
    EXPECT_EQ(moved.left, 100);
    EXPECT_EQ(moved.right, 500);
    EXPECT_EQ(moved.top, 500);
    EXPECT_EQ(moved.Height(), 0);
}

// Two components of different anchor modes show no mode and keep theirs.
TEST(FormatPage, MixedAnchorsShowNoMode) {
    MillimetreOptions options;
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* paper = addBox(model, CRect(0, 0, 100, 100));
    CODRectComponent* margins = addBox(model, CRect(200, 0, 300, 100));
    paper->SetValue(REP_PROP_ANCHOR_MODE, 1);
    margins->SetValue(REP_PROP_ANCHOR_MODE, 2);
    edited.controller.Select(paper, FALSE);
    edited.controller.Select(margins, TRUE);
    runFormatPage(edited, [](HWND page) {
        EXPECT_EQ(SendDlgItemMessage(page, kFormatAnchor, CB_GETCURSEL, 0, 0), CB_ERR);
        return int(IDOK);
    });
    int mode = 0;
    EXPECT_TRUE(paper->GetValue(REP_PROP_ANCHOR_MODE, mode) && mode == 1);
    EXPECT_TRUE(margins->GetValue(REP_PROP_ANCHOR_MODE, mode) && mode == 2);
}

// New position and size by OK are one command; one undo restores both.
TEST(FormatPage, OkMovesAndSizesByOneUndo) {
    MillimetreOptions options;
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* box = addBox(model, CRect(300, 400, 800, 700));
    edited.controller.Select(box, FALSE);
    runFormatPage(edited, [](HWND page) {
        SetDlgItemText(page, kFormatX, "50");
        SetDlgItemText(page, kFormatWidth, "20");
        SetDlgItemText(page, kFormatHeight, "60");
        return int(IDOK);
    });
    EXPECT_EQ(box->GetBounds(), CRect(500, 400, 700, 1000));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(box->GetBounds(), CRect(300, 400, 800, 700));
}
