// The pick list editor on an archive's fields: what it leaves in the pick
// list tables and the fields' bits, its undo copies, and a failing save or
// undo copy leaving everything as it was; checked with SQLite's own shell.
#include <functional>
#include <string>

#include "archive_fixture.h"
#include "picklist_editor.h"
#include "structure_dialog.h"
#include "texts.h"

namespace picklist_test {

using arctest::click;
using arctest::enabled;
using arctest::itemText;
using arctest::render;
using arctest::typeInto;

// Ids in the archive's field table. A pick list's table is named after the id, such as "Picklist
// 4" for the title.
constexpr int kTitle = 4, kWidth = 5, kMagnification = 9, kAcquisitionDate = 18;

void add(HWND dialog, const std::string& value) {
    typeInto(dialog, 1000, value);
    click(dialog, 1002);
}

// LB_SETCURSEL does not notify the parent window, so the LBN_SELCHANGE that a user's click would
// cause is sent by hand; without it the dialog would not react to the new selection.
void select(HWND dialog, int index) {
    ::SendDlgItemMessage(dialog, 1001, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1001, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 1001)));
}

// Shows a field of the structure dialog's list and opens its pick list.
void editListOf(HWND structure, const char* name) {
    // A start index of -1 makes the search cover the whole list from its first item.
    const LRESULT item = ::SendDlgItemMessage(structure, 1001, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(item, LB_ERR) << name;
    select(structure, static_cast<int>(item));
    // The click opens the pick list editor inside this call, so the editor's step has to be queued
    // in dialogs beforehand.
    click(structure, 1023);
}

std::string listed(HWND dialog) { return arctest::listItems(dialog, 1001); }

class Picklists : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Lists");
    }

    // The archive's field with its pick list bits in its edit flags, as
    // the structure dialog's working list holds it.
    ARC_FIELD working(int id) {
        // A copy of the table's entry, so the editor's changes to its state do not reach the
        // archive. Calling this again starts from the stored attributes and loses them. The id has
        // to be one the archive has.
        ARC_FIELD field = active().FieldTable()[static_cast<size_t>(active().FindFieldIndex(id))];
        field.state = field.attributes & kPicklistBits;
        return field;
    }

    // The step is queued before the editor runs, because the modal dialog returns only when it
    // ends. What the step returns is the answer that closes the dialog; the result is that answer
    // or kPicklistFailed.
    int edit(ARC_FIELD* field, std::function<int(HWND)> step, int flags = 0, const char* value = nullptr) {
        dialogs.push_back(std::move(step));
        return arcRunPicklistEditor(&active(), field, value, flags);
    }

    // The rows of a field's pick list table as "key:value" in key order.
    std::string rows(const ARC_FIELD& field, const std::string& table = "") {
        const std::string name = table.empty() ? arcPicklistTableName(field.id) : table;
        // The value column carries the field's own name. The inner select sorts by key, since
        // group_concat() joins rows in the order they come.
        return sqliteShell(file, "select group_concat(k || ':' || v, ' ') from (select [Position] as k, [" +
                                     std::string(field.name) + "] as v from [" + name + "] order by 1)");
    }

    // Without a match group_concat() gives NULL, which the shell prints as an empty line, so "\n"
    // means no pick list table at all. Names sort as text: "Picklist 18" comes before "Picklist
    // 4".
    std::string tables() {
        return sqliteShell(file, "select group_concat(name, ',') from (select name from sqlite_master where type = "
                                 "'table' and name like 'Picklist%' order by name)");
    }

    std::string file;
};

}  // namespace picklist_test

using namespace picklist_test;

