// The search dialog (command 3468) as the user fills in its rows: the
// condition they make finds what the same condition finds in SQLite's own
// shell; command 3512 shows all records again.
#include <algorithm>
#include <set>

#include "archive_fixture.h"
#include "query_archive.h"
#include "commands.h"
#include "orvtest/orvtest.h"
#include "module.h"
#include "module_state.h"
#include "search_dialog.h"
#include "search_state.h"
#include "stored_queries.h"
#include "zylutil/macro_recording.h"

namespace search_test {

using arctest::click;
using arctest::typeInto;
using Dlg = CArcDlgSearch;

// The key box of the stored-query dialog.
constexpr int kStoredQueryKey = 4150;
// SetUp fills this column with 100 times column 1, which gives the tests a second number field
// beside kSizeField, for a two-field condition and for the switch between fields of one type.
constexpr int kWidthField = 5;

// Chooses an entry of a combo box of the dialog as the user would.
void choose(HWND dialog, int id, const std::string& text) {
    // CB_SETCURSEL moves the selection without raising CBN_SELCHANGE, so the notification is sent
    // by hand at the end; without it the dialog would not learn that the entry changed.
    const HWND box = ::GetDlgItem(dialog, id);
    // The exact search matters for the operators: a prefix search for "<" could stop at "<=" or
    // "<>". Starting at -1 searches the list from its top.
    const LRESULT item = ::SendMessage(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    // A failed ASSERT leaves only this helper, not the calling test, so the test is marked failed
    // but its later steps still run.
    ASSERT_NE(item, CB_ERR) << text << " is not offered by " << id;
    ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// Returns the entries in list order, so callers can check the order as well as the contents.
std::vector<std::string> entries(HWND dialog, int id) {
    const HWND box = ::GetDlgItem(dialog, id);
    std::vector<std::string> texts;
    // CB_ERR is -1, so a count that fails runs the loop zero times and the result is an empty
    // vector.
    const LRESULT count = ::SendMessage(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        ::SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// A control that does not exist counts as not visible. IsWindowVisible also takes the parent
// windows into account, so the answer means something only while the dialog itself is shown.
bool visible(HWND dialog, int id) {
    const HWND item = ::GetDlgItem(dialog, id);
    return item && ::IsWindowVisible(item);
}

// One row as the user fills it in: the connector chosen before it (at the
// end of the row above), the field and the comparisons.
struct Row {
    // Zero stands for a row without a field: fill() then picks the empty entry of the field box
    // and leaves the rest of the row alone.
    int field = 0;
    // An empty operator or connector leaves the dialog's own choice standing, while an empty value
    // is typed as empty. connectorBefore has to stay empty in the first row, because there is no
    // row above to hold it.
    std::string op, value, secondOp, secondValue, connectorBefore;
};

// The tests queue handlers in dialogs before they run a command; each handler works on one opened
// dialog, in queue order, and the id it returns is the result the test then expects from the
// command.
class Search : public QueryArchiveTest {
protected:
    void SetUp() override {
        QueryArchiveTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the archive is used.
        if (HasFatalFailure()) return;
        // A record with 3 in column 1 gets 300 here, so a comparison such as "< 400" splits the
        // records by that column.
        sql("update images set [" + column(kWidthField) + "] = 100 * [" + column(1) + "];");
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    // Fills rows 0, 1, ... of a dialog cleared with Reset.
    void fill(HWND dialog, const std::vector<Row>& rows) {
        // The dialog offers the rows of the search before it, so without the reset a shorter list
        // of rows would leave old ones standing below the new.
        click(dialog, Dlg::kResetId);
        for (int n = 0; n < static_cast<int>(rows.size()); ++n) {
            const Row& row = rows[static_cast<size_t>(n)];
            // The connector belongs to the row above: for n = 1 the control is kConnector + 0, the
            // one at the end of the first row.
            if (!row.connectorBefore.empty()) choose(dialog, Dlg::kConnector + n - 1, row.connectorBefore);
            // The field comes before its comparisons because a change to a field of another type
            // clears the operators and values of the row.
            choose(dialog, Dlg::kFieldBox + n, row.field ? column(row.field) : "");
            if (!row.field) continue;
            if (!row.op.empty()) choose(dialog, Dlg::kFirstOperator + n, row.op);
            typeInto(dialog, Dlg::kFirstValue + n, row.value);
            if (!row.secondOp.empty()) choose(dialog, Dlg::kSecondOperator + n, row.secondOp);
            // A field with a pick list has no second value control, so the typing is skipped when
            // the control is not there.
            if (::GetDlgItem(dialog, Dlg::kSecondValue + n)) typeInto(dialog, Dlg::kSecondValue + n, row.secondValue);
        }
    }
    // Only queues the handler; the rows are filled in when the test runs arcCmdSearch. The rows
    // are captured by copy because callers pass a temporary list that is gone by then.
    void search(const std::vector<Row>& rows) {
        dialogs.push_back([=, this](HWND dialog) {
            fill(dialog, rows);
            return Dlg::kSearchId;
        });
    }
};

TEST_F(Search, RowsFindWhatTheSameConditionFindsInSqlite) {
    struct Case {
        std::vector<Row> rows;
        std::string filter, sqliteCondition;  // with %N for column N
    };
    // The two conditions of a case may be worded differently on purpose. In the second case ">="
    // "2" and "<=" "4" must give the filter "[%15] >= 2 and [%15] <= 4", while SQLite is asked
    // with "between 2 and 4", so the expected ids do not rest on the dialog's own wording.
    const std::vector<Case> cases = {
        {{{kNameField, "=", "O'Neil cell"}}, "[%10] = 'O''Neil cell'", "[%10] = 'O''Neil cell'"},
        {{{kSizeField, ">=", "2", "<=", "4"}}, "[%15] >= 2 and [%15] <= 4", "[%15] between 2 and 4"},
        {{{kSizeField, "=", "1"}, {kTitleField, "=", "e", "", "", "or"}}, "[%15] = 1 or [%4] = 'e'",
         "[%15] = 1 or [%4] = 'e'"},
        {{{kSizeField, ">", "1"}, {kWidthField, "<", "400", "", "", "and"}}, "[%15] > 1 and [%5] < 400",
         "[%15] > 1 and [%5] < 400"},
        {{{kDateField, ">", "3/2/2026, 12:00"}}, "[%20] > #3/2/2026 12:00:00#", "[%20] > '2026-03-02 12:00:00'"},
        {{{kNameField, "<>", "record 4", "<>", "record 5"}}, "[%10] <> 'record 4' and [%10] <> 'record 5'",
         "[%10] not in ('record 4', 'record 5')"},
        // A cleared first row adds no connector: the first used row starts.
        {{{0}, {kSizeField, "<>", "3", "", "", "or"}}, "[%15] <> 3", "[%15] <> 3"},
    };
    // Puts real column names in place of the %N marks. The search includes the closing bracket, so
    // "%1]" could not match inside "%10]"; the replaced length leaves the bracket out, so for
    // "%10]" three characters go and "]" stays. The inner loop repeats until no mark of that id is
    // left, as a field can occur twice in a condition.
    const auto named = [this](std::string text) {
        for (int id : {kNameField, kTitleField, kSizeField, kWidthField, kDateField})
            for (size_t at; (at = text.find("%" + std::to_string(id) + "]")) != std::string::npos;)
                text.replace(at, std::to_string(id).size() + 1, column(id));
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // fill() could not make this case from c.rows alone: the row has to hold a field first, so
        // that taking it away is what is tested.
        if (c.rows[0].field == 0) {
            // The first row had a field that was then taken away again.
            dialogs.push_back([this, c](HWND dialog) {
                // With both rows filled the condition would be "name = 'x' or size <> 3". After
                // the first field is taken away the "or" has nothing to join, so only the size
                // comparison may remain.
                fill(dialog, {{kNameField, "=", "x"}, c.rows[1]});
                choose(dialog, Dlg::kFieldBox, "");
                return Dlg::kSearchId;
            });
        } else {
            search(c.rows);
        }
        // The command returns the id that closed the dialog; anything else means that the search
        // did not go through, and the filter checks below would look at the wrong state.
        ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
        EXPECT_EQ(active().Filter(), named(c.filter));
        // Without this check two empty sets would compare equal below, and a condition that finds
        // nothing on either side would pass.
        EXPECT_FALSE(shownIds().empty());
        EXPECT_EQ(shownIds(), sqliteIds(named(c.sqliteCondition)));
    }
    EXPECT_EQ(arc::lastQueryKind(), arc::kQuerySearch);
}

TEST_F(Search, NoFieldInAnyRowShowsAllRecordsAndShowAllRemovesAFilter) {
    // One of the six records has this size, so the count drops to 1 and shows that a filter is in
    // force before the command has to remove it.
    search({{kSizeField, "=", "2"}});
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    EXPECT_EQ(active().RecordCount(), 1);
    EXPECT_EQ(runCommand(&arcCmdShowAllRecords, {}), 1);
    EXPECT_EQ(active().Filter(), "");
    EXPECT_EQ(active().RecordCount(), 6);

    // A filter is set once more so that the empty search after it has something to remove; on an
    // unfiltered archive the last two checks would hold anyway.
    search({{kSizeField, "=", "2"}});
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    // With no rows fill() does nothing but press Reset. The search then has no condition, which
    // must show all six records rather than none.
    search({});
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    EXPECT_EQ(active().Filter(), "");
    EXPECT_EQ(active().RecordCount(), 6);
}

TEST_F(Search, TheFirstSearchOffersTheDefaultRowsAndLaterOnesTheRowsLeft) {
    dialogs.push_back([this](HWND dialog) {
        // Row 1 on the fourth field of the table, ">=" "*"; row 2 offered
        // empty, the rest hidden.
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFieldBox), active().FieldTable()[4].name);
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstOperator), ">=");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstValue), "*");
        EXPECT_TRUE(visible(dialog, Dlg::kFieldBox + 1));
        // The second row has no field yet, so its operator is shown but cannot be used.
        EXPECT_FALSE(arctest::enabled(dialog, Dlg::kFirstOperator + 1));
        EXPECT_FALSE(visible(dialog, Dlg::kFieldBox + 2));
        // Connectors are numbered by the row they end, so the second row has its own while the
        // hidden third one has none.
        EXPECT_TRUE(visible(dialog, Dlg::kConnector + 1));
        EXPECT_FALSE(visible(dialog, Dlg::kConnector + 2));
        // The field box offers no hidden field.
        const auto offered = entries(dialog, Dlg::kFieldBox);
        // The empty entry comes first; choose() with an empty text depends on its being there to
        // take a field out of a row.
        EXPECT_EQ(offered.front(), "");
        for (const ARC_FIELD& field : active().FieldTable()) {
            if (field.attributes & kFieldHidden)
                EXPECT_EQ(std::count(offered.begin(), offered.end(), field.name), 0) << field.name;
        }
        choose(dialog, Dlg::kFieldBox, column(kNameField));
        typeInto(dialog, Dlg::kFirstValue, "record 3");
        // The operator is changed after the value was typed; the next dialog checks that the value
        // outlived the change.
        choose(dialog, Dlg::kFirstOperator, "=");
        return IDCANCEL;
    });
    EXPECT_EQ(runCommand(&arcCmdSearch, {}), IDCANCEL);
    // Cancel does not undo what was changed in the rows.
    dialogs.push_back([this](HWND dialog) {
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFieldBox), column(kNameField));
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstValue), "record 3");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstOperator), "=");
        arctest::render(dialog, "search");
        return Dlg::kSearchId;
    });
    EXPECT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    EXPECT_EQ(shownIds(), std::set<std::string>{"3"});
}

