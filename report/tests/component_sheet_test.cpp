// The component property sheet on a report page, driven as a person does
// while it runs: common and differing values of the selection, a change
// made by OK as one undoable command, the arrow pickers of report lines,
// the mixed type, the page remembered after OK only, and Apply without a
// change leaving nothing to undo.
#include "canvas_png.h"
#include "component_sheet.h"
#include "edited_document.h"
#include "font_page.h"
#include "line_comp_page.h"
#include "line_component.h"
#include "report_comp_pages.h"
#include "report_fixture.h"
#include "report_shell.h"
#include "shell_command.h"
#include "text_attributes.h"
#include "text_component.h"

#include <gtest/gtest.h>
#include <win/modal_answers.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace reptest;

namespace {

CODRectComponent* addBox(CZylReportModel& model, const CRect& bounds, COLORREF colour, int width) {
    auto* box = new CODRectComponent;
    box->SetRect(bounds);
    auto* line = new CODLineProperties;
    line->m_color = colour;
    line->m_width = width;
    box->AddProperty(line);
    model.InsertComponent(box);
    return box;
}

CZylReportLineComponent* addLine(CZylReportModel& model, CPoint from, CPoint to, int start, int end) {
    auto* line = new CZylReportLineComponent;
    line->Create({from, to});
    line->SetStartArrow(start);
    line->SetEndArrow(end);
    model.InsertComponent(line);
    return line;
}

// A sheet on the controller's selection of an edited document.
struct SheetOnPage {
    explicit SheetOnPage(EditedDocument& edited)
        : sheet(&edited.controller.GetSelection(), &edited.view.GetViewport(), "Properties", OD_PAGE_ALL & ~OD_PAGE_EDIT,
                nullptr, 0, &edited.doc.GetModel(), &edited.controller) {}
    CZylCompPropSheet sheet;
};

// Makes the page current as the user's click on its tab does.
void showPage(CPropertySheet& sheet, CPropertyPage* page) { ASSERT_TRUE(sheet.SetActivePage(page)); }

void chooseItem(HWND page, int combo, int index) {
    SendDlgItemMessage(page, combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(GetDlgItem(page, combo)));
}

}  // namespace

// Two rectangles of different line colours and equal widths: the colour is
// not common, the width is. One width change by OK is one command of the
// history, and one undo gives both rectangles their widths back.
TEST(ComponentSheet, CommonValuesAndOneUndoableChange) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* red = addBox(model, CRect(100, 100, 300, 200), RGB(255, 0, 0), 3);
    CODRectComponent* blue = addBox(model, CRect(400, 100, 600, 200), RGB(0, 0, 255), 3);
    edited.controller.Select(red, FALSE);
    edited.controller.Select(blue, TRUE);
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    const INT_PTR answer = runModal(sheet, [&](HWND) {
        const CODLineRecord* record = sheet.GetLineRecord();
        EXPECT_NE(record, nullptr);
        if (!record) return int(IDCANCEL);
        EXPECT_FALSE(record->colourSame);
        EXPECT_TRUE(record->widthSame);
        EXPECT_EQ(record->width, 3);
        showPage(sheet, sheet.GetLinePage());
        SetDlgItemText(sheet.GetLinePage()->m_hWnd, kOdLineWidth, "12");
        return int(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(red->GetLineProperties().m_width, 12);
    EXPECT_EQ(blue->GetLineProperties().m_width, 12);
    EXPECT_EQ(red->GetLineProperties().m_color, RGB(255, 0, 0)) << "colours not touched";
    ASSERT_TRUE(dynamic_cast<CODMacroCommand*>(model.GetLastCommand()));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo()) << "one command";
    EXPECT_EQ(red->GetLineProperties().m_width, 3);
    EXPECT_EQ(blue->GetLineProperties().m_width, 3);
}

// The arrow pickers: report lines show their styles and a chosen style is
// an undoable change; with a rectangle among them the pickers are
// disabled at style 0.
TEST(ComponentSheet, ArrowPickersOfReportLines) {
    struct Case {
        const char* name;
        bool withBox;
        bool enabled;
        int shownEnd;
    };
    for (const Case& c : {Case{"lines", false, true, 2}, Case{"line and rectangle", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        EditedDocument edited;
        CZylReportModel& model = edited.doc.GetModel();
        CZylReportLineComponent* a = addLine(model, {100, 100}, {400, 100}, 1, 2);
        CZylReportLineComponent* b = addLine(model, {100, 300}, {400, 300}, 1, 2);
        edited.controller.Select(a, FALSE);
        edited.controller.Select(c.withBox ? static_cast<CODComponent*>(addBox(model, CRect(0, 0, 50, 50), 0, 1)) : b,
                                 TRUE);
        SheetOnPage open(edited);
        CZylCompPropSheet& sheet = open.sheet;
        runModal(sheet, [&](HWND) {
            showPage(sheet, sheet.GetLinePage());
            const HWND page = sheet.GetLinePage()->m_hWnd;
            const HWND endPicker = GetDlgItem(page, kArrowEndPicker);
            EXPECT_EQ(!!IsWindowEnabled(GetDlgItem(page, kArrowStartPicker)), c.enabled);
            EXPECT_EQ(!!IsWindowEnabled(endPicker), c.enabled);
            EXPECT_EQ(SendMessage(endPicker, CB_GETCOUNT, 0, 0), kArrowStyleCount);
            EXPECT_EQ(int(SendMessage(endPicker, CB_GETCURSEL, 0, 0)), c.shownEnd);
            EXPECT_EQ(sheet.GetLineRecord()->arrowsApply, c.enabled);
            if (c.enabled) chooseItem(page, kArrowEndPicker, 5);
            return int(IDOK);
        });
        EXPECT_EQ(a->GetEndArrow(), c.enabled ? 5 : 2);
        EXPECT_EQ(a->GetStartArrow(), 1);
        EXPECT_EQ(model.CanUndo(), c.enabled) << "only a chosen style is a change";
        if (!c.enabled) continue;
        EXPECT_EQ(b->GetEndArrow(), 5);
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(a->GetEndArrow(), 2);
        EXPECT_EQ(b->GetEndArrow(), 2);
    }
}

// Components of different types show the kit's text for mixed types.
TEST(ComponentSheet, DifferentTypesShowTheMixedText) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    edited.controller.Select(addBox(model, CRect(0, 0, 100, 100), 0, 1), FALSE);
    edited.controller.Select(addLine(model, {0, 200}, {100, 200}, 0, 0), TRUE);
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        showPage(sheet, sheet.GetGeneralPage());
        char type[64] = "";
        GetDlgItemText(sheet.GetGeneralPage()->m_hWnd, kOdTypeText, type, sizeof type);
        EXPECT_STREQ(type, odLoadString(kOdStrMixedTypes).GetString());
        EXPECT_FALSE(sheet.GetGeneralRecord()->typeSame);
        return int(IDCANCEL);
    });
}