TEST_F(Picklists, SavedRowsCarryTheKeysZeroToNInListOrder) {
    ARC_FIELD field = working(kTitle);
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       EXPECT_EQ(itemText(dialog, 1012), "Title");
                       EXPECT_FALSE(enabled(dialog, 1002)) << "nothing typed";
                       for (const char* value : {"cell", "nucleus", "membrane", "vesicle"}) add(dialog, value);
                       EXPECT_EQ(listed(dialog), "cell,nucleus,membrane,vesicle");
                       // Deleted, moved up, replaced after adding.
                       select(dialog, 1);
                       // Deleting "nucleus" at index 1 leaves the selection at 1, now on
                       // "membrane", and the move up then puts that before "cell".
                       click(dialog, 1003);
                       EXPECT_EQ(::SendDlgItemMessage(dialog, 1001, LB_GETCURSEL, 0, 0), 1);
                       click(dialog, 1004);
                       EXPECT_EQ(listed(dialog), "membrane,cell,vesicle");
                       select(dialog, 2);
                       typeInto(dialog, 1000, "granule");
                       click(dialog, 1011);
                       EXPECT_FALSE(enabled(dialog, 1005)) << "the last value cannot move down";
                       render(dialog, "picklist");
                       return IDOK;
                   }),
              IDOK);
    // The keys are numbered anew from 0 at saving, so neither the deletion nor the move leaves a
    // gap or an old number.
    EXPECT_EQ(rows(field), "0:membrane 1:cell 2:granule\n");
    // The ascending bit is the default direction and is set even though this list is not kept
    // sorted.
    EXPECT_EQ(field.state & kPicklistBits, kFieldHasPicklist | kPicklistAscending);
    // Opened again, the list comes in key order; emptied, the table goes and
    // with it the field's bits.
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       EXPECT_EQ(listed(dialog), "membrane,cell,granule");
                       EXPECT_EQ(itemText(dialog, 1000), "membrane");
                       // Empties the list at once; with nothing left to select, deleting has to be
                       // disabled.
                       click(dialog, 1006);
                       EXPECT_FALSE(enabled(dialog, 1003));
                       return IDOK;
                   }),
              IDOK);
    EXPECT_EQ(tables(), "\n");
    EXPECT_EQ(field.state & kPicklistBits, 0u);
}

TEST_F(Picklists, SortingFollowsTheFieldsType) {
    struct Case {
        int field;
        std::vector<std::string> typed;
        bool ascending;
        std::string saved;  // the values as SQLite holds them, in key order
    };
    // Numbers sort by value, where text would put 100 before 9. Titles do sort as text, so "10"
    // comes before "9". The magnification column holds floating point numbers, so 10 is read back
    // as 10.0.
    const Case cases[] = {
        {kWidth, {"10", "9", "-3", "100"}, true, "-3,9,10,100"},
        {kWidth, {"10", "9", "-3", "100"}, false, "100,10,9,-3"},
        {kMagnification, {"2.5", "10", "0.25"}, true, "0.25,2.5,10.0"},
        // Letter case counts: capitals come before small letters.
        {kTitle, {"beta", "Gamma", "alpha", "10", "9"}, true, "10,9,Gamma,alpha,beta"},
        {kTitle, {"beta", "Gamma", "alpha"}, false, "beta,alpha,Gamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + (c.ascending ? " up" : " down"));
        ARC_FIELD field = working(c.field);
        EXPECT_EQ(edit(&field,
                       [&](HWND dialog) {
                           for (const std::string& value : c.typed) add(dialog, value);
                           // The direction is chosen before sorting is switched on, so the list is
                           // sorted once, the right way.
                           if (!c.ascending) click(dialog, 1010);
                           click(dialog, 1008);
                           EXPECT_FALSE(enabled(dialog, 1007)) << "a list kept sorted is not sorted by hand";
                           EXPECT_FALSE(enabled(dialog, 1004));
                           return IDOK;
                       }),
                  IDOK);
        const std::string table = arcPicklistTableName(c.field);
        EXPECT_EQ(sqliteShell(file, "select group_concat(v, ',') from (select [" + std::string(field.name) +
                                        "] as v from [" + table + "] order by [Position])"),
                  c.saved + "\n");
        EXPECT_EQ(field.state & kPicklistBits,
                  kFieldHasPicklist | kPicklistSorted | (c.ascending ? kPicklistAscending : 0u));
        // A value added to a list kept sorted goes to its place.
        EXPECT_EQ(edit(&field,
                       [&](HWND dialog) {
                           // The second run gets the state left by the first, so the buttons show
                           // whether the bits are read back into the dialog.
                           EXPECT_EQ(::IsDlgButtonChecked(dialog, 1008), BST_CHECKED);
                           EXPECT_EQ(::IsDlgButtonChecked(dialog, c.ascending ? 1009 : 1010), BST_CHECKED);
                           return IDCANCEL;
                       }),
                  IDCANCEL);
        // Several cases use the same field, and each has to start without a list.
        ASSERT_EQ(dbDeleteTable(active().Database(), table.c_str()), 0);
    }
}

TEST_F(Picklists, DatesSortAsDatesAndAValueGoesToItsPlace) {
    ARC_FIELD field = working(kAcquisitionDate);
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       // Sorting is on before the first value is added, so each date is put in its
                       // place as it comes. The last, 6/30/2020, follows 12/24/2019 and 3/1/2020
                       // and lands at index 2; as text, 1/15/2021 would have come first.
                       click(dialog, 1008);
                       for (const char* value : {"3/1/2020", "12/24/2019", "1/15/2021", "6/30/2020"})
                           add(dialog, value);
                       EXPECT_EQ(::SendDlgItemMessage(dialog, 1001, LB_GETCURSEL, 0, 0), 2)
                           << "the value added last is selected at its place";
                       return IDOK;
                   }),
              IDOK);
    // strftime() returns NULL for text it cannot read as a date, so this also shows that the
    // values are stored in a form SQLite understands.
    EXPECT_EQ(sqliteShell(file, "select group_concat(strftime('%Y-%m-%d', v), ',') from (select [Acquisition Date] "
                                "as v from [" + arcPicklistTableName(kAcquisitionDate) + "] order by [Position])"),
              "2019-12-24,2020-03-01,2020-06-30,2021-01-15\n");
}

