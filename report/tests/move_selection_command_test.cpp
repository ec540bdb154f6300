// The arrow keys' commands (1558 to 1561) and the refresh of an auto
// text's time (1621) through the module's command handlers: when each is
// offered, what carrying it out changes, and that one undo takes a move
// back.
#include "auto_text.h"
#include "edited_document.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "shell_command.h"

#include <hosa/records.h>

#include <functional>

#include <gtest/gtest.h>

using namespace reptest;

namespace {

constexpr UINT kMoveUp = 1558, kMoveDown = 1559, kMoveLeft = 1560, kMoveRight = 1561, kRefreshTime = 1621;
constexpr LRESULT kOffered = HOSASTATE_ENABLED, kNotOffered = HOSASTATE_DISABLED;

struct ShiftHeld {
    explicit ShiftHeld(bool down) { winSetKeyDown(VK_SHIFT, down); }
    ~ShiftHeld() { winSetKeyDown(VK_SHIFT, false); }
};

CODRectComponent* addBox(CZylReportModel& model, const CRect& bounds) {
    auto* box = new CODRectComponent;
    box->SetRect(bounds);
    model.InsertComponent(box);
    return box;
}

}  // namespace

// Each arrow command moves every selected component by 1, or 5 with Shift
// held, in its direction; one undo puts them back.
TEST(MoveSelectionCommand, MovesTheSelectionByTheStepOfTheShiftKey) {
    struct Case {
        UINT id;
        bool shift;
        CPoint moved;
    };
    const Case cases[] = {
        {kMoveUp, false, {0, -1}},  {kMoveDown, false, {0, 1}}, {kMoveLeft, false, {-1, 0}},
        {kMoveRight, false, {1, 0}}, {kMoveUp, true, {0, -5}},  {kMoveDown, true, {0, 5}},
        {kMoveLeft, true, {-5, 0}},  {kMoveRight, true, {5, 0}},
    };
    for (const Case& c : cases) {
        EditedDocument edited;
        CZylReportModel& model = edited.doc.GetModel();
        const CRect first(100, 100, 300, 200), second(400, 100, 600, 200);
        CODRectComponent* a = addBox(model, first);
        CODRectComponent* b = addBox(model, second);
        edited.controller.Select(a, FALSE);
        edited.controller.Select(b, TRUE);
        const ShiftHeld shift(c.shift);
        ASSERT_EQ(runShellCommand(&repCmdMoveSelection, c.id, true), kOffered) << c.id;
        EXPECT_EQ(runShellCommand(&repCmdMoveSelection, c.id, false), 1) << c.id;
        CRect want = first;
        want.OffsetRect(c.moved);
        EXPECT_EQ(a->GetBounds(), want) << c.id << " shift " << c.shift;
        want = second;
        want.OffsetRect(c.moved);
        EXPECT_EQ(b->GetBounds(), want) << c.id << " shift " << c.shift;
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(a->GetBounds(), first) << c.id;
        EXPECT_EQ(b->GetBounds(), second) << c.id;
        EXPECT_FALSE(model.CanUndo()) << "one command for the whole selection";
    }
}

// Nothing is offered without a selection, on a locked page, while printing
// or when a selected component may not move; a template may move what is
// fixed to it.
TEST(MoveSelectionCommand, IsOfferedOnlyWhenEverySelectedComponentMayMove) {
    struct Case {
        const char* name;
        std::function<void(EditedDocument&, CODRectComponent*)> arrange;
        LRESULT state;
    };
    const Case cases[] = {
        {"selected", [](EditedDocument&, CODRectComponent*) {}, kOffered},
        {"nothing selected", [](EditedDocument& e, CODRectComponent*) { e.controller.ClearSelection(); }, kNotOffered},
        {"locked page",
         [](EditedDocument& e, CODRectComponent*) { e.doc.GetModel().GetEditProperties()->SetReadOnly(TRUE); },
         kNotOffered},
        {"page forbids moving",
         [](EditedDocument& e, CODRectComponent*) {
             e.doc.GetModel().GetEditProperties()->Set(CODEditProperties::CanMove, FALSE);
         },
         kNotOffered},
        {"printing", [](EditedDocument&, CODRectComponent*) { repGetModule().m_printCommandRunning = TRUE; },
         kNotOffered},
        {"component forbids moving",
         [](EditedDocument&, CODRectComponent* box) {
             auto* edit = new CODEditProperties;
             edit->Set(CODEditProperties::CanMove, FALSE);
             box->AddProperty(edit);
         },
         kNotOffered},
        {"fixed in a document",
         [](EditedDocument&, CODRectComponent* box) { box->SetValue(REP_PROP_TEMPLATE_FIXED, 1); }, kNotOffered},
        {"fixed in a template",
         [](EditedDocument& e, CODRectComponent* box) {
             box->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
             e.doc.GetModel().SetReportType("Template");
         },
         kOffered},
    };
    for (const Case& c : cases) {
        EditedDocument edited;
        edited.doc.GetModel().SetReportType("Document");
        CODRectComponent* box = addBox(edited.doc.GetModel(), CRect(100, 100, 300, 200));
        edited.controller.Select(box, FALSE);
        c.arrange(edited, box);
        EXPECT_EQ(runShellCommand(&repCmdMoveSelection, kMoveRight, true), c.state) << c.name;
        repGetModule().m_printCommandRunning = FALSE;
    }
}

// 1621 is offered for one selected auto text that shows no page number
// and stamps it with the present time; anything else stays as it was.
TEST(MoveSelectionCommand, RefreshesTheTimeOfTheSelectedAutoText) {
    struct Case {
        int kind;
        LRESULT state;
    };
    const Case cases[] = {{REP_AUTO_PAGE_NUMBER, kNotOffered}, {REP_AUTO_LAST_PAGE, kNotOffered},
                          {REP_AUTO_DATE, kOffered},        {REP_AUTO_TIME, kOffered}};
    for (const Case& c : cases) {
        EditedDocument edited;
        auto* text = new CZylReportAutoText;
        text->SetRect(CRect(100, 100, 600, 200));
        text->SetValue(REP_PROP_AUTO_TEXT_KIND, c.kind);
        edited.doc.GetModel().InsertComponent(text);
        edited.controller.Select(text, FALSE);
        EXPECT_EQ(runShellCommand(&repCmdRefreshAutoText, kRefreshTime, true), c.state) << c.kind;
        if (c.state != kOffered) continue;
        EXPECT_FALSE(text->GetProperty(REP_PROP_AUTO_TEXT_STAMP));
        EXPECT_EQ(runShellCommand(&repCmdRefreshAutoText, kRefreshTime, false), 1);
        int stamp = 0;
        EXPECT_TRUE(text->GetValue(REP_PROP_AUTO_TEXT_STAMP, stamp));
        EXPECT_GT(stamp, 0);
    }
    // A plain text is no auto text: not offered, and carrying out changes nothing.
    EditedDocument edited;
    auto* plain = new CZylReportTextComponent;
    plain->SetRect(CRect(100, 100, 600, 200));
    plain->SetText("Plain");
    edited.doc.GetModel().InsertComponent(plain);
    edited.controller.Select(plain, FALSE);
    EXPECT_EQ(runShellCommand(&repCmdRefreshAutoText, kRefreshTime, true), kNotOffered);
    EXPECT_EQ(runShellCommand(&repCmdRefreshAutoText, kRefreshTime, false), 1);
    EXPECT_EQ(plain->GetText(), "Plain");
    EXPECT_FALSE(plain->GetProperty(REP_PROP_AUTO_TEXT_STAMP));
}
