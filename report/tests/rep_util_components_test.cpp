// The utilities on components: scale and turn read from transformations,
// repairing non-finite ones, tri-state walks and property changes over
// sets, links gathered once each, and whole trees.
#include "rep_util.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <drawkit/drawkit.h>

#include <cmath>
#include <limits>

using namespace reptest;

namespace {

// Builds a set in the order given. The empty set the tests below need is written setOf({}).
CODComponentSet setOf(std::initializer_list<CODComponent*> components) {
    CODComponentSet set;
    for (CODComponent* c : components) set.Add(c);
    return set;
}

// Writes the names in index order, with a space after each one, the last included. Expected texts
// therefore end in a space, an empty set gives an empty text, and a component held twice shows
// twice.
std::string namesOf(const CODComponentSet& set) {
    std::string text;
    for (int i = 0; i < set.GetSize(); ++i) text += std::string(set.GetAt(i)->GetName()) + " ";
    return text;
}

// Hands back the same pointer with its own type, so that a component can be made, named and passed
// on to AppendChild in one expression.
template <class Component>
Component* named(Component* component, const char* name) {
    component->SetName(name);
    return component;
}

}  // namespace

// The turn has to survive unequal scales. Turned by 450 and then scaled by 2 and 3, the x axis
// itself points to about 56.3 degrees, yet 450 must be read back, so the scale has to be taken out
// before the angle is measured. Half a turn equals mirroring both axes, which is why 1350 reads as
// scales of -1 and a turn of 1350 - 1800 = -450.
TEST(RepUtilComponents, ScaleAndTurnAreReadBackFromTheTransformation) {
    struct Case {
        int turn;          // applied first, tenths of a degree about (0, 0)
        float sx, sy;      // then scaled about (0, 0)
        float x, y;        // scale read back
        int rotation;      // turn read back
    };
    const Case cases[] = {
        {0, 1, 1, 1, 1, 0},        {900, 1, 1, 1, 1, 900},      {-900, 1, 1, 1, 1, -900},
        {450, 2, 3, 2, 3, 450},    {300, 0.5f, 4, 0.5f, 4, 300}, {-300, 1, 1, 1, 1, -300},
        {0, -1, 1, -1, 1, 0},      {0, 2, -3, 2, -3, 0},
        // Half a turn and more: both axes mirrored and the turn left over.
        {1800, 1, 1, -1, -1, 0},   {1350, 1, 1, -1, -1, -450},
    };
    for (const Case& c : cases) {
        CODRectComponent component(CRect(0, 0, 100, 50));
        component.Rotate(c.turn, 0, 0);
        component.Scale(c.sx, c.sy, 0, 0);
        float x = 0, y = 0;
        CRepUtil::GetTransformScale(component.GetTransform(), x, y);
        EXPECT_NEAR(x, c.x, 1e-5) << c.turn << " " << c.sx << " " << c.sy;
        EXPECT_NEAR(y, c.y, 1e-5) << c.turn << " " << c.sx << " " << c.sy;
        EXPECT_EQ(CRepUtil::GetTransformRotation(&component), c.rotation) << c.turn << " " << c.sx << " " << c.sy;
    }
    // A collapsed axis reads as scale 1, never as a division by 0.
    CODTransform flat;
    flat.m_a = flat.m_b = flat.m_c = flat.m_d = 0;
    // Starting from 0 makes sure that the 1 expected below was written by the call.
    float x = 0, y = 0;
    CRepUtil::GetTransformScale(flat, x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

// Damages one element at a time with each of the three bad values. Only the damaged element may
// change: a bad m_a becomes 1 and a bad m_tx becomes 0, while the other five keep what the turn
// and the shift gave them.
TEST(RepUtilComponents, NonFiniteElementsBecomeThoseOfTheIdentity) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    float CODTransform::*const elements[] = {&CODTransform::m_a, &CODTransform::m_b,  &CODTransform::m_c,
                                             &CODTransform::m_d, &CODTransform::m_tx, &CODTransform::m_ty};
    // None of the six elements has its identity value here, so an element reset needlessly would
    // show in the comparison.
    const CODTransform start = CODTransform::Rotation(300, 10, 20).Then(CODTransform::Translation(5, 7));
    const CODTransform identity;
    for (float CODTransform::*element : elements) {
        for (float bad : {nan, inf, -inf}) {
            CODRectComponent component(CRect(0, 0, 10, 10));
            CODTransform damaged = start;
            damaged.*element = bad;
            component.SetTransform(damaged);
            // The answer is 0 when something had to be replaced and 1 when the transformation was
            // already sound, as for the last component of this test.
            EXPECT_EQ(CRepUtil::RepairTransform(&component), 0);
            CODTransform expected = start;
            expected.*element = identity.*element;
            EXPECT_EQ(component.GetTransform(), expected);
        }
    }
    CODRectComponent sound(CRect(0, 0, 10, 10));
    sound.SetTransform(start);
    EXPECT_EQ(CRepUtil::RepairTransform(&sound), 1);
    EXPECT_EQ(sound.GetTransform(), start);
}

// The answers are -1 for an empty set, 0 when no component agrees, 1 when all do and 2 when they
// differ. A component without the property counts as not having the value asked for, so zero and
// none together give 2 for presence but 0 for the value 1. ClearComponentContents tells only an
// empty set (-1) from a filled one (1).
TEST(RepUtilComponents, SetWalksAnswerInThreeStatesAndStopAtTheFirstDifference) {
    constexpr DWORD kFixed = REP_PROP_FIXED;
    CODRectComponent zero(CRect(0, 0, 1, 1)), one(CRect(0, 0, 1, 1)), none(CRect(0, 0, 1, 1));
    zero.SetValue(kFixed, 0);
    one.SetValue(kFixed, 1);
    struct Case {
        CODComponentSet set;
        int presence, valueOne, clear;
    };
    const Case cases[] = {
        {setOf({}), -1, -1, -1},
        {setOf({&one}), 1, 1, 1},
        {setOf({&zero, &one}), 1, 2, 1},
        {setOf({&none}), 0, 0, 1},
        {setOf({&one, &none}), 2, 2, 1},
        {setOf({&zero, &none}), 2, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRepUtil::GetPropertyPresence(c.set, kFixed), c.presence) << namesOf(c.set);
        EXPECT_EQ(CRepUtil::GetPropertyValueState(c.set, kFixed, 1), c.valueOne);
        EXPECT_EQ(CRepUtil::ClearComponentContents(c.set), c.clear);
    }
    // Counts the calls of the predicate, which shows where the walk ended.
    int asked = 0;
    const auto isOne = [&asked](CODComponent* c) {
        ++asked;
        int value = 0;
        return c->GetValue(REP_PROP_FIXED, value) ? value : 0;
    };
    // The first component answers 1 and the second 0. That settles the result as mixed, so the
    // other two are not asked.
    EXPECT_EQ(CRepUtil::GetPredicateState(setOf({&one, &zero, &one, &one}), isOne), 2);
    EXPECT_EQ(asked, 2);
    // Any answer other than 0 means yes. The 7 is turned into the state 1 and not passed through.
    EXPECT_EQ(CRepUtil::GetPredicateState(setOf({&zero, &none}), [](CODComponent*) { return 7; }), 1);
}

TEST(RepUtilComponents, PropertiesAreMadeWhereMissingAndSetEverywhere) {
    constexpr DWORD kAnchor = REP_PROP_ANCHOR_MODE;
    CODRectComponent holding(CRect(0, 0, 1, 1)), lacking(CRect(0, 0, 1, 1));
    holding.SetValue(kAnchor, 1);
    const CODComponentSet set = setOf({&holding, &lacking});
    // Writes the value only where the property is missing: holding keeps its 1 and lacking
    // receives 2.
    CRepUtil::EnsureProperty(set, kAnchor, 2);
    int value = 0;
    EXPECT_TRUE(holding.GetValue(kAnchor, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(lacking.GetValue(kAnchor, value));
    EXPECT_EQ(value, 2);
    // One component holds 1 and the other 2, hence the mixed state.
    EXPECT_EQ(CRepUtil::GetPropertyValueState(set, kAnchor, 2), 2);
    CODRectComponent fresh(CRect(0, 0, 1, 1));
    const CODComponentSet all = setOf({&holding, &lacking, &fresh});
    // Unlike EnsureProperty, this overwrites existing values too, and it makes the property on
    // fresh, which had none.
    CRepUtil::SetPropertyValue(all, kAnchor, 3);
    EXPECT_EQ(CRepUtil::GetPropertyValueState(all, kAnchor, 3), 1);
    // Equal counts show that EnsureProperty added no second entry to the component that already
    // had the property.
    EXPECT_EQ(holding.GetProperties().GetCount(), lacking.GetProperties().GetCount());
}

// Collection runs depth first, each parent before its children. Without clear the tree is appended
// to what the set holds, with no look at duplicates, so "right" stands twice in the second case.
// With clear the old content goes and the root passed in is left out as well, which leaves only
// its descendants.
TEST(RepUtilComponents, TreesAreCollectedParentsFirstAndSwitchedWhole) {
    CODModel model;
    auto* root = named(new CODComponent, "root");
    auto* left = named(new CODComponent, "left");
    left->AppendChild(named(new CODRectComponent(CRect(0, 0, 5, 5)), "leaf1"));
    left->AppendChild(named(new CODRectComponent(CRect(5, 5, 9, 9)), "leaf2"));
    root->AppendChild(left);
    root->AppendChild(named(new CODEllipseComponent(CRect(0, 0, 4, 4)), "right"));
    model.InsertComponent(root);
    struct Case {
        BOOL clear;
        std::string before, after;
    };
    for (const Case& c : {Case{FALSE, "", "root left leaf1 leaf2 right "},
                          Case{FALSE, "right ", "right root left leaf1 leaf2 right "},
                          Case{TRUE, "right ", "left leaf1 leaf2 right "}}) {
        CODComponentSet set;
        if (!c.before.empty()) set.Add(root->GetChild(1));
        CRepUtil::CollectComponentTree(root, &set, c.clear);
        EXPECT_EQ(namesOf(set), c.after) << c.clear;
    }
    CODComponentSet set;
    // A null root and a null set are both refused by raising, with the same location. The set is
    // still empty afterwards, since the collection below finds exactly five components in it.
    EXPECT_EQ(raisedBy([&] { CRepUtil::CollectComponentTree(nullptr, &set, FALSE); }).location, 5070081);
    EXPECT_EQ(raisedBy([&] { CRepUtil::CollectComponentTree(root, nullptr, FALSE); }).location, 5070081);

    CRepUtil::SetTreeFlag(left, FALSE);
    CRepUtil::CollectComponentTree(root, &set, FALSE);
    std::string visible;
    for (int i = 0; i < set.GetSize(); ++i) visible += set.GetAt(i)->IsVisible() ? "1" : "0";
    // The digits follow the collected order root, left, leaf1, leaf2, right. Hiding left took its
    // two leaves along but touched neither its parent nor its sibling.
    EXPECT_EQ(visible, "10001");
    CRepUtil::SetTreeFlag(root, TRUE);
    for (int i = 0; i < set.GetSize(); ++i) EXPECT_TRUE(set.GetAt(i)->IsVisible());
    // A null root is accepted here and does nothing, whereas CollectComponentTree raises on it.
    CRepUtil::SetTreeFlag(nullptr, FALSE);
}

// Links are followed in both directions and onwards from each component found. Starting at A, the
// link AB is added, then its other end B, then BC because it hangs on B, and last C. What is
// already in the set is not added again, which also ends the walk.
TEST(RepUtilComponents, LinkedComponentsAreAddedOnceEachAndConnectorsCount) {
    CODModel model;
    auto* a = named(new CODRectComponent(CRect(0, 0, 10, 10)), "A");
    auto* b = named(new CODRectComponent(CRect(50, 50, 60, 60)), "B");
    auto* c = named(new CODRectComponent(CRect(90, 0, 99, 9)), "C");
    auto* alone = named(new CODRectComponent(CRect(0, 90, 9, 99)), "alone");
    auto* ab = named(new CODLinkComponent, "AB");
    auto* bc = named(new CODLinkComponent, "BC");
    for (CODComponent* component : std::initializer_list<CODComponent*>{a, b, c, alone, ab, bc})
        model.InsertComponent(component);
    ab->Connect(a, b);
    bc->Connect(b, c);
    struct Case {
        CODComponentSet start;
        std::string after;
    };
    const Case cases[] = {
        {setOf({a, b}), "A B AB BC C "},
        {setOf({a}), "A AB B BC C "},
        {setOf({ab}), "AB A B BC C "},
        {setOf({alone}), "alone "},
        {setOf({}), ""},
    };
    for (const Case& k : cases) {
        CODComponentSet set = k.start;
        CRepUtil::AddLinkedComponents(set);
        EXPECT_EQ(namesOf(set), k.after) << namesOf(k.start);
    }

    // Links made with Connect do not count here, even when the set holds the link itself. One line
    // carrying REP_PROP_OTHER_CONNECTOR is enough to change the answer.
    EXPECT_EQ(CRepUtil::HasLinkedComponents(setOf({a, b, ab})), 0);
    auto* connector = new CODLineComponent({CPoint(0, 0), CPoint(10, 10)});
    connector->SetValue(REP_PROP_OTHER_CONNECTOR, 7);
    model.InsertComponent(connector);
    EXPECT_EQ(CRepUtil::HasLinkedComponents(setOf({a, connector})), 1);
    // The mark on a shape that is no line does not make it a connector.
    alone->SetValue(REP_PROP_OTHER_CONNECTOR, 7);
    EXPECT_EQ(CRepUtil::HasLinkedComponents(setOf({alone})), 0);
}
