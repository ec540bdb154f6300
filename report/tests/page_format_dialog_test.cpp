// The page format dialog, driven while it runs on an open report: a change
// of unit converts the values shown, changed left and top margins move the
// components anchored to the margins, and OK writes the options.
#include "component_properties_command.h"
#include "edited_document.h"
#include "page_format_dialog.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <win/user.h>

#include <gtest/gtest.h>

#include <string>

using namespace reptest;

namespace {

constexpr WORD kInch = 0, kMillimetre = 4;

// Millimetres, A4 portrait, margins 20/10/15/12 mm, grid 5 mm; the
// module's options come back afterwards.
struct PageOptions {
    PageOptions() : saved(repGetModule().m_options) {
        CZylReportOptions& o = repGetModule().m_options;
        o.DocumentUnit = kMillimetre;
        o.GridUnit = kMillimetre;
        o.PageSize = 9;
        o.PageOrientation = 1;
        o.PrinterMarginsValid = 0;
        o.LeftMargin = 20;
        o.RightMargin = 10;
        o.TopMargin = 15;
        o.BottomMargin = 12;
        o.GridDistanceX = 5;
        o.GridDistanceY = 4;
        o.DefaultAnchorMode = 1;
        o.DocumentAutoZ = 0;
    }
    ~PageOptions() { repGetModule().m_options = saved; }
    CZylReportOptions saved;
};

double shown(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return std::stod(text);
}

std::string textOf(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Chooses the entry whose item data is `data`, as the user does.
void choose(HWND dialog, int id, DWORD_PTR data) {
    const HWND box = GetDlgItem(dialog, id);
    const int count = int(SendMessage(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (DWORD_PTR(SendMessage(box, CB_GETITEMDATA, WPARAM(i), 0)) == data) {
            SendMessage(box, CB_SETCURSEL, WPARAM(i), 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(box));
            return;
        }
    ADD_FAILURE() << "no entry " << data << " in " << id;
}

void runPageFormat(const std::function<int(HWND)>& step) {
    CRepPageFormatDlg dialog;
    runModal(dialog, step);
}

CODRectComponent* addBox(CZylReportModel& model, const CRect& bounds, int anchor) {
    auto* box = new CODRectComponent;
    box->SetRect(bounds);
    box->SetValue(REP_PROP_ANCHOR_MODE, anchor);
    model.InsertComponent(box);
    return box;
}

}  // namespace

// Millimetres to inches and back: the margins and grid distances shown
// follow, and come back (up to rounding); the labels name the unit.
TEST(PageFormatDialog, SwitchingTheUnitKeepsTheValues) {
    PageOptions options;
    EditedDocument edited;
    runPageFormat([](HWND dialog) {
        const int fields[] = {kPfLeft, kPfRight, kPfTop, kPfBottom, kPfGridX, kPfGridY};
        const double millimetres[] = {20, 10, 15, 12, 5, 4};
        for (size_t i = 0; i < std::size(fields); ++i) EXPECT_NEAR(shown(dialog, fields[i]), millimetres[i], 1e-6);
        EXPECT_EQ(textOf(dialog, 197), "Millimetre");
        choose(dialog, kPfUnit, kInch);
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_NEAR(shown(dialog, fields[i]), millimetres[i] / 25.4, 1e-5) << fields[i];
        for (int label : {174, 175, 197, 198, 199, 200}) EXPECT_EQ(textOf(dialog, label), "Inch") << label;
        // The picture of the dialog, to be looked at.
        EXPECT_TRUE(winRenderWindowToImage(dialog, scratchPath("page_format.png").c_str()));
        choose(dialog, kPfUnit, kMillimetre);
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_NEAR(shown(dialog, fields[i]), millimetres[i], 1e-4) << fields[i];
        EXPECT_EQ(textOf(dialog, 200), "Millimetre");
        return int(IDCANCEL);
    });
    EXPECT_EQ(repGetModule().m_options.DocumentUnit, kMillimetre);
    EXPECT_EQ(repGetModule().m_options.LeftMargin, 20);
}

// New left and top margins move the components anchored to the margins by
// the difference; those anchored to the paper stay.
TEST(PageFormatDialog, ChangedMarginsMoveTheComponentsAnchoredToThem) {
    PageOptions options;
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* paper = addBox(model, CRect(300, 400, 800, 700), 1);
    CODRectComponent* margins = addBox(model, CRect(300, 400, 800, 700), 2);
    runPageFormat([](HWND dialog) {
        SetDlgItemText(dialog, kPfLeft, "32.5");
        SetDlgItemText(dialog, kPfTop, "10");
        return int(IDOK);
    });
    EXPECT_EQ(paper->GetBounds(), CRect(300, 400, 800, 700));
    EXPECT_EQ(margins->GetBounds(), CRect(425, 350, 925, 650));
    EXPECT_DOUBLE_EQ(repGetModule().m_options.LeftMargin, 32.5);
    EXPECT_DOUBLE_EQ(repGetModule().m_options.TopMargin, 10);
}

// Cancel changes nothing; OK writes unit, paper, orientation, margins in
// millimetres, grid, rulers, border and numbers.
TEST(PageFormatDialog, OkWritesTheOptions) {
    PageOptions options;
    EditedDocument edited;
    CZylReportOptions& o = repGetModule().m_options;
    runPageFormat([](HWND dialog) {
        SetDlgItemText(dialog, kPfLeft, "1");
        return int(IDCANCEL);
    });
    EXPECT_EQ(o.LeftMargin, 20);
    runPageFormat([](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kPfScaleDecimals, CB_GETCURSEL, 0, 0), 0);
        choose(dialog, kPfUnit, kInch);
        choose(dialog, kPfOrientation, 2);
        choose(dialog, kPfPaper, 8);
        SetDlgItemText(dialog, kPfRight, "0.5");
        SetDlgItemText(dialog, kPfGridX, "0.25");
        SetDlgItemText(dialog, kPfFirstPage, "5");
        SetDlgItemText(dialog, kPfFirstAutoNumber, "-3");
        CheckDlgButton(dialog, kPfShowGrid, BST_UNCHECKED);
        CheckDlgButton(dialog, kPfSnap, BST_UNCHECKED);
        CheckDlgButton(dialog, kPfHRuler, BST_UNCHECKED);
        CheckDlgButton(dialog, kPfBorder, BST_UNCHECKED);
        return int(IDOK);
    });
    EXPECT_EQ(o.DocumentUnit, kInch);
    EXPECT_EQ(o.PageOrientation, 2u);
    EXPECT_EQ(o.PageSize, 8u);
    EXPECT_NEAR(o.RightMargin, 12.7, 1e-4);
    EXPECT_NEAR(o.LeftMargin, 20, 1e-4);
    EXPECT_NEAR(o.GridDistanceX, 0.25, 1e-6);
    EXPECT_EQ(o.FirstPageNumber, 5u);
    EXPECT_EQ(int(o.FirstAutoNumber), -3);
    EXPECT_EQ(o.ShowGrid, 0u);
    EXPECT_EQ(o.SnapToGrid, 0u);
    EXPECT_EQ(o.ShowHRuler, 0u);
    EXPECT_EQ(o.ShowVRuler, 1u);
    EXPECT_EQ(o.ShowBorder, 0u);
    EXPECT_FALSE(edited.view.GetViewport().IsGridVisible());
}

// Properties on a locked page show the page format: 1 after OK, 0 after
// Cancel.
TEST(PageFormatDialog, PropertiesOnALockedPageShowThePageFormat) {
    PageOptions options;
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    edited.controller.Select(addBox(model, CRect(300, 400, 800, 700), 1), FALSE);
    model.GetEditProperties()->SetReadOnly(TRUE);
    for (const int button : {IDOK, IDCANCEL}) {
        struct Seen {
            int button;
            bool pageFormat = false;
        } seen{button};
        winSetModalDialogHandler(
            [](HWND dialog, void* context) {
                auto* s = static_cast<Seen*>(context);
                s->pageFormat = GetDlgItem(dialog, kPfUnit) != nullptr;
                return s->button;
            },
            &seen);
        const LRESULT result = repShowComponentProperties();
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(result, button == IDOK ? 1 : 0);
        EXPECT_TRUE(seen.pageFormat) << button;
    }
    model.GetEditProperties()->SetReadOnly(FALSE);
}
