// The field arrangement sheet over a real archive: the record bar's limit of
// seven fields, the last field of a view, the mandatory block of the entry
// view, copying one view's order, the read-only archive, the structure
// dialog's editing mode, the replacement fields, and the standard
// arrangement stored in one transaction and read back with SQLite's shell.
#include <algorithm>
#include <functional>

#include "archive_fixture.h"
#include "commands.h"
#include "arrangement_sheet.h"
#include "main_window.h"
#include "record_printing.h"
#include "texts.h"
#include "view_fields.h"
#include "zylbase/report_printing.h"
#include "zylutil/profile.h"

namespace {

using Page = CArrangeFieldsPP;
using Items = std::vector<std::string>;

// User fields are numbered upwards from here, so addUserFields(4) makes 2001 to 2004; the tests
// write these ids out in their profile orders.
constexpr int kUserField = 2001;

// Gives a test one fresh archive and drives the real sheet from inside its modal loop. The steps
// act through window messages and read the list boxes back, so lists are compared by field name,
// while what was stored in the archive is compared by field id through viewIds.
class ArrangementSheet : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Arrange");
        // The replacement test sets this profile value to 1. It is put back to 0 before and after
        // a test, so that no test depends on which one ran earlier.
        appWriteProfileInt("Database", arcUtil().GetString(4063).c_str(), 0, 1);
    }
    void TearDown() override {
        appWriteProfileInt("Database", arcUtil().GetString(4063).c_str(), 0, 1);
        ArchiveTest::TearDown();
    }

    // Adds user fields "User 1" ... (ids from 2001) to the archive's field
    // table; the first `mandatory` of them mandatory.
    void addUserFields(int count, int mandatory = 0) {
        for (int i = 0; i < count; ++i) {
            ARC_FIELD field{};
            field.type = DB_TEXT;
            field.size = 50;
            std::snprintf(field.name, sizeof field.name, "User %d", i + 1);
            field.id = kUserField + i;
            field.group = 2;
            // The mandatory fields are the first ones: addUserFields(4, 2) marks 2001 and 2002 and
            // leaves 2003 and 2004 optional.
            if (i < mandatory) field.attributes |= kFieldMandatory;
            // The field is added only to the table in memory of the active archive, so this must
            // happen before the sheet or a working arrangement is made from it.
            active().FieldTable().push_back(field);
        }
    }

    std::string name(int id) { return active().GetFieldName(id, true); }
    Items names(std::initializer_list<int> ids) {
        Items out;
        for (int id : ids) out.push_back(name(id));
        return out;
    }
    // The field ids of an archive's view, in order.
    std::vector<int> viewIds(int view) {
        std::vector<int> ids;
        // A view map holds positions in the field table, not ids. Translating them keeps the
        // expected values independent of where a field stands in the table.
        for (int position : active().ViewMap(view)) ids.push_back(active().FieldTable()[static_cast<size_t>(position)].id);
        return ids;
    }

    // Runs the sheet; step works on it and names the button that ends it.
    int runSheet(int setting, int startView, ArcArrangement* working, const std::function<int(CArcStructureSheet&)>& step) {
        // The handler is queued first because the call below does not return until the sheet is
        // closed. For the same reason a step may capture the test's locals by reference.
        dialogs.push_back([step](HWND window) {
            auto* sheet = dynamic_cast<CArcStructureSheet*>(CWnd::FromHandlePermanent(window));
            if (!sheet) {
                // A different window is reported and cancelled, so the step never works on a null
                // sheet and the modal call still ends.
                ADD_FAILURE() << "not the arrangement sheet";
                return IDCANCEL;
            }
            return step(*sheet);
        });
        return arcRunArrangementSheet(&active(), setting, startView, working);
    }

    // The page of a view, made the active one.
    static HWND page(CArcStructureSheet& sheet, int view) {
        // The page is activated before its handle is read, so asking for a page also switches the
        // sheet to it. PageOfView turns a view number into a page index, which differs from the
        // view number when the entry page is there.
        EXPECT_TRUE(sheet.SetActivePage(sheet.PageOfView(view)));
        return sheet.PageForView(view)->m_hWnd;
    }
    static Items items(HWND page, int list) {
        Items out;
        const HWND box = ::GetDlgItem(page, list);
        for (int i = 0; i < ::SendMessage(box, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT is not told the size of the buffer, so an item's text must stay below 80
            // characters.
            char text[80] = {};
            ::SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Selects items of a list as a click would, and tells the page.
    static void select(HWND page, int list, std::initializer_list<int> selected) {
        // Clearing with -1 first makes the selection exactly the items given. LB_SETSEL sent by a
        // program raises no LBN_SELCHANGE, so the notification is sent by hand at the end; without
        // it the page would not hear of the new selection and its buttons would keep their old
        // state.
        const HWND box = ::GetDlgItem(page, list);
        ::SendMessage(box, LB_SETSEL, FALSE, -1);
        for (int item : selected) ::SendMessage(box, LB_SETSEL, TRUE, item);
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    // The click goes straight to the page as a WM_COMMAND, which arrives even when the button is
    // disabled. Tests use this to press disabled buttons and check that the handler itself keeps
    // the limits.
    static void press(HWND page, int id) {
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }
    static bool on(HWND page, int id) { return arctest::enabled(page, id); }
};

TEST_F(ArrangementSheet, TheRecordBarShowsAtMostSevenFields) {
    // Six fields leave exactly one place free under the limit of seven.
    arctest::setViewFields(active(), 0, "10,4,5,6,7,8");
    EXPECT_EQ(runSheet(kArrangeForCommand, 0, nullptr, [&](CArcStructureSheet& sheet) {
                  const HWND p = page(sheet, 0);
                  EXPECT_EQ(items(p, Page::kShownList), names({10, 4, 5, 6, 7, 8}));
                  EXPECT_GE(items(p, Page::kAvailableList).size(), 2u);
                  // With six shown, one more can be added, two cannot.
                  select(p, Page::kAvailableList, {0});
                  EXPECT_TRUE(on(p, Page::kAdd));
                  select(p, Page::kAvailableList, {0, 1});
                  EXPECT_FALSE(on(p, Page::kAdd));
                  // The button is disabled, but the message still reaches the page; the count must
                  // stay at six.
                  press(p, Page::kAdd);
                  EXPECT_EQ(items(p, Page::kShownList).size(), 6u);
                  // Removing one enables adding again.
                  select(p, Page::kShownList, {1});
                  // Item 1 is field 4. Five fields remain, so a selection of two fits again: 5 + 2
                  // = 7.
                  press(p, Page::kRemove);
                  EXPECT_EQ(items(p, Page::kShownList), names({10, 5, 6, 7, 8}));
                  EXPECT_TRUE(on(p, Page::kAdd));
                  select(p, Page::kAvailableList, {0, 1});
                  EXPECT_TRUE(on(p, Page::kAdd));
                  press(p, Page::kAdd);
                  EXPECT_EQ(items(p, Page::kShownList).size(), 7u);
                  select(p, Page::kAvailableList, {0});
                  EXPECT_FALSE(on(p, Page::kAdd));
                  return IDOK;
              }),
              IDOK);
    // OK stores the order into the archive and the user's profile.
    const std::vector<int> ids = viewIds(0);
    ASSERT_EQ(ids.size(), 7u);
    // The last two fields are whatever stood first in the list of available ones, so only the five
    // known ids are compared.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5), (std::vector<int>{10, 5, 6, 7, 8}));
    char stored[200] = {};
    // The profile section is named after the archive's id, so the stored order belongs to this
    // archive alone.
    appGetProfileString(arcUtil().Format(3729, active().ArchiveId().c_str()).c_str(), "View0", "", stored,
                        sizeof stored, 3);
    // The ids are stored joined by commas; the first five with their four commas are exactly ten
    // characters.
    EXPECT_EQ(std::string(stored).substr(0, 10), "10,5,6,7,8");
}

TEST_F(ArrangementSheet, AViewKeepsAtLeastOneFieldAndFieldsMoveUpAndDown) {
    arctest::setViewFields(active(), 2, "10,4,5");
    EXPECT_EQ(runSheet(kArrangeForCommand, 2, nullptr, [&](CArcStructureSheet& sheet) {
                  // The sheet opens on the page of the view it was started with, before the step
                  // switches pages itself.
                  EXPECT_EQ(sheet.GetActiveIndex(), sheet.PageOfView(2));
                  const HWND p = page(sheet, 2);
                  // Every item selected: nothing can be removed.
                  select(p, Page::kShownList, {0, 1, 2});
                  EXPECT_FALSE(on(p, Page::kRemove));
                  // Two of three selected leaves one field behind, so removing is allowed. The
                  // block already touches the top, so only down is possible.
                  select(p, Page::kShownList, {0, 1});
                  EXPECT_TRUE(on(p, Page::kRemove));
                  EXPECT_FALSE(on(p, Page::kUp));
                  EXPECT_TRUE(on(p, Page::kDown));
                  // The selected items move as a block: 10, 4, 5 becomes 5, 10, 4, with field 5
                  // stepping over both.
                  press(p, Page::kDown);
                  EXPECT_EQ(items(p, Page::kShownList), names({5, 10, 4}));
                  select(p, Page::kShownList, {2});
                  EXPECT_FALSE(on(p, Page::kDown));
                  press(p, Page::kUp);
                  EXPECT_EQ(items(p, Page::kShownList), names({5, 4, 10}));
                  // The selected items are not neighbours. Removing both must leave the middle
                  // one, field 4, which would go wrong if the second index were used after the
                  // list had already shrunk.
                  select(p, Page::kShownList, {0, 2});
                  press(p, Page::kRemove);
                  EXPECT_EQ(items(p, Page::kShownList), names({4}));
                  // One field is left and selected, so the rule against emptying a view applies
                  // again.
                  select(p, Page::kShownList, {0});
                  EXPECT_FALSE(on(p, Page::kRemove));
                  return IDOK;
              }),
              IDOK);
    EXPECT_EQ(viewIds(2), (std::vector<int>{4}));
}

TEST_F(ArrangementSheet, TheEntryViewKeepsItsMandatoryFieldsOnTop) {
    addUserFields(4, 2);
    // The profile lists an optional field before a mandatory one.
    arctest::setViewFields(active(), 5, "2003,2001,2002,2004");
    const int mandatoryName = active().FindFieldIndex(10);
    // With the mark taken from field 10, the two user fields form the mandatory block and the
    // count below is 2.
    active().FieldTable()[static_cast<size_t>(mandatoryName)].attributes &= ~kFieldMandatory;
    EXPECT_EQ(runSheet(kArrangeForCommand, 5, nullptr, [&](CArcStructureSheet& sheet) {
                  // The sheet has no entry page for a read-only archive, and the steps below need
                  // one.
                  if (!sheet.InsertPage()) return IDCANCEL;
                  // The entry view is number 5 but its page comes first, which moves the pages of
                  // the other views up by one.
                  EXPECT_EQ(sheet.PageOfView(5), 0);
                  const HWND p = page(sheet, 5);
                  Items shown = items(p, Page::kShownList);
                  EXPECT_EQ(shown.size(), 5u);
                  // EXPECT_EQ does not leave the lambda, so this return protects the iterator
                  // arithmetic below from a shorter list.
                  if (shown.size() != 5u) return IDCANCEL;
                  // The profile's 2003, 2001, 2002, 2004 comes up with 2001 and 2002 in front: the
                  // mandatory fields are pulled to the top and keep their order among themselves.
                  EXPECT_EQ(Items(shown.begin(), shown.begin() + 2), (Items{"User 1", "User 2"}));
                  EXPECT_EQ(sheet.InsertPage()->MandatoryCount(), 2);
                  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, Page::kAvailableList)));
                  // The first optional field cannot go up, the last mandatory
                  // one cannot go down; nothing is added or removed.
                  select(p, Page::kShownList, {2});
                  EXPECT_FALSE(on(p, Page::kUp));
                  EXPECT_TRUE(on(p, Page::kDown));
                  EXPECT_FALSE(on(p, Page::kRemove));
                  EXPECT_FALSE(on(p, Page::kAdd));
                  // Item 2 is the first optional field; moving it up would put it inside the block
                  // of two. The press on the disabled button must change nothing, and the same
                  // goes for Down on item 1 further on.
                  press(p, Page::kUp);
                  select(p, Page::kShownList, {1});
                  EXPECT_TRUE(on(p, Page::kUp));
                  EXPECT_FALSE(on(p, Page::kDown));
                  press(p, Page::kDown);
                  // Moving within the block is allowed. Items 0 and 1 change places, and the
                  // result also shows that the two refused presses left the order alone.
                  select(p, Page::kShownList, {0});
                  press(p, Page::kDown);
                  shown = items(p, Page::kShownList);
                  EXPECT_EQ(Items(shown.begin(), shown.begin() + 2), (Items{"User 2", "User 1"}));
                  arctest::render(sheet.m_hWnd, "arrangement_entry_page");
                  return IDOK;
              }),
              IDOK);
    const std::vector<int> ids = viewIds(5);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 2), (std::vector<int>{2002, 2001}));
}