TEST_F(Picklists, AValueListedApartFromLetterCaseIsNotAddedTwice) {
    ARC_FIELD field = working(kTitle);
    answers = {IDOK};
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       add(dialog, "Zeiss");
                       // Sorting tells capitals from small letters, but the check for duplicates
                       // does not: the value is refused with one message and the focus stays in
                       // the edit box for a correction.
                       add(dialog, "zEISS");
                       EXPECT_EQ(listed(dialog), "Zeiss");
                       EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, 1000));
                       return IDOK;
                   }),
              IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{arcUtil().GetString(3935)});
    EXPECT_EQ(rows(field), "0:Zeiss\n");
}

TEST_F(Picklists, ACancelledNewListLeavesNoTable) {
    ARC_FIELD field = working(kTitle);
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       add(dialog, "cell");
                       return IDCANCEL;
                   }),
              IDCANCEL);
    // The value was added to the dialog's list only, and cancelling must not leave even an empty
    // table behind.
    EXPECT_EQ(tables(), "\n");
    EXPECT_EQ(field.state & kPicklistBits, 0u);
}

TEST_F(Picklists, UndoCopiesRestoreTheListsExactlyAndGoAtTheEnd) {
    // Two lists as they were before the structure dialog opened.
    ARC_FIELD title = working(kTitle), width = working(kWidth);
    for (ARC_FIELD* field : {&title, &width})
        EXPECT_EQ(edit(field,
                       [field](HWND dialog) {
                           // The width is a number, so the value starting with 'i' is kept from
                           // it. The apostrophe in the title's list has to survive both the saving
                           // and the undo copy.
                           for (const char* value : {"7", "5", "it's 9"})
                               if (field->type == DB_TEXT || value[0] != 'i') add(dialog, value);
                           return IDOK;
                       }),
                  IDOK);
    // The dump is the whole database as SQL text, so comparing it later covers the table layouts
    // and the other tables as well as the rows.
    const std::string before = sqliteShell(file, ".dump");
    // Edited with undo copies: changed, emptied, and one list made new.
    ARC_FIELD date = working(kAcquisitionDate);
    // The first value is selected when the editor opens, so this deletes "7" and leaves 5, it's 9,
    // new.
    EXPECT_EQ(edit(&title,
                   [](HWND dialog) {
                       click(dialog, 1003);
                       add(dialog, "new");
                       return IDOK;
                   },
                   kPicklistKeepUndoCopy),
              IDOK);
    // A second run finds the copy and keeps it.
    EXPECT_EQ(edit(&title,
                   [](HWND dialog) {
                       add(dialog, "newer");
                       return IDOK;
                   },
                   kPicklistKeepUndoCopy),
              IDOK);
    // Emptying drops the width's own table, so its copy "Picklist 5_ori" is all that is left to
    // restore from.
    EXPECT_EQ(edit(&width,
                   [](HWND dialog) {
                       click(dialog, 1006);
                       return IDOK;
                   },
                   kPicklistKeepUndoCopy),
              IDOK);
    EXPECT_EQ(edit(&date,
                   [](HWND dialog) {
                       add(dialog, "1/2/2003");
                       return IDOK;
                   },
                   kPicklistKeepUndoCopy),
              IDOK);
    // A list made new has nothing to copy, so there is no "Picklist 18_ori"; this mark stands in
    // its place, and undoing has to drop the table.
    date.state |= kEditPicklistCreated;
    EXPECT_EQ(tables(), "Picklist 18,Picklist 4,Picklist 4_ori,Picklist 5_ori\n");
    EXPECT_EQ(rows(title), "0:5 1:it's 9 2:new 3:newer\n");
    // The structure dialog's Cancel.
    const ARC_FIELD list[] = {title, width, date};
    EXPECT_EQ(arcEndPicklistEdit(&active(), list, false), 0);
    EXPECT_EQ(sqliteShell(file, ".dump"), before);
    EXPECT_EQ(tables(), "Picklist 4,Picklist 5\n");

    // Its OK: the copies go, the list of a deleted field too.
    EXPECT_EQ(edit(&title, [](HWND) { return IDOK; }, kPicklistKeepUndoCopy), IDOK);
    width.state |= kEditFieldDeleted;
    const ARC_FIELD confirmed[] = {title, width};
    EXPECT_EQ(arcEndPicklistEdit(&active(), confirmed, true), 0);
    EXPECT_EQ(tables(), "Picklist 4\n");
    // The original values, since the edits above were undone before this last run.
    EXPECT_EQ(rows(title), "0:7 1:5 2:it's 9\n");
}

