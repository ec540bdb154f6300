// The model: its top-level list, background, identifiers, grouping,
// views and the command history.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// Joins the names in child order with one space between them. A component without a name still
// takes its place as an empty text, so an unnamed group between b and f reads "b  f" with two
// spaces, and one at the front gives a leading space. The expected texts below rely on this to
// show where a group stands.
std::string namesOf(const CODComponent& parent) {
    std::string names;
    for (int i = 0; i < parent.GetChildCount(); ++i) names += std::string(i ? " " : "") + parent.GetChild(i)->GetName().GetString();
    return names;
}

// Hands back the pointer it was given, so a component can be created, named and passed to its new
// owner in one expression.
CODComponent* named(CODComponent* component, const char* name) {
    component->SetName(name);
    return component;
}

// Five rectangles a ... e on the page.
void fill(CODModel& model) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        model.InsertComponent(named(new CODRectComponent(CRect(0, 0, 10, 10)), name));
}

// Keeps the two lists in step: entry i of both belongs to the same notification. The component is
// null when the whole page is meant, and the pointers are only noted, not owned.
class RecordingView : public CODModelView {
public:
    void OnModelUpdate(CODModel*, int hint, CODComponent* component) override {
        hints.push_back(hint);
        components.push_back(component);
    }
    std::vector<int> hints;
    std::vector<CODComponent*> components;
};