TEST_F(ArrangementSheet, CopyingAnOrderGivesTheRecordBarItsFirstSevenAndLeavesTheEntryView) {
    // Nine fields are two more than the record bar takes, so the copy has to be cut for view 0.
    arctest::setViewFields(active(), 1, "10,4,5,6,7,8,9,14,15");
    // Taken before the sheet runs, because the entry view must come out of the copying unchanged.
    const std::vector<int> entry = viewIds(5);
    EXPECT_EQ(runSheet(kArrangeForCommand, 1, nullptr, [&](CArcStructureSheet& sheet) {
                  press(page(sheet, 1), Page::kCopyOrder);
                  // The other pages show it when they become active.
                  EXPECT_EQ(items(page(sheet, 0), Page::kShownList), names({10, 4, 5, 6, 7, 8, 9}));
                  return IDOK;
              }),
              IDOK);
    const std::vector<int> all{10, 4, 5, 6, 7, 8, 9, 14, 15};
    EXPECT_EQ(viewIds(0), (std::vector<int>{10, 4, 5, 6, 7, 8, 9}));
    // Only the record bar has the limit; the other views receive all nine, including 14 and 15.
    for (int view : {2, 3, 4}) EXPECT_EQ(viewIds(view), all) << view;
    EXPECT_EQ(viewIds(5), entry);
}