TEST_F(Search, ChangingTheFieldKeepsTheRowOnlyForTheSameType) {
    dialogs.push_back([this](HWND dialog) {
        // Both comparisons are filled in so that the first and the second value can each be seen
        // to stay or to go.
        fill(dialog, {{kSizeField, ">", "1", "<", "5"}});
        // Another number field keeps the comparisons.
        choose(dialog, Dlg::kFieldBox, column(kWidthField));
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstOperator), ">");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstValue), "1");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kSecondValue), "5");
        // A text field clears them.
        choose(dialog, Dlg::kFieldBox, column(kTitleField));
        // A cleared row does not have an empty operator: it goes back to "=", which is why fill()
        // may leave the operator out.
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstOperator), "=");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstValue), "");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kSecondValue), "");
        // Typing stops at the length a stored value keeps.
        const HWND value = ::GetDlgItem(dialog, Dlg::kFirstValue);
        // The value box is empty at this point, so ten characters more than the limit are sent and
        // exactly the limit must remain. The letters run from a to z and start again at a.
        for (int n = 0; n < kSearchValueLength + 10; ++n) ::SendMessage(value, WM_CHAR, 'a' + n % 26, 0);
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstValue).size(), static_cast<size_t>(kSearchValueLength));
        return IDCANCEL;
    });
    EXPECT_EQ(runCommand(&arcCmdSearch, {}), IDCANCEL);
}

