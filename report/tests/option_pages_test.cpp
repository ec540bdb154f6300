// The report's own pages of the component property sheet, driven while
// their sheet runs: the image page of a frame (switches, magnification,
// scale bar, the frame line shared with the line page), the template page
// over a mixed selection, the field page of a spreadsheet cell and the file
// page of a table. Each reads its components, OK gives one undoable
// command, and undo gives the page back its stored bytes. Also the pages
// the properties command adds, and Save Text Defaults (1612).
#include "component_properties_command.h"
#include "component_sheet.h"
#include "diagram_component.h"
#include "edited_document.h"
#include "field_component.h"
#include "field_opt_page.h"
#include "filename_opt_page.h"
#include "image_frame.h"
#include "image_opt_page.h"
#include "picture_support.h"
#include "record_component.h"
#include "report_fixture.h"
#include "report_image_prop_command.h"
#include "report_property_commands.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "report_source_commands.h"
#include "sheet_tabs.h"
#include "shell_command.h"
#include "table_component.h"
#include "template_opt_page.h"
#include "text_attributes.h"
#include "text_component.h"
#include "text_defaults_command.h"

#include <drawkit/comp_pages.h>
#include <gtest/gtest.h>
#include <win/modal_answers.h>
#include <zylutil/profile.h>
#include <zylutil/units.h>

#include <optional>
#include <string>
#include <vector>

using namespace reptest;

namespace {

int valueOf(const CODComponent& c, DWORD id) {
    int value = -1;
    return c.GetValue(id, value) ? value : -1;
}

// An image frame on the page: no picture, a picture, or a calibrated
// picture (1000 x 800 pixels of 0.1 um).
CZylReportImage* addFrame(CZylReportModel& model, const CRect& r, bool calibrated = false) {
    auto* frame = new CZylReportImage;
    frame->CreateParts(r.left, r.top, r.right, r.bottom);
    if (calibrated) {
        frame->GetPicture()->SetDIB(pictest::makePicture(1000, 800, 24));
        RepFrameCalibration c;
        c.width = 1000;
        c.height = 800;
        c.pixelSizeX = c.pixelSizeY = 0.1;
        untSet(&c.unitX, KPX_UNIT_METRE, -6, 1);
        c.unitY = c.unitX;
        frame->SetCalibration(c);
        frame->RecalcLayout(0);
    }
    model.CODModel::InsertComponent(static_cast<CODComponent*>(frame));
    return frame;
}

// A sheet of the given kit pages on the controller's selection, with the
// report's page put first as the properties command does.
struct SheetWithPage {
    SheetWithPage(EditedDocument& edited, CPropertyPage& page, DWORD mask = 0)
        : sheet(&edited.controller.GetSelection(), &edited.view.GetViewport(), "Properties", mask, nullptr, 0,
                &edited.doc.GetModel(), &edited.controller) {
        sheet.AddPage(&page);
    }
    CZylCompPropSheet sheet;
};

void click(HWND page, int id) { SendDlgItemMessage(page, id, BM_CLICK, 0, 0); }

UINT state(HWND page, int id) { return IsDlgButtonChecked(page, id); }

std::string text(HWND page, int id) {
    char buffer[256] = "";
    GetDlgItemText(page, id, buffer, sizeof buffer);
    return buffer;
}

void chooseItem(HWND page, int combo, int index) {
    SendDlgItemMessage(page, combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(GetDlgItem(page, combo)));
}

// The macro command OK ran holds exactly one command of the kind.
template <class Command>
bool ranOne(CZylReportModel& model) {
    auto* macro = dynamic_cast<CODMacroCommand*>(model.GetLastCommand());
    if (!macro || macro->GetCommandCount() != 1) return false;
    return dynamic_cast<Command*>(macro->GetCommand(0)) != nullptr;
}

// A record group waits in the model's queue while it lives.
struct QueuedRecords {
    explicit QueuedRecords(CZylReportModel& queueOf) : model(queueOf) { model.GetRecordQueue().AddEntry(&waiting); }
    ~QueuedRecords() { model.GetRecordQueue().RemoveAll(); }
    CZylReportModel& model;
    CZylReportRecord waiting;
};

}  // namespace

