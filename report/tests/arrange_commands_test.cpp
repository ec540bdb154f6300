// Arranging a page through the module's handlers and the controller:
// when rotation, lining up, stacking, grouping, fitting and clearing are
// offered; each change made, undone and made again gives the same stored
// page; deleting and grouping keep frames with their detail zooms.
#include "chain_page.h"
#include "edited_document.h"
#include "graph_component.h"
#include "record_component.h"
#include "line_component.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "shell_command.h"
#include "shown_message.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace reptest;

namespace {

constexpr LRESULT kOn = HOSASTATE_ENABLED, kOff = HOSASTATE_DISABLED;


// A report being edited whose page holds the chain of detail zooms, two
// boxes, a kit group of two rectangles and a graph.
struct ArrangedPage {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    ChainPage chain{model};
    CODRectComponent* a = add(new CODRectComponent(CRect(800, 1200, 1000, 1300)), "a");
    CODRectComponent* b = add(new CODRectComponent(CRect(1100, 1400, 1400, 1500)), "b");
    CODComponent* pair = nullptr;
    CZylReportSpectraComponent* graph = add(new CZylReportSpectraComponent, "graph");
    CZylReportRecord waiting;  // a record group off the page, for the queue

    ArrangedPage() {
        model.SetReportType("Document");
        graph->SetRect(CRect(100, 2000, 600, 2400));
        CODComponentSet members;
        members.Add(add(new CODRectComponent(CRect(100, 1700, 200, 1800)), "left"));
        members.Add(add(new CODRectComponent(CRect(300, 1700, 400, 1800)), "right"));
        pair = model.CODModel::GroupComponents(members);
        pair->SetName("pair");
    }
    ~ArrangedPage() {
        repGetModule().m_printCommandRunning = FALSE;
        model.GetRecordQueue().RemoveAll();
    }
    template <class Component>
    Component* add(Component* component, const char* name) {
        component->SetName(name);
        model.CODModel::InsertComponent(component);
        return component;
    }
    void select(std::initializer_list<CODComponent*> components) {
        edited.controller.ClearSelection();
        for (CODComponent* c : components) edited.controller.Select(c, TRUE);
    }
    CODComponentSet& selection() { return edited.controller.GetSelection(); }
};

struct Handler {
    const char* name;
    HOSACMDPROC proc;
    UINT id;
};

const Handler kHandlers[] = {
    {"rotate", &repCmdRotate, 1543},      {"align", &repCmdAlign, 1546},  {"order", &repCmdOrder, 1552},
    {"group", &repCmdGroup, 1557},        {"ungroup", &repCmdGroup, 1556}, {"fit", &repCmdFitFrame, 1615},
    {"clear", &repCmdClearContents, 1616},
};

void forbid(CODComponent* component, CODEditProperties::Switch right) {
    auto* edit = new CODEditProperties;
    edit->Set(right, FALSE);
    component->AddProperty(edit);
}

}  // namespace