TEST_F(Picklists, AFailingSaveChangesNeitherTheTableNorTheBits) {
    // A list whose value column holds five characters at most.
    ARC_FIELD field = working(kTitle);
    const std::string table = arcPicklistTableName(kTitle);
    // The column takes five characters: "tiny" fits and "far too long" does not. The save thus
    // fails on its second row, after the old list was cleared in the dialog, and the stored row
    // has to survive that.
    const DB_FIELDDESC key = arcDescribeField("Position", DB_LONG), value = arcDescribeField("Title", DB_TEXT, 5);
    ASSERT_EQ(dbCreateTable(active().Database(), table.c_str(), &key, nullptr, nullptr), 0);
    ASSERT_EQ(dbAppendField(active().Database(), table.c_str(), &value), 0);
    ASSERT_EQ(dbExecSQL(active().Database(), ("insert into [" + table + "] values (0, 'short');").c_str()), 0);
    // The table was made without the editor, so the bit that announces it is set by hand.
    field.state |= kFieldHasPicklist;
    answerWhenEmpty = IDOK;  // the engine's refusal
    EXPECT_EQ(edit(&field,
                   [](HWND dialog) {
                       click(dialog, 1006);
                       add(dialog, "tiny");
                       add(dialog, "far too long");
                       return IDOK;
                   }),
              kPicklistFailed);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(rows(field), "0:short\n");
    // A successful save would have added the ascending bit, so its absence shows that the state
    // was not touched.
    EXPECT_EQ(field.state & kPicklistBits, kFieldHasPicklist) << "the bits stay as they were";
}

TEST_F(Picklists, AFailedUndoCopyEndsTheEditBeforeAnyChange) {
    // A table of another layout than its copy would get: the copy fails.
    ARC_FIELD field = working(kTitle);
    const std::string table = arcPicklistTableName(kTitle);
    // The third column is what makes this layout differ from the one the editor would give a copy.
    const DB_FIELDDESC key = arcDescribeField("Position", DB_LONG), value = arcDescribeField("Title", DB_TEXT),
                       extra = arcDescribeField("Extra", DB_TEXT);
    ASSERT_EQ(dbCreateTable(active().Database(), table.c_str(), &key, nullptr, nullptr), 0);
    ASSERT_EQ(dbAppendField(active().Database(), table.c_str(), &value), 0);
    ASSERT_EQ(dbAppendField(active().Database(), table.c_str(), &extra), 0);
    ASSERT_EQ(dbExecSQL(active().Database(), ("insert into [" + table + "] values (0, 'kept', 'x');").c_str()), 0);
    answerWhenEmpty = IDOK;
    // No step is queued in dialogs: the call has to fail on the copy before the editor is shown,
    // and the value passed in must not reach the table.
    EXPECT_EQ(arcRunPicklistEditor(&active(), &field, "never", kPicklistKeepUndoCopy), kPicklistFailed);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(tables(), "Picklist 4\n") << "no partial copy is left";
    EXPECT_EQ(rows(field), "0:kept\n");
}