// ---- the image page ----

// The page shows the frame's switches and scale bar; a frame without Z
// data offers no Z scale. Switches changed and another bar chosen reach
// the frame by OK as one command; one undo gives back the page's bytes.
TEST(ImagePage, ReadsTheFrameAndAppliesOneUndoableCommand) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportImage* frame = addFrame(model, CRect(100, 100, 1100, 900), true);
    frame->SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
    frame->SetValue(REP_PROP_SCALE_BAR_STYLE, 2);
    frame->SetValue(REP_PROP_NO_Z_SCALE, 1);
    // Laid out as every change of its settings lays it out.
    frame->RecalcLayout(0);
    frame->UpdateDetailZooms(TRUE, FALSE);
    const int keptStyle = repGetDefaultScaleBarStyle();
    edited.controller.Select(frame, FALSE);
    const std::vector<BYTE> before = storedPage(model);
    CImageOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(state(p, kImageMagnificationBox), UINT(BST_CHECKED));
        EXPECT_EQ(state(p, kImageXScaleBox), UINT(BST_UNCHECKED));
        EXPECT_EQ(state(p, kImageOutlineBox), UINT(BST_UNCHECKED));
        EXPECT_EQ(SendDlgItemMessage(p, kImageScaleBarList, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(p, kImageScaleBarList, CB_GETCOUNT, 0, 0), 3);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, kImageZScaleBox))) << "no Z data";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, kImageMagnificationList))) << "no fixed magnification";
        EXPECT_EQ(SendDlgItemMessage(p, kImageMagnificationList, CB_GETCOUNT, 0, 0), kImageMagnificationCount);
        EXPECT_FALSE(page.IsChanged());
        click(p, kImageMagnificationBox);
        click(p, kImageXScaleBox);
        click(p, kImageOutlineBox);
        chooseItem(p, kImageScaleBarList, 0);
        EXPECT_TRUE(page.IsChanged());
        return int(IDOK);
    });
    EXPECT_EQ(valueOf(*frame, REP_PROP_SHOW_MAGNIFICATION), 0);
    EXPECT_EQ(valueOf(*frame, REP_PROP_SHOW_X_SCALE), 1);
    EXPECT_EQ(valueOf(*frame, REP_PROP_SHOW_OUTLINE), 1);
    EXPECT_EQ(valueOf(*frame, REP_PROP_SCALE_BAR_STYLE), 0);
    EXPECT_TRUE(ranOne<CZylReportImagePropCommand>(model));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo()) << "one command";
    EXPECT_EQ(storedPage(model), before);
    repSetDefaultScaleBarStyle(keptStyle);
}

// Entries of the fixed magnification: ratios and numbers, the user's
// separator; none, 0 and a ratio with a 0 are no magnification.
TEST(ImagePage, MagnificationEntries) {
    const struct {
        const char* typed;
        double value;
    } cases[] = {{"20 : 1", 20}, {"1 : 250", 0.004}, {"1:5", 0.2}, {"12.5", 12.5}, {"", 0}, {"  ", 0}, {"0", 0},
                 {"0 : 1", 0}, {"1 : 0", 0}, {"abc", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CImageOptPage::ParseMagnification(c.typed), c.value) << c.typed;
}

// A fixed magnification typed as 1 : 250 is accepted as 0.004, shown in
// the frame's own form and, by OK, fixed for the frame; 0 and an empty
// entry are refused while the page is shown. The list offers eleven
// magnifications of the series around the frame's own.
TEST(ImagePage, FixedMagnificationTypedAsARatio) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportImage* frame = addFrame(model, CRect(100, 100, 1100, 900));
    edited.controller.Select(frame, FALSE);
    CImageOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        // Without a picture the list goes from 1 : 20 up the series.
        char first[32] = "", last[32] = "";
        SendDlgItemMessage(p, kImageMagnificationList, CB_GETLBTEXT, 0, LPARAM(first));
        SendDlgItemMessage(p, kImageMagnificationList, CB_GETLBTEXT, kImageMagnificationCount - 1, LPARAM(last));
        EXPECT_STREQ(first, "1 : 20");
        EXPECT_STREQ(last, "100 : 1");
        click(p, kImageFixedBox);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, kImageMagnificationList)));
        for (const char* refused : {"0", ""}) {
            SetDlgItemText(p, kImageMagnificationList, refused);
            EXPECT_FALSE(page.ValidateInput(FALSE)) << refused;
        }
        SetDlgItemText(p, kImageMagnificationList, "1 : 250");
        EXPECT_TRUE(page.ValidateInput(FALSE));
        EXPECT_EQ(text(p, kImageMagnificationList), "1 : 250");
        return int(IDOK);
    });
    EXPECT_DOUBLE_EQ(frame->GetFixedMagnification(), 0.004);
    EXPECT_EQ(valueOf(*frame, REP_PROP_FIXED_MAGNIFICATION), 1);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(frame->GetFixedMagnification(), 0);
    EXPECT_EQ(valueOf(*frame, REP_PROP_FIXED_MAGNIFICATION), 0);
}

