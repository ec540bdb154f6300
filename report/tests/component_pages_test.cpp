// The text, edit and orientation pages of the component property sheet,
// the pages a page mask asks for, a sheet built from a set of property
// records, help on the active page and the partner of a connector line.
#include "canvas_png.h"
#include "component_properties_command.h"
#include "component_sheet.h"
#include "edited_document.h"
#include "font_page.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "sheet_tabs.h"
#include "text_attributes.h"
#include "text_component.h"

#include <drawkit/property_container.h>
#include <gtest/gtest.h>
#include <win/modal_answers.h>

#include <string>
#include <vector>

using namespace reptest;

namespace {

CZylReportTextComponent* addText(CZylReportModel& model, const CRect& bounds, const CString& text) {
    auto* component = new CZylReportTextComponent;
    component->SetRect(bounds);
    component->SetText(text);
    model.InsertComponent(component);
    return component;
}

CODRectComponent* addBox(CZylReportModel& model, const CRect& bounds) {
    auto* box = new CODRectComponent;
    box->SetRect(bounds);
    box->AddProperty(new CODEditProperties);
    model.InsertComponent(box);
    return box;
}

struct SheetOnPage {
    SheetOnPage(EditedDocument& edited, DWORD mask)
        : sheet(&edited.controller.GetSelection(), &edited.view.GetViewport(), "Properties", mask, nullptr, 0,
                &edited.doc.GetModel(), &edited.controller) {}
    CZylCompPropSheet sheet;
};

void selectAll(EditedDocument& edited, const std::vector<CODComponent*>& components) {
    for (size_t i = 0; i < components.size(); ++i) edited.controller.Select(components[i], i > 0);
}

void click(HWND page, int id) { SendDlgItemMessage(page, id, BM_CLICK, 0, 0); }

}  // namespace

// Two texts of different horizontal alignment: the alignment shows as
// not common and the differing texts blank. One alignment chosen and word
// wrap turned off reach both texts as one command that one undo takes back.
TEST(ComponentPages, TextValuesOfTwoTextsInOneCommand) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportTextComponent* left = addText(model, CRect(100, 100, 1500, 400), "First");
    CZylReportTextComponent* right = addText(model, CRect(100, 600, 1500, 900), "Second");
    repSetTextAttribute(*right, REP_TEXT_HORZ_ALIGNMENT, 2);
    selectAll(edited, {left, right});
    SheetOnPage open(edited, OD_PAGE_ALL & ~OD_PAGE_POSITION);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        const CODTextRecord* record = sheet.GetTextRecord();
        EXPECT_TRUE(record && !record->valueSame[kOdTextValueHorz] && !record->textSame);
        EXPECT_TRUE(record && record->valueSame[kOdTextValueWordBreak] && record->valueSame[kOdTextValueVert]);
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetTextPage()));
        const HWND page = sheet.GetTextPage()->m_hWnd;
        EXPECT_EQ(SendDlgItemMessage(page, kOdTextHorzAlignment, CB_GETCURSEL, 0, 0), LRESULT(-1));
        char text[32] = "x";
        GetDlgItemText(page, kOdTextField, text, sizeof text);
        EXPECT_STREQ(text, "") << "differing texts show blank";
        SendDlgItemMessage(page, kOdTextHorzAlignment, CB_SETCURSEL, 1, 0);
        click(page, kOdTextWordBreak);
        EXPECT_EQ(IsDlgButtonChecked(page, kOdTextWordBreak), UINT(BST_UNCHECKED));
        return int(IDOK);
    });
    int alignment = -1;
    for (CZylReportTextComponent* text : {left, right}) {
        EXPECT_TRUE(repGetTextAttribute(*text, REP_TEXT_HORZ_ALIGNMENT, alignment) && alignment == 1);
        EXPECT_FALSE(text->GetFormat() & CODTextComponent::WordBreak);
    }
    EXPECT_EQ(right->GetText(), "Second") << "a blank field changes no text";
    ASSERT_TRUE(dynamic_cast<CODMacroCommand*>(model.GetLastCommand()));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo()) << "one command";
    EXPECT_TRUE(repGetTextAttribute(*left, REP_TEXT_HORZ_ALIGNMENT, alignment) && alignment == 0);
    EXPECT_TRUE(repGetTextAttribute(*right, REP_TEXT_HORZ_ALIGNMENT, alignment) && alignment == 2);
    for (CZylReportTextComponent* text : {left, right}) EXPECT_TRUE(text->GetFormat() & CODTextComponent::WordBreak);
}

