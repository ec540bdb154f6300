// Chains of detail zooms: a source frame, a zoom, its target, a second zoom
// taken from that target and the second target. Collected from any member,
// taken out of sets, detached while off the page and attached again when
// the kit puts them back, grouped undoably or for a while, emptied through
// the chain, and the set utilities that put chains in order.
#include "chain_page.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "rep_util.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "zoom_page.h"

#include <algorithm>
#include <set>

using namespace reptest;

namespace {

// Joins the names in set order, so a comparison with this string checks the order of the members
// as well as which ones are there.
std::string namesOf(const CODComponentSet& set) {
    std::string names;
    for (int i = 0; i < set.GetSize(); ++i) names += std::string(i ? " " : "") + set.GetAt(i)->GetName().GetString();
    return names;
}

// Lists the page from index 0 upwards. A component without a name still gets its separator, so a
// new group shows as two spaces in a row, as in "under  middle top".
std::string pageNames(const CODModel& page) {
    std::string names;
    for (int i = 0; i < page.GetComponentCount(); ++i)
        names += std::string(i ? " " : "") + page.GetComponent(i)->GetName().GetString();
    return names;
}

CODComponentSet setOf(std::initializer_list<CODComponent*> components) {
    CODComponentSet set;
    for (CODComponent* c : components) set.Add(c);
    return set;
}

// The names of a set in sorted order, each once: duplicates show twice.
std::multiset<std::string> membersOf(const CODComponentSet& set) {
    std::multiset<std::string> names;
    for (int i = 0; i < set.GetSize(); ++i) names.insert(set.GetAt(i)->GetName().GetString());
    return names;
}

// The two zooms, the three frames they link and the connectors. The page's other components,
// under, middle and top, are not linked to any of them and must not turn up here.
const std::multiset<std::string> kWholeChain = {"S", "Z1", "T1", "A1a", "A1b", "Z2", "T2", "A2a", "A2b"};

}  // namespace

TEST(ZoomChain, AddWithPartsFromAnyMemberCollectsTheWholeChainOnce) {
    ChainPage page;
    ASSERT_EQ(pageNames(page.model), "under S middle Z1 T1 A1a A1b Z2 T2 A2a A2b top");
    // Each start is wrapped in a lambda because frames and zooms take different parameters. The
    // zooms pass TRUE to bring their source along; with it, the walk reaches the whole chain even
    // from Z2.
    const std::function<void(CODComponentSet*)> starts[] = {
        [&](CODComponentSet* s) { page.source->AddWithParts(s); },
        [&](CODComponentSet* s) { page.first->AddWithParts(s, TRUE); },
        [&](CODComponentSet* s) { page.target->AddWithParts(s); },
        [&](CODComponentSet* s) { page.second->AddWithParts(s, TRUE); },
        [&](CODComponentSet* s) { page.secondTarget->AddWithParts(s); },
    };
    for (const auto& start : starts) {
        CODComponentSet set;
        start(&set);
        EXPECT_EQ(membersOf(set), kWholeChain) << namesOf(set);
        // What the set held stays.
        CODComponentSet held = setOf({page.middle});
        start(&held);
        std::multiset<std::string> expected = kWholeChain;
        expected.insert("middle");
        EXPECT_EQ(membersOf(held), expected) << namesOf(held);
    }
    // Without its source a zoom brings only what lies below it.
    CODComponentSet below;
    page.second->AddWithParts(&below, FALSE);
    EXPECT_EQ(namesOf(below), "Z2 T2 A2a A2b");

    // Each method has a location number of its own, so these checks also tell which of them
    // refused the null set.
    EXPECT_EQ(raisedBy([&] { page.source->AddWithParts(nullptr); }).location, 5060421);
    EXPECT_EQ(raisedBy([&] { page.first->AddWithParts(nullptr, TRUE); }).location, 5210241);
    EXPECT_EQ(raisedBy([&] { page.source->RemoveWithParts(nullptr); }).location, 5060381);
    EXPECT_EQ(raisedBy([&] { page.first->RemoveWithParts(nullptr); }).location, 5210261);
}

