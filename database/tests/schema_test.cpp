// Tables, fields and the primary key.
#include "fixture.h"

using Schema = ZyldbTest;

TEST_F(Schema, FieldRulesAndTableChecks) {
    // The table starts with one field because creating it without any is refused with 3264.
    const DB_FIELDDESC id = fieldDesc("ID", DB_LONG, 0, 1);
    ASSERT_EQ(dbCreateTable(database, "s", &id, nullptr, nullptr), 0);
    const DB_FIELDDESC text = fieldDesc("label", DB_TEXT, 12, 1);  // the flag means nothing for Text
    ASSERT_EQ(dbAppendField(database, "s", &text), 0);
    const HDBRECORDSET rs = open("s");
    ASSERT_EQ(dbSetFields(rs, 1, "label", "", nullptr), 0) << "Text fields accept an empty string";
    ASSERT_EQ(dbMoveFirst(rs), 0);
    int value = 0, size = 0;
    EXPECT_EQ(dbGetField(rs, "ID", &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(dbGetFieldSize(rs, "label", &size), 0);
    EXPECT_EQ(size, 12);
    dbCloseRecordset(rs);

    int exists = -1;
    EXPECT_EQ(dbExistsTable(database, "missing", &exists), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(dbExistsTable(database, "S", &exists), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(dbExistsPrimaryKey(database, "s", &exists), 0);
    // An auto-increment field is not a primary key by itself; the table has one only after
    // dbCreateIndex.
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(dbCreateIndex(database, "s", "ID"), 0);
    EXPECT_EQ(dbExistsPrimaryKey(database, "s", &exists), 0);
    EXPECT_EQ(exists, 1);
    // Asking about a missing table is no error: the call returns 0 and answers that there is no
    // key.
    EXPECT_EQ(dbExistsPrimaryKey(database, "missing", &exists), 0);
    EXPECT_EQ(exists, 0);

    EXPECT_EQ(dbRenameField(database, "s", "label", "title"), 0);
    // The field is called "title" by now, so its old name is unknown.
    EXPECT_EQ(dbRenameField(database, "s", "label", "x"), 3265);
    EXPECT_EQ(dbRenameTable(database, "s", "s2"), 0);
    EXPECT_EQ(dbExistsPrimaryKey(database, "s2", &exists), 0);
    EXPECT_EQ(exists, 1) << "the primary key follows the renamed table";
    // Takes only the table name, since the primary key is the index it removes.
    EXPECT_EQ(dbDeleteIndex(database, "s2"), 0);
    EXPECT_EQ(dbDeleteField(database, "s2", "title"), 0);
    // Each deletion is repeated to show that the first one took effect: the second finds nothing
    // and gives 3265.
    EXPECT_EQ(dbDeleteField(database, "s2", "title"), 3265);
    EXPECT_EQ(dbDeleteTable(database, "s2"), 0);
    EXPECT_EQ(dbDeleteTable(database, "s2"), 3265);
}
