// Handles, the error model, workspace names and the library's exit.
#include <cstring>

#include "fixture.h"
#include "handles.h"
#include "hosa/function_groups.h"

using Handles = ZyldbTest;

// Closes from the innermost object outwards. The order matters, because a recordset closed after
// its database answers 3420 instead of 0, as a later test shows. Each second close must find the
// handle already forgotten.
TEST_F(Handles, ClosingTwiceAndUnknownHandlesGiveMinus10000) {
    HDBRECORDSET rs = 0;
    createTable(database, "t", {"name:10:20"});
    rs = open("t");
    EXPECT_EQ(dbCloseRecordset(rs), 0);
    EXPECT_EQ(dbCloseRecordset(rs), DB_ERR_HANDLE);
    EXPECT_EQ(dbCloseDatabase(database), 0);
    EXPECT_EQ(dbCloseDatabase(database), DB_ERR_HANDLE);
    EXPECT_EQ(dbCloseWorkspace(workspace), 0);
    EXPECT_EQ(dbCloseWorkspace(workspace), DB_ERR_HANDLE);
    EXPECT_EQ(dbCloseEngine(engine), 0);
    EXPECT_EQ(dbCloseEngine(engine), DB_ERR_HANDLE);
    EXPECT_EQ(dbMoveFirst(12345), DB_ERR_HANDLE);
}