TEST(ZoomChain, RemoveWithPartsTakesTheChainBelowOut) {
    ChainPage page;
    // Builds a fresh set for each case, since RemoveWithParts changes the one it is given. The
    // chain stands between under and top, and A1a and A1b follow A2a and A2b because the walk goes
    // down through T1 before it comes to Z1's connectors.
    const auto whole = [&] {
        CODComponentSet set = setOf({page.under});
        page.source->AddWithParts(&set);
        set.Add(page.top);
        return set;
    };
    struct Case {
        const char* from;
        const char* left;
        // A flag and not a count: starting from S takes nine components out and still gives 1. A
        // set that holds nothing of the chain gives 0.
        int removed;
    };
    const Case cases[] = {
        {"S", "under top", 1},
        {"T1", "under S Z1 A1a A1b top", 1},
        {"T2", "under S Z1 T1 Z2 A2a A2b A1a A1b top", 1},
        {"Z1", "under S Z1 top", 1},  // a zoom leaves itself in
        {"Z2", "under S Z1 T1 Z2 A1a A1b top", 1},
    };
    for (const Case& c : cases) {
        CODComponentSet set = whole();
        CODComponent* from = page.byName(c.from);
        int removed = 0;
        // RemoveWithParts is called through the concrete type. The static_cast in the other branch
        // holds only because each case names either a frame or a zoom; a connector's name here
        // would make it undefined behaviour.
        if (auto* frame = dynamic_cast<CZylReportImage*>(from)) removed = frame->RemoveWithParts(&set);
        else removed = static_cast<CZylReportZoomComponent*>(from)->RemoveWithParts(&set);
        EXPECT_EQ(removed, c.removed) << c.from;
        EXPECT_EQ(namesOf(set), c.left) << c.from;
    }
    CODComponentSet unrelated = setOf({page.under, page.middle});
    EXPECT_EQ(page.source->RemoveWithParts(&unrelated), 0);
    EXPECT_EQ(page.first->RemoveWithParts(&unrelated), 0);
    EXPECT_EQ(namesOf(unrelated), "under middle");
}

// Deleting a target takes the chain below and above it off the page; the
// zooms leave their sources meanwhile and return when undone.
TEST(ZoomChain, CollectedZoomsDetachAndReattachWhenThePageTakesThemBack) {
    ChainPage page;
    CODComponentSet set;
    page.target->CollectZoomLinks(set);
    // The part below T1 comes first, then the zoom that shows T1 with its target and connectors. S
    // is the source at the upper end and stays out of the set.
    EXPECT_EQ(namesOf(set), "Z2 T2 A2a A2b Z1 T1 A1a A1b");
    EXPECT_TRUE(page.first->IsVisited());
    EXPECT_TRUE(page.second->IsVisited());
    EXPECT_EQ(page.source->GetDetailZoomCount(), 0);
    EXPECT_EQ(page.target->GetDetailZoomCount(), 0);
    int detached = 0;
    EXPECT_TRUE(page.first->GetValue(REP_PROP_DETACHED_SOURCE, detached));
    // The link itself is gone, so the zoom keeps its source's identifier to find it again later.
    // GetValue fills an int, hence the cast before comparing with the DWORD.
    EXPECT_EQ(DWORD(detached), page.source->GetId());
    EXPECT_TRUE(page.second->GetValue(REP_PROP_DETACHED_SOURCE, detached));
    EXPECT_EQ(DWORD(detached), page.target->GetId());
    // A second collection finds nothing more to do.
    CODComponentSet again;
    page.first->CollectZoomLinks(again);
    EXPECT_EQ(again.GetSize(), 0);

    // The command is not deleted here, because Undo below still needs it. Its set is in collection
    // order, with Z2 before Z1, yet undo must put every component back at its old place on the
    // page.
    auto* remove = new CODDeleteCommand(&page.model);
    remove->GetComponents() = set;
    ASSERT_TRUE(page.model.ExecuteCommand(remove));
    EXPECT_EQ(pageNames(page.model), "under S middle top");
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(pageNames(page.model), "under S middle Z1 T1 A1a A1b Z2 T2 A2a A2b top");
    EXPECT_EQ(page.source->GetDetailZoomCount(), 1);
    EXPECT_EQ(page.target->GetDetailZoomCount(), 1);
    EXPECT_FALSE(page.first->IsVisited());
    EXPECT_FALSE(page.first->GetProperty(REP_PROP_DETACHED_SOURCE));
    EXPECT_FALSE(page.second->GetProperty(REP_PROP_DETACHED_SOURCE));
    // Collecting from the far end shows that the links work upwards again too, which the zoom
    // counts of the sources alone would not prove.
    CODComponentSet chain;
    page.secondTarget->AddWithParts(&chain);
    EXPECT_EQ(membersOf(chain), kWholeChain);
    // The frames may be collected again: the chain leaves its sources anew.
    CODComponentSet next;
    page.source->CollectZoomLinks(next);
    EXPECT_EQ(membersOf(next), std::multiset<std::string>({"Z1", "T1", "A1a", "A1b", "Z2", "T2", "A2a", "A2b"}));
}

