// The template, record and tool commands of the report menus and bars:
// the states of the insert tools over the page's lock and the queue,
// saving a component as a template, spacing and sizing the selection,
// and the page template commands on a report stored in its database.
#include "archive_record_dialog.h"
#include "component_template_dialogs.h"
#include "edited_document.h"
#include "field_component.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "shell_command.h"
#include "shown_message.h"

#include <win/modal_answers.h>
#include <zylutil/messages.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace reptest;

namespace {

// The database file is created under this id and the model is then given the same one, so open()
// has to use it in both places.
constexpr const char* kTemplateReportId = "7TPL8RPT";

// A report being edited; open() gives it a report database made from the
// shipped template.
struct TemplatePage {
    // Declared before model because members are initialised in this order and the reference binds
    // to the document inside.
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    // The queue is given the address of this member, so an entry must not stay queued longer than
    // the page lives. The destructor empties the queue in its body, which runs before any member
    // is destroyed.
    CZylReportRecord waiting;  // a record group off the page, for the queue

    TemplatePage() { model.SetReportType("Document"); }
    // The print flag and the options belong to the module and outlive the page. Resetting them
    // here lets a test change them freely without the next page starting with the changed values.
    ~TemplatePage() {
        model.GetRecordQueue().RemoveAll();
        repGetModule().m_printCommandRunning = FALSE;
        repGetModule().m_options = CZylReportOptions();
    }
    // The steps depend on each other: the file must exist before its path can be read and opened,
    // and the model needs the report id before OpenReport. The page is saved last. Tests that do
    // not call this work on a page without an opened database.
    void open(const std::string& folderName) {
        const std::string folder = (orvtest::tempDir() / folderName).string();
        std::filesystem::create_directories(folder);
        CZylReportDatabase& database = model.GetDatabase();
        database.CreateDocumentFile(kTemplateReportId, shippedTemplate().string().c_str(), folder);
        const std::string path = database.GetPath();
        database.Open(path.c_str(), 1);
        model.SetReportID(kTemplateReportId);
        model.OpenReport(TRUE);
        model.SavePage(nullptr);
    }
    // Returns the component with its own type, so a test can create, name and insert it in one
    // expression and still use the members of its class.
    template <class Component>
    Component* add(Component* component, const char* name) {
        component->SetName(name);
        model.CODModel::InsertComponent(component);
        return component;
    }
    // Replaces the selection and keeps the given order, which matters: the layout commands take
    // the last component as their anchor, and the detail zoom looks at the first.
    void select(std::initializer_list<CODComponent*> components) {
        edited.controller.ClearSelection();
        for (CODComponent* c : components) edited.controller.Select(c, TRUE);
    }
    // Makes the page read-only. The model's edit flag lifts this again without clearing the
    // property.
    void lock() { model.GetEditProperties()->SetReadOnly(TRUE); }
};

}  // namespace

// Enabled 1 or disabled 2 by the page's lock (lifted by the edit flag),
// plus 4 while the tool is the controller's and 8 otherwise.
TEST(TemplateCommands, ToolCommandsFollowTheLockAndShowTheCurrentTool) {
    struct Tool {
        UINT id;
        // Given to the controller to make the tool current; the other cases use 0, at which none
        // of these tools shows as current.
        int state;  // the controller's state while the tool is the current one
    };
    const Tool tools[] = {{1576, 0x33}, {1511, 0x34}, {1584, 0x46}, {1599, 0x3A}};
    struct Case {
        const char* name;
        bool locked, editFlag, current;
        LRESULT state;
    };
    // The sums come from the two parts: free is 1 + 8 = 9, free and current 1 + 4 = 5, locked 2 +
    // 8 = 10, locked and current 2 + 4 = 6. The edit flag brings a locked page back to 9.
    const Case cases[] = {
        {"free", false, false, false, 9},   {"free, current", false, false, true, 5},
        {"locked", true, false, false, 10}, {"locked, current", true, false, true, 6},
        {"locked with the edit flag", true, true, false, 9},
    };
    for (const Tool& tool : tools)
        for (const Case& c : cases) {
            TemplatePage page;
            // The detail zoom, 1599, is refused without a frame or record selected, so a frame is
            // there for every tool and the lock alone decides the answer.
            page.select({page.add(new CZylReportImage, "frame")});
            // The field tool works on the record group that waits.
            if (tool.id == 1511) page.model.GetRecordQueue().AddEntry(&page.waiting);
            if (c.locked) page.lock();
            page.model.SetEditFlag(c.editFlag);
            page.edited.controller.SetState(c.current ? tool.state : 0);
            EXPECT_EQ(runShellCommand(&repCmdInsertTool, tool.id, true), c.state) << tool.id << ", " << c.name;
        }
}