// A calibrated picture: the list is built around the magnification it
// shows, and the frame's fixed magnification is shown in the field.
TEST(ImagePage, CalibratedFrameShowsItsFixedMagnification) {
    EditedDocument edited;
    CZylReportImage* frame = addFrame(edited.doc.GetModel(), CRect(100, 100, 1100, 900), true);
    frame->SetFixedMagnification(500);
    edited.controller.Select(frame, FALSE);
    CImageOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(text(p, kImageMagnificationList), "500 : 1");
        const LRESULT chosen = SendDlgItemMessage(p, kImageMagnificationList, CB_GETCURSEL, 0, 0);
        EXPECT_GE(chosen, 0) << "the fixed or the shown magnification is among the entries";
        return int(IDCANCEL);
    });
    EXPECT_FALSE(edited.doc.GetModel().CanUndo());
}

// Two frames selected: the page stays as its template has it and gives no
// command.
TEST(ImagePage, TwoFramesLeaveThePageAsItIs) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportImage* a = addFrame(model, CRect(100, 100, 600, 500));
    CZylReportImage* b = addFrame(model, CRect(700, 100, 1200, 500));
    a->SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
    edited.controller.Select(a, FALSE);
    edited.controller.Select(b, TRUE);
    CImageOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        EXPECT_EQ(state(page.m_hWnd, kImageMagnificationBox), UINT(BST_UNCHECKED));
        EXPECT_EQ(SendDlgItemMessage(page.m_hWnd, kImageScaleBarList, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(page.CreateCommand(), nullptr);
        return int(IDOK);
    });
    EXPECT_EQ(valueOf(*a, REP_PROP_SHOW_MAGNIFICATION), 1);
    EXPECT_FALSE(model.CanUndo());
}

// The frame line is one state on two pages: clicking it on the image page
// ticks or clears the line page's no-line box, and the line page's box
// sets it back.
TEST(ImagePage, FrameLineFollowsTheLinePage) {
    EditedDocument edited;
    CZylReportImage* frame = addFrame(edited.doc.GetModel(), CRect(100, 100, 1100, 900));
    edited.controller.Select(frame, FALSE);
    CImageOptPage page;
    SheetWithPage open(edited, page, OD_PAGE_LINE);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        CPropertyPage* line = sheet.GetLinePage();
        EXPECT_TRUE(line && sheet.SetActivePage(line));
        if (!line) return int(IDCANCEL);
        EXPECT_EQ(state(line->m_hWnd, kOdLineOff), UINT(BST_CHECKED)) << "the frame shows no line";
        EXPECT_TRUE(sheet.SetActivePage(&page));
        click(page.m_hWnd, kImageOutlineBox);
        EXPECT_EQ(state(line->m_hWnd, kOdLineOff), UINT(BST_UNCHECKED));
        EXPECT_TRUE(sheet.SetActivePage(line));
        click(line->m_hWnd, kOdLineOff);
        EXPECT_TRUE(sheet.SetActivePage(&page));
        EXPECT_EQ(state(page.m_hWnd, kImageOutlineBox), UINT(BST_UNCHECKED));
        return int(IDCANCEL);
    });
}