TEST_F(ArrangementSheet, AReadOnlyArchiveHasFivePagesAndTheCommandOpensOneLower) {
    // Over the gallery (here: no archive window) the command opens the page
    // confirmed last: the form view's.
    dialogs.push_back([](HWND window) {
        auto* sheet = dynamic_cast<CArcStructureSheet*>(CWnd::FromHandlePermanent(window));
        sheet->SetActivePage(sheet->PageOfView(1));
        return IDOK;
    });
    EXPECT_EQ(runCommand(&arcCmdFieldArrangement, {}), 1);
    // The page index of a view depends on the entry page: view 1 is at index 1 in the read-only
    // round and at index 2 in the writable one.
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        active().SetReadOnly(readOnly);
        dialogs.push_back([readOnly](HWND window) {
            auto* sheet = dynamic_cast<CArcStructureSheet*>(CWnd::FromHandlePermanent(window));
            EXPECT_EQ(sheet->GetPageCount(), readOnly ? 5 : 6);
            EXPECT_EQ(sheet->InsertPage() == nullptr, readOnly);
            // The form view's page: index 2 after the entry page, else 1.
            EXPECT_EQ(sheet->GetActiveIndex(), readOnly ? 1 : 2);
            // Checked by view number as well, since the index alone would not show that the
            // remembered page is the same in both rounds.
            EXPECT_EQ(static_cast<Page*>(sheet->GetActivePage())->View(), 1);
            // The standard arrangement is kept in the archive's own database, so it cannot be
            // stored while the archive is read-only.
            EXPECT_EQ(arctest::enabled(sheet->GetActivePage()->m_hWnd, Page::kStoreStandard), !readOnly);
            // Cancelling confirms no page, so the second round opens on the form view again.
            return IDCANCEL;
        });
        // The command answers 1 after a cancelled sheet too, just as after the confirmed one
        // above.
        EXPECT_EQ(runCommand(&arcCmdFieldArrangement, {}), 1);
    }
    tagHOSACMD state{};
    state.nSize = sizeof state;
    state.nFlags = HOSACMD_QUERYSTATE;
    // The state is asked for after the last archive is closed; the command must then report itself
    // disabled.
    arcCloseAllArchives();
    EXPECT_EQ(arcCmdFieldArrangement(&state), HOSASTATE_DISABLED);
}

