// The pending record queue of a page: which selections may wait, the
// waiting group alone in front of the grey cover with the rest of the page
// inert, the page given back when the queue is worked off (with what was
// drawn meanwhile inside the group), and the naming of each waiting group.
#include "edited_document.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "shell_command.h"
#include "table_component.h"

#include <win/modal_answers.h>
#include <win/user.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

using namespace reptest;

namespace {

constexpr const char* kQueueReportId = "7QUE8RPT";

// A page with two boxes and a record between them.
struct QueuePage {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    CZylRecordQueue& queue = model.GetRecordQueue();
    CODRectComponent* under = add(new CODRectComponent(CRect(100, 100, 300, 300)), "under");
    CZylReportRecord* record = add(new CZylReportRecord, "record");
    CODRectComponent* over = add(new CODRectComponent(CRect(400, 400, 500, 500)), "over");

    QueuePage() {
        model.SetReportType("Document");
        record->Create(CRect(1000, 1000, 1500, 1300));
    }
    ~QueuePage() { queue.RemoveAll(); }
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
    int lockOf(const CODComponent* component) const {
        int lock = 0;
        return component->GetValue(REP_PROP_NO_ZOOM_GROUP, lock) ? lock : 0;
    }
    CODComponent* cover() const {
        for (int i = 0; i < model.GetComponentCount(); ++i)
            if (model.GetComponent(i)->GetProperty(REP_PROP_QUEUE_COVER)) return model.GetComponent(i);
        return nullptr;
    }
};

// Answers every naming dialog with `button`, typing `name` first; counts them.
struct Naming {
    Naming(int button, const char* name = "") : button(button), name(name) {
        winSetModalDialogHandler(&answer, this);
    }
    ~Naming() { winSetModalDialogHandler(nullptr, nullptr); }
    static int answer(HWND dialog, void* self) {
        auto* me = static_cast<Naming*>(self);
        ++me->shown;
        SetDlgItemText(dialog, 340, me->name);
        return me->button;
    }
    int button;
    const char* name;
    int shown = 0;
};

}  // namespace

TEST(RecordQueue, OnlyOneGroupThatIsNoFrameOrTableMayWait) {
    QueuePage page;
    auto* frame = page.add(new CZylReportImage, "frame");
    auto* table = page.add(new CZylReportTableComponent, "table");
    struct Case {
        const char* name;
        std::vector<CODComponent*> selected;
        int found;
        BOOL queued;
    };
    const Case cases[] = {
        {"a record", {page.record}, 0, TRUE},
        {"an image frame", {frame}, 0, FALSE},
        {"a table", {table}, 0, FALSE},
        {"a box", {page.under}, 1021, FALSE},
        {"two", {page.record, page.under}, 1020, FALSE},
        {"nothing", {}, 1020, FALSE},
    };
    for (const Case& c : cases) {
        page.edited.controller.ClearSelection();
        for (CODComponent* s : c.selected) page.edited.controller.Select(s, TRUE);
        CZylReportGroupComponent* group = nullptr;
        EXPECT_EQ(page.queue.GetSelectedGroup(&group), c.found) << c.name;
        CZylReportGroupComponent* refused = nullptr;
        EXPECT_EQ(page.queue.CanQueueSelection(&refused), c.queued) << c.name;
        // The group found is given also when it may not wait.
        if (c.found == 0) EXPECT_EQ(refused, c.selected.front()) << c.name;
        EXPECT_EQ(runShellCommand(&repCmdRecordTemplate, 1581, true), c.queued ? 1 : 2) << c.name;
    }
    // A locked page holds every group back; the edit flag lifts the lock.
    page.select({page.record});
    page.model.GetEditProperties()->SetReadOnly(TRUE);
    EXPECT_EQ(page.queue.GetSelectedGroup(nullptr), 1020);
    page.model.SetEditFlag(TRUE);
    EXPECT_EQ(page.queue.GetSelectedGroup(nullptr), 0);
}

TEST(RecordQueue, TheWaitingGroupLiesAloneInFrontOfTheCover) {
    QueuePage page;
    page.select({page.record});
    EXPECT_EQ(runShellCommand(&repCmdRecordTemplate, 1581, false), 1);
    ASSERT_TRUE(repHasQueuedRecords());
    EXPECT_EQ(page.queue.NewestGroup(), page.record);
    EXPECT_EQ(page.queue.NewestType(), 1);
    CODComponent* cover = page.cover();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->GetBounds(), CRect(CPoint(0, 0), page.model.GetPageExtent()));
    EXPECT_EQ(page.model.GetComponent(page.model.GetComponentCount() - 1), page.record);
    EXPECT_EQ(page.model.GetComponent(page.model.GetComponentCount() - 2), cover);
    for (CODComponent* locked : {static_cast<CODComponent*>(page.under), static_cast<CODComponent*>(page.over), cover}) {
        EXPECT_EQ(page.lockOf(locked), 1);
        EXPECT_FALSE(CODController::IsHitTested(locked));
    }
    EXPECT_EQ(page.lockOf(page.record), 0);
    EXPECT_EQ(page.edited.controller.GetSelection().GetSize(), 0);
    // A press beside the group meets nothing; on the group, the group.
    EXPECT_EQ(page.edited.controller.HitTestComponent(CPoint(450, 450)), nullptr);
    EXPECT_EQ(page.edited.controller.HitTestComponent(CPoint(1200, 1200)), page.record);
    // A second group queued after it locks only what is not locked yet.
    auto* later = page.add(new CZylReportRecord, "later");
    page.queue.Add(later);
    EXPECT_EQ(page.lockOf(page.record), 2);
    EXPECT_EQ(page.lockOf(page.under), 1);
    EXPECT_EQ(page.queue.GetCount(), 2);
}