// A switch turned off on the edit page reaches both components; the
// others stay; one undo gives it back.
TEST(ComponentPages, EditSwitchOffOnTwoComponents) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* a = addBox(model, CRect(0, 0, 100, 100));
    CODRectComponent* b = addBox(model, CRect(200, 0, 300, 100));
    static_cast<CODEditProperties*>(b->GetProperty(OD_PROP_EDIT))->Set(CODEditProperties::CanRotate, FALSE);
    selectAll(edited, {a, b});
    SheetOnPage open(edited, OD_PAGE_EDIT);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        const HWND page = sheet.GetEditPage()->m_hWnd;
        EXPECT_EQ(IsDlgButtonChecked(page, kOdEditFirstBox + 4), UINT(BST_INDETERMINATE)) << "rotate differs";
        EXPECT_EQ(IsDlgButtonChecked(page, kOdEditFirstBox + 6), UINT(BST_CHECKED));
        click(page, kOdEditFirstBox + 6);  // delete: off
        return int(IDOK);
    });
    auto edit = [](CODComponent* c) { return static_cast<CODEditProperties*>(c->GetProperty(OD_PROP_EDIT)); };
    for (CODComponent* c : {static_cast<CODComponent*>(a), static_cast<CODComponent*>(b)})
        EXPECT_FALSE(edit(c)->Get(CODEditProperties::CanDelete));
    EXPECT_TRUE(edit(a)->Get(CODEditProperties::CanRotate)) << "an undetermined switch stays";
    EXPECT_FALSE(edit(b)->Get(CODEditProperties::CanRotate));
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    for (CODComponent* c : {static_cast<CODComponent*>(a), static_cast<CODComponent*>(b)})
        EXPECT_TRUE(edit(c)->Get(CODEditProperties::CanDelete));
}

// The angle, the point turned about and the text direction come back as
// they were set; the direction's part shows only where there is one.
TEST(ComponentPages, OrientationValuesRoundTrip) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylReportTextComponent* text = addText(model, CRect(100, 100, 1500, 400), "Turned");
    auto* direction = new CODValueListProperty(OD_PROP_TEXT_DIRECTION, 2);
    direction->SetAt(1, 150);
    text->AddProperty(direction);
    edited.controller.Select(text, FALSE);
    {
        SheetOnPage open(edited, OD_PAGE_ORIENTATION);
        runModal(open.sheet, [&](HWND) {
            const HWND page = open.sheet.GetOrientationPage()->m_hWnd;
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kOdVerticalBox)));
            EXPECT_EQ(GetDlgItemInt(page, kOdCharAngleField, nullptr, TRUE), 150u);
            SetDlgItemText(page, kOdAngleField, "450");
            click(page, kOdCentreBox);
            SetDlgItemText(page, kOdCentreX, "-20");
            SetDlgItemText(page, kOdCentreY, "35");
            click(page, kOdVerticalBox);
            return int(IDOK);
        });
    }
    SheetOnPage again(edited, OD_PAGE_ORIENTATION);
    runModal(again.sheet, [&](HWND) {
        const CODOrientationRecord* r = again.sheet.GetOrientationRecord();
        EXPECT_TRUE(r);
        if (!r) return int(IDCANCEL);
        EXPECT_EQ(r->angle, 450);
        EXPECT_EQ(std::vector<int>(r->centre, r->centre + 3), (std::vector<int>{1, -20, 35}));
        EXPECT_EQ(std::vector<int>(r->direction, r->direction + 2), (std::vector<int>{1, 150}));
        return int(IDCANCEL);
    });
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(text->GetProperty(OD_PROP_ORIENTATION)) << "the text had no angle record";
    EXPECT_FALSE(text->GetProperty(OD_PROP_ROTATION_CENTRE));
    EXPECT_EQ(static_cast<CODValueListProperty*>(text->GetProperty(OD_PROP_TEXT_DIRECTION))->GetAt(0), 0);

    // A rectangle turned by its record has no direction part.
    CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100));
    box->AddProperty(new CODOrientationProperties);
    edited.controller.Select(box, FALSE);
    SheetOnPage plain(edited, OD_PAGE_ORIENTATION);
    runModal(plain.sheet, [&](HWND) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(plain.sheet.GetOrientationPage()->m_hWnd, kOdVerticalBox)));
        return int(IDCANCEL);
    });
}