TEST_F(Handles, AHandleOfAnotherKindIsNotFound) {
    int value = 0;
    struct Case {
        const char* what;
        int result;
    };
    // The calls run here, one after another, while the array is filled; the loop below only
    // compares the stored results. Except in the last row, each handle is open but belongs to an
    // object of another kind.
    const Case cases[] = {
        {"database as recordset", dbMoveFirst(database)},
        {"database as recordset (out)", dbGetEOF(database, &value)},
        {"workspace as database", dbExecSQL(workspace, "delete * from t")},
        {"engine as workspace", dbCreateDatabase(&database, engine, path("x.zdb").c_str())},
        {"database as engine", dbRepairDatabase(database, path("records.zdb").c_str())},
        {"recordset out pointer missing", dbGetPosition(database, nullptr)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, DB_ERR_HANDLE) << c.what;
}

TEST_F(Handles, NullRequiredArgumentsGiveMinus10000AndKeepTheLastError) {
    // Provokes a syntax error first, so that 3075 is the last error before the calls with missing
    // arguments. The check at the end then shows that neither those calls nor the successful ones
    // between replaced it.
    EXPECT_EQ(dbExecSQL(database, "update [t] set"), 3075);
    createTable(database, "t", {});
    const HDBRECORDSET rs = open("t");
    const int results[] = {
        dbGetEditMode(rs, nullptr), dbGetRecordCount(rs, nullptr), dbSetField(rs, nullptr, 1),
        dbGetFieldVariant(rs, "ID", nullptr), dbExistsTable(database, nullptr, nullptr),
        dbRenameField(database, "t", "ID", nullptr), dbDeleteTable(database, nullptr),
        dbCreateIndex(database, "t", nullptr), dbOpenRecordset(nullptr, database, "t", 2, 640),
    };
    for (int r : results) EXPECT_EQ(r, DB_ERR_HANDLE);
    EXPECT_EQ(dbGetLastError(nullptr, 0), 3075);
}

TEST_F(Handles, WorkspaceNamesCountPerProcess) {
    // Reads the name from the library's own object table. The result of find is dereferenced at
    // once, so the handle must belong to an open workspace.
    auto nameOf = [](HDBWORKSPACE w) { return zyldb::objects().workspaces.find(w)->Name(); };
    // The counter belongs to the process: the fixture's workspace took the
    // next number (000 in a process of its own).
    unsigned first = 0;
    // Takes the fixture's number as the base, because workspaces made earlier in the same process
    // have moved the counter on.
    ASSERT_EQ(std::sscanf(nameOf(workspace).c_str(), "WS%3u_admin", &first), 1) << nameOf(workspace);
    // Builds the name for a number counted from the fixture's workspace: with first = 7,
    // expected(1, "admin") is "WS008_admin".
    auto expected = [&](unsigned step, const char* user) {
        char name[80];
        std::snprintf(name, sizeof name, "WS%03u_%s", first + step, user);
        return std::string(name);
    };
    HDBWORKSPACE a = 0, b = 0, c = 0;
    // The refused logon must leave the handle at 0 and the counter untouched, so the next
    // workspace gets first + 1 and not first + 2.
    EXPECT_EQ(dbCreateWorkspace(&a, engine, "admin", "wrong"), 3029);
    EXPECT_EQ(a, 0u);
    ASSERT_EQ(dbCreateWorkspace(&b, engine, "admin", ""), 0);
    EXPECT_EQ(nameOf(b), expected(1, "admin")) << "a failed creation uses no number";
    ASSERT_EQ(dbCreateUser(workspace, "averylongusername", "pid-1234", "pw"), 0) << lastErrorText();
    ASSERT_EQ(dbCreateWorkspace(&c, engine, "averylongusername", "pw"), 0);
    // The user part is cut to ten characters, so "averylongusername" becomes "averylongu".
    EXPECT_EQ(nameOf(c), expected(2, "averylongu"));
}

TEST_F(Handles, LastErrorIsTruncatedAndSurvivesSuccessfulCalls) {
    HDBRECORDSET rs = 0;
    EXPECT_EQ(dbOpenRecordset(&rs, database, "missing", 2, 640), 3078);
    createTable(database, "t", {});  // successful calls
    // Filled with 'x' so that strlen below finds an end only if the call wrote the terminator
    // itself. Five bytes hold four characters of text and the terminator.
    char text[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(dbGetLastError(text, 5), 3078);
    EXPECT_EQ(std::strlen(text), 4u);
    char whole[256];
    dbGetLastError(whole, sizeof whole);
    EXPECT_NE(std::string(whole).find("missing"), std::string::npos);
    // The short read must be a plain prefix of the full text, and reading it must not have used
    // the error up.
    EXPECT_EQ(std::string(whole).substr(0, 4), text);
}

TEST_F(Handles, ExitDestroysRecordsetsBeforeDatabases) {
    createTable(database, "t", {"name:10:20"});
    const HDBRECORDSET rs = open("t");
    ASSERT_EQ(dbAddNewRec(rs), 0);  // an edit in progress holds a lock through the database
    EXPECT_EQ(dbExitLibrary(), 0);
    // After the exit the old handles are unknown, so this gives DB_ERR_HANDLE and not the 3420 of
    // a recordset whose database alone was closed.
    EXPECT_EQ(dbMoveFirst(rs), DB_ERR_HANDLE);
    EXPECT_EQ(dbCloseDatabase(database), DB_ERR_HANDLE);
    EXPECT_EQ(dbCloseEngine(engine), DB_ERR_HANDLE);
}

TEST_F(Handles, AChildOutlivesItsClosedParentUntilItIsClosed) {
    createTable(database, "t", {});
    const HDBRECORDSET rs = open("t");
    ASSERT_EQ(dbCloseDatabase(database), 0);
    // The handle is still known, so the answer is 3420 rather than DB_ERR_HANDLE. Closing reports
    // 3420 as well.
    EXPECT_EQ(dbMoveFirst(rs), 3420);
    EXPECT_EQ(dbCloseRecordset(rs), 3420);
}

TEST_F(Handles, ARecordsetOfAClosedDatabaseAnswersNoMoreFromWhatItKnows) {
    fill(3);
    const HDBRECORDSET rs = open("r");
    int id = 0;
    ASSERT_EQ(dbMoveFirst(rs), 0);
    // Reading once gives the recordset something to remember. Without this step the 3420 below
    // would not show that remembered data is refused too.
    ASSERT_EQ(dbGetFields(rs, "ID", &id, nullptr), 0);  // the name and every key are known now
    ASSERT_EQ(dbCloseDatabase(database), 0);
    EXPECT_EQ(dbGetFields(rs, "ID", &id, nullptr), 3420);
    EXPECT_EQ(dbMoveNext(rs), 3420);
    EXPECT_EQ(dbCloseRecordset(rs), 3420);
}

TEST_F(Handles, MacroFunctionGroupIsRegisteredAtLibraryEntry) {
    // The prototypes come from the library's text resource 4712/4000, which
    // the resource compiler embeds; without it the group is missing.
    const auto groups = hosa::functionGroups();
    const hosa::FunctionGroup* group = nullptr;
    // Iterates by reference, because the address of the match is kept and must point into groups,
    // not at a loop copy.
    for (const auto& g : groups)
        if (g.moduleName == "zyldb.dll") group = &g;
    ASSERT_NE(group, nullptr) << "zyldb's macro function group was not registered (text resource 4712/4000 missing?)";
    EXPECT_EQ(group->resourceId, 4000u);
    // Stops the test on a wrong count, since the lines below index the first function without a
    // check.
    ASSERT_EQ(group->functions.size(), 1u);
    EXPECT_EQ(group->functions[0].returnType, "int");
    EXPECT_EQ(group->functions[0].name, "dbCloseEngine");
    EXPECT_EQ(group->functions[0].parameters, "UINT hEngine");
}