// ---- the template page ----

// A template component and a free one, selected; `fixed` gives their
// fixed-in-place marks.
struct MarkedBoxes {
    MarkedBoxes(EditedDocument& edited, int memberFixed, int freeFixed) {
        CZylReportModel& model = edited.doc.GetModel();
        model.InsertComponent(member);
        model.InsertComponent(free);
        member->SetValue(REP_PROP_FIXED, 1);
        free->SetValue(REP_PROP_FIXED, 0);
        member->SetValue(REP_PROP_TEMPLATE_FIXED, memberFixed);
        free->SetValue(REP_PROP_TEMPLATE_FIXED, freeFixed);
        edited.controller.Select(member, FALSE);
        edited.controller.Select(free, TRUE);
    }
    CODRectComponent* member = new CODRectComponent(CRect(0, 0, 100, 100));
    CODRectComponent* free = new CODRectComponent(CRect(200, 0, 300, 100));
};

// A selection of a template component and a free one shows the template
// box undetermined and keeps the fixed box from use; cleared, the box
// lets the fixed box fix both in place. OK is one command; one undo gives
// back the page's bytes.
TEST(TemplatePage, MixedTemplateStateAndFixingInPlace) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    MarkedBoxes boxes(edited, 0, 0);
    const std::vector<BYTE> before = storedPage(model);
    CTemplateOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(state(p, kTemplateComponentBox), UINT(BST_INDETERMINATE));
        EXPECT_EQ(state(p, kFixedInPlaceBox), UINT(BST_UNCHECKED));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, kTemplateComponentBox)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, kFixedInPlaceBox)));
        click(p, kTemplateComponentBox);
        EXPECT_EQ(state(p, kTemplateComponentBox), UINT(BST_UNCHECKED));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, kFixedInPlaceBox)));
        click(p, kFixedInPlaceBox);
        return int(IDOK);
    });
    for (CODRectComponent* c : {boxes.member, boxes.free}) {
        EXPECT_EQ(valueOf(*c, REP_PROP_FIXED), 0);
        EXPECT_EQ(valueOf(*c, REP_PROP_TEMPLATE_FIXED), 1);
    }
    EXPECT_TRUE(ranOne<CZylReportStatFixPropCommand>(model));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(storedPage(model), before);
}

// On a document's own page the template box stays undetermined and
// disabled; fixing both in place passes its state on (2), which leaves
// the template marks as they were.
TEST(TemplatePage, DocumentPagePassesTheUndeterminedState) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    model.SetReportType("Document");
    MarkedBoxes boxes(edited, 1, 0);
    CTemplateOptPage page;
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(state(p, kTemplateComponentBox), UINT(BST_INDETERMINATE));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, kTemplateComponentBox)));
        EXPECT_EQ(state(p, kFixedInPlaceBox), UINT(BST_INDETERMINATE));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, kFixedInPlaceBox)));
        click(p, kFixedInPlaceBox);  // undetermined, clear, ticked
        click(p, kFixedInPlaceBox);
        EXPECT_EQ(state(p, kFixedInPlaceBox), UINT(BST_CHECKED));
        return int(IDOK);
    });
    EXPECT_EQ(valueOf(*boxes.member, REP_PROP_FIXED), 1);
    EXPECT_EQ(valueOf(*boxes.free, REP_PROP_FIXED), 0);
    EXPECT_EQ(valueOf(*boxes.free, REP_PROP_TEMPLATE_FIXED), 1);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(valueOf(*boxes.free, REP_PROP_TEMPLATE_FIXED), 0);
}

// ---- the field page ----

CZylReportField* addField(CZylReportModel& model, int32_t type) {
    auto* field = new CZylReportField;
    field->Create(CRect(100, 100, 900, 200), 0);
    field->SetFieldName("Cell", TRUE);
    field->SetFieldType(type);
    field->SetSheetCell("results*.xls", 3, 2);
    model.CODModel::InsertComponent(field);
    return field;
}