TEST(KitModel, TypeTextsAndRunTimeClasses) {
    struct Case {
        CODComponent* component;
        const char* type;
        const CRuntimeClass* kind;
    };
    // The third column is a class the component must derive from, or its own class in the case of
    // the group. An ellipse has to count as a rectangle and a closed curve as a curve.
    const Case cases[] = {
        {new CODTextComponent, "Text", RUNTIME_CLASS(CODRectComponent)},
        {new CODEllipseComponent, "Ellipse", RUNTIME_CLASS(CODRectComponent)},
        {new CODPolygonComponent, "Polygon", RUNTIME_CLASS(CODLineComponent)},
        {new CODLineComponent, "Line", RUNTIME_CLASS(CODComponent)},
        {new CODClosedCurveComponent, "Closed curve", RUNTIME_CLASS(CODCurveComponent)},
        {new CODCurveComponent, "Curve", RUNTIME_CLASS(CODLineComponent)},
        {new CODRectComponent, "Rectangle", RUNTIME_CLASS(CODComponent)},
        {new CODComponent, "Group", RUNTIME_CLASS(CODComponent)},
        {new CODLabelComponent, "Label", RUNTIME_CLASS(CODTextComponent)},
        {new CODLinkComponent, "Link", RUNTIME_CLASS(CODLineComponent)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(c.component->GetType().GetString(), c.type);
        EXPECT_TRUE(c.component->IsKindOf(c.kind));
        EXPECT_FALSE(c.component->IsKindOf(RUNTIME_CLASS(CODModel)));
        // These components were not put into a model, so the test itself has to free them.
        delete c.component;
    }
    // The relation runs one way: an ellipse is a kind of rectangle, but a rectangle is not a kind
    // of ellipse.
    EXPECT_FALSE(CODRectComponent().IsKindOf(RUNTIME_CLASS(CODEllipseComponent)));
    EXPECT_EQ(CRuntimeClass::FromName("CODClosedCurveComponent"), RUNTIME_CLASS(CODClosedCurveComponent));
}

TEST(KitModel, InsertAndMoveToAnIndex) {
    CODModel model;
    fill(model);
    model.InsertComponent(named(new CODEllipseComponent, "x"), 2);
    EXPECT_EQ(namesOf(model), "a b x c d e");
    // The target index counts in the list as it is once the component has been taken out. Without
    // a the list is "b x c d e", and index 4 there lies between d and e.
    EXPECT_TRUE(model.MoveComponentTo(model.GetComponent(0), 4));
    EXPECT_EQ(namesOf(model), "b x c d a e");
    EXPECT_TRUE(model.MoveComponentTo(model.GetComponent(5), 0));
    EXPECT_EQ(namesOf(model), "e b x c d a");
    // Six components have the indexes 0 to 5, so 6 is past the end even for a component that is
    // already on the page.
    EXPECT_FALSE(model.MoveComponentTo(model.GetComponent(0), 6));
    CODComponent* x = model.GetComponent(2);
    // Removing gives the component back to the caller, who deletes it below. Its id has to leave
    // the lookup at once, or FindById would later return a deleted object.
    EXPECT_TRUE(model.RemoveComponent(x));
    EXPECT_EQ(model.FindById(x->GetId()), nullptr);
    delete x;
    EXPECT_EQ(namesOf(model), "e b c d a");
    // A component of another tree is refused.
    CODComponent other;
    auto* held = new CODRectComponent;
    other.AppendChild(held);
    EXPECT_FALSE(model.InsertComponent(held));
    // The model is itself a component, so it could be passed here; it must not become its own
    // child.
    EXPECT_FALSE(model.InsertComponent(&model));
}

TEST(KitModel, BackgroundTakenFromThePage) {
    CODModel model;
    fill(model);
    CODComponent* first = model.GetComponent(0);
    // TRUE goes with a component that still stands on the page: it leaves the top-level list, yet
    // stays known by its id. Further down FALSE goes with one that the model has already released.
    model.SetBackgroundComponent(first, TRUE);
    EXPECT_EQ(model.GetBackgroundComponent(), first);
    EXPECT_EQ(namesOf(model), "b c d e");
    EXPECT_EQ(model.FindById(first->GetId()), first);
    // Released, it is the caller's and no longer known by its id.
    std::unique_ptr<CODComponent> released(model.ReleaseBackgroundComponent());
    EXPECT_EQ(released.get(), first);
    EXPECT_EQ(model.GetBackgroundComponent(), nullptr);
    EXPECT_EQ(model.FindById(first->GetId()), nullptr);
    // The smart pointer has to let go here, because the model owns the background from now on and
    // deletes it in the next call. Keeping both owners would free it twice.
    model.SetBackgroundComponent(released.release(), FALSE);
    model.DeleteBackgroundComponent();
    EXPECT_EQ(model.GetBackgroundComponent(), nullptr);
}

TEST(KitModel, FreshIdentifiersAfterALoad) {
    CODModel model;
    fill(model);
    // Two components stored with the same id and one with none.
    model.GetComponent(1)->SetId(model.GetComponent(0)->GetId());
    model.GetComponent(2)->SetId(0);
    auto group = new CODComponent;
    group->AppendChild(named(new CODRectComponent, "inner"));
    // The child repeats the id of d, so the stored page has a clash across levels of the tree as
    // well as the one between a and b.
    group->GetChild(0)->SetId(model.GetComponent(3)->GetId());
    model.GetComponent(4)->AppendChild(group);  // outside the table until assigned
    const DWORD highest = 5;
    auto loaded = kittest::load(kittest::store(model));
    std::vector<DWORD> ids;
    std::vector<CODComponent*> all;
    // Visits a component before its children and fills both lists in step. It is a std::function
    // with a name because the lambda calls itself through the captured reference.
    std::function<void(CODComponent*)> walk = [&](CODComponent* c) {
        all.push_back(c);
        ids.push_back(c->GetId());
        for (int i = 0; i < c->GetChildCount(); ++i) walk(c->GetChild(i));
    };
    for (int i = 0; i < loaded->GetComponentCount(); ++i) walk(loaded->GetComponent(i));
    // Five rectangles, the group appended to e and the group's one child make seven.
    ASSERT_EQ(all.size(), 7u);
    std::set<DWORD> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size());
    EXPECT_EQ(distinct.count(0), 0u);
    // Looking up each id must lead to the very component that holds it, the nested ones included.
    // This would fail if only the top level were entered in the table.
    for (CODComponent* c : all) EXPECT_EQ(loaded->FindById(c->GetId()), c);
    // The first holder of an id keeps it; new components get ids above all.
    EXPECT_EQ(loaded->GetComponent(0)->GetId(), model.GetComponent(0)->GetId());
    auto* fresh = new CODRectComponent;
    loaded->InsertComponent(fresh);
    EXPECT_GT(fresh->GetId(), highest);
    EXPECT_EQ(distinct.count(fresh->GetId()), 0u);
}

