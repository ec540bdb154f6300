// New archives made by command 3462 and older archives brought up to date,
// checked with SQLite's own shell.
#include <sys/stat.h>

#include "archive_fixture.h"
#include "commands.h"
#include "orvtest/orvtest.h"

namespace {

// Leaves out the tables whose names start with MSys. SQLite orders by byte value here, so names
// with capitals come before "fields", "settings" and "sys".
std::string tableList(const std::string& file) {
    return sqliteShell(file, "select name from sqlite_master where type = 'table' and name not like 'MSys%' "
                             "order by name");
}

}  // namespace

using NewArchive = ArchiveTest;

TEST_F(NewArchive, MadeByCommandWithMacroArgumentsCheckedWithTheSqliteShell) {
    const std::string file = createArchive("Probe");
    ASSERT_NE(CArcUtil::GetActiveDoc(), nullptr);
    CArcDoc& doc = active();
    // Taken as a copy, because doc must not be used once the archives are closed below, and the id
    // is compared after that.
    const std::string id = doc.ArchiveId();
    EXPECT_EQ(id.size(), 8u);
    EXPECT_TRUE(doc.IsExclusive()) << "a new archive opens exclusively";
    EXPECT_EQ(doc.RecordCount(), 0);
    EXPECT_EQ(doc.FieldTable().size(), 33u);
    arcCloseAllArchives();

    const std::string db = folder("db");
    const std::string records = db + "/Probe_Records.orr", thumbs = db + "/Probe_Thumbs1.ort";
    EXPECT_EQ(tableList(file), "Lookup\nNames\nViewFields\nVolumes\nfields\nsettings\nsys\n");
    EXPECT_EQ(sqliteShell(file, "select count(*) from fields"), "33\n");
    EXPECT_EQ(sqliteShell(file, "select count(*) from ViewFields"), "36\n");
    // group_concat() joins the rows as they arrive, so the inner select puts them in order first.
    // The list is the field order of view 3.
    EXPECT_EQ(sqliteShell(file, "select group_concat(Field) from (select Field from ViewFields where View = 3 order by rowid)"),
              "10,3,17,7,5,6\n");
    EXPECT_EQ(sqliteShell(file, "select ArchiveID, Version, ThumbnailDatabases, flags from sys"),
              id + "|1.01.105|1|1\n");
    EXPECT_EQ(sqliteShell(file, "select ThumbnailSize, FileType, FileSubType, Quality, VolumeSize, NameByFormat, "
                                "NameFormat, LimitMode, RecordLimit, FreeVolumePaths, ImageDirectory from settings"),
              "1|14|0|75|0|0|%n %i|0|1|0|" + folder("images") + "\n");
    // The links hold full paths, so the main file names where its records and thumbnails are.
    EXPECT_EQ(sqliteShell(file, "select Name, SourceTable, DatabasePath from MSysLinks order by Name"),
              "images|images|" + records + "\nThumbnails1|Thumbnails1|" + thumbs + "\n");
    EXPECT_EQ(sqliteShell(file, "select Name, Value from Names"), "Insertion|0\n");
    EXPECT_EQ(sqliteShell(file, "select id, Name, [group], Type, attributes from fields order by Key limit 3"),
              "0|Thumbnail|1|11|1\n1|Record ID|1|4|4\n27|Version Stamp|1|10|5\n");
    // One column fewer than the 33 fields: field 0, Thumbnail, has no place in this table, as the
    // pictures are stored in Thumbnails1 of the other database.
    EXPECT_EQ(sqliteShell(records, "select count(*) from pragma_table_info('images')"), "32\n");
    EXPECT_EQ(sqliteShell(records, "select name from pragma_index_info('images|PrimaryKey')"), "Record ID\n");
    EXPECT_EQ(sqliteShell(records, "select \"unique\" from pragma_index_list('images')"), "1\n");
    EXPECT_EQ(sqliteShell(thumbs, "select name from pragma_table_info('Thumbnails1')"), "RecordID\nThumbnail\n");
    // Run on the three files after closing, when the shell sees what was really written to disk.
    for (const std::string& f : {file, records, thumbs}) EXPECT_EQ(sqliteShell(f, "PRAGMA integrity_check"), "ok\n");
}

TEST_F(NewArchive, LongNamesNameEveryFileByTheirFirstTwentyCharacters) {
    // 25 characters. The first 20 are "A-name-of-twenty-fiv", and the ending "_Records.orr" is put
    // after the cut, so it is never shortened itself.
    const std::string name = "A-name-of-twenty-five-chr";
    const std::string file = createArchive(name);
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(::stat((folder("db") + "/A-name-of-twenty-fiv_Records.orr").c_str(), &st), 0);
    ASSERT_NE(CArcUtil::GetActiveDoc(), nullptr) << "the new archive opens";
}