TEST(TemplateCommands, TheFieldToolWaitsForAQueuedRecordAndTheRecordToolForNone) {
    TemplatePage page;
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1511, true), HOSASTATE_DISABLED);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1576, true), 9);
    // One queued record turns both answers round: 1511 goes from disabled to 9, and 1576 from 9 to
    // disabled.
    page.model.GetRecordQueue().AddEntry(&page.waiting);
    EXPECT_TRUE(repHasQueuedRecords());
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1511, true), 9);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1576, true), HOSASTATE_DISABLED);
    // Printing holds every tool back.
    repGetModule().m_printCommandRunning = TRUE;
    // The record is still queued and this tool was enabled a moment ago, so the refusal comes from
    // the print flag. The page's destructor clears the flag.
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1511, true), HOSASTATE_DISABLED);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1601, true), HOSASTATE_DISABLED);
}

TEST(TemplateCommands, DetailZoomNeedsAFrameOrRecordFirstAndPanShowsItsOffer) {
    TemplatePage page;
    auto* box = page.add(new CODRectComponent(CRect(0, 0, 10, 10)), "box");
    auto* record = page.add(new CZylReportRecord, "record");
    page.select({box, record});
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1599, true), HOSASTATE_DISABLED);
    // The same two components as before with just the order changed, which shows that the first
    // selected one decides and the rectangle after it does no harm.
    page.select({record, box});
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1599, true), 9);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1601, true), 9);
    // An offered pan counts as the current tool, 1 + 4 = 5, though no tool state is set. Putting
    // the controller into another tool's state ends that, and the answer returns to 1 + 8 = 9
    // without the offer being taken back.
    page.edited.controller.SetPanOffer(TRUE);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1601, true), 5);
    page.edited.controller.SetState(0x33);
    EXPECT_EQ(runShellCommand(&repCmdInsertTool, 1601, true), 9);
}

// Saving the selected component as a template does not ask about printing.
TEST(TemplateCommands, SaveComponentAsTemplateWantsOneRecordOrField) {
    struct Case {
        const char* name;
        // Run on a page made fresh for the case, so the components and the print flag of one case
        // do not reach the next.
        std::function<void(TemplatePage&)> arrange;
        LRESULT state;
    };
    const Case cases[] = {
        {"a field while printing",
         [](TemplatePage& p) {
             p.select({p.add(new CZylReportField, "field")});
             repGetModule().m_printCommandRunning = TRUE;
         },
         HOSASTATE_ENABLED},
        {"a record", [](TemplatePage& p) { p.select({p.add(new CZylReportRecord, "record")}); }, HOSASTATE_ENABLED},
        {"two records",
         [](TemplatePage& p) { p.select({p.add(new CZylReportRecord, "r1"), p.add(new CZylReportRecord, "r2")}); },
         HOSASTATE_DISABLED},
        {"an image frame", [](TemplatePage& p) { p.select({p.add(new CZylReportImage, "frame")}); },
         HOSASTATE_DISABLED},
        {"nothing", [](TemplatePage&) {}, HOSASTATE_DISABLED},
    };
    for (const Case& c : cases) {
        TemplatePage page;
        c.arrange(page);
        EXPECT_EQ(runShellCommand(&repCmdRecordTemplate, 1618, true), c.state) << c.name;
    }
}