// The next sheet on a rectangle opens on the page that was shown when a
// sheet on a rectangle closed with OK; closing with Cancel remembers
// nothing.
TEST(ComponentSheet, PageRememberedAfterOkOnly) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    edited.controller.Select(addBox(model, CRect(0, 0, 100, 100), 0, 1), FALSE);
    auto closeOn = [&](int page, int button) {
        SheetOnPage open(edited);
        int opened = -1;
        runModal(open.sheet, [&](HWND) {
            opened = open.sheet.GetActiveIndex();
            open.sheet.SetActivePage(page);
            return button;
        });
        return opened;
    };
    closeOn(2, IDOK);
    EXPECT_EQ(closeOn(1, IDCANCEL), 2);
    EXPECT_EQ(closeOn(0, IDOK), 2) << "Cancel remembered nothing";
    EXPECT_EQ(closeOn(0, IDCANCEL), 0);
}

// Apply with nothing changed leaves no command; Apply with a change leaves
// one, which Cancel afterwards keeps. The fill colour is offered only while
// there is a fill.
TEST(ComponentSheet, ApplyWithoutChangeLeavesNoCommand) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100), 0, 1);
    edited.controller.Select(box, FALSE);
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        showPage(sheet, sheet.GetFillPage());
        sheet.PressButton(PSBTN_APPLYNOW);
        EXPECT_FALSE(model.CanUndo());
        EXPECT_TRUE(sheet.WasApplied());
        const HWND fill = sheet.GetFillPage()->m_hWnd;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(fill, kOdFillColour)));
        SendDlgItemMessage(fill, kOdFillTransparent, BM_CLICK, 0, 0);
        EXPECT_EQ(IsDlgButtonChecked(fill, kOdFillTransparent), UINT(BST_CHECKED));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fill, kOdFillColour))) << "no colour without a fill";
        sheet.PressButton(PSBTN_APPLYNOW);
        EXPECT_TRUE(model.CanUndo());
        return int(IDCANCEL);
    });
    EXPECT_FALSE(box->GetFillProperties().m_filled);
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(box->GetFillProperties().m_filled);
}