// Each page mask gives exactly the pages it names, in the kinds' order.
TEST(ComponentPages, PageMaskGivesItsPages) {
    struct Case {
        DWORD mask;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {OD_PAGE_GENERAL, {"General"}},
        {OD_PAGE_TEXT, {"Text"}},
        {OD_PAGE_EDIT, {"Edit"}},
        {OD_PAGE_ORIENTATION, {"Orientation"}},
        {OD_PAGE_EDIT | OD_PAGE_LINE | OD_PAGE_TEXT, {"Edit", "Text", "Line"}},
        {OD_PAGE_ALL & ~OD_PAGE_POSITION, {"General", "Edit", "Text", "Orientation", "Line", "Fill", "Font"}},
    };
    for (const Case& c : cases) {
        EditedDocument edited;
        CZylReportTextComponent* text = addText(edited.doc.GetModel(), CRect(0, 0, 900, 300), "Masked");
        text->AddProperty(new CODEditProperties);
        edited.controller.Select(text, FALSE);
        SheetOnPage open(edited, c.mask);
        std::vector<std::string> tabs;
        runModal(open.sheet, [&](HWND window) {
            tabs = tabTexts(window);
            return int(IDCANCEL);
        });
        EXPECT_EQ(tabs, c.tabs) << "mask " << c.mask;
    }
}

// A sheet on a set of property records: the general record takes the
// sheet's own name, type and image colours; the others the set's records.
// OK writes the changes into the set.
TEST(ComponentPages, PagesFromPropertySet) {
    EditedDocument edited;
    CODPropertyContainer set;
    auto* line = new CODLineProperties;
    line->m_color = RGB(10, 20, 30);
    set.AddProperty(line);
    auto* edit = new CODEditProperties;
    edit->Set(CODEditProperties::CanMove, FALSE);
    set.AddProperty(edit);
    auto* angle = new CODOrientationProperties;
    angle->m_angle = 900;
    set.AddProperty(angle);
    auto* font = new CODFontProperties;
    font->m_faceName = "DejaVu Serif";
    set.AddProperty(font);
    CODComponentSet none;
    CZylCompPropSheet sheet(&none, &edited.view.GetViewport(), "Properties", OD_PAGE_ALL & ~OD_PAGE_POSITION,
                            nullptr, 0, &edited.doc.GetModel());
    sheet.SetGeneralValues("Template", "Rectangle", RGB(1, 2, 3), RGB(4, 5, 6));
    sheet.SetPropertySet(&set);
    std::vector<std::string> tabs;
    runModal(sheet, [&](HWND window) {
        tabs = tabTexts(window);
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetEditPage()));
        click(sheet.GetEditPage()->m_hWnd, kOdEditFirstBox + 2);  // move: on again
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetOrientationPage()));
        SetDlgItemText(sheet.GetOrientationPage()->m_hWnd, kOdAngleField, "450");
        return int(IDOK);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Edit", "Orientation", "Line", "Font"}));
    // OK changed the set itself, and nothing of the model.
    EXPECT_TRUE(static_cast<CODEditProperties*>(set.GetProperty(OD_PROP_EDIT))->Get(CODEditProperties::CanMove));
    EXPECT_EQ(static_cast<CODOrientationProperties*>(set.GetProperty(OD_PROP_ORIENTATION))->m_angle, 450);
    EXPECT_EQ(static_cast<CODLineProperties*>(set.GetProperty(OD_PROP_LINE))->m_color, RGB(10, 20, 30));
    EXPECT_FALSE(edited.doc.GetModel().CanUndo());
    ASSERT_TRUE(sheet.GetGeneralRecord());
    const CODGeneralRecord& general = *sheet.GetGeneralRecord();
    EXPECT_EQ(general.name, "Template");
    EXPECT_EQ(general.type, "Rectangle");
    EXPECT_TRUE(general.hasImageColours && general.colourSame[0] && general.colourSame[1]);
    EXPECT_EQ(general.imageColours[1], RGB(4, 5, 6));
    EXPECT_EQ(sheet.GetLineRecord()->colour, RGB(10, 20, 30));
    EXPECT_FALSE(sheet.GetLineRecord()->arrowsApply);
    EXPECT_EQ(sheet.GetEditRecord()->switches, CODEditProperties::kDefaults) << "as changed";
    EXPECT_EQ(sheet.GetOrientationRecord()->angle, 450);
    EXPECT_EQ(sheet.GetFontRecord()->face, "DejaVu Serif");
    EXPECT_FALSE(sheet.GetFillRecord()) << "the set has no fill record";
}