TEST(KitModel, GroupingKeepsChildOrder) {
    CODModel model;
    fill(model);
    CODComponentSet set;
    // Chosen out of order: the group takes them in page order.
    set.Add(model.GetComponent(3));
    set.Add(model.GetComponent(1));
    set.Add(model.GetComponent(2));
    CODComponent* group = model.GroupComponents(set);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetType().GetString(), "Group");
    EXPECT_EQ(namesOf(*group), "b c d");
    // The group takes the place of its first member in page order. b stood at index 1, so the page
    // becomes a, the group, e: three components in all.
    EXPECT_EQ(model.IndexOfChild(group), 1);
    EXPECT_EQ(model.GetComponentCount(), 3);
    EXPECT_NE(group->GetId(), 0u);
    EXPECT_EQ(model.FindById(group->GetChild(1)->GetId()), group->GetChild(1));
    CODComponentSet members;
    // The members return to the page at the place of the group and are also reported in the set.
    // The emptied group has no parent afterwards and belongs to the caller, who deletes it.
    ASSERT_TRUE(model.UngroupComponents(group, &members));
    EXPECT_EQ(namesOf(model), "a b c d e");
    EXPECT_EQ(group->GetChildCount(), 0);
    EXPECT_EQ(group->GetParent(), nullptr);
    delete group;
    EXPECT_EQ(members.GetSize(), 3);
    EXPECT_STREQ(members.GetAt(0)->GetName().GetString(), "b");
    // An empty set gives null and not a group without children.
    EXPECT_EQ(model.GroupComponents(CODComponentSet()), nullptr);
}

// A model whose grouping and ungrouping are its own.
class CountingModel : public CODModel {
public:
    // Counts the call and leaves the work to the kit. The count shows whether a command goes
    // through the model's virtual method, so that a model with its own grouping is respected.
    CODComponent* GroupComponents(const CODComponentSet& set, CODComponent* group) override {
        ++groups;
        return CODModel::GroupComponents(set, group);
    }
    BOOL UngroupComponents(CODComponent* group, CODComponentSet* members) override {
        ++ungroups;
        return CODModel::UngroupComponents(group, members);
    }
    int groups = 0, ungroups = 0;
};