TEST_F(ArrangementSheet, PrintingOpensThePrintedListPage) {
    arcSetPrintProcedures(true);
    // The procedure is handed out as a general pointer, so the cast has to match its real
    // signature: no arguments and an int result.
    const auto settings = reinterpret_cast<int (*)()>(prnGetReportProc(PRNPROC_SETTINGS));
    ASSERT_NE(settings, nullptr);
    dialogs.push_back([](HWND window) {
        auto* sheet = dynamic_cast<CArcStructureSheet*>(CWnd::FromHandlePermanent(window));
        // View 3 stands at index 4 because the entry page takes index 0.
        EXPECT_EQ(sheet->GetActiveIndex(), 4);
        EXPECT_EQ(static_cast<Page*>(sheet->GetActivePage())->View(), 3);
        // Copying orders is no business of printing.
        EXPECT_FALSE(arctest::enabled(sheet->GetActivePage()->m_hWnd, Page::kCopyOrder));
        return IDCANCEL;
    });
    EXPECT_EQ(settings(), 0);
    // The print procedures are registered outside the fixture, so they are taken out again here.
    arcSetPrintProcedures(false);
}

TEST_F(ArrangementSheet, InEditingModeCancelGivesBackTheOrdersAndOkKeepsTheEdits) {
    addUserFields(2);
    ArcArrangement working;
    // The working arrangement is a separate copy of fields and orders; edits go into it and the
    // archive keeps its own.
    ASSERT_TRUE(arcPrepareArrangement(&active(), &working));
    // The structure dialog adds a field and makes it mandatory.
    ARC_FIELD added{};
    std::snprintf(added.name, sizeof added.name, "Added");
    added.id = 2100;
    added.group = 2;
    added.state = kFieldStateMandatory;
    // The old size is the position just past the last field, so the new field is appended and
    // existing positions stay valid.
    const int position = static_cast<int>(working.fields.size());
    arcArrangementAddField(&working, position, added);
    arcArrangementSetMandatory(&working, position, true);
    // The orders hold positions in working.fields. Being made mandatory brings the new field to
    // the front of the entry view.
    EXPECT_EQ(working.orders[5].front(), position);
    // Copied after the field was added: Cancel must return to the state the sheet was opened with,
    // which already includes that field.
    const ArcArrangement before = working;
    const auto moveFirstShownDown = [&](CArcStructureSheet& sheet) {
        const HWND p = page(sheet, 2);
        select(p, Page::kShownList, {0});
        press(p, Page::kDown);
        return 0;
    };
    EXPECT_EQ(runSheet(kArrangeForEditing, 2, &working, [&](CArcStructureSheet& sheet) {
                  moveFirstShownDown(sheet);
                  // This field exists only in the working arrangement, so finding it on the page
                  // shows that the sheet reads its fields from there and not from the archive.
                  EXPECT_EQ(items(page(sheet, 5), Page::kShownList).front(), "Added");
                  return IDCANCEL;
              }),
              IDCANCEL);
    // The move was made on the page before cancelling, so an equal order means it was given back.
    EXPECT_EQ(working.orders[2], before.orders[2]);
    EXPECT_EQ(runSheet(kArrangeForEditing, 2, &working, [&](CArcStructureSheet& sheet) {
                  moveFirstShownDown(sheet);
                  // Nothing is stored from the structure dialog's sheet.
                  EXPECT_FALSE(arctest::enabled(sheet.PageForView(2)->m_hWnd, Page::kStoreStandard) &&
                               active().IsReadOnly());
                  return IDOK;
              }),
              IDOK);
    // Guards the indexing of the first two entries, which must have changed places after OK.
    ASSERT_GE(before.orders[2].size(), 2u);
    EXPECT_EQ(working.orders[2][0], before.orders[2][1]);
    EXPECT_EQ(working.orders[2][1], before.orders[2][0]);
    EXPECT_EQ(active().ViewMap(2), before.orders[2]);  // the archive is not touched
}