// Help names the topic of the active kit page; the report's own pages
// have none. F1's request reaches the help service with that topic.
TEST(ComponentPages, HelpTopicOfTheActivePage) {
    EditedDocument edited;
    CZylReportTextComponent* text = addText(edited.doc.GetModel(), CRect(0, 0, 900, 300), "Help");
    text->AddProperty(new CODEditProperties);
    edited.controller.Select(text, FALSE);
    SheetOnPage open(edited, OD_PAGE_ALL & ~OD_PAGE_POSITION);
    CZylCompPropSheet& sheet = open.sheet;
    std::string logged, pressed;
    runModal(sheet, [&](HWND window) {
        const struct {
            CPropertyPage* page;
            DWORD topic;
        } cases[] = {{sheet.GetGeneralPage(), 44126},     {sheet.GetEditPage(), 44127}, {sheet.GetTextPage(), 44128},
                     {sheet.GetOrientationPage(), 44129}, {sheet.GetLinePage(), 44130}, {sheet.GetFillPage(), 44131},
                     {sheet.GetFontPage(), 44132}};
        for (const auto& c : cases) {
            EXPECT_TRUE(sheet.SetActivePage(c.page));
            EXPECT_EQ(sheet.GetHelpTopic(), c.topic);
        }
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetTextPage()));
        // The help service says it has no viewer; its note names the topic.
        winSetModalDialogHandler([](HWND, void*) { return int(IDOK); }, nullptr);
        testing::internal::CaptureStderr();
        SendMessage(window, WM_COMMAND, ID_HELP, 0);
        logged = testing::internal::GetCapturedStderr();
        // F1 on a box of the edit page, and in the text field of the text
        // page, asks for that page's topic.
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetEditPage()));
        testing::internal::CaptureStderr();
        SendDlgItemMessage(sheet.GetEditPage()->m_hWnd, kOdEditFirstBox, WM_KEYDOWN, VK_F1, 0);
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetTextPage()));
        SendDlgItemMessage(sheet.GetTextPage()->m_hWnd, kOdTextField, WM_KEYDOWN, VK_F1, 0);
        pressed = testing::internal::GetCapturedStderr();
        return int(IDCANCEL);
    });
    EXPECT_NE(logged.find("command 0x1, data 44128"), std::string::npos) << logged;
    EXPECT_NE(pressed.find("command 0x1, data 44127"), std::string::npos) << pressed;
    EXPECT_NE(pressed.find("command 0x1, data 44128"), std::string::npos) << pressed;
}

// A connector line brings its partner into the edited set; a partner that
// is missing or no line is error 1001.
TEST(ComponentPages, LinkedLinePartner) {
    struct Case {
        const char* name;
        int partner;  // 0 the other line, 1 a rectangle, 2 an id nobody has
        long location;
    };
    const Case cases[] = {{"line", 0, 0}, {"rectangle", 1, 5160082}, {"missing", 2, 5160081}};
    for (const Case& c : cases) {
        EditedDocument edited;
        CZylReportModel& model = edited.doc.GetModel();
        auto* line = new CODLineComponent({CPoint(0, 0), CPoint(100, 100)});
        model.InsertComponent(line);
        auto* other = new CODLineComponent({CPoint(0, 100), CPoint(100, 0)});
        model.InsertComponent(other);
        CODRectComponent* box = addBox(model, CRect(0, 0, 10, 10));
        const DWORD ids[] = {other->GetId(), box->GetId(), 0x7FFFFFF0};
        line->GetProperties().SetValue(REP_PROP_OTHER_CONNECTOR, int(ids[c.partner]));
        CODComponentSet set;
        set.Add(line);
        const Raised raised = raisedBy([&] {
            repAddLinkedLine(*line, model, set);
            repAddLinkedLine(*box, model, set);  // no line: nothing
        });
        EXPECT_EQ(raised.location, c.location) << c.name;
        if (c.location) {
            EXPECT_EQ(raised.error, 1001) << c.name;
            EXPECT_EQ(set.GetSize(), 1) << c.name;
        } else {
            EXPECT_EQ(set.GetSize(), 2);
            EXPECT_EQ(set.GetAt(1), other);
        }
    }
}