TEST(KitModel, UndoAndRedo) {
    CountingModel model;
    fill(model);
    RecordingView view;
    model.AddView(&view);

    struct Step {
        const char* what;
        // A step builds its command only when its turn comes, because the indexes inside it refer
        // to the page as the step before left it. The steps therefore depend on their order.
        std::function<CODCommand*(CODModel&)> make;
        const char* after;
    };
    const Step steps[] = {
        {"insert", [](CODModel& m) {
             auto* c = new CODInsertCommand(&m);
             c->GetComponents().Add(named(new CODEllipseComponent, "f"));
             return static_cast<CODCommand*>(c);
         }, "a b c d e f"},
        {"delete", [](CODModel& m) {
             // Takes d and a out of "a b c d e f", chosen back to front. Undoing has to return
             // both to their places whatever the order of choice.
             auto* c = new CODDeleteCommand(&m);
             c->GetComponents().Add(m.GetComponent(3));
             c->GetComponents().Add(m.GetComponent(0));
             return static_cast<CODCommand*>(c);
         }, "b c e f"},
        {"group", [](CODModel& m) {
             // In "b c e f" the indexes 2 and 1 are e and c. They become one unnamed group at
             // index 1, which shows as the double space in the expected text.
             auto* c = new CODGroupCommand(&m);
             c->GetComponents().Add(m.GetComponent(2));
             c->GetComponents().Add(m.GetComponent(1));
             return static_cast<CODCommand*>(c);
         }, "b  f"},
        {"ungroup", [](CODModel& m) { return static_cast<CODCommand*>(new CODUngroupCommand(&m, m.GetComponent(1))); },
         "b c e f"},
        {"to the back", [](CODModel& m) {
             auto* c = new CODOrderCommand(&m, CODOrderCommand::ToBack);
             c->GetComponents().Add(m.GetComponent(3));
             return static_cast<CODCommand*>(c);
         }, "f b c e"},
        {"one forward", [](CODModel& m) {
             // Index 1 is b and index 3 is e in "f b c e". b changes places with c, while e is
             // already at the front and stays.
             auto* c = new CODOrderCommand(&m, CODOrderCommand::Forward);
             c->GetComponents().Add(m.GetComponent(1));
             c->GetComponents().Add(m.GetComponent(3));
             return static_cast<CODCommand*>(c);
         }, "f c b e"},
        {"to the front", [](CODModel& m) {
             // Moves f and b out of "f c b e" to the front end of the list. They keep their order
             // among themselves, so the result ends in "f b".
             auto* c = new CODOrderCommand(&m, CODOrderCommand::ToFront);
             c->GetComponents().Add(m.GetComponent(0));
             c->GetComponents().Add(m.GetComponent(2));
             return static_cast<CODCommand*>(c);
         }, "c e f b"},
        {"one backward", [](CODModel& m) {
             auto* c = new CODOrderCommand(&m, CODOrderCommand::Backward);
             c->GetComponents().Add(m.GetComponent(3));
             return static_cast<CODCommand*>(c);
         }, "c e b f"},
    };
    std::vector<std::string> before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        before.push_back(namesOf(model));
        // Once the command has run, the history keeps it, so the test must not delete it. A
        // refused command is different, as shown further down.
        ASSERT_TRUE(model.ExecuteCommand(s.make(model)));
        EXPECT_EQ(namesOf(model), s.after);
    }
    // Read before the first undo, so the counts cover just the forward run, which holds one group
    // step and one ungroup step.
    EXPECT_EQ(model.groups, 1);
    EXPECT_EQ(model.ungroups, 1);
    // Undo walks the steps from last to first. The index is signed so that the loop can end at -1,
    // which an unsigned one could not reach.
    for (int i = int(std::size(steps)) - 1; i >= 0; --i) {
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(namesOf(model), before[size_t(i)]) << steps[i].what;
    }
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo());
    for (const Step& s : steps) {
        ASSERT_TRUE(model.Redo());
        EXPECT_EQ(namesOf(model), s.after) << s.what;
    }
    EXPECT_FALSE(model.Redo());
    EXPECT_TRUE(model.IsModified());
    // The views heard of every change (hint 3).
    EXPECT_EQ(view.hints.size(), 3 * std::size(steps));
    EXPECT_EQ(view.hints.back(), OD_UPDATE_ALL);

    // A command that cannot run stays with its creator and leaves the history.
    ASSERT_TRUE(model.Undo());
    // The command has no components to delete, which is why it cannot run. The step undone just
    // before must still be open to redo afterwards.
    auto* nothing = new CODDeleteCommand(&model);
    EXPECT_FALSE(model.ExecuteCommand(nothing));
    delete nothing;
    EXPECT_TRUE(model.CanRedo());
    // A new command forgets what was undone.
    auto* turn = new CODRotateCommand(&model, 900, 5, 5);
    turn->GetComponents().Add(model.GetComponent(0));
    ASSERT_TRUE(model.ExecuteCommand(turn));
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(model.GetComponent(0)->GetRotation(), 900);
    // A locked page keeps its history as it is.
    model.GetEditProperties()->SetReadOnly(TRUE);
    EXPECT_FALSE(model.Undo());
    auto* refusedTurn = new CODRotateCommand(&model, 900, 5, 5);
    refusedTurn->GetComponents().Add(model.GetComponent(0));
    EXPECT_FALSE(model.ExecuteCommand(refusedTurn));
    delete refusedTurn;
    EXPECT_EQ(model.GetComponent(0)->GetRotation(), 900);
    model.GetEditProperties()->SetReadOnly(FALSE);
    // One undo takes the rotation back to 0, which shows that the turn refused on the locked page
    // did not enter the history.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.GetComponent(0)->GetRotation(), 0);
    // The view is declared after the model and so is destroyed before it. Taking it out first
    // keeps the model from holding a pointer to a view that is gone.
    model.RemoveView(&view);
}