// Each handler's state over the states of a report, in the order of
// kHandlers: rotate, align, order, group, ungroup, fit, clear.
TEST(ArrangeCommands, StatesFollowTheReportAndTheSelection) {
    using Arrange = std::function<void(ArrangedPage&)>;
    struct Case {
        const char* name;
        Arrange arrange;
        std::vector<LRESULT> states;
    };
    const Case cases[] = {
        {"two boxes", [](ArrangedPage& p) { p.select({p.a, p.b}); }, {kOn, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"no report",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             repGetModule().SetCurrentDoc(nullptr);
         },
         {kOff, kOff, kOff, kOff, kOff, kOff, kOff}},
        {"printing",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             repGetModule().m_printCommandRunning = TRUE;
         },
         {kOff, kOff, kOff, kOff, kOff, kOff, kOff}},
        {"nothing selected", [](ArrangedPage&) {}, {kOff, kOff, kOff, kOff, kOn, kOff, kOff}},
        {"locked page",
         [](ArrangedPage& p) {
             p.select({p.a, p.pair});
             p.model.GetEditProperties()->SetReadOnly(TRUE);
         },
         {kOff, kOff, kOff, kOff, kOff, kOff, kOff}},
        {"edit flag on a locked page",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             p.model.GetEditProperties()->SetReadOnly(TRUE);
             p.model.SetEditFlag(TRUE);
         },
         {kOn, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"one box fixed in a document",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             p.a->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
         },
         {kOn, kOff, kOn, kOn, kOff, kOff, kOff}},
        {"both fixed in a document",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             p.a->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
             p.b->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
         },
         {kOff, kOff, kOn, kOn, kOff, kOff, kOff}},
        {"both fixed in a template",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             p.a->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
             p.b->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
             p.model.SetReportType("Template");
         },
         {kOn, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"neither may turn",
         [](ArrangedPage& p) {
             p.select({p.a, p.b});
             forbid(p.a, CODEditProperties::CanRotate);
             forbid(p.b, CODEditProperties::CanRotate);
         },
         {kOff, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"a graph after a box", [](ArrangedPage& p) { p.select({p.a, p.graph}); },
         {kOff, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"a graph with the edit flag",
         [](ArrangedPage& p) {
             p.select({p.graph, p.a});
             p.model.SetEditFlag(TRUE);
         },
         {kOn, kOn, kOn, kOn, kOff, kOff, kOff}},
        {"records queued",
         [](ArrangedPage& p) {
             p.select({p.a, p.pair});
             p.model.GetRecordQueue().AddEntry(&p.waiting);
         },
         {kOn, kOn, kOn, kOff, kOff, kOff, kOff}},
        {"a group", [](ArrangedPage& p) { p.select({p.pair}); }, {kOn, kOff, kOn, kOff, kOn, kOff, kOff}},
        {"an image frame", [](ArrangedPage& p) { p.select({p.chain.source}); },
         {kOn, kOff, kOn, kOff, kOff, kOn, kOn}},
        {"a frame showing a zoom", [](ArrangedPage& p) { p.select({p.chain.target}); },
         {kOn, kOff, kOn, kOff, kOff, kOn, kOff}},
        {"a graph", [](ArrangedPage& p) { p.select({p.graph}); }, {kOff, kOff, kOn, kOff, kOff, kOff, kOn}},
    };
    for (const Case& c : cases) {
        ArrangedPage page;
        c.arrange(page);
        for (size_t h = 0; h < std::size(kHandlers); ++h)
            EXPECT_EQ(runShellCommand(kHandlers[h].proc, kHandlers[h].id, true), c.states[h])
                << c.name << ": " << kHandlers[h].name;
    }
}

// 1541 and the mirror commands answer as the turns do; 1541 arms the
// rotate mode and changes nothing itself.
TEST(ArrangeCommands, EveryRotationCommandAnswersAlike) {
    ArrangedPage page;
    page.select({page.a});
    for (UINT id : {1541u, 1542u, 1543u, 1544u, 1545u})
        EXPECT_EQ(runShellCommand(&repCmdRotate, id, true), kOn) << id;
    EXPECT_EQ(runShellCommand(&repCmdRotate, 1546, true), kOff);
    EXPECT_EQ(runShellCommand(&repCmdRotate, 1541, false), 1);
    EXPECT_TRUE(page.edited.controller.IsRotateMode());
    EXPECT_FALSE(page.model.CanUndo());
}