// A spreadsheet cell's field shows its text, document, row and column;
// new ones reach the field by OK as one command, and undo gives back the
// page's bytes.
TEST(FieldPage, SpreadsheetCellFieldChangesByOneUndoableCommand) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportField* field = addField(model, REP_FIELD_SHEET_CELL);
    edited.controller.Select(field, FALSE);
    const std::vector<BYTE> before = storedPage(model);
    CFieldOptPage page;
    page.SetField(field);
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(text(p, kFieldTextEdit), "<Cell>");
        EXPECT_EQ(text(p, kFieldSourceEdit), "results*.xls");
        EXPECT_EQ(text(p, kFieldRowEdit), "3");
        EXPECT_EQ(text(p, kFieldColumnEdit), "2");
        for (int id : {kFieldTextEdit, kFieldSourceEdit, kFieldRowEdit, kFieldColumnEdit})
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, id))) << id;
        SetDlgItemText(p, kFieldTextEdit, "12.5");
        SetDlgItemText(p, kFieldSourceEdit, "totals.xls");
        SetDlgItemText(p, kFieldRowEdit, "-2");
        SetDlgItemText(p, kFieldColumnEdit, "7");
        return int(IDOK);
    });
    EXPECT_EQ(field->GetValuePart()->GetText(), "12.5");
    EXPECT_EQ(field->GetFilePattern(), "totals.xls");
    EXPECT_EQ(field->GetRow(), -2);
    EXPECT_EQ(field->GetColumn(), 7);
    EXPECT_TRUE(ranOne<CZylReportFieldSourceCommand>(model));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(storedPage(model), before);
}

// A database field: its source and cell are not to be changed; a row or
// column outside the limits is not taken.
TEST(FieldPage, DatabaseFieldOffersOnlyItsText) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportField* field = addField(model, REP_FIELD_TEXT);
    edited.controller.Select(field, FALSE);
    CFieldOptPage page;
    page.SetField(field);
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, kFieldTextEdit)));
        for (int id : {kFieldSourceEdit, kFieldRowEdit, kFieldColumnEdit})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, id))) << id;
        SetDlgItemText(p, kFieldColumnEdit, "0");
        return int(IDOK);
    });
    EXPECT_EQ(field->GetColumn(), 2) << "column 0 is outside the limits";
    EXPECT_FALSE(model.CanUndo()) << "nothing changed";
}

// ---- the file page ----

// A table shows its file and area; a new area within the limits reaches
// it by OK as one command (more than 50 rows are not taken), and undo
// gives back the page's bytes.
TEST(FilenamePage, TableAreaChangesByOneUndoableCommand) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* table = new CZylReportTableComponent;
    model.CODModel::InsertComponent(static_cast<CODComponent*>(table));
    table->Create(CRect(100, 100, 1100, 600));
    table->m_filePattern = "sheet*.xls";
    table->m_firstRow = 2;
    table->m_firstColumn = 3;
    table->m_rowCount = 10;
    table->m_columnCount = 4;
    edited.controller.Select(table, FALSE);
    const std::vector<BYTE> before = storedPage(model);
    CFilenameOptPage page;
    page.SetComponent(table);
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(text(p, kFileNameEdit), "sheet*.xls");
        const std::vector<std::string> area = {text(p, kTableFirstRowEdit), text(p, kTableFirstColumnEdit),
                                               text(p, kTableRowCountEdit), text(p, kTableColumnCountEdit)};
        EXPECT_EQ(area, (std::vector<std::string>{"2", "3", "10", "4"}));
        for (int id = kTableFirstRowEdit; id <= kTableLastAreaLabel; ++id)
            EXPECT_TRUE(GetWindowLong(GetDlgItem(p, id), GWL_STYLE) & WS_VISIBLE) << id;
        SetDlgItemText(p, kFileNameEdit, "other.xls");
        SetDlgItemText(p, kTableFirstRowEdit, "-5");
        SetDlgItemText(p, kTableRowCountEdit, "60");
        SetDlgItemText(p, kTableColumnCountEdit, "20");
        return int(IDOK);
    });
    EXPECT_EQ(table->m_filePattern, "other.xls");
    EXPECT_EQ(table->m_firstRow, -5);
    EXPECT_EQ(table->m_rowCount, 10) << "60 rows are more than a table holds";
    EXPECT_EQ(table->m_columnCount, 20);
    EXPECT_TRUE(ranOne<CZylReportFileSourceCommand>(model));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(storedPage(model), before);
}