// A source deleted for good while its zoom is off the page: the zoom
// forgets it and comes back without one.
TEST(ZoomChain, DetachedZoomOutlivesItsSource) {
    ChainPage page;
    CODComponentSet set;
    page.target->CollectZoomLinks(set);
    // The qualified name calls the base class version directly, past any override in the page's
    // class. It takes the component off without freeing it, so the same objects can be inserted
    // again below.
    for (int i = 0; i < set.GetSize(); ++i) page.model.CODModel::RemoveComponent(set.GetAt(i));
    page.model.CODModel::RemoveComponent(page.source);
    // The pointer in page.source dangles from here on, so nothing below may read it.
    delete page.source;
    EXPECT_EQ(page.first->GetSource(), nullptr);
    for (int i = 0; i < set.GetSize(); ++i) page.insert(set.GetAt(i));
    EXPECT_FALSE(page.first->GetProperty(REP_PROP_DETACHED_SOURCE));
    // Z2 finds its source T1 again and is counted there. Only Z1, whose source was deleted, comes
    // back without one.
    EXPECT_EQ(page.target->GetDetailZoomCount(), 1);
    // Without a source these calls report through their return value, 0 or 1001, and do not raise
    // an exception.
    EXPECT_EQ(page.first->SourceAcceptsFrameBuffer(), 0);
    EXPECT_EQ(page.first->SetSourceFrameBuffer(1), 1001);
    EXPECT_EQ(page.first->SetSourceDatabaseImage({1}), 1001);
}

// A delete made for good frees the collected chain; the source that stays
// holds nothing of it (the sanitizer sees any use of what was freed).
TEST(ZoomChain, ChainDeletedForGoodLeavesTheSourceClean) {
    ChainPage page;
    CODComponentSet set;
    page.target->CollectZoomLinks(set);
    for (int i = 0; i < set.GetSize(); ++i) {
        // Off the page first and freed afterwards, so that the page never holds a deleted
        // component. The set keeps its size meanwhile, which keeps the index valid.
        page.model.CODModel::RemoveComponent(set.GetAt(i));
        delete set.GetAt(i);
    }
    EXPECT_EQ(pageNames(page.model), "under S middle top");
    EXPECT_EQ(page.source->GetDetailZoomCount(), 0);
    // Clearing and grouping both follow the source's links to its zooms, so a link left behind
    // would lead into freed memory here. The lone source is still put into a group.
    page.source->ClearImage(TRUE);
    page.source->GroupWithZooms();
    EXPECT_EQ(pageNames(page.model), "under  middle top");
}

TEST(ZoomChain, GroupWithZoomsFromATargetGroupsFromTheRootAndUndoRestoresThePage) {
    ChainPage page;
    const std::string before = pageNames(page.model);
    page.target->GroupWithZooms();
    // Nine of the twelve components move into one group: 12 - 9 + 1 = 4 remain.
    ASSERT_EQ(page.model.GetComponentCount(), 4);
    CODComponent* group = page.model.GetComponent(1);
    EXPECT_EQ(pageNames(page.model), "under  middle top");
    std::string members;
    for (int i = 0; i < group->GetChildCount(); ++i) members += std::string(i ? " " : "") + group->GetChild(i)->GetName().GetString();
    // The members keep their page order, with A1a and A1b before Z2, and not the order in which
    // AddWithParts walks the chain.
    EXPECT_EQ(members, "S Z1 T1 A1a A1b Z2 T2 A2a A2b");
    // Starts at 1 so that the check below fails unless GetValue really writes the 0.
    int isStatic = 1;
    EXPECT_TRUE(group->GetValue(REP_PROP_STATIC_GROUP, isStatic));
    EXPECT_EQ(isStatic, 0);
    ASSERT_TRUE(page.model.CanUndo());
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(pageNames(page.model), before);
    EXPECT_EQ(page.source->GetParent(), &page.model);
    ASSERT_TRUE(page.model.Redo());
    EXPECT_EQ(pageNames(page.model), "under  middle top");
}