TEST(KitModel, UndoingAGroupPutsEveryMemberBackWhereItStood) {
    struct Case {
        // The members need not be neighbours or in page order. For {1, 3} the group of b and d
        // stands at index 1 and leaves "a  c e"; for {4, 0} it stands at index 0, hence the
        // leading space.
        std::vector<int> members;  // indexes of a ... e
        const char* grouped;       // the group shows as an empty name
    };
    const Case cases[] = {
        {{1, 3}, "a  c e"},
        {{4, 0}, " b c d"},
        {{2}, "a b  d e"},
    };
    for (const Case& c : cases) {
        CODModel model;
        fill(model);
        auto* command = new CODGroupCommand(&model);
        for (int index : c.members) command->GetComponents().Add(model.GetComponent(index));
        ASSERT_TRUE(model.ExecuteCommand(command));
        EXPECT_EQ(namesOf(model), c.grouped);
        // Undoing must do more than ungroup. Putting b and d back at the place of the group would
        // give "a b d c e", so the place of each member has to be remembered.
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(namesOf(model), "a b c d e") << c.grouped;
        ASSERT_TRUE(model.Redo());
        EXPECT_EQ(namesOf(model), c.grouped);
    }
}

// Counts what the model tells it when it is put onto the page.
class InsertedShape : public CODRectComponent {
public:
    // Notes each call with its model, so that the tests can tell how often the shape was told and
    // by whom.
    void OnInsertedIntoModel(CODModel* model) override { told.push_back(model); }
    std::vector<CODModel*> told;
};

TEST(KitModel, InsertedComponentsAndTheirChildrenAreTold) {
    CODModel model;
    auto* group = new CODComponent;
    auto* inner = new InsertedShape;
    // The child is attached before its group is on the page. It is the insertion of the group that
    // has to reach down and tell it, exactly once.
    group->AppendChild(inner);
    model.InsertComponent(group);
    ASSERT_EQ(inner->told.size(), 1u);
    EXPECT_EQ(inner->told[0], &model);
    // Grouping and ungrouping move components without putting them onto
    // the page again.
    auto* single = new InsertedShape;
    model.InsertComponent(single);
    CODComponentSet set;
    set.Add(single);
    CODComponent* made = model.GroupComponents(set);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(model.UngroupComponents(made));
    delete made;
    EXPECT_EQ(single->told.size(), 1u);
    // Undoing a delete puts it back: told again.
    auto* del = new CODDeleteCommand(&model);
    del->GetComponents().Add(single);
    ASSERT_TRUE(model.ExecuteCommand(del));
    ASSERT_TRUE(model.Undo());
    // One call from the first insertion and one from the undo. The pointer is still good because
    // the delete command keeps the component while it is off the page.
    EXPECT_EQ(single->told.size(), 2u);
}

TEST(KitModel, TextCommandsGiveBackTextsAndRectangles) {
    CODModel model;
    auto* fixed = new CODTextComponent(CRect(0, 0, 500, 100), "Image 1");
    auto* sized = new CODTextComponent(CRect(0, 200, 10, 210), "Zoom 1");
    sized->SetFormat(CODTextComponent::SingleLine);
    sized->SetAutoSize(TRUE);
    model.InsertComponent(fixed);
    model.InsertComponent(sized);
    // Read only after automatic sizing is on and the component is inserted, so that it is the
    // rectangle the command finds, whatever the constructor was given.
    const CRect sizedBefore = sized->GetRect();
    auto* command = new CODTextCommand(&model, "A much longer text");
    command->GetComponents().Add(fixed);
    command->GetComponents().Add(sized);
    ASSERT_TRUE(model.ExecuteCommand(command));
    EXPECT_STREQ(fixed->GetText().GetString(), "A much longer text");
    // Without automatic sizing a longer text leaves the rectangle alone. The sized component
    // grows, so undoing has to bring back its rectangle along with the text.
    EXPECT_EQ(fixed->GetRect(), CRect(0, 0, 500, 100));
    EXPECT_GT(sized->GetRect().Width(), sizedBefore.Width());
    ASSERT_TRUE(model.Undo());
    EXPECT_STREQ(fixed->GetText().GetString(), "Image 1");
    EXPECT_STREQ(sized->GetText().GetString(), "Zoom 1");
    EXPECT_EQ(sized->GetRect(), sizedBefore);
    // Only texts take a text.
    auto* wrong = new CODTextCommand(&model, "x");
    wrong->GetComponents().Add(fixed);
    // One rectangle among the components is enough for the whole command to be refused, even
    // though the other one is a text.
    wrong->GetComponents().Add(new CODRectComponent);
    EXPECT_FALSE(model.ExecuteCommand(wrong));
    // The refused command does not free its components, and this rectangle is on no page. The test
    // deletes it while the command's set still leads to it, and only then the command.
    delete wrong->GetComponents().GetAt(1);
    delete wrong;
}