TEST_F(Search, APickListFieldIsComparedForEqualityOnly) {
    // The field table is indexed by position, not by field number, so the number is turned into a
    // position before the attributes are changed.
    const int position = active().FindFieldIndex(kTitleField);
    ASSERT_GT(position, 0);
    active().FieldTable()[static_cast<size_t>(position)].attributes |= kFieldHasPicklist;
    // The name of the pick-list table is built from the field's number; the dialog has to arrive
    // at the same name to find the values put in below.
    const std::string table = arcUtil().Format(3785, kTitleField);
    const DB_FIELDDESC key = arcDescribeField("Position", DB_LONG);
    const DB_FIELDDESC value = arcDescribeField(column(kTitleField), DB_TEXT, 50);
    ASSERT_EQ(dbCreateTable(active().Database(), table.c_str(), &key, nullptr, nullptr), 0);
    ASSERT_EQ(dbAppendField(active().Database(), table.c_str(), &value), 0);
    // The positions run against the alphabet, "e" at 0 and "c" at 1. The dialog is expected to
    // offer "c" before "e", so its list is sorted by value and not by position.
    ASSERT_EQ(dbExecSQL(active().Database(), ("insert into [" + table + "] values (0, 'e'), (1, 'c');").c_str()), 0);
    dialogs.push_back([this](HWND dialog) {
        fill(dialog, {{kTitleField}});
        EXPECT_EQ(entries(dialog, Dlg::kFirstOperator), (std::vector<std::string>{"=", "<>"}));
        EXPECT_EQ(entries(dialog, Dlg::kFirstValue), (std::vector<std::string>{"c", "e"}));
        // The kind of control has changed under the same id: the value is now picked from a combo
        // box. Windows reports the class name in mixed case, hence the comparison without regard
        // to case.
        char className[32] = "";
        ::GetClassName(::GetDlgItem(dialog, Dlg::kFirstValue), className, sizeof className);
        EXPECT_STRCASEEQ(className, "combobox");
        // The second value control is gone altogether, while the second operator and the label are
        // only asked not to be visible.
        EXPECT_EQ(::GetDlgItem(dialog, Dlg::kSecondValue), nullptr);
        EXPECT_FALSE(visible(dialog, Dlg::kSecondOperator));
        EXPECT_FALSE(visible(dialog, Dlg::kAndLabel));
        choose(dialog, Dlg::kFirstOperator, "<>");
        choose(dialog, Dlg::kFirstValue, "c");
        return Dlg::kSearchId;
    });
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    EXPECT_EQ(active().Filter(), "[" + column(kTitleField) + "] <> 'c'");
    EXPECT_EQ(shownIds(), sqliteIds("[" + column(kTitleField) + "] <> 'c'"));
    // The stored state is checked beside the filter text, because it is what a later dialog or a
    // stored query starts from.
    EXPECT_EQ(active().SearchState().Block()->first[0].op, kSearchNotEqual);
}

