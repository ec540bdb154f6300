// The query form (command 3469) as the user fills it in: texts typed per
// field become the archive's filter, which finds what the same query finds
// in SQLite's own shell.
#include <set>

#include "archive_fixture.h"
#include "query_archive.h"
#include "view_fields.h"
#include "hosa/commands.h"
#include "module.h"
#include "module_state.h"
#include "query_form.h"
#include "zylutil/macro_recording.h"

namespace {

using arctest::typeInto;

constexpr int kQueryView = 4;

class QueryForm : public QueryArchiveTest {
protected:
    void SetUp() override {
        QueryArchiveTest::SetUp();
        if (HasFatalFailure()) return;
        arctest::setViewFields(active(), kQueryView, "10,4,15,20");
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    // The entry control of a field in the query form.
    int control(int id) { return arctest::entryControl(active(), kQueryView, id); }
    // The form: the typed texts, then button.
    void queryForm(const std::vector<std::pair<int, std::string>>& typed, int button) {
        dialogs.push_back([=, this](HWND dialog) {
            for (const auto& [id, text] : typed) typeInto(dialog, control(id), text);
            return button;
        });
    }
};

TEST_F(QueryForm, TypedTextsFindWhatTheSameQueryFindsInSqlite) {
    // The clause follows the column, which stands in brackets.
    struct Case {
        int field;
        std::string typed, clause, sqliteCondition;
    };
    const std::vector<Case> cases = {
        {kNameField, "  like o'neil*\t", "like 'o''neil*'", "like 'o''neil%'"},
        {kNameField, "record 4", "= 'record 4'", "= 'record 4'"},
        {kSizeField, ">= 4", ">= 4", ">= 4"},
        {kSizeField, "<>3", "<> 3", "<> 3"},
        {kDateField, "> 3/2/2026, 12:00", "> #3/2/2026 12:00:00#", "> '2026-03-02 12:00:00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string field = "[" + column(c.field) + "] ";
        queryForm({{c.field, c.typed}}, IDOK);
        ASSERT_EQ(runCommand(&arcRunQueryForm, {}), IDOK);
        EXPECT_EQ(active().Filter(), field + c.clause);
        EXPECT_EQ(shownIds(), sqliteIds(field + c.sqliteCondition));
        EXPECT_FALSE(shownIds().empty());
        // The field is emptied again for the next case.
        queryForm({{c.field, ""}}, IDOK);
        ASSERT_EQ(runCommand(&arcRunQueryForm, {}), IDOK);
    }
    EXPECT_EQ(arc::lastQueryKind(), arc::kQueryForm);
}

TEST_F(QueryForm, SeveralFieldsAreJoinedAndTheTextsAreShownAgain) {
    queryForm({{kSizeField, "> 1"}, {kTitleField, "like *"}}, IDOK);
    ASSERT_EQ(runCommand(&arcRunQueryForm, {}), IDOK);
    EXPECT_EQ(active().Filter(),
              "[" + column(kTitleField) + "] like '*' and [" + column(kSizeField) + "] > 1");
    EXPECT_EQ(shownIds(), sqliteIds("[" + column(kSizeField) + "] > 1"));
    // The next form shows the texts typed last; Clear empties every field,
    // and an empty form removes the filter.
    dialogs.push_back([this](HWND dialog) {
        EXPECT_EQ(arctest::itemText(dialog, control(kSizeField)), "> 1");
        EXPECT_EQ(arctest::itemText(dialog, control(kTitleField)), "like *");
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CArcDlgQueryForm::kClearId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CArcDlgQueryForm::kClearId)));
        EXPECT_EQ(arctest::itemText(dialog, control(kSizeField)), "");
        arctest::render(dialog, "query_form");
        return IDOK;
    });
    ASSERT_EQ(runCommand(&arcRunQueryForm, {}), IDOK);
    EXPECT_EQ(active().Filter(), "");
    EXPECT_EQ(active().RecordCount(), 6);
}

TEST_F(QueryForm, UnusableTextsKeepTheFormOpen) {
    // A number field given a word is warned about by the conversion; a
    // query that finds nothing is told by the filter; both leave the form
    // open for another try, and Cancel leaves the records as they were.
    answers = {IDOK, IDOK};
    dialogs.push_back([this](HWND dialog) {
        for (const char* typed : {">= many", "99"}) {
            typeInto(dialog, control(kSizeField), typed);
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(::IsWindowVisible(dialog)) << typed;
        }
        return IDCANCEL;
    });
    EXPECT_EQ(runCommand(&arcRunQueryForm, {}), IDCANCEL);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(column(kSizeField)), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "No record matches the filter.");
    EXPECT_EQ(active().Filter(), "");
    EXPECT_EQ(active().RecordCount(), 6);
}

TEST_F(QueryForm, TheAppliedClauseIsRecordedAsTheFilterCommand) {
    recEnable(TRUE);
    queryForm({{kNameField, "record 3"}}, IDOK);
    ASSERT_EQ(runCommand(&arcRunQueryForm, {}), IDOK);
    recEnable(FALSE);
    const std::string recorded = recordedMacro();
    EXPECT_NE(recorded.find("ApiCommand(3459, \"[" + column(kNameField) + "] = 'record 3'\")"), std::string::npos)
        << recorded;
}

TEST_F(QueryForm, EnabledOnlyWithAnArchiveWindow) {
    EXPECT_EQ(askState(&arcRunQueryForm), HOSASTATE_ENABLED);
    arcCloseAllArchives();
    EXPECT_EQ(askState(&arcRunQueryForm), HOSASTATE_DISABLED);
}

}  // namespace