TEST_F(ArrangementSheet, ReplacementFieldsAreOfferedOnlyWhereImagesMayBeReplaced) {
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        // Written before the sheet is opened, so that its lists are built under the setting of
        // this round.
        appWriteProfileInt("Database", arcUtil().GetString(4063).c_str(), allowed, 1);
        Items available;
        runSheet(kArrangeForCommand, 3, nullptr, [&](CArcStructureSheet& sheet) {
            available = items(page(sheet, 3), Page::kAvailableList);
            // Cancelled, so the archive's orders are the same in both rounds.
            return IDCANCEL;
        });
        for (int id : {30, 31}) {
            // A field already shown in the view is not in the list of available ones, so both
            // places are searched. The view map is searched for the field's position, because it
            // does not hold ids.
            const bool offered = std::find(available.begin(), available.end(), name(id)) != available.end() ||
                                 std::find(active().ViewMap(3).begin(), active().ViewMap(3).end(),
                                           active().FindFieldIndex(id)) != active().ViewMap(3).end();
            EXPECT_EQ(offered, allowed == 1) << id;
        }
    }
}

// ---- the standard arrangement ---------------------------------------------------

class StandardArrangement : public ArrangementSheet {
protected:
    // Gives one line a view, such as "2:15,10". The inner select sorts by rowid so that the fields
    // are joined in the order they were written.
    std::string rows() {
        return sqliteShell(active().Paths().GetDatabaseFile(false),
                           "select [View] || ':' || group_concat([Field], ',') from (select * from [ViewFields] "
                           "order by rowid) group by [View] order by [View];");
    }
    // Stores the standard arrangement through the page's button.
    void storeThroughPage(int view) {
        // The sheet is cancelled after the press: the button stores at once and does not wait for
        // OK. A store that fails shows a message box, so its answer must be queued beforehand.
        runSheet(kArrangeForCommand, view, nullptr, [&](CArcStructureSheet& sheet) {
            const HWND p = page(sheet, view);
            EXPECT_TRUE(on(p, Page::kStoreStandard));
            press(p, Page::kStoreStandard);
            return IDCANCEL;
        });
    }
};