TEST(TemplateCommands, LayoutSpacesAndSizesThreeRectanglesAndNeedsTwo) {
    struct Case {
        UINT id;
        // The bounds expected after the command; the anchor's stay the same in every case.
        CRect left, middle;
    };
    // The anchor (selected last) is the right one; the outer ones stay when spacing.
    const Case cases[] = {
        {1591, CRect(0, 0, 20, 10), CRect(90, 40, 130, 60)},
        {1592, CRect(0, 0, 20, 10), CRect(30, 45, 70, 65)},
        {1593, CRect(0, 0, 100, 10), CRect(30, 40, 130, 60)},
        {1594, CRect(0, 0, 20, 40), CRect(30, 40, 70, 80)},
        {1595, CRect(0, 0, 100, 40), CRect(30, 40, 130, 80)},
    };
    for (const Case& c : cases) {
        TemplatePage page;
        auto* left = page.add(new CODRectComponent(CRect(0, 0, 20, 10)), "left");
        auto* middle = page.add(new CODRectComponent(CRect(30, 40, 70, 60)), "middle");
        auto* anchor = page.add(new CODRectComponent(CRect(200, 100, 300, 140)), "anchor");
        page.select({anchor});
        EXPECT_EQ(runShellCommand(&repCmdLayout, c.id, true), HOSASTATE_DISABLED) << c.id;
        // Selected in another order than they lie on the page, so spacing has to go by position:
        // the left one stays and the middle one moves, although the middle was selected first.
        page.select({middle, left, anchor});
        EXPECT_EQ(runShellCommand(&repCmdLayout, c.id, true), HOSASTATE_ENABLED) << c.id;
        EXPECT_EQ(runShellCommand(&repCmdLayout, c.id, false), 1) << c.id;
        EXPECT_EQ(left->GetBounds(), c.left) << c.id;
        EXPECT_EQ(middle->GetBounds(), c.middle) << c.id;
        EXPECT_EQ(anchor->GetBounds(), CRect(200, 100, 300, 140)) << c.id;
        // A locked page, or a component that may not be sized, holds them back.
        page.lock();
        EXPECT_EQ(runShellCommand(&repCmdLayout, c.id, true), HOSASTATE_DISABLED) << c.id;
        // The page remains locked; the edit flag alone makes the command available again.
        page.model.SetEditFlag(TRUE);
        EXPECT_EQ(runShellCommand(&repCmdLayout, c.id, true), HOSASTATE_ENABLED) << c.id;
    }
}

TEST(TemplateCommands, ANewPageTemplateTakesTheFirstFreeNumber) {
    utlEnableWarnings(FALSE);
    TemplatePage page;
    page.open("new_template");
    const CString base = repLoadString(539);
    // Leaves a gap at 2. Counting the stored names would lead to 3 and going on from the highest
    // to 4, so just a search for the first free number gives the name expected below.
    for (const char* number : {"1", "3"}) ASSERT_EQ(page.model.SavePageAsTemplate(base + number), 0);
    page.model.SetReportType("Template");
    // Taken after the two templates are stored and before the command runs, so the last check can
    // show that the new name is not yet among the stored ones.
    const size_t known = page.model.GetPageTemplateNames().size();
    EXPECT_EQ(runShellCommand(&repCmdPageTemplate, 1596, true), HOSASTATE_ENABLED);
    EXPECT_EQ(runShellCommand(&repCmdPageTemplate, 1596, false), 0);
    EXPECT_EQ(page.model.GetPageTemplateName(), base + "2");
    // A page template is shown as a page with this reserved number, which is how the tests tell it
    // from a page of the document.
    EXPECT_EQ(page.model.GetCurrentPage().m_pageNumber, kTemplatePageNumber);
    EXPECT_EQ(page.model.GetComponentCount(), 0) << "a blank page";
    // Named only; stored when the person saves it.
    EXPECT_EQ(page.model.GetPageTemplateNames().size(), known);
}