// A diagram shows its file name only.
TEST(FilenamePage, DiagramHidesTheArea) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* diagram = new CZylReportDiagramComponent;
    diagram->Create(CRect(100, 100, 600, 500));
    diagram->SetDocumentPattern("plot.zdg");
    model.InsertComponent(diagram);
    edited.controller.Select(diagram, FALSE);
    CFilenameOptPage page;
    page.SetComponent(diagram);
    SheetWithPage open(edited, page);
    runModal(open.sheet, [&](HWND) {
        const HWND p = page.m_hWnd;
        EXPECT_EQ(text(p, kFileNameEdit), "plot.zdg");
        for (int id = kTableFirstRowEdit; id <= kTableLastAreaLabel; ++id)
            EXPECT_FALSE(GetWindowLong(GetDlgItem(p, id), GWL_STYLE) & WS_VISIBLE) << id;
        SetDlgItemText(p, kFileNameEdit, "other.zdg");
        return int(IDOK);
    });
    EXPECT_EQ(diagram->GetDocumentPattern(), "other.zdg");
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(diagram->GetDocumentPattern(), "plot.zdg");
}

// ---- the pages the properties command adds ----

// The report's pages come first: the image page for a frame, the field
// page for a field while record groups wait, the template page always and
// the position page for one component.
TEST(OptionPages, PropertiesCommandAddsThePagesOfTheComponent) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportImage* frame = addFrame(model, CRect(100, 100, 1100, 900));
    CZylReportField* field = addField(model, REP_FIELD_SHEET_CELL);
    const struct {
        CODComponent* component;
        bool queued;
        std::vector<std::string> first;
    } cases[] = {
        {frame, false, {"Image", "Template", "Position and Size"}},
        {field, false, {"Template", "Position and Size"}},
        {field, true, {"Field", "Template", "Position and Size"}},
    };
    for (const auto& c : cases) {
        std::optional<QueuedRecords> queued;
        if (c.queued) queued.emplace(model);
        edited.controller.Select(c.component, FALSE);
        std::vector<std::string> tabs;
        struct Seen {
            std::vector<std::string>* tabs;
        } seen{&tabs};
        winSetModalDialogHandler(
            [](HWND sheet, void* context) {
                *static_cast<Seen*>(context)->tabs = tabTexts(sheet);
                return int(IDCANCEL);
            },
            &seen);
        EXPECT_EQ(repShowComponentProperties(), 1);
        winSetModalDialogHandler(nullptr, nullptr);
        ASSERT_GE(tabs.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(tabs.begin(), tabs.begin() + long(c.first.size())), c.first);
    }
}

// ---- Save Text Defaults (1612) ----

// Every key of the text defaults, gone before and after the test.
struct NoTextDefaults {
    NoTextDefaults() { clear(); }
    ~NoTextDefaults() { clear(); }
    static void clear() {
        for (const char* key :
             {"TextDefaultFontFaceName", "TextDefaultFontPointSize", "TextDefaultFontColor", "TextDefaultFontWeight",
              "TextDefaultFontItalic", "TextDefaultFontUnderline", "TextDefaultFontStrikeout", "TextDefaultHorzAlignment",
              "TextDefaultVertAlignment", "TextDefaultMultiline", "TextDefaultWordbreak", "TextDefaultLineTransparent",
              "TextDefaultLineColor", "TextDefaultLineWidth", "TextDefaultLineStyle", "TextDefaultFillTransparent",
              "TextDefaultFillColor", "TextDefaultFillBkColor", "TextDefaultFillBkMode", "TextDefaultFillStyle",
              "TextDefaultFillHatch"})
            appWriteProfileString("Report", key, nullptr, 0);
    }
};