// Each change by a handler, undone and made again, stores the same page
// bytes as before and after it.
TEST(ArrangeCommands, ChangesUndoneAndMadeAgainStoreTheSamePage) {
    struct Case {
        const char* name;
        HOSACMDPROC proc;
        UINT id;
        std::function<void(ArrangedPage&)> select;
    };
    const Case cases[] = {
        {"group two boxes", &repCmdGroup, 1557, [](ArrangedPage& p) { p.select({p.a, p.b}); }},
        {"group a frame with its zooms", &repCmdGroup, 1557,
         [](ArrangedPage& p) { p.select({p.chain.source, p.a}); }},
        {"ungroup", &repCmdGroup, 1556, [](ArrangedPage& p) { p.select({p.pair}); }},
        {"rotate left", &repCmdRotate, 1542, [](ArrangedPage& p) { p.select({p.a, p.b}); }},
        {"mirror", &repCmdRotate, 1544, [](ArrangedPage& p) { p.select({p.a, p.b}); }},
        {"align right", &repCmdAlign, 1548, [](ArrangedPage& p) { p.select({p.a, p.b}); }},
        {"align middle", &repCmdAlign, 1550, [](ArrangedPage& p) { p.select({p.a, p.pair, p.b}); }},
        {"to the back", &repCmdOrder, 1553, [](ArrangedPage& p) { p.select({p.b}); }},
        {"forward", &repCmdOrder, 1554, [](ArrangedPage& p) { p.select({p.chain.under}); }},
        {"fit a frame", &repCmdFitFrame, 1615,
         [](ArrangedPage& p) {
             CZylReportImage::SetPartBounds(p.chain.source->GetFrameRect(), CRect(50, 50, 750, 600));
             p.select({p.chain.source});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangedPage page;
        c.select(page);
        ASSERT_EQ(runShellCommand(c.proc, c.id, true), kOn);
        const std::vector<BYTE> before = storedPage(page.model);
        runShellCommand(c.proc, c.id, false);
        const std::vector<BYTE> after = storedPage(page.model);
        EXPECT_NE(after, before);
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(storedPage(page.model), before);
        EXPECT_FALSE(page.model.CanUndo()) << "one command";
        ASSERT_TRUE(page.model.Redo());
        EXPECT_EQ(storedPage(page.model), after);
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(storedPage(page.model), before);
    }
}

// Lined up on the component selected last; to the front and the back.
TEST(ArrangeCommands, AlignmentFollowsThePrimaryComponent) {
    struct Case {
        UINT id;
        CRect a;
    };
    // a (800,1200)-(1000,1300) lined up with b (1100,1400)-(1400,1500).
    const Case cases[] = {
        {1546, CRect(1100, 1200, 1300, 1300)}, {1547, CRect(1150, 1200, 1350, 1300)},
        {1548, CRect(1200, 1200, 1400, 1300)}, {1549, CRect(800, 1400, 1000, 1500)},
        {1550, CRect(800, 1400, 1000, 1500)},  {1551, CRect(800, 1400, 1000, 1500)},
    };
    for (const Case& c : cases) {
        ArrangedPage page;
        page.select({page.a, page.b});
        EXPECT_EQ(runShellCommand(&repCmdAlign, c.id, false), 1);
        EXPECT_EQ(page.a->GetBounds(), c.a) << c.id;
        EXPECT_EQ(page.b->GetBounds(), CRect(1100, 1400, 1400, 1500)) << c.id;
    }
    ArrangedPage page;
    page.select({page.a});
    runShellCommand(&repCmdOrder, 1553, false);
    EXPECT_EQ(page.model.GetComponent(0), page.a);
    runShellCommand(&repCmdOrder, 1552, false);
    EXPECT_EQ(page.model.GetComponent(page.model.GetComponentCount() - 1), page.a);
}

// Deleting a zoom's connector takes the zoom and its chain along; undo
// brings them back joined with their frames, redo takes them again.
TEST(ArrangeCommands, DeletingAConnectorDeletesItsZoom) {
    ArrangedPage page;
    ChainPage& chain = page.chain;
    page.select({chain.byName("A1a")});
    const std::vector<BYTE> before = storedPage(page.model);
    const int count = page.model.GetComponentCount();
    LRESULT answer = 0;
    page.edited.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), count - 8) << "Z1, T1, its connectors and Z2's chain";
    EXPECT_FALSE(chain.byName("Z1"));
    EXPECT_FALSE(chain.byName("T2"));
    EXPECT_EQ(chain.source->GetDetailZoomCount(), 0);
    EXPECT_EQ(page.selection().GetSize(), 0);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(storedPage(page.model), before);
    EXPECT_EQ(chain.first->GetSource(), chain.source);
    EXPECT_EQ(chain.source->GetDetailZoomCount(), 1);
    EXPECT_EQ(chain.target->GetZoomLink(), chain.first);
    EXPECT_EQ(chain.second->GetSource(), chain.target);
    ASSERT_TRUE(page.model.Redo());
    EXPECT_EQ(chain.source->GetDetailZoomCount(), 0) << "the source names no zoom off the page";
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(storedPage(page.model), before);
    EXPECT_EQ(chain.source->GetDetailZoomCount(), 1);
}