// A document report takes up its page template only where the options
// allow it, and only when it is not showing it already.
TEST(TemplateCommands, PageTemplateCommandsFollowTheViewAndTheOptions) {
    utlEnableWarnings(FALSE);
    TemplatePage page;
    page.open("template_states");
    ASSERT_EQ(page.model.SavePageAsTemplate("Letter"), 0);
    struct Case {
        const char* name;
        // The cases share one page and run in order, so what one arranges has to be undone at the
        // end of the round.
        std::function<void(TemplatePage&)> arrange;
        // One state for each command, in the order of the ids array below; the two must be changed
        // together.
        std::vector<LRESULT> states;  // 1579, 1580, 1590, 1596, 1620
    };
    const LRESULT on = HOSASTATE_ENABLED, off = HOSASTATE_DISABLED;
    // Here 1580 and 1620 are available on the template page alone, and 1590 and 1596 on the
    // document's page once the option allows editing. A waiting record disables all five, even
    // with the option set.
    const Case cases[] = {
        {"a document's page", [](TemplatePage&) {}, {on, off, off, off, off}},
        {"editing allowed", [](TemplatePage&) { repGetModule().m_options.PagetemplateEdit = 1; },
         {on, off, on, on, off}},
        {"its template page",
         [](TemplatePage& p) {
             repGetModule().m_options.PagetemplateEdit = 1;
             p.model.BeginTemplateEdit("Letter", FALSE);
         },
         {off, on, off, off, on}},
        {"records waiting",
         [](TemplatePage& p) {
             repGetModule().m_options.PagetemplateEdit = 1;
             p.model.GetRecordQueue().AddEntry(&p.waiting);
         },
         {off, off, off, off, off}},
    };
    const UINT ids[] = {1579, 1580, 1590, 1596, 1620};
    for (const Case& c : cases) {
        c.arrange(page);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(runShellCommand(&repCmdPageTemplate, ids[i], true), c.states[i]) << c.name << ": " << ids[i];
        // Leaves the template page through the command itself, so that the next case starts on
        // page 1 again. With no change made there is nothing to ask, and the answer is IDNO.
        if (page.model.GetCurrentPage().m_pageNumber == kTemplatePageNumber) {
            EXPECT_EQ(runShellCommand(&repCmdPageTemplate, 1620, false), IDNO) << "nothing changed";
            EXPECT_EQ(page.model.GetCurrentPage().m_pageNumber, 1) << "back on the page";
        }
        // The page's destructor does this too, but only after the last case.
        page.model.GetRecordQueue().RemoveAll();
        repGetModule().m_options = CZylReportOptions();
    }
}