TEST_F(Search, AValueThatDoesNotFitOrFindsNothingKeepsTheRowsOpen) {
    // A word in a number field is warned about and keeps the dialog open on
    // it; a search that finds nothing is told and opens the dialog again.
    answers = {IDOK, IDOK};
    // The first search click happens inside the handler, because the dialog must survive it; the
    // warning it raises takes the first of the two answers.
    dialogs.push_back([this](HWND dialog) {
        fill(dialog, {{kSizeField, ">=", "1", "<", "many"}});
        click(dialog, Dlg::kSearchId);
        EXPECT_TRUE(::IsWindowVisible(dialog));
        // The focus shows which of the two values was refused: "1" is a number, "many" is not.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, Dlg::kSecondValue));
        // With "0" both values are numbers, but no size is at least 1 and below 0, so the search
        // runs and finds nothing.
        typeInto(dialog, Dlg::kSecondValue, "0");
        return Dlg::kSearchId;
    });
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kSecondValue), "0");
        return IDCANCEL;
    });
    EXPECT_EQ(runCommand(&arcCmdSearch, {}), IDCANCEL);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(column(kSizeField)), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "No record matches the filter.");
    // The search that found nothing must not leave its condition on the archive.
    EXPECT_EQ(active().Filter(), "");
}

TEST_F(Search, RowsAreStoredAndLoadedAgainUnderAKey) {
    // Three handlers are queued in the order in which their dialogs open: the search dialog, the
    // stored-query dialog that stores, and the one that loads. The clicks on kStoredQueriesId in
    // this handler open the second and the third while the search dialog is still up.
    dialogs.push_back([this](HWND dialog) {
        fill(dialog, {{kSizeField, ">=", "2", "<=", "4"}, {kTitleField, "<>", "c", "", "", "or"}});
        click(dialog, Dlg::kStoredQueriesId);
        // The rows are emptied between storing and loading, so what is shown afterwards can only
        // come from the stored query.
        click(dialog, Dlg::kResetId);
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFieldBox), "");
        click(dialog, Dlg::kStoredQueriesId);
        // The loaded rows are shown at once.
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFieldBox), column(kSizeField));
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFirstOperator), ">=");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kSecondValue), "4");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kConnector), "or");
        EXPECT_EQ(arctest::itemText(dialog, Dlg::kFieldBox + 1), column(kTitleField));
        return Dlg::kSearchId;
    });
    // Stored, then loaded.
    dialogs.push_back([](HWND dialog) {
        // The key is typed in small letters here and in capitals when loading. The row read back
        // at the end holds it in capitals, so both spellings lead to the same query.
        typeInto(dialog, kStoredQueryKey, "cells 2-4");
        click(dialog, 4152);
        return IDCANCEL;
    });
    dialogs.push_back([](HWND dialog) {
        typeInto(dialog, kStoredQueryKey, "CELLS 2-4");
        return 4153;
    });
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    // No brackets are needed around the first two comparisons, since "and" binds tighter than "or"
    // in SQL.
    const std::string condition =
        "[" + column(kSizeField) + "] >= 2 and [" + column(kSizeField) + "] <= 4 or [" + column(kTitleField) + "] <> 'c'";
    EXPECT_EQ(active().Filter(), condition);
    EXPECT_EQ(shownIds(), sqliteIds(condition));
    EXPECT_EQ(sqliteShell(active().Paths().GetDatabaseFile(false), "select [Key], [Number], length([Picture]) from Lookup"),
              "CELLS 2-4|2|1558\n");
}

