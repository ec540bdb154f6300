// Records: editing, navigation, counts, finds, seek and the engine's errors.
#include <string>

#include "fixture.h"

// Exercises recordsets from within one process: adding, editing, moving, searching and deleting,
// along with the error numbers and database passwords. Most tests fill table "r" with IDs 1 to n,
// where count is ten times the ID, and then follow the current record by reading its ID back. The
// calls act on that current record, so the steps of a test build on each other and cannot be
// reordered freely.
class Records : public ZyldbTest {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the read
    // fails, the test is marked failed and -1 comes back.
    int current(HDBRECORDSET rs) {
        int id = -1;
        EXPECT_EQ(dbGetField(rs, "ID", &id), 0);
        return id;
    }
};

TEST_F(Records, AutoIncrementValueIsReadableBeforeUpdate) {
    fill(2);
    const HDBRECORDSET rs = open("r");
    ASSERT_EQ(dbAddNewRec(rs), 0);
    int id = 0;
    EXPECT_EQ(dbGetField(rs, "ID", &id), 0);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(dbCancelUpdate(rs), 0);
    ASSERT_EQ(dbAddNewRec(rs), 0);
    EXPECT_EQ(dbGetField(rs, "ID", &id), 0);
    EXPECT_EQ(id, 4) << "a cancelled addition uses up its number";
    // An auto-increment field refuses to be set even in a record that is still being added.
    EXPECT_EQ(dbSetField(rs, "ID", 99), 3164);
    EXPECT_EQ(dbUpdateRec(rs), 0);
}

