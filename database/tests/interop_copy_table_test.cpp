// Copying a table out of a password-protected database through its open
// handle, checked with SQLite's own shell.
#include "fixture.h"
#include "orvtest/orvtest.h"


using CopyTable = ZyldbTest;

TEST_F(CopyTable, FromAProtectedDatabaseThroughItsOpenHandle) {
    const std::string sourceFile = path("protected.zdb");
    HDBDATABASE source = 0;
    ASSERT_EQ(dbCreateDatabase(&source, workspace, sourceFile.c_str()), 0);
    createTable(source, "fields", {"name:10:64", "size:4", "scale:7", "note:12", "blob:11"});
    HDBRECORDSET rs = open("fields", source);
    unsigned char bytes[] = {1, 0, 2, 255};
    DB_BINARY blob{};
    blob.size = sizeof bytes;
    blob.data = bytes;
    ASSERT_EQ(dbSetFields(rs, 1, "name", "first", "size", 7, "scale", 0.5, "note", "a\nb", "blob", &blob, nullptr), 0);
    ASSERT_EQ(dbSetFields(rs, 1, "name", "it's", "size", -3, nullptr), 0) << "nulls stay nulls";
    dbCloseRecordset(rs);
    ASSERT_EQ(dbCloseDatabase(source), 0);
    // Protect the source, then open it with its password as a caller would.
    ASSERT_EQ(dbOpenDatabase(&source, workspace, sourceFile.c_str(), 1, 0, ""), 0);
    ASSERT_EQ(dbNewPassword(source, "", "se cret"), 0) << lastErrorText();
    ASSERT_EQ(dbCloseDatabase(source), 0);
    ASSERT_NE(dbOpenDatabase(&source, workspace, sourceFile.c_str(), 0, 0, ""), 0);
    ASSERT_EQ(dbOpenDatabase(&source, workspace, sourceFile.c_str(), 0, 0, ";PWD=se cret"), 0) << lastErrorText();

    // Through a statement's connect text the copy needs the password ...
    EXPECT_EQ(dbCopyTableFromExt(database, "viaText", sourceFile.c_str(), "fields", nullptr), 3031);
    // ... through the open handle it does not.
    ASSERT_EQ(dbCopyTableFromDatabase(database, "copied", source, "fields"), 0) << lastErrorText();
    EXPECT_EQ(dbCopyTableFromDatabase(database, "copied", source, "fields"), 3010) << "the table exists";
    EXPECT_EQ(dbCopyTableFromDatabase(database, "other", source, "missing"), 3265);
    EXPECT_EQ(dbCopyTableFromDatabase(database, "other", 0, "fields"), DB_ERR_HANDLE);
    int exists = 1;
    ASSERT_EQ(dbExistsTable(database, "other", &exists), 0);
    EXPECT_EQ(exists, 0) << "a failed copy makes no table";
    ASSERT_EQ(dbCloseDatabase(source), 0);

    // The copy holds the rows with their keys; its key is a plain Long.
    rs = open("copied");
    int size = 0;
    ASSERT_EQ(dbGetField(rs, "size", &size), 0);
    EXPECT_EQ(size, 7);
    dbCloseRecordset(rs);
    const std::string target = path("records.zdb");
    ASSERT_EQ(dbCloseDatabase(database), 0);
    database = 0;
    EXPECT_EQ(sqliteShell(target, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqliteShell(target, "select ID, name, size, scale, note, hex(blob), blob is null from copied order by ID"),
              "1|first|7|0.5|a\nb|010002FF|0\n2|it's|-3||||1\n");
    EXPECT_EQ(sqliteShell(sourceFile, "select count(*) from fields"), "2\n");
    const std::string types = sqliteShell(target, "select name || ':' || type from pragma_table_info('copied')");
    EXPECT_EQ(types.find("COUNTER"), std::string::npos) << types;
    EXPECT_EQ(types, sqliteShell(sourceFile, "select name || ':' || replace(type, ' COUNTER', '') from pragma_table_info('fields')"));
}