TEST(TemplateCommands, CancelAtTheQuestionChangesNothing) {
    TemplatePage page;
    page.open("choose_cancelled");
    ASSERT_EQ(page.model.SavePageAsTemplate("Letter"), 0);
    page.model.SetReportType("Template");
    page.add(new CODRectComponent(CRect(0, 0, 10, 10)), "drawn");
    // Gives the command a change that could be lost, which is what makes it ask before it goes on.
    page.model.SetModified(TRUE);
    const CString before = page.model.GetPageTemplateName();
    int dialogs = 0;
    // Should a dialog open after the question, it is counted and cancelled instead of waiting for
    // a person. The count has to stay 0, because Cancel ends the command before a template can be
    // chosen. The lambda captures nothing, so the counter reaches it through the context pointer.
    winSetModalDialogHandler(
        [](HWND, void* seen) {
            ++*static_cast<int*>(seen);
            return int(IDCANCEL);
        },
        &dialogs);
    {
        // Answers the message box with Cancel and records its text and type; the block keeps it in
        // place for this one command.
        ShownMessage question(IDCANCEL);
        // 2 is the value of IDCANCEL.
        EXPECT_EQ(runShellCommand(&repCmdPageTemplate, 1579, false), 2);
        EXPECT_EQ(question.texts.size(), 1u);
        // The mask leaves the button set alone, so the icon and default button bits do not matter.
        EXPECT_EQ(question.type & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
    }
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(page.model.GetPageTemplateName(), before);
    EXPECT_EQ(page.model.GetComponentCount(), 1);
    EXPECT_TRUE(page.model.IsModified());
}

// Ending the editing of a changed template: Yes asks a name; a cancelled
// naming answers Cancel and keeps the template page, so that nothing counts
// as saved.
TEST(TemplateCommands, EndingTheEditingAsksAndACancelledNamingKeepsTheTemplatePage) {
    TemplatePage page;
    page.open("end_editing");
    ASSERT_EQ(page.model.SavePageAsTemplate("Letter"), 0);
    page.model.BeginTemplateEdit("Letter", FALSE);
    page.add(new CODRectComponent(CRect(0, 0, 10, 10)), "drawn");
    // Set once for all three cases: a cancelled ending must leave the change in place, or the
    // following case would have no question to answer.
    page.model.SetModified(TRUE);
    struct Case {
        const char* name;
        // A naming of 0 means that no naming dialog is expected, and the count below is checked
        // against that.
        int question, naming;
        LRESULT result;
        LONG pageAfter;
    };
    // The saved case comes last because it returns to page 1, after which there is no template
    // editing left to end.
    const Case cases[] = {
        {"cancelled at the question", IDCANCEL, 0, IDCANCEL, kTemplatePageNumber},
        {"naming cancelled", IDYES, IDCANCEL, IDCANCEL, kTemplatePageNumber},
        {"saved", IDYES, IDOK, IDYES, 1},
    };
    for (const Case& c : cases) {
        int namings = 0;
        struct Naming {
            int button;
            int* shown;
        } naming{c.naming, &namings};
        winSetModalDialogHandler(
            [](HWND, void* self) {
                auto* n = static_cast<Naming*>(self);
                ++*n->shown;
                return n->button;
            },
            &naming);
        {
            ShownMessage question(c.question);
            EXPECT_EQ(runShellCommand(&repCmdPageTemplate, 1620, false), c.result) << c.name;
        }
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(namings, c.naming ? 1 : 0) << c.name;
        EXPECT_EQ(page.model.GetCurrentPage().m_pageNumber, c.pageAfter) << c.name;
    }
    // The naming dialog was confirmed without a name being entered, and the list still holds the
    // one name: the change was saved under "Letter" and not as a second template.
    EXPECT_EQ(page.model.GetPageTemplateNames(), std::vector<CString>{"Letter"});
}

// Of two fields with the same name, choosing that name gives the later one.
TEST(ArchiveRecordDialog, OfTwoFieldsWithOneNameTheLaterIsChosen) {
    struct Case {
        const char* name;
        int button;
        INT_PTR answer;
        // On Cancel the chosen entry keeps field number 0, so no field counts as chosen.
        int32_t number;
    };
    const Case cases[] = {{"chosen", IDOK, IDOK, 5}, {"cancelled", IDCANCEL, IDCANCEL, 0}};
    for (const Case& c : cases) {
        CDlgArchiveRecord dialog;
        // The first two values are the field number and the field type, so the two entries called
        // "Name" differ in both: 1 and 10 against 5 and 12.
        dialog.m_entries = {{1, 10, "Name", "", 0, 0}, {2, 4, "Width", "", 0, 0}, {5, 12, "Name", "", 0, 0}};
        const INT_PTR answer = runModal(dialog, [&](HWND shown) {
            EXPECT_EQ(SendDlgItemMessage(shown, kArchiveFieldList, LB_GETCOUNT, 0, 0), 3) << c.name;
            // Rows count from 0, so this selects the third one. The result must be field 5 of type
            // 12; a lookup by name that stopped at the first match would give field 1.
            SendDlgItemMessage(shown, kArchiveFieldList, LB_SETCURSEL, 2, 0);
            return c.button;
        });
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(dialog.m_chosen.m_fieldNumber, c.number) << c.name;
        if (c.button == IDOK) EXPECT_EQ(dialog.m_chosen.m_fieldType, 12) << c.name;
    }
}

// Load Record offers the record templates in the template chooser; a
// cancelled choice answers 2 and puts nothing on the page.
TEST(TemplateCommands, LoadRecordCancelledInTheChooserAnswersTwo) {
    TemplatePage page;
    int shown = 0;
    winSetModalDialogHandler(
        [](HWND dialog, void* seen) {
            ++*static_cast<int*>(seen);
            // The list control identifies the dialog as the template chooser, so another dialog
            // being cancelled would not pass.
            EXPECT_TRUE(GetDlgItem(dialog, kComponentTemplateList));
            return int(IDCANCEL);
        },
        &shown);
    EXPECT_EQ(runShellCommand(&repCmdLoadRecordTemplate, 1627, false), 2);
    winSetModalDialogHandler(nullptr, nullptr);
    // The answer 2 alone would not show that the person was asked; the count does.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(page.model.GetComponentCount(), 0);
}