TEST_F(Records, RecordCountRestoresTheCurrentRecord) {
    fill(5);
    // The condition leaves IDs 5, 4, 3 and 2 in that order, so one step from the start lands on 4.
    const HDBRECORDSET rs = open("select * from [r] where [count] > 10 order by [count] desc");
    ASSERT_EQ(dbMoveNext(rs), 0);
    EXPECT_EQ(current(rs), 4);
    int count = 0;
    EXPECT_EQ(dbGetRecordCount(rs, &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(current(rs), 4);

    const HDBRECORDSET none = open("select * from [r] where FALSE");
    // Starts at -1 so that the 0 below must come from the call.
    count = -1;
    EXPECT_EQ(dbGetRecordCount(none, &count), 0);
    EXPECT_EQ(count, 0);
    int eof = 0, bof = 0;
    EXPECT_EQ(dbGetEOF(none, &eof), 0);
    EXPECT_EQ(dbGetBOF(none, &bof), 0);
    // In an empty recordset both ends are reported at once.
    EXPECT_EQ(eof + bof, 2);
    EXPECT_EQ(dbMoveFirst(none), 3021);
}

TEST_F(Records, NavigationAndPositions) {
    fill(5);
    const HDBRECORDSET rs = open("r");
    int position = 0, eof = 0;
    struct Step {
        const char* what;
        // Held as a function, not a result, because the position has to be read after each call
        // and before the next.
        std::function<int()> call;
        int result;
        int position;  // afterwards
    };
    // Each step starts where the one before ended. Positions count from 0, and -1 stands for both
    // ends. Stepping off an end succeeds once; only a further step in that direction gives 3021.
    const Step steps[] = {
        {"move to 3", [&] { return dbMoveTo(rs, 3); }, 0, 3},
        {"back 2", [&] { return dbMove(rs, -2); }, 0, 1},
        {"previous", [&] { return dbMovePrevious(rs); }, 0, 0},
        {"previous to BOF", [&] { return dbMovePrevious(rs); }, 0, -1},
        {"previous at BOF", [&] { return dbMovePrevious(rs); }, 3021, -1},
        {"move to 0 from BOF", [&] { return dbMoveTo(rs, 0); }, 0, 0},
        {"last", [&] { return dbMoveLast(rs); }, 0, 4},
        {"next to EOF", [&] { return dbMoveNext(rs); }, 0, -1},
        {"next at EOF", [&] { return dbMoveNext(rs); }, 3021, -1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.call(), s.result) << s.what;
        EXPECT_EQ(dbGetPosition(rs, &position), 0);
        EXPECT_EQ(position, s.position) << s.what;
    }
    EXPECT_EQ(dbGetEOF(rs, &eof), 0);
    EXPECT_EQ(eof, 1);
    int id = 0;
    EXPECT_EQ(dbGetField(rs, "ID", &id), 3021);
    EXPECT_EQ(dbEditRec(rs), 3021);
}

TEST_F(Records, AMoveEndsTheEditOfTheRecordLeft) {
    fill(3);
    // Two recordsets on the same table, so that the second can show whether the first still holds
    // the record.
    const HDBRECORDSET rs = open("r"), other = open("r");
    int mode = -1;
    ASSERT_EQ(dbMoveFirst(rs), 0);
    ASSERT_EQ(dbEditRec(rs), 0);
    ASSERT_EQ(dbSetField(rs, "count", 99), 0);
    ASSERT_EQ(dbMoveNext(rs), 0);
    EXPECT_EQ(dbGetEditMode(rs, &mode), 0);
    EXPECT_EQ(mode, DB_EDITNONE);
    EXPECT_EQ(current(rs), 2);
    ASSERT_EQ(dbMoveFirst(other), 0);
    EXPECT_EQ(dbEditRec(other), 0) << "the record left is free again";
    int count = 0;
    EXPECT_EQ(dbGetField(other, "count", &count), 0);
    // The first record keeps 1 * 10; the 99 set before the move is dropped.
    EXPECT_EQ(count, 10) << "the edit was not saved";
    EXPECT_EQ(dbCancelUpdate(other), 0);
}

TEST_F(Records, FindsWithJetCriteria) {
    fill(6);
    const HDBRECORDSET rs = open("r");
    int found = -1;
    EXPECT_EQ(dbFindFirst(rs, "[count] >= 30 AND [name] <> ''", &found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(current(rs), 3);
    // The search starts after the current record. ID 3 matches too, but the result is 4.
    EXPECT_EQ(dbFindNext(rs, "[count] >= 30", &found), 0);
    EXPECT_EQ(current(rs), 4);
    // The pattern ignores case and takes * as the wildcard, so 'ROW*' matches "row6".
    EXPECT_EQ(dbFindLast(rs, "name LIKE 'ROW*'", &found), 0);
    EXPECT_EQ(current(rs), 6);
    EXPECT_EQ(dbFindPrevious(rs, "ID = 2", &found), 0);
    EXPECT_EQ(current(rs), 2);
    // Finding nothing is not an error: the call returns 0 and reports it through found alone.
    EXPECT_EQ(dbFindFirst(rs, "[count] = 1000", &found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(current(rs), 2) << "no match keeps the current record";
    EXPECT_EQ(dbFindFirst(rs, "TRUE", nullptr), 0);
    // Broken syntax gives 3075, while a well-formed condition on an unknown field gives 3061.
    EXPECT_EQ(dbFindFirst(rs, "[count] = = 3", &found), 3075);
    EXPECT_EQ(dbFindFirst(rs, "[nosuch] = 3", &found), 3061);
}

TEST_F(Records, SeekOnThePrimaryKey) {
    fill(5);
    // Makes count the primary key, so the keys sought below are counts: key 30 is the record with
    // ID 3.
    ASSERT_EQ(dbCreateIndex(database, "r", "count"), 0) << lastErrorText();
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, database, "r", 1, 0), 0);
    int found = -1;
    // Seeking needs a chosen index first, even though the table has only this one.
    EXPECT_EQ(dbSeekID(rs, "=", 30, &found), 3019);
    ASSERT_EQ(dbSetIndex(rs, "PrimaryKey"), 0);
    struct Case {
        const char* comparison;
        int key, found, id;
    };
    // The order matters, since a failed seek stays on the record of the seek before. ">=" 31 finds
    // count 40, ID 4; ">" 50 finds nothing and stays on 4; "<" 25 finds count 20, ID 2; "=" 35
    // stays on 2.
    for (const Case& c : {Case{"=", 30, 1, 3}, Case{">=", 31, 1, 4}, Case{">", 50, 0, 4}, Case{"<", 25, 1, 2},
                          Case{"=", 35, 0, 2}}) {
        EXPECT_EQ(dbSeekID(rs, c.comparison, c.key, &found), 0);
        EXPECT_EQ(found, c.found) << c.comparison << c.key;
        EXPECT_EQ(current(rs), c.id) << c.comparison << c.key;
    }
    const HDBRECORDSET dynaset = open("r");
    EXPECT_EQ(dbSetIndex(dynaset, "PrimaryKey"), 3251);
}

TEST_F(Records, DeletingMovesOnToTheNextRecord) {
    fill(3);
    const HDBRECORDSET rs = open("r");
    ASSERT_EQ(dbMoveNext(rs), 0);
    ASSERT_EQ(dbDeleteRec(rs), 0);
    int id = 0, position = 0;
    // Deleting does not move by itself: the deleted record stays current but unreadable, with
    // position -1, until the move below reaches ID 3.
    EXPECT_EQ(dbGetField(rs, "ID", &id), 3167);
    EXPECT_EQ(dbGetPosition(rs, &position), 0);
    EXPECT_EQ(position, -1);
    ASSERT_EQ(dbMoveNext(rs), 0);
    EXPECT_EQ(current(rs), 3);
    int count = 0;
    EXPECT_EQ(dbGetRecordCount(rs, &count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(Records, EngineErrorNumbers) {
    fill(1);
    const HDBRECORDSET rs = open("r");
    HDBDATABASE other = 0;
    int value = 0;
    struct Case {
        const char* what;
        int result, expected;
    };
    // The calls run in this order while the array is filled. The text that is too long comes last
    // because the check after the loop expects its 3163 as the last error. That row first starts
    // an addition, so that there is a record to set the field in.
    const Case cases[] = {
        {"unknown field", dbGetField(rs, "nosuch", &value), 3265},
        {"unknown field type", dbGetFieldType(rs, "nosuch", &value), 3265},
        {"update without edit", dbUpdateRec(rs), 3020},
        {"database exists", dbCreateDatabase(&other, workspace, path("records.zdb").c_str()), 3204},
        {"missing file", dbOpenDatabase(&other, workspace, path("none.zdb").c_str(), 0, 0, nullptr), 3024},
        {"select cannot be executed", dbExecSQL(database, "select * from r"), 3065},
        {"unknown table", dbExecSQL(database, "delete * from [nosuch]"), 3078},
        {"duplicate table", dbCreateTable(database, "R", nullptr, nullptr, nullptr), 3010},
        {"table without fields", dbCreateTable(database, "empty", nullptr, nullptr, nullptr), 3264},
        {"text too long", (dbAddNewRec(rs), dbSetField(rs, "name", std::string(31, 'x').c_str())), 3163},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(dbGetLastError(nullptr, 0), 3163);
}

TEST_F(Records, DatabasePasswords) {
    ASSERT_EQ(dbCloseDatabase(database), 0);
    const std::string file = path("records.zdb");
    HDBDATABASE db = 0;
    // Opened exclusively, as the password cannot be changed otherwise; the shared open further
    // down gets 3621.
    ASSERT_EQ(dbOpenDatabase(&db, workspace, file.c_str(), 1, 0, nullptr), 0);
    EXPECT_EQ(dbNewPassword(db, "", "s3cret"), 0) << lastErrorText();
    ASSERT_EQ(dbCloseDatabase(db), 0);
    struct Case {
        const char* connect;
        int result;
    };
    for (const Case& c : {Case{nullptr, 3031}, Case{";PWD=wrong", 3031}, Case{";PWD=s3cret", 0}}) {
        // Reset in each round, so that the close below only acts on a handle this round opened.
        db = 0;
        EXPECT_EQ(dbOpenDatabase(&db, workspace, file.c_str(), 0, 0, c.connect), c.result) << (c.connect ? c.connect : "-");
        if (db) dbCloseDatabase(db);
    }
    ASSERT_EQ(dbOpenDatabase(&db, workspace, file.c_str(), 0, 0, ";PWD=s3cret"), 0);
    EXPECT_EQ(dbNewPassword(db, "s3cret", "other"), 3621) << "shared opens cannot change the password";
    dbCloseDatabase(db);
    // Only a salted hash is stored.
    const std::string bytes = [&] {
        FILE* f = std::fopen(file.c_str(), "rb");
        std::string all;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) all.append(buffer, n);
        std::fclose(f);
        return all;
    }();
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    // Finding the hash's marker also shows that the file was really read, so the missing plain
    // text above means something.
    EXPECT_NE(bytes.find("pbkdf2-sha256$"), std::string::npos);
}

TEST_F(Records, HostileTextIsStoredAsAValue) {
    fill(3);
    const std::string hostile = "O'Brien\"; DROP TABLE [r]; --[x]] ' OR '1'='1";
    const HDBRECORDSET rs = open("r");
    ASSERT_EQ(dbMoveTo(rs, 1), 0);
    // Cut to 30 characters, the longest text the field takes. What is stored still has quotes,
    // semicolons, brackets and "--", and ends in "[x".
    ASSERT_EQ(dbSetFields(rs, 0, "name", hostile.substr(0, 30).c_str(), nullptr), 0) << lastErrorText();
    ASSERT_EQ(dbRequery(rs), 0);
    for (int position = 0; position < 3; ++position) {
        ASSERT_EQ(dbMoveTo(rs, position), 0);
        char name[64] = {};
        ASSERT_EQ(dbGetField(rs, "name", name, 64), 0);
        // Checks the neighbours as well: "row1" and "row3" must be unchanged, so the edit reached
        // only the record at position 1.
        EXPECT_EQ(name, position == 1 ? hostile.substr(0, 30) : "row" + std::to_string(position + 1));
    }
    int exists = 0;
    EXPECT_EQ(dbExistsTable(database, "r", &exists), 0);
    EXPECT_EQ(exists, 1);
}