TEST_F(Picklists, TheStructureDialogsCancelPutsEveryListBackAndItsOkKeepsThem) {
    // Two user fields made in the structure dialog, a text and a number.
    dialogs.push_back([](HWND structure) {
        // The same control numbers mean different things in the two dialogs: 1010 makes a new
        // field here but chooses the descending order in the pick list editor.
        click(structure, 1010);
        typeInto(structure, 1004, "Stain");
        click(structure, 1010);
        typeInto(structure, 1004, "Dose");
        ::SendDlgItemMessage(structure, 1005, CB_SETCURSEL, 1, 0);
        ::SendMessage(structure, WM_COMMAND, MAKEWPARAM(1005, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(structure, 1005)));
        return IDOK;
    });
    answers = {IDNO};  // the new fields not arranged now
    {
        arc::ResourceScope resources;
        CArcDlgStructure structure(nullptr, &active());
        ASSERT_EQ(structure.DoModal(), IDOK);
    }
    // User fields are in group 2 with ids from 100. Stain keeps the type a new field starts with,
    // 10, and Dose has the 4 chosen from the list.
    ASSERT_EQ(sqliteShell(file, "select group_concat(id || ' ' || Name || ' ' || Type) from fields where [group] = 2"),
              "100 Stain 10,101 Dose 4\n");
    ARC_FIELD stain = working(100);
    EXPECT_EQ(edit(&stain,
                   [](HWND dialog) {
                       for (const char* value : {"eosin", "it's haematoxylin", "DAPI"}) add(dialog, value);
                       return IDOK;
                   }),
              IDOK);
    // Taken once the Stain list exists, so Cancel has to bring that list back and also remove the
    // new one for Dose.
    const std::string before = sqliteShell(file, ".dump");
    // Cancel goes first: it has to restore the start completely, because the round with OK runs
    // the same steps and expects the same lists.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        // A list changed twice, a new list made, then the dialog's answer.
        dialogs.push_back([answer](HWND structure) {
            editListOf(structure, "Stain");
            editListOf(structure, "Stain");
            editListOf(structure, "Dose");
            return answer;
        });
        dialogs.push_back([](HWND editor) {
            // Deletes "eosin", which is selected at opening, so the next run finds it's
            // haematoxylin, DAPI, Giemsa.
            click(editor, 1003);
            add(editor, "Giemsa");
            return IDOK;
        });
        dialogs.push_back([](HWND editor) {
            EXPECT_EQ(listed(editor), "it's haematoxylin,DAPI,Giemsa");
            // Keeps the list sorted from here on, which puts the capitals of DAPI and Giemsa
            // before the small "i".
            click(editor, 1008);
            return IDOK;
        });
        dialogs.push_back([](HWND editor) {
            add(editor, "12");
            return IDOK;
        });
        arc::ResourceScope resources;
        CArcDlgStructure structure(nullptr, &active());
        EXPECT_EQ(structure.DoModal(), answer);
        // Also shows that no "_ori" copy outlives the dialog, whichever way it ends.
        EXPECT_EQ(tables(), answer == IDCANCEL ? "Picklist 100\n" : "Picklist 100,Picklist 101\n");
        if (answer == IDCANCEL) EXPECT_EQ(sqliteShell(file, ".dump"), before);
    }
    EXPECT_EQ(rows(stain), "0:DAPI 1:Giemsa 2:it's haematoxylin\n");
    // 912 is 0x80 + 0x100 + 0x200 + 0x10. Stain gives 896 and Dose 640: the 0x100 that Dose lacks
    // comes from keeping the list sorted, and 0x10 has to be clear in both.
    EXPECT_EQ(sqliteShell(file, "select attributes & 912 from fields where id in (100, 101) order by id"),
              std::to_string(0x80 | 0x100 | 0x200) + "\n" + std::to_string(0x80 | 0x200) + "\n");
}