TEST(ZoomChain, GroupWithZoomsLeavesMarkedComponentsOut) {
    ChainPage page;
    // A2b belongs to the chain and is held back by the mark, so the group gets 9 - 1 = 8 members.
    // The middle component is no part of the chain and stays on the page in any case.
    page.byName("A2b")->SetValue(REP_PROP_NO_ZOOM_GROUP, 1);
    page.middle->SetValue(REP_PROP_NO_ZOOM_GROUP, 1);
    page.secondTarget->GroupWithZooms();
    EXPECT_EQ(pageNames(page.model), "under  middle A2b top");
    EXPECT_EQ(page.model.GetComponent(1)->GetChildCount(), 8);

    // A page that may not change refuses the group: error 1001.
    ChainPage locked;
    locked.model.GetEditProperties()->SetReadOnly(TRUE);
    const Raised refused = raisedBy([&] { locked.source->GroupWithZooms(); });
    EXPECT_EQ(refused.error, 1001);
    EXPECT_EQ(refused.location, 5060441);
    EXPECT_EQ(pageNames(locked.model), "under S middle Z1 T1 A1a A1b Z2 T2 A2a A2b top");
}

TEST(ZoomChain, GroupChainGroupsOnlyFromTheRootAndKeepsTheHandledSetInLine) {
    ChainPage page;
    CZylReportImage* plain = page.addPlainFrame();
    // Neither frame is the root of a chain: T1 is itself the target of a zoom, and the plain frame
    // has no zooms. Both give null and leave the page alone.
    EXPECT_EQ(page.target->GroupChain(nullptr), nullptr);
    EXPECT_EQ(plain->GroupChain(nullptr), nullptr);

    CODComponentSet handled = setOf({page.middle, page.secondTarget});
    CODComponent* group = page.source->GroupChain(&handled);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParent(), &page.model);
    EXPECT_EQ(page.model.IndexOfChild(group), 1);
    EXPECT_EQ(group->GetChildCount(), 9);
    // The group takes the place of T2, the one chain member in the set, so the size stays 2 and
    // the order is kept.
    ASSERT_EQ(handled.GetSize(), 2);
    EXPECT_EQ(handled.GetAt(0), page.middle);
    EXPECT_EQ(handled.GetAt(1), group);
    // Not recorded for undo.
    EXPECT_FALSE(page.model.CanUndo());

    // A handled set without members of the chain does not take the group.
    ChainPage other;
    CODComponentSet unrelated = setOf({other.middle});
    ASSERT_NE(other.source->GroupChain(&unrelated), nullptr);
    EXPECT_EQ(namesOf(unrelated), "middle");
}

TEST(ZoomChain, PageGroupsFramesWithTheirZoomsForAWhile) {
    ChainPage page;
    page.addPlainFrame();
    CODComponentSet selection = setOf({page.under, page.target});
    page.model.GroupFramesWithZooms(&selection);
    ASSERT_EQ(page.model.GetFrameGroups().size(), 1u);
    CODComponent* group = page.model.GetFrameGroups()[0];
    EXPECT_EQ(pageNames(page.model), "under  middle top plain");
    EXPECT_EQ(selection.GetSize(), 2);
    EXPECT_EQ(selection.GetAt(1), group);

    page.model.UngroupFramesWithZooms(&selection);
    EXPECT_TRUE(page.model.GetFrameGroups().empty());
    // The members are unpacked where the group stood. The chain therefore ends up in one run
    // before middle, although middle stood between S and Z1 at first.
    EXPECT_EQ(pageNames(page.model), "under S Z1 T1 A1a A1b Z2 T2 A2a A2b middle top plain");
    // The group's place in the selection goes to the root S, not to T1, which was selected before.
    EXPECT_EQ(namesOf(selection), "under S");
    EXPECT_FALSE(page.model.CanUndo());

    // Groups that left the page meanwhile are passed over.
    page.model.GroupFramesWithZooms(nullptr);
    ASSERT_EQ(page.model.GetFrameGroups().size(), 1u);
    page.model.ResetPage(FALSE);
    page.model.UngroupFramesWithZooms(nullptr);
    EXPECT_EQ(page.model.GetComponentCount(), 0);
}

TEST(ZoomChain, ClearingASourceEmptiesEveryTargetAndKeepsTheBounds) {
    ChainPage page;
    const CRect bounds = page.source->GetBounds();
    ASSERT_EQ(page.target->IsEmpty(), 0);
    ASSERT_EQ(page.secondTarget->IsEmpty(), 0);
    // Only S is named in the set, so T1 and T2 can be emptied only through the zooms.
    EXPECT_EQ(CRepUtil::ClearComponentContents(setOf({page.source, page.under})), 1);
    EXPECT_EQ(page.source->IsEmpty(), 1);
    EXPECT_EQ(page.target->IsEmpty(), 1);
    EXPECT_EQ(page.secondTarget->IsEmpty(), 1);
    EXPECT_EQ(page.source->GetBounds(), bounds);
    EXPECT_EQ(CRepUtil::ClearComponentContents(CODComponentSet()), -1);
}