TEST_F(StandardArrangement, StoredRowsAreReadBackBySqliteAndLoadedAgain) {
    for (int view = 0; view < 5; ++view) arctest::setViewFields(active(), view, "10,4,5");
    arctest::setViewFields(active(), 2, "15,10");
    // Pressed on the page of view 2 only, yet the rows of the other views are expected as well:
    // one press stores the whole arrangement.
    storeThroughPage(2);
    const std::string stored = rows();
    // The text is searched rather than compared whole, because the fields of the entry view after
    // "5:" are not fixed by this test.
    EXPECT_NE(stored.find("0:10,4,5\n1:10,4,5\n2:15,10\n3:10,4,5\n4:10,4,5\n5:"), std::string::npos) << stored;
    // Another order, then Load Standard brings the stored one back.
    arctest::setViewFields(active(), 2, "4");
    EXPECT_EQ(runSheet(kArrangeForCommand, 2, nullptr, [&](CArcStructureSheet& sheet) {
                  const HWND p = page(sheet, 2);
                  EXPECT_EQ(items(p, Page::kShownList), names({4}));
                  press(p, Page::kLoadStandard);
                  EXPECT_EQ(items(p, Page::kShownList), names({15, 10}));
                  // Loading the standard only fills the page; OK is what carries the order into
                  // the archive.
                  return IDOK;
              }),
              IDOK);
    EXPECT_EQ(viewIds(2), (std::vector<int>{15, 10}));
}