// The Delete key deletes nothing the page or the component holds back.
TEST(ArrangeCommands, TheDeleteKeyLeavesWhatMayNotGo) {
    const std::function<void(ArrangedPage&)> holds[] = {
        [](ArrangedPage& p) { p.model.GetEditProperties()->SetReadOnly(TRUE); },
        [](ArrangedPage& p) { forbid(p.b, CODEditProperties::CanDelete); },
        [](ArrangedPage& p) { p.b->SetValue(REP_PROP_TEMPLATE_FIXED, 1); },
    };
    for (const auto& hold : holds) {
        ArrangedPage page;
        page.select({page.a, page.b});
        hold(page);
        const int count = page.model.GetComponentCount();
        LRESULT answer = 0;
        page.edited.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
        EXPECT_EQ(page.model.GetComponentCount(), count);
    }
}

// A connector that names no zoom, or something else, is an error and
// the page stays as it was.
TEST(ArrangeCommands, ABrokenConnectorIsAnErrorAndDeletesNothing) {
    struct Case {
        int named;  // 0: an id no component has
        LONG location;
    };
    const Case cases[] = {{0, 5140061}, {1, 5140062}};
    for (const Case& c : cases) {
        ArrangedPage page;
        auto* line = new CZylReportLineComponent;
        line->Create({CPoint(100, 2600), CPoint(800, 2600)});
        page.add(line, "loose");
        line->SetValue(REP_PROP_CONNECTOR_ZOOM, c.named ? int(page.a->GetId()) : 987654);
        const std::vector<BYTE> before = storedPage(page.model);
        CODComponentSet set;
        set.Add(line);
        const Raised raised = raisedBy([&] { page.edited.controller.DeleteComponents(set); });
        EXPECT_EQ(raised.error, 1001);
        EXPECT_EQ(raised.location, c.location);
        EXPECT_EQ(storedPage(page.model), before);
    }
}

// Grouping a frame brings its zooms, their targets and connectors into the
// group, which gets a name of its own and may not be sized.
TEST(ArrangeCommands, GroupingAFramePullsInItsZooms) {
    ArrangedPage page;
    ChainPage& chain = page.chain;
    page.select({chain.source, page.a});
    EXPECT_EQ(runShellCommand(&repCmdGroup, 1557, false), 1);
    ASSERT_EQ(page.selection().GetSize(), 1);
    CODComponent* group = page.selection().GetAt(0);
    for (const char* name : {"S", "Z1", "T1", "A1a", "A1b", "Z2", "T2", "A2a", "A2b", "a"})
        EXPECT_EQ(chain.byName(name), nullptr) << name << " is no longer on the page itself";
    EXPECT_EQ(chain.first->GetParent(), group);
    EXPECT_EQ(chain.target->GetParent(), group);
    EXPECT_EQ(std::string(group->GetName()).rfind("Group ", 0), 0u) << group->GetName().GetString();
    const auto* edit = dynamic_cast<const CODEditProperties*>(group->GetProperty(OD_PROP_EDIT));
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->Get(CODEditProperties::CanResize));
    EXPECT_TRUE(edit->Get(CODEditProperties::CanMove));
    // Ungrouped again, everything is back on the page and selected.
    EXPECT_EQ(runShellCommand(&repCmdGroup, 1556, true), kOn);
    EXPECT_EQ(runShellCommand(&repCmdGroup, 1556, false), 1);
    EXPECT_EQ(chain.first->GetParent(), &page.model);
    EXPECT_EQ(page.selection().GetSize(), 10);
}