// Sets put in order for the clipboard (resolve) and for whole chains
// (expand); "plain" is a frame without zooms.
TEST(ZoomChain, ResolveAndExpandPutZoomsInOrder) {
    ChainPage page;
    page.addPlainFrame();
    const auto resolve = CRepUtil::ResolveZoomLinks;
    const auto expand = CRepUtil::ExpandImageFrames;
    struct Case {
        void (*utility)(CODComponentSet&);
        std::vector<const char*> start;
        const char* after;
    };
    // Resolve drops loose zooms and connectors, then puts a zoom with its connectors behind its
    // target if the source is in the set too. With T2, under, T1, under, Z2 returns because T1 is
    // present, Z1 does not because S is missing, and the second under goes. Expand keeps frames
    // and unlinked components and adds the whole chain at the first frame met, so T1 after S adds
    // nothing.
    const Case cases[] = {
        {resolve, {"T1", "S"}, "T1 A1a A1b Z1 S"},
        {resolve, {"T1"}, "T1"},  // the source is not there
        {resolve, {"Z1", "A1a", "S", "T1", "T2"}, "S T1 A1a A1b Z1 T2 A2a A2b Z2"},
        {resolve, {"T2", "under", "T1", "under"}, "T2 A2a A2b Z2 under T1"},
        {resolve, {"A2b", "Z2"}, ""},
        {resolve, {}, ""},
        {expand, {"under", "T2"}, "under T2 Z2 T1 Z1 S A1a A1b A2a A2b"},
        {expand, {"S", "T1"}, "S Z1 T1 Z2 T2 A2a A2b A1a A1b"},
        {expand, {"A1a", "Z1", "middle"}, "middle"},
        {expand, {"plain", "middle", "plain"}, "plain middle"},
        {expand, {}, ""},
    };
    for (const Case& c : cases) {
        CODComponentSet set = page.setOfNames(c.start);
        c.utility(set);
        EXPECT_EQ(namesOf(set), c.after);
    }
}

TEST(ZoomChain, FrameStateAndLinkedComponents) {
    ChainPage page;
    struct Case {
        std::vector<const char*> members;
        // For frames, -1 is an empty set, 0 no frame, 1 frames only and 2 frames mixed with
        // others. For linked, 1 means that a target, a zoom or a connector is in the set.
        int frames, linked;
    };
    const Case cases[] = {
        {{}, -1, 0},
        {{"S"}, 1, 0},  // a source alone shows no zoom
        {{"S", "T1"}, 1, 1},
        {{"under"}, 0, 0},
        {{"S", "under"}, 2, 0},
        {{"under", "Z2"}, 0, 1},
        {{"middle", "A1b"}, 0, 1},
    };
    for (const Case& c : cases) {
        const CODComponentSet set = page.setOfNames(c.members);
        EXPECT_EQ(CRepUtil::GetImageFrameState(set), c.frames) << namesOf(set);
        EXPECT_EQ(CRepUtil::HasLinkedComponents(set), c.linked) << namesOf(set);
    }
}

TEST(ZoomChain, LinkIdsFollowNewIdentifiersAndConnectorIndexesAreChecked) {
    ChainPage page;
    const DWORD oldTarget = page.first->GetTargetId();
    // A paste gives the copies identifiers of their own.
    page.model.CODModel::RemoveComponent(page.target);
    // With its identifier at 0, the frame is given a new one when it is inserted.
    page.target->SetId(0);
    page.insert(page.target);
    ASSERT_NE(page.target->GetId(), oldTarget);
    // The zoom still points to the frame, but the identifier it stored is a copy that stays old
    // until RefreshLinkIds reads both frames again.
    EXPECT_EQ(page.first->GetTargetId(), oldTarget);
    page.first->RefreshLinkIds();
    EXPECT_EQ(page.first->GetTargetId(), page.target->GetId());
    EXPECT_EQ(page.first->GetSourceId(), page.source->GetId());
    // Without both frames nothing is stored.
    CZylReportZoomComponent alone;
    alone.RefreshLinkIds();
    EXPECT_EQ(alone.GetSourceId(), 0u);

    // The values just outside the valid indexes 0 and 1.
    for (int index : {-1, 2}) {
        const Raised refused = raisedBy([&] { page.first->SetConnector(index, nullptr); });
        EXPECT_EQ(refused.error, 1001);
        EXPECT_EQ(refused.location, 5210021);
    }
    EXPECT_EQ(page.first->GetConnector(1), page.byName("A1b"));
}
