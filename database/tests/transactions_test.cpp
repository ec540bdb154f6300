// Transactions of a workspace: a rollback leaves rows and tables as they
// were, a commit keeps every change.
#include "fixture.h"

using Transactions = ZyldbTest;

namespace {

// Gives -1 when the recordset can't be opened, so a failure can't pass for an empty table, whose
// count is 0.
int rowCount(HDBDATABASE db, const char* table) {
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, db, table, 2, 640)) return -1;
    int count = -1;
    dbGetRecordCount(rs, &count);
    dbCloseRecordset(rs);
    return count;
}

}  // namespace

// The rollback pass must come first: it leaves three rows and no table "t", which is just what the
// commit pass needs to start from. The other way round, record 1 would be gone and "t" would exist
// already.
TEST_F(Transactions, RollbackUndoesRowsAndTablesCommitKeepsThem) {
    fill(3);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        ASSERT_EQ(dbBeginTrans(workspace), 0);
        EXPECT_EQ(dbBeginTrans(workspace), 3001) << "no nested transaction";
        ASSERT_EQ(dbExecSQL(database, "delete * from [r] where [ID] = 1;"), 0);
        const DB_FIELDDESC key = fieldDesc("Key", DB_LONG);
        ASSERT_EQ(dbCreateTable(database, "t", &key, nullptr, nullptr), 0);
        EXPECT_EQ(rowCount(database, "r"), 2) << "the changes are seen inside the transaction";
        ASSERT_EQ(commit ? dbCommitTrans(workspace) : dbRollback(workspace), 0);
        // Starting at -1 makes an output that was not written fail in both passes.
        int exists = -1;
        ASSERT_EQ(dbExistsTable(database, "t", &exists), 0);
        EXPECT_EQ(exists, commit ? 1 : 0);
        EXPECT_EQ(rowCount(database, "r"), commit ? 2 : 3);
    }
    // Without an open transaction both calls give the same code, and the next line rules out that
    // this code is 0.
    EXPECT_EQ(dbCommitTrans(workspace), dbRollback(workspace)) << "nothing to end";
    EXPECT_NE(dbCommitTrans(workspace), 0);
    EXPECT_EQ(dbBeginTrans(0), DB_ERR_HANDLE);
}