// A frame turns with its zooms; a turn that would carry the selection off
// the page shows message 430 and changes nothing.
TEST(ArrangeCommands, RotationTurnsZoomsAlongAndStaysOnThePage) {
    ArrangedPage page;
    auto* square = page.add(new CZylReportImage, "square");
    square->CreateParts(1000, 100, 1600, 700);
    square->GetPicture()->SetDIB(pictest::makePicture(500, 500, 24));
    square->RecalcLayout(0);
    auto* zoom = ChainPage::named(new CZylReportZoomComponent, "Zs");
    (void)page.chain.mark(square, zoom, "s");
    page.select({square});
    const CRect zoomBefore = zoom->GetBounds();
    const std::vector<BYTE> before = storedPage(page.model);
    EXPECT_EQ(runShellCommand(&repCmdRotate, 1543, false), 1);
    EXPECT_EQ(square->GetRotation(), 900) << "a quarter clockwise, as the frame counts";
    EXPECT_NE(zoom->GetBounds(), zoomBefore) << "the zoom turns with its frame";
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(storedPage(page.model), before);

    // Rotate Right turns clockwise on the page, whose y axis points down:
    // a, left of and above the middle of a and b, comes to lie right of
    // and above it.
    page.select({page.a, page.b});
    EXPECT_EQ(runShellCommand(&repCmdRotate, 1543, false), 1);
    EXPECT_EQ(page.a->GetBounds(), CRect(1150, 1050, 1250, 1250));
    ASSERT_TRUE(page.model.Undo());

    // 2000 wide and 100 high: turned about its middle it would reach 1000
    // above the page.
    auto* wide = page.add(new CODRectComponent(CRect(50, 50, 2050, 150)), "wide");
    page.select({wide});
    const std::vector<BYTE> unturned = storedPage(page.model);
    {
        ShownMessage shown;
        EXPECT_EQ(runShellCommand(&repCmdRotate, 1542, false), 0);
        EXPECT_EQ(shown.text, std::string(repLoadString(430)));
        EXPECT_EQ(shown.type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(storedPage(page.model), unturned);
    EXPECT_FALSE(page.model.CanUndo());
}

// Undo and redo select what the step changed: the members of an undone
// group, the group made again, a deleted component brought back.
TEST(ArrangeCommands, UndoAndRedoSelectWhatTheyChanged) {
    ArrangedPage page;
    page.select({page.a, page.b});
    runShellCommand(&repCmdGroup, 1557, false);
    ASSERT_EQ(page.selection().GetSize(), 1);
    CODComponent* group = page.selection().GetAt(0);
    runShellCommand(&repCmdUndoRedo, 1572, false);
    EXPECT_EQ(page.selection().GetSize(), 2);
    EXPECT_TRUE(page.edited.controller.IsSelected(page.a));
    EXPECT_TRUE(page.edited.controller.IsSelected(page.b));
    runShellCommand(&repCmdUndoRedo, 1573, false);
    ASSERT_EQ(page.selection().GetSize(), 1);
    EXPECT_EQ(page.selection().GetAt(0), group);
    LRESULT answer = 0;
    page.edited.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
    EXPECT_EQ(page.selection().GetSize(), 0);
    runShellCommand(&repCmdUndoRedo, 1572, false);
    ASSERT_EQ(page.selection().GetSize(), 1);
    EXPECT_EQ(page.selection().GetAt(0), group);
}

// Clearing empties the one selected frame or graph; fitting and clearing
// answer 0 once carried out, as the host expects of them.
TEST(ArrangeCommands, ClearContentsEmptiesTheFrameOrTheGraph) {
    ArrangedPage page;
    page.select({page.chain.source});
    ASSERT_FALSE(page.chain.source->IsEmpty());
    EXPECT_EQ(runShellCommand(&repCmdClearContents, 1616, false), 0);
    EXPECT_TRUE(page.chain.source->IsEmpty());
    EXPECT_EQ(runShellCommand(&repCmdFitFrame, 1615, false), 0);

    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 40, 30);
    HENHMETAFILE picture = CloseEnhMetaFile(dc);
    ASSERT_TRUE(page.graph->SetMetafile(picture));
    DeleteEnhMetaFile(picture);
    ASSERT_TRUE(page.graph->HasPicture());
    page.select({page.graph});
    EXPECT_EQ(runShellCommand(&repCmdClearContents, 1616, false), 0);
    EXPECT_FALSE(page.graph->HasPicture());
}