TEST(KitModel, UpdateHintsReachTheViews) {
    CODModel model;
    fill(model);
    RecordingView view;
    model.AddView(&view);
    model.UpdateComponent(model.GetComponent(1));
    model.UpdateAllViews(OD_UPDATE_ALL);
    CODComponentSet set;
    set.Add(model.GetComponent(0));
    model.UpdateComponents(set);
    // A component update arrives as hint 0 with that component, and the update of all as hint 3
    // with null. The set has one member and so adds one more call with hint 0.
    EXPECT_EQ(view.hints, (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(view.components, (std::vector<CODComponent*>{model.GetComponent(1), nullptr, model.GetComponent(0)}));
    model.RemoveView(&view);
}

TEST(KitModel, PageSettingsExtentAndModifiedSurviveAStore) {
    CODModel model;
    CODPageSettings page;
    page.m_paperWidth = 29700;
    page.m_paperHeight = 21000;
    page.m_orientation = 2;
    page.m_marginLeft = 2500;
    model.SetPageSettings(page);
    model.SetPageExtent(CSize(2970, 2100));
    model.SetModified(TRUE);
    auto loaded = kittest::load(kittest::store(model));
    EXPECT_EQ(loaded->GetPageSettings(), page);
    EXPECT_EQ(loaded->GetPageExtent(), CSize(2970, 2100));
    // The modified mark is not carried over: it was TRUE when the page was stored, and a freshly
    // loaded page starts unmodified.
    EXPECT_FALSE(loaded->IsModified());
    // The page has no components, so its bounds come from the page extent alone.
    EXPECT_EQ(loaded->GetBounds(), CRect(0, 0, 2970, 2100));
}

TEST(KitModel, LinksFollowTheirEndsAndLetGoOfDeletedOnes) {
    CODModel model;
    auto* a = new CODRectComponent(CRect(0, 0, 100, 100));
    auto* b = new CODEllipseComponent(CRect(300, 200, 500, 400));
    model.InsertComponent(a);
    model.InsertComponent(b);
    auto* link = new CODLinkComponent;
    link->Connect(a, b);
    model.InsertComponent(link);
    // The ends lie at the centres of the joined shapes: (0 + 100) / 2 = 50 for a, and (300 + 500)
    // / 2 = 400 by (200 + 400) / 2 = 300 for b.
    EXPECT_EQ(link->GetPoint(0), CPoint(50, 50));
    EXPECT_EQ(link->GetPoint(1), CPoint(400, 300));
    EXPECT_EQ(a->GetLinks().GetSize(), 1);
    auto loaded = kittest::load(kittest::store(model));
    auto* loadedLink = static_cast<CODLinkComponent*>(loaded->GetComponent(2));
    // The loaded link must point at the components loaded with it, not at those of the first
    // model.
    EXPECT_EQ(loadedLink->GetSource(), loaded->GetComponent(0));
    EXPECT_EQ(loadedLink->GetTarget(), loaded->GetComponent(1));
    model.RemoveComponent(b);
    delete b;
    // Removing b clears the link's end on that side, and this must happen before b is deleted for
    // good. The link itself stays on the page with its source.
    EXPECT_EQ(link->GetTarget(), nullptr);
    EXPECT_EQ(link->GetSource(), a);
}

}  // namespace