namespace {

// Dark pixels of a picture of the sheet window within the window `area`.
int darkPixels(const std::string& png, HWND sheet, HWND area) {
    QImage image(QString::fromStdString(png));
    if (image.isNull()) return -1;
    RECT r{};
    GetClientRect(area, &r);
    // The picture holds the whole window, its frame included.
    MapWindowPoints(area, nullptr, reinterpret_cast<POINT*>(&r), 2);
    RECT frame{};
    GetWindowRect(sheet, &frame);
    OffsetRect(&r, -frame.left, -frame.top);
    int dark = 0;
    for (int y = r.top; y < r.bottom && y < image.height(); ++y)
        for (int x = r.left; x < r.right && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96) ++dark;
    return dark;
}

}  // namespace

// Each new page drawn: its labels and boxes show; the orientation page of
// a text without a direction leaves the direction's part empty.
TEST(ComponentPages, NewPagesDrawn) {
    for (const bool direction : {true, false}) {
        EditedDocument edited;
        CZylReportTextComponent* text = addText(edited.doc.GetModel(), CRect(0, 0, 900, 300), "Drawn");
        text->AddProperty(new CODEditProperties);
        if (direction) text->AddProperty(new CODValueListProperty(OD_PROP_TEXT_DIRECTION, 2));
        edited.controller.Select(text, FALSE);
        SheetOnPage open(edited, OD_PAGE_TEXT | OD_PAGE_EDIT | OD_PAGE_ORIENTATION);
        CZylCompPropSheet& sheet = open.sheet;
        runModal(sheet, [&](HWND window) {
            const struct {
                CPropertyPage* page;
                const char* name;
            } pages[] = {{sheet.GetTextPage(), "text_page.png"},
                         {sheet.GetEditPage(), "edit_page.png"},
                         {sheet.GetOrientationPage(), direction ? "orientation_page.png" : "orientation_plain.png"}};
            for (const auto& p : pages) {
                EXPECT_TRUE(sheet.SetActivePage(p.page));
                const std::string png = scratchPath(p.name);
                EXPECT_TRUE(winRenderWindowToImage(window, png.c_str()));
                EXPECT_GT(darkPixels(png, window, p.page->m_hWnd), 200) << p.name;
            }
            // The direction's part, in its group box.
            const HWND group = GetDlgItem(sheet.GetOrientationPage()->m_hWnd, kOdDirectionGroup);
            const int drawn = darkPixels(scratchPath(pages[2].name), window, group);
            if (direction) EXPECT_GT(drawn, 50);
            else EXPECT_EQ(drawn, 0);
            return int(IDCANCEL);
        });
    }
}

// The fill record carries the hatch (255 when the fill is not hatched) and
// the colour behind it, from the values beside the fill record.
TEST(ComponentPages, FillRecordHatchAndSecondColour) {
    struct Case {
        const char* name;
        bool hatchFirst, hatchSecond;
        int hatch;
        BOOL hatchSame, colour2Same;
    };
    const Case cases[] = {{"plain", false, false, kOdNotHatched, TRUE, TRUE},
                          {"hatched", true, true, HS_CROSS, TRUE, TRUE},
                          {"mixed", true, false, HS_CROSS, FALSE, FALSE}};
    for (const Case& c : cases) {
        EditedDocument edited;
        CZylReportModel& model = edited.doc.GetModel();
        std::vector<CODComponent*> boxes;
        for (const bool hatched : {c.hatchFirst, c.hatchSecond}) {
            CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100));
            box->AddProperty(new CODFillProperties);
            if (hatched) {
                box->GetProperties().SetValue(kOdFillStyleValue, BS_HATCHED);
                box->GetProperties().SetValue(kOdFillHatchValue, HS_CROSS);
                box->GetProperties().SetColor(kOdFillBackColourValue, RGB(200, 0, 0));
            }
            boxes.push_back(box);
        }
        selectAll(edited, boxes);
        SheetOnPage open(edited, OD_PAGE_FILL);
        runModal(open.sheet, [](HWND) { return int(IDCANCEL); });
        const CODFillRecord* r = open.sheet.GetFillRecord();
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->hatch, c.hatch) << c.name;
        EXPECT_EQ(r->hatchSame, c.hatchSame) << c.name;
        EXPECT_EQ(r->colour2Same, c.colour2Same) << c.name;
        EXPECT_EQ(r->colour2, c.hatchFirst ? RGB(200, 0, 0) : RGB(255, 255, 255)) << c.name;
    }
}

