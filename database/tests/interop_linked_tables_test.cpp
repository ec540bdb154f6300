// The two-file scenario: a record database with a table linked from a
// second file, relinked and copied, then checked with SQLite's own shell.
#include <cctype>

#include "fixture.h"
#include "orvtest/orvtest.h"

using LinkedTables = ZyldbTest;

TEST_F(LinkedTables, AcrossTwoFilesCheckedWithTheSqliteShell) {
    // The second file holds the images; the record database links them.
    const std::string imagesA = path("images-a.zdb"), imagesB = path("images-b.zdb"), records = path("records.zdb");
    for (const std::string& file : {imagesA, imagesB}) {
        HDBDATABASE db = 0;
        ASSERT_EQ(dbCreateDatabase(&db, workspace, file.c_str()), 0);
        createTable(db, "images", {"path:10:100", "width:4", "taken:8"});
        const HDBRECORDSET rs = open("images", db);
        std::tm when{};
        when.tm_year = 124, when.tm_mon = 6, when.tm_mday = 14, when.tm_hour = 9;
        ASSERT_EQ(dbSetFields(rs, 1, "path", file.c_str(), "width", 640, "taken", &when, nullptr), 0);
        dbCloseRecordset(rs);
        dbCloseDatabase(db);
    }
    ASSERT_EQ(dbCreateTable(database, "images", nullptr, "images", imagesA.c_str()), 0) << lastErrorText();
    HDBRECORDSET rs = open("select [images].[path], [width] from [images] where [width] = 640");
    char file[200] = {};
    ASSERT_EQ(dbGetField(rs, "path", file, 200), 0);
    EXPECT_EQ(file, imagesA);
    ASSERT_EQ(dbSetFields(rs, 0, "width", 800, nullptr), 0) << "linked rows can be edited";
    dbCloseRecordset(rs);

    // Same path in another case, not forced: nothing changes.
    std::string upper = imagesA;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(dbSetSourceFile(database, "images", upper.c_str(), nullptr, 0), 0);
    EXPECT_EQ(dbSetSourceFile(database, "images", imagesB.c_str(), "pw", 0), 0) << lastErrorText();
    rs = open("images");
    ASSERT_EQ(dbGetField(rs, "path", file, 200), 0);
    EXPECT_EQ(file, imagesB);
    dbCloseRecordset(rs);
    EXPECT_EQ(dbSetSourceFile(database, "images", imagesB.c_str(), "a;b", 1), DB_ERR_HANDLE);

    // Copy a table in: a second copy under the same name fails in the second
    // step and leaves TmpImport behind.
    EXPECT_EQ(dbCopyTableFromExt(database, "imported", imagesA.c_str(), "images", nullptr), 0) << lastErrorText();
    EXPECT_EQ(dbCopyTableFromExt(database, "imported", imagesA.c_str(), "images", nullptr), 3010);
    int exists = 0;
    EXPECT_EQ(dbExistsTable(database, "TmpImport", &exists), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(dbCopyTableFromExt(database, "x]", imagesA.c_str(), "images", nullptr), DB_ERR_HANDLE);
    ASSERT_EQ(dbCloseDatabase(database), 0);

    // What SQLite's own shell sees.
    EXPECT_EQ(sqliteShell(records, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqliteShell(imagesA, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqliteShell(records, "select Name, SourceTable, DatabasePath from MSysLinks"),
              "images|images|" + imagesB + "\n");
    EXPECT_EQ(sqliteShell(records, "select name, type from pragma_table_info('imported')"),
              "ID|INTEGER\npath|VARCHAR ZEROLENGTH(100)\nwidth|INTEGER\ntaken|DATETIME\n");
    EXPECT_EQ(sqliteShell(records, "select ID, path, width, taken from imported"),
              "1|" + imagesA + "|800|2024-07-14 09:00:00\n");
    EXPECT_EQ(sqliteShell(records, "select count(*) from sqlite_master where name = 'TmpImport'"), "1\n");
    EXPECT_EQ(sqliteShell(imagesB, "select width from images"), "640\n");
}