// Locked components take no part: with only locked ones there is no page
// of the kit's.
TEST(ComponentSheet, LockedComponentsContributeNothing) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* locked = addBox(model, CRect(0, 0, 100, 100), RGB(255, 0, 0), 1);
    auto* edit = new CODEditProperties;
    edit->SetReadOnly(TRUE);
    locked->AddProperty(edit);
    CODRectComponent* free = addBox(model, CRect(200, 0, 300, 100), RGB(0, 0, 255), 1);
    edited.controller.Select(locked, FALSE);
    edited.controller.Select(free, TRUE);
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        EXPECT_TRUE(sheet.GetLineRecord()->colourSame) << "only the free box counts";
        EXPECT_EQ(sheet.GetExcluded().GetSize(), 1);
        showPage(sheet, sheet.GetLinePage());
        SetDlgItemText(sheet.GetLinePage()->m_hWnd, kOdLineWidth, "7");
        return int(IDOK);
    });
    EXPECT_EQ(free->GetLineProperties().m_width, 7);
    EXPECT_EQ(locked->GetLineProperties().m_width, 1);
}

// The image file of the general page lies outside the report's folder
// unless it is inside the folder of the report file.
TEST(ComponentSheet, ImageOutsideTheReportFolder) {
    struct Case {
        const char* report;
        const char* image;
        BOOL outside;
    };
    const Case cases[] = {
        {"C:\\Reports\\a.zrd", "C:\\Reports\\a.zrd_files\\Images\\R-1.jpg", FALSE},
        {"C:\\Reports\\a.zrd", "c:\\reports\\x.jpg", FALSE},
        {"C:\\Reports\\a.zrd", "C:\\Other\\x.jpg", TRUE},
        {"C:\\Rep\\a.zrd", "C:\\Reports\\x.jpg", TRUE},
        {"/home/u/a.zrd", "/home/u/a_files/x.jpg", FALSE},
        {"a.zrd", "C:\\x.jpg", TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(repImageOutsideReportFolder(c.report, c.image), c.outside) << c.report << " " << c.image;
}

// The pickers' cells drawn from the arrow bitmap in the line's colour: the
// figure red, the ground left white, each style and end a figure of its own.
TEST(ComponentSheet, ArrowCellsInTheLineColour) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportLineComponent* line = addLine(model, {100, 100}, {400, 100}, 0, 0);
    auto* red = new CODLineProperties;
    red->m_color = RGB(255, 0, 0);
    line->AddProperty(red);
    edited.controller.Select(line, FALSE);
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    orvtest::DibCanvas canvas(28 * 2 * kArrowStyleCount, 19);
    runModal(sheet, [&](HWND) {
        showPage(sheet, sheet.GetLinePage());
        auto* page = static_cast<CZylLineCompPP*>(sheet.GetLinePage());
        for (int style = 0; style < kArrowStyleCount; ++style)
            for (bool atEnd : {false, true})
                page->DrawArrow(canvas.dc, style, atEnd, POINT{28 * (2 * style + atEnd), 0});
        return int(IDCANCEL);
    });
    EXPECT_TRUE(saveCanvasPng(canvas, "arrow_cells.png"));
    std::set<std::vector<bool>> figures;
    for (int cell = 0; cell < 2 * kArrowStyleCount; ++cell) {
        std::vector<bool> figure;
        int inked = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 28; ++x) {
                const COLORREF c = canvas.at(28 * cell + x, y);
                EXPECT_TRUE(c == RGB(255, 0, 0) || c == RGB(255, 255, 255)) << cell << " " << x << "," << y;
                figure.push_back(c == RGB(255, 0, 0));
                inked += c == RGB(255, 0, 0);
            }
        EXPECT_GT(inked, 10) << "cell " << cell;
        figures.insert(figure);
    }
    EXPECT_EQ(figures.size(), size_t(2 * kArrowStyleCount)) << "every cell its own figure";
}

// Properties (1571): offered with a selection on a writable page; carried
// out, the sheet shows the position and size page first, then the kit's
// pages of a rectangle.
TEST(ComponentSheet, PropertiesCommandOpensTheSheetOfTheSelection) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    model.ResetProperties();
    EXPECT_EQ(runShellCommand(&repCmdComponentProperties, 1571, true), HOSASTATE_DISABLED) << "nothing selected";
    CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100), RGB(0, 0, 255), 2);
    edited.controller.Select(box, FALSE);
    EXPECT_EQ(runShellCommand(&repCmdComponentProperties, 1571, true), HOSASTATE_ENABLED);

    std::vector<std::string> tabs;
    std::string caption;
    std::pair<std::string*, std::vector<std::string>*> seen{&caption, &tabs};
    winSetModalDialogHandler(
        [](HWND sheet, void* context) {
            auto& seen = *static_cast<std::pair<std::string*, std::vector<std::string>*>*>(context);
            char text[128] = "";
            GetWindowText(sheet, text, sizeof text);
            *seen.first = text;
            const HWND tab = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
            for (int i = 0; i < int(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)); ++i) {
                TCITEM item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessage(tab, TCM_GETITEM, WPARAM(i), LPARAM(&item));
                seen.second->emplace_back(text);
            }
            return int(IDCANCEL);
        },
        &seen);
    EXPECT_EQ(runShellCommand(&repCmdComponentProperties, 1571, false), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(caption, "Component Properties");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Template", "Position and Size", "General", "Line", "Fill"}));
    EXPECT_FALSE(model.CanUndo());
}