TEST_F(Search, RowsStoredByAnotherProgramLoadOnlyWithFieldsOfThisArchive) {
    // The path and the field position are read before the archives are closed, as active() has no
    // archive to offer after that.
    const std::string file = active().Paths().GetDatabaseFile(false);
    const std::string name = std::to_string(active().FindFieldIndex(kNameField));
    arcCloseAllArchives();
    const std::string script = (orvtest::sourceDir() / "archive/tests/search_block.py").string();
    // GOOD stores the position that the name field has in this archive; ELSEWHERE stores 200, a
    // position the archive does not have.
    for (const auto& [key, position] : {std::pair{"GOOD", name}, std::pair{"ELSEWHERE", std::string("200")}}) {
        const auto stored = orvtest::runTool(orvtest::kPython, {script, "store", file, key, position, "record 5"});
        ASSERT_EQ(stored.exitCode, 0) << stored.err;
    }
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
    // This handler fills in no rows, so the filter checked at the end comes from the loaded query
    // alone.
    dialogs.push_back([](HWND dialog) {
        click(dialog, Dlg::kStoredQueriesId);
        return Dlg::kSearchId;
    });
    dialogs.push_back([](HWND dialog) {
        // A field position this archive does not have: nothing is taken,
        // the dialog stays.
        typeInto(dialog, kStoredQueryKey, "ELSEWHERE");
        click(dialog, 4153);
        EXPECT_TRUE(::IsWindowVisible(dialog));
        typeInto(dialog, kStoredQueryKey, "GOOD");
        return 4153;
    });
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    EXPECT_EQ(active().Filter(), "[" + column(kNameField) + "] = 'record 5'");
    EXPECT_EQ(shownIds(), std::set<std::string>{"5"});
}

TEST_F(Search, TheAppliedConditionIsRecordedAsAFilter) {
    // Recording is turned on only around the search, so the macro does not also hold the steps of
    // SetUp.
    recEnable(TRUE);
    search({{kNameField, "=", "record 3"}});
    ASSERT_EQ(runCommand(&arcCmdSearch, {}), Dlg::kSearchId);
    recEnable(FALSE);
    const std::string recorded = recordedMacro();
    // What is looked for is command 3459 with the finished condition as its argument, not the
    // search command with its rows.
    EXPECT_NE(recorded.find("ApiCommand(3459, \"[" + column(kNameField) + "] = 'record 3'\")"), std::string::npos)
        << recorded;
}

TEST_F(Search, CommandsAreEnabledOnlyWithAnArchive) {
    EXPECT_EQ(askState(&arcCmdSearch), HOSASTATE_ENABLED);
    EXPECT_EQ(askState(&arcCmdShowAllRecords), HOSASTATE_ENABLED);
    arcCloseAllArchives();
    EXPECT_EQ(askState(&arcCmdSearch), HOSASTATE_DISABLED);
    EXPECT_EQ(askState(&arcCmdShowAllRecords), HOSASTATE_DISABLED);
}

}  // namespace search_test