LRESULT saveTextDefaults(bool askState) { return runShellCommand(&repOnSaveTextDefaults, 1612, askState); }

// Offered for a selected text on a page that may be edited; not for an
// image frame, not on a locked page unless the edit flag is set, not
// without a report. Asking for the state stores nothing.
TEST(SaveTextDefaults, OfferedForATextOnAnEditablePage) {
    NoTextDefaults none;
    EXPECT_EQ(saveTextDefaults(true), LRESULT(HOSASTATE_DISABLED)) << "no report";
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* text = new CZylReportTextComponent;
    text->SetRect(CRect(100, 100, 900, 300));
    text->SetText("Label");
    model.InsertComponent(text);
    CZylReportImage* frame = addFrame(model, CRect(100, 400, 900, 900));
    const struct {
        CODComponent* first;
        bool locked, editFlag;
        LRESULT state;
    } cases[] = {
        {text, false, false, HOSASTATE_ENABLED},
        {frame, false, false, HOSASTATE_DISABLED},
        {text, true, false, HOSASTATE_DISABLED},
        {text, true, true, HOSASTATE_ENABLED},
    };
    for (const auto& c : cases) {
        edited.controller.Select(c.first, FALSE);
        model.GetEditProperties()->SetReadOnly(c.locked);
        model.SetEditFlag(c.editFlag);
        EXPECT_EQ(saveTextDefaults(true), c.state) << c.locked << c.editFlag;
    }
    model.GetEditProperties()->SetReadOnly(FALSE);
    model.SetEditFlag(FALSE);
    EXPECT_EQ(profileValue("TextDefaultFontFaceName"), "<missing>") << "a state query carries nothing out";
    edited.controller.Select(frame, FALSE);
    EXPECT_EQ(saveTextDefaults(false), 1) << "nothing stored for a frame";
    EXPECT_EQ(profileValue("TextDefaultFontFaceName"), "<missing>");
}

// The selected text's font, alignment and frame line go to the profile
// (read back with crudini); a new text takes them.
TEST(SaveTextDefaults, NewTextsTakeTheStoredAttributes) {
    NoTextDefaults none;
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* text = new CZylReportTextComponent;
    text->SetRect(CRect(100, 100, 900, 300));
    text->SetText("Label");
    text->InitDefaults();
    repSetTextFace(*text, "DejaVu Serif");
    repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 14);
    repSetTextAttribute(*text, REP_TEXT_HORZ_ALIGNMENT, 2);
    repSetTextAttribute(*text, REP_TEXT_LINE_TRANSPARENT, 0);
    repSetTextAttribute(*text, REP_TEXT_LINE_COLOR, int(RGB(0, 0, 255)));
    model.InsertComponent(text);
    edited.controller.Select(text, FALSE);
    EXPECT_EQ(saveTextDefaults(false), 1);
    EXPECT_EQ(profileValue("TextDefaultFontFaceName"), "DejaVu Serif");
    EXPECT_EQ(profileValue("TextDefaultFontPointSize"), "14");
    EXPECT_EQ(profileValue("TextDefaultHorzAlignment"), "2");
    EXPECT_EQ(profileValue("TextDefaultLineTransparent"), "0");
    EXPECT_EQ(profileValue("TextDefaultLineColor"), std::to_string(RGB(0, 0, 255)));

    CZylReportTextComponent fresh;
    fresh.InitDefaults();
    CString face;
    int size = 0, alignment = -1, transparent = -1;
    EXPECT_TRUE(repGetTextFace(fresh, face) && face == "DejaVu Serif");
    EXPECT_TRUE(repGetTextAttribute(fresh, REP_TEXT_POINT_SIZE, size) && size == 14);
    EXPECT_TRUE(repGetTextAttribute(fresh, REP_TEXT_HORZ_ALIGNMENT, alignment) && alignment == 2);
    EXPECT_TRUE(repGetTextAttribute(fresh, REP_TEXT_LINE_TRANSPARENT, transparent) && transparent == 0);
}