TEST(RecordQueue, WorkedOffThePageComesBackWithTheNewPartsInTheGroup) {
    QueuePage page;
    const int recordIndex = page.model.IndexOfChild(page.record);
    const int members = page.record->GetChildCount();
    page.select({page.record});
    page.queue.Add(nullptr);
    auto* drawn = page.add(new CODRectComponent(CRect(1100, 1100, 1200, 1150)), "drawn");
    page.queue.SaveAll(TRUE, FALSE);
    EXPECT_FALSE(page.queue.HasEntries());
    EXPECT_EQ(page.cover(), nullptr);
    EXPECT_EQ(drawn->GetParent(), page.record);
    EXPECT_EQ(page.record->GetChildCount(), members + 1);
    EXPECT_EQ(page.model.IndexOfChild(page.record), recordIndex);
    EXPECT_EQ(page.model.GetComponentCount(), 3);
    for (CODComponent* freed : {static_cast<CODComponent*>(page.under), static_cast<CODComponent*>(page.over)}) {
        EXPECT_EQ(page.lockOf(freed), 0);
        EXPECT_TRUE(CODController::IsHitTested(freed));
    }
    ASSERT_EQ(page.edited.controller.GetSelection().GetSize(), 1);
    EXPECT_EQ(page.edited.controller.GetSelection().GetAt(0), page.record);
    EXPECT_EQ(page.record->GetName(), repLoadString(852));
}

TEST(RecordQueue, OneNamingForTheNewestAndLeaveAllForTheRest) {
    struct Case {
        const char* name;
        BOOL all;
        int button;
        int asked, left;
    };
    const Case cases[] = {
        {"newest only, cancelled", FALSE, IDCANCEL, 1, 2},
        {"all, cancelled each", TRUE, IDCANCEL, 3, 0},
        {"all, left unsaved at the first", TRUE, 3, 1, 0},
    };
    for (const Case& c : cases) {
        QueuePage page;
        for (const char* name : {"r1", "r2", "r3"}) page.queue.Add(page.add(new CZylReportRecord, name));
        Naming naming(c.button);
        EXPECT_EQ(page.queue.SaveAll(c.all, TRUE), 0) << c.name;
        EXPECT_EQ(naming.shown, c.asked) << c.name;
        EXPECT_EQ(page.queue.GetCount(), c.left) << c.name;
        if (c.left == 0) EXPECT_EQ(page.cover(), nullptr) << c.name;
        EXPECT_TRUE(page.model.GetComponentTemplateNames(1).empty()) << c.name;
    }
}

// Named, the group is stored as a record template of the report; the name
// joins the record templates once and becomes the last one chosen.
TEST(RecordQueue, ANamedGroupBecomesARecordTemplateOfTheReport) {
    utlEnableWarnings(FALSE);
    QueuePage page;
    const std::string folder = (orvtest::tempDir() / "queued_record").string();
    std::filesystem::create_directories(folder);
    CZylReportDatabase& database = page.model.GetDatabase();
    database.CreateDocumentFile(kQueueReportId, shippedTemplate().string().c_str(), folder);
    const std::string path = database.GetPath();
    database.Open(path.c_str(), 1);
    page.model.SetReportID(kQueueReportId);
    page.model.OpenReport(TRUE);  // the page of the new report, empty
    auto* record = page.add(new CZylReportRecord, "finding");
    record->Create(CRect(1000, 1000, 1500, 1300));
    for (int round = 0; round < 2; ++round) {
        page.select({record});
        ASSERT_EQ(runShellCommand(&repCmdRecordTemplate, 1581, false), 1);
        EXPECT_EQ(runShellCommand(&repCmdRecordTemplate, 1582, true), 1);
        // The second time the name exists: warnings off, it is replaced.
        Naming naming(IDOK, "Finding");
        EXPECT_EQ(runShellCommand(&repCmdRecordTemplate, 1582, false), 0);
        EXPECT_EQ(naming.shown, 1);
        EXPECT_FALSE(repHasQueuedRecords());
    }
    EXPECT_EQ(page.model.GetComponentTemplateNames(1), std::vector<CString>{"Finding"});
    EXPECT_EQ(page.model.GetLastRecordTemplate(), "Finding");
    // Saving the report names a group still waiting and stores it too.
    page.select({record});
    ASSERT_EQ(runShellCommand(&repCmdRecordTemplate, 1581, false), 1);
    {
        Naming naming(IDOK, "Saved");
        EXPECT_EQ(page.model.SaveReport(), 0);
        EXPECT_EQ(naming.shown, 1);
    }
    EXPECT_FALSE(repHasQueuedRecords());
    std::vector<std::string> stored;
    database.ReadComponentTemplateNames(stored, 1);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"Finding", "Saved"}));
}

// A report closed without keeping its changes gives the page back from the
// queue without asking for names.
TEST(RecordQueue, ClosingWithoutSavingGivesThePageBackUnasked) {
    QueuePage page;
    page.select({page.record});
    ASSERT_EQ(runShellCommand(&repCmdRecordTemplate, 1581, false), 1);
    page.edited.doc.m_discardChanges = TRUE;
    Naming naming(IDOK, "Unwanted");
    EXPECT_TRUE(page.edited.doc.SaveModified());
    EXPECT_EQ(naming.shown, 0);
    EXPECT_FALSE(repHasQueuedRecords());
    EXPECT_EQ(page.cover(), nullptr);
    EXPECT_EQ(page.lockOf(page.under), 0);
}