// A switch every edited component has alike turns over with one click
// (a ticked three-state box would turn undetermined and change nothing).
TEST(ComponentPages, OneClickTurnsACommonSwitchOver) {
    EditedDocument edited;
    CODRectComponent* box = addBox(edited.doc.GetModel(), CRect(0, 0, 100, 100));
    auto* fill = new CODFillProperties;
    fill->m_filled = FALSE;
    box->AddProperty(fill);
    edited.controller.Select(box, FALSE);
    SheetOnPage open(edited, OD_PAGE_FILL);
    runModal(open.sheet, [&](HWND) {
        const HWND page = open.sheet.GetFillPage()->m_hWnd;
        EXPECT_EQ(IsDlgButtonChecked(page, kOdFillTransparent), UINT(BST_CHECKED));
        click(page, kOdFillTransparent);
        EXPECT_EQ(IsDlgButtonChecked(page, kOdFillTransparent), UINT(BST_UNCHECKED));
        return int(IDOK);
    });
    EXPECT_TRUE(box->GetFillProperties().m_filled);
}

// Image colours: a differing figure colour is not common; a ground colour
// chosen on the general page reaches both images as one command.
TEST(ComponentPages, ImageColoursOfTwoImages) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    std::vector<CODComponent*> images;
    for (COLORREF figure : {RGB(10, 0, 0), RGB(0, 0, 10)}) {
        CODRectComponent* image = addBox(model, CRect(0, 0, 100, 100));
        image->GetProperties().SetColor(kOdImageColourIds[0], figure);
        images.push_back(image);
    }
    selectAll(edited, images);
    SheetOnPage open(edited, OD_PAGE_GENERAL | OD_PAGE_IMAGE_COLOURS);
    CZylCompPropSheet& sheet = open.sheet;
    runModal(sheet, [&](HWND) {
        const CODGeneralRecord* r = sheet.GetGeneralRecord();
        EXPECT_TRUE(r && r->hasImageColours && !r->colourSame[0] && r->colourSame[1]);
        const HWND page = sheet.GetGeneralPage()->m_hWnd;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kOdImageColour2)));
        auto* ground = dynamic_cast<CODColorCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(page, kOdImageColour2)));
        EXPECT_TRUE(ground);
        if (!ground) return int(IDCANCEL);
        ground->SetColor(RGB(0, 200, 0));
        SendMessage(page, OD_WM_COLOR_CHANGED, kOdImageColour2, LPARAM(RGB(0, 200, 0)));
        return int(IDOK);
    });
    for (CODComponent* image : images) EXPECT_EQ(odImageColour(*image, 1), RGB(0, 200, 0));
    EXPECT_EQ(odImageColour(*images[0], 0), RGB(10, 0, 0)) << "the figure colours stay";
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    for (CODComponent* image : images) EXPECT_FALSE(image->GetProperty(kOdImageColourIds[1]));
}

namespace {

// A page whose input is refused until the test accepts it.
class CheckedPage : public CODPropertyPage, public CZylValidatingPage {
public:
    CheckedPage() : CODPropertyPage(kOdGeneralPageTemplate, odGetResourceHandle()) {}
    BOOL ValidateInput(BOOL) override {
        ++asked;
        return accept;
    }
    BOOL accept = FALSE;
    int asked = 0;
};

}  // namespace

// OK and Apply go ahead only when the page that checks its input accepts
// it; refused, the sheet stays open and nothing changes.
TEST(ComponentPages, RefusedInputKeepsTheSheetOpen) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CODRectComponent* box = addBox(model, CRect(0, 0, 100, 100));
    edited.controller.Select(box, FALSE);
    SheetOnPage open(edited, OD_PAGE_EDIT);
    CheckedPage checked;
    open.sheet.AddPage(&checked);
    const INT_PTR answer = runModal(open.sheet, [&](HWND window) {
        EXPECT_TRUE(open.sheet.SetActivePage(open.sheet.GetEditPage()));
        click(open.sheet.GetEditPage()->m_hWnd, kOdEditFirstBox + 6);
        for (UINT button : {UINT(ID_APPLY_NOW), UINT(IDOK)})
            SendMessage(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindowVisible(window)) << "still open";
        EXPECT_EQ(checked.asked, 2);
        EXPECT_FALSE(model.CanUndo()) << "nothing applied";
        checked.accept = TRUE;
        return int(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(static_cast<CODEditProperties*>(box->GetProperty(OD_PROP_EDIT))->Get(CODEditProperties::CanDelete));
}