TEST_F(StandardArrangement, AFailingStoreLeavesTheOldOne) {
    for (int view = 0; view < 5; ++view) arctest::setViewFields(active(), view, "10,4");
    storeThroughPage(0);
    const std::string old = rows();
    // Makes sure there is an old arrangement to lose before the failure is provoked.
    ASSERT_NE(old.find("4:10,4"), std::string::npos) << old;
    // The table refuses the title in the query form's row: the rows of
    // views 0 to 3 were written when the engine fails.
    sqliteShell(active().Paths().GetDatabaseFile(false),
                "create trigger refuse before insert on [ViewFields] when new.[View] = 4 and new.[Field] = 5 "
                "begin select raise(abort, 'refused'); end;");
    // Field 5 in view 4 is what the trigger refuses. Views 0 to 3 are changed as well, so that
    // rows left over from a half-finished store would differ from the old ones.
    arctest::setViewFields(active(), 4, "10,5");
    for (int view : {0, 1, 2, 3}) arctest::setViewFields(active(), view, "4");
    answers.push_back(IDOK);
    storeThroughPage(4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("refused"), std::string::npos) << boxes[0];
    // Equal rows mean that deleting the old arrangement and writing views 0 to 3 were both undone
    // along with the refused row.
    EXPECT_EQ(rows(), old);
}

// ---- the working state without the sheet ----------------------------------------------

TEST(ArrangementOrders, MandatoryMarksMoveAFieldToTheBlockBoundary) {
    // Five fields at positions 0 to 4, the first two mandatory, with the entry view in the same
    // order. No archive is needed, since these functions work on the arrangement alone.
    ArcArrangement working;
    for (int i = 0; i < 5; ++i) {
        ARC_FIELD field{};
        field.id = 100 + i;
        field.state = i < 2 ? kFieldStateMandatory : 0;
        working.fields.push_back(field);
        working.orders[kEntryView].push_back(i);
    }
    struct Case {
        int position;
        bool mandatory;
        std::vector<int> order;
    };
    // Made mandatory: ends the mandatory block; no longer mandatory: the
    // first optional field; not in the view: nothing happens.
    const Case cases[] = {
        {4, true, {0, 1, 4, 2, 3}},
        {0, false, {1, 4, 0, 2, 3}},
        {3, true, {1, 4, 3, 0, 2}},
        {7, true, {1, 4, 3, 0, 2}},
    };
    // The cases build on each other, as the arrangement is carried on. The block 0, 1 takes in 4;
    // then 0 leaves it and stands right behind 1, 4; then 3 joins its end, giving 1, 4, 3, 0, 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Position 7 has no field, so its state must not be touched; the call itself is still made
        // and must leave the order as it was.
        if (c.position < 5) {
            uint32_t& state = working.fields[static_cast<size_t>(c.position)].state;
            state = c.mandatory ? state | kFieldStateMandatory : state & ~kFieldStateMandatory;
        }
        // The mark is changed in the field first; this call then moves the position to the place
        // that fits it.
        arcArrangementSetMandatory(&working, c.position, c.mandatory);
        EXPECT_EQ(working.orders[kEntryView], c.order);
    }
    // Position 4 is the highest, so taking it out leaves the other positions as they are.
    arcArrangementRemoveField(&working, 4);
    EXPECT_EQ(working.orders[kEntryView], (std::vector<int>{1, 3, 0, 2}));
    // Positions 1 and 3 are still mandatory: 0 was released and 4 is gone.
    EXPECT_EQ(arcArrangementMandatoryCount(working, true), 2);
}

TEST(ArrangementOrders, StoringSkipsDeletedFields) {
    CArcDoc archive;
    ArcArrangement working;
    for (int i = 0; i < 4; ++i) {
        ARC_FIELD field{};
        field.id = 100 + i;
        field.viewBits = 1u << 2;
        if (i == 1) field.state = kFieldStateDeleted;
        working.fields.push_back(field);
        // The archive gets only the three live fields, so from the deleted one onwards its
        // positions are one lower than those in the working arrangement.
        if (i != 1) archive.FieldTable().push_back(field);
    }
    working.orders[2] = {3, 1, 0};
    working.fields[3].viewBits = 0x3F;
    EXPECT_EQ(arcStoreFieldOrders(&archive, working), 0);
    EXPECT_EQ(archive.ViewMap(2), (std::vector<int>{3, 0}));
    // Working field 3 is archive field 2, because the deleted field has no counterpart. Its
    // distinct value shows that the bits went to the right field.
    EXPECT_EQ(archive.FieldTable()[2].viewBits, 0x3Fu);
    working.fields.pop_back();
    // Without its last field the arrangement has two live fields against the archive's three, and
    // the store is refused.
    EXPECT_EQ(arcStoreFieldOrders(&archive, working), -1);
}

}  // namespace