// A size chosen on the font page reaches every selected text as one
// command with the sheet's other changes; one undo takes it back.
TEST(ComponentSheet, FontSizeOfTheSelectedTexts) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    std::vector<CZylReportTextComponent*> texts;
    for (int top : {100, 400}) {
        auto* text = new CZylReportTextComponent;
        text->SetRect(CRect(100, top, 1500, top + 200));
        text->SetText("Sample");
        repSetTextFace(*text, "DejaVu Sans");
        repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 9);
        model.InsertComponent(text);
        edited.controller.Select(text, !texts.empty());
        texts.push_back(text);
    }
    SheetOnPage open(edited);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        EXPECT_TRUE(sheet.GetFontRecord() && sheet.GetFontRecord()->sizeSet);
        showPage(sheet, sheet.GetFontPage());
        const HWND page = sheet.GetFontPage()->m_hWnd;
        const LRESULT twelve = SendDlgItemMessage(page, kFontSizes, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("12"));
        EXPECT_GE(twelve, 0);
        chooseItem(page, kFontSizes, int(twelve));
        return int(IDOK);
    });
    for (const CZylReportTextComponent* text : texts) EXPECT_EQ(text->GetFontProperties().m_pointSize, 12);
    EXPECT_EQ(texts[0]->GetFontProperties().m_faceName, "DejaVu Sans");
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    for (const CZylReportTextComponent* text : texts) EXPECT_EQ(text->GetFontProperties().m_pointSize, 9);
}

// "No line" turns the line's controls off and, confirmed, takes the pen
// away; the sheet opens again where it was moved to.
TEST(ComponentSheet, NoLineAndTheSheetsPlace) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100), RGB(0, 0, 255), 2);
    edited.controller.Select(box, FALSE);
    {
        SheetOnPage open(edited);
        CZylCompPropSheet& sheet = open.sheet;
        runModal(sheet, [&](HWND window) {
            showPage(sheet, sheet.GetLinePage());
            const HWND page = sheet.GetLinePage()->m_hWnd;
            SendDlgItemMessage(page, kOdLineOff, BM_CLICK, 0, 0);
            for (int id : {kOdLineColour, kOdLineWidth, kOdLineStyle})
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
            SetWindowPos(window, nullptr, 37, 53, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return int(IDOK);
        });
    }
    EXPECT_EQ(box->GetLineProperties().m_style, PS_NULL);
    EXPECT_EQ(box->GetLineProperties().m_color, RGB(0, 0, 255));
    SheetOnPage again(edited);
    runModal(again.sheet, [&](HWND window) {
        RECT at{};
        GetWindowRect(window, &at);
        EXPECT_EQ(at.left, 37);
        EXPECT_EQ(at.top, 53);
        showPage(again.sheet, again.sheet.GetLinePage());
        EXPECT_EQ(IsDlgButtonChecked(again.sheet.GetLinePage()->m_hWnd, kOdLineOff), UINT(BST_CHECKED))
            << "the line page shows the line off";
        return int(IDCANCEL);
    });
}

// For an image frame the general page shows the stored image's path, and
// whether it lies outside the report's folder and exists, in boxes the
// user cannot change.
TEST(ComponentSheet, GeneralPageShowsTheImageFile) {
    CODGeneralRecord record;
    record.name = "Micrograph";
    record.type = "Image";
    record.hasImageFile = TRUE;
    record.imageFile = "C:\\Elsewhere\\cells.tif";
    record.outsideReportFolder = TRUE;
    record.fileExists = FALSE;
    CPropertySheet sheet("Properties");
    CZylGeneralCompPP page(&record);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    char text[128] = "";
    GetDlgItemText(page.m_hWnd, kImageFileField, text, sizeof text);
    EXPECT_STREQ(text, "C:\\Elsewhere\\cells.tif");
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, kImageOutsideBox), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, kImageExistsBox), UINT(BST_UNCHECKED));
    for (int box : {kImageOutsideBox, kImageExistsBox}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page.m_hWnd, box)));
    RECT field{}, boxes{};
    GetWindowRect(GetDlgItem(page.m_hWnd, kImageFileField), &field);
    GetWindowRect(GetDlgItem(page.m_hWnd, kImageOutsideBox), &boxes);
    EXPECT_GT(boxes.top, field.top) << "the boxes below the path";
    sheet.DestroyWindow();
}
