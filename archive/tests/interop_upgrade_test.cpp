// An archive of schema version 1.01.102, made from a new one by a script of
// SQLite's shell, is refused shared and brought up to date once when opened
// exclusively.
#include "archive_fixture.h"
#include "commands.h"
#include "orvtest/orvtest.h"

namespace {

// What an archive of version 1.01.102 lacks: the flags column of sys (its
// flags live in a second row), the date columns of fields 30 to 33, the
// settings column of free volume paths, and the wide text columns.
const char* kOldArchiveScript =
    "ALTER TABLE sys DROP COLUMN flags;"
    "UPDATE sys SET Version = '1.01.102';"
    "INSERT INTO sys (ArchiveID, Version, ThumbnailDatabases) VALUES (NULL, NULL, 0);"
    "DELETE FROM fields WHERE id BETWEEN 30 AND 33;"
    "ALTER TABLE settings DROP COLUMN FreeVolumePaths;";

// Turns the images table back into its old form. SQLite cannot change the type of an existing
// column, so each text column is rebuilt: renamed, added anew with the given type, filled and its
// old form dropped. The names are quoted because some contain spaces.
std::string oldRecordsScript(const std::string& textType) {
    std::string script;
    for (const char* column : {"Replacement Date", "Replacement Time", "Modification Date", "Modification Time"})
        script += std::string("ALTER TABLE images DROP COLUMN \"") + column + "\";";
    for (const char* column : {"Record Name", "Title"}) {
        const std::string c = std::string("\"") + column + "\"";
        // The rename frees the name for the new column. Dropping old_column at the end of the
        // round matters too, as the next round uses that name again.
        script += "ALTER TABLE images RENAME COLUMN " + c + " TO old_column;";
        script += "ALTER TABLE images ADD COLUMN " + c + " " + textType + ";";
        script += "UPDATE images SET " + c + " = old_column;";
        script += "ALTER TABLE images DROP COLUMN old_column;";
    }
    return script;
}

}  // namespace

using SchemaUpgrade = ArchiveTest;

TEST_F(SchemaUpgrade, OlderArchiveRefusedSharedAndUpgradedOnceExclusively) {
    const std::string file = createArchive("Old");
    addRecords(active(), 3);
    // The scripts below alter both database files directly, so the archive must not be open.
    arcCloseAllArchives();
    const std::string records = folder("db") + "/Old_Records.orr";
    // The wide type is read from the new archive and not written down here, so the final check
    // follows whatever width new archives have.
    const std::string wideType = sqliteShell(records, "select type from pragma_table_info('images') where name = 'Title'");
    ASSERT_FALSE(wideType.empty());
    // Keeps what precedes the parenthesis and puts 40 in place of the width; a type without a
    // parenthesis is kept whole and gets the 40 added.
    std::string narrowType = wideType.substr(0, wideType.find('('));
    narrowType += "(40)";
    sqliteShell(file, kOldArchiveScript);
    sqliteShell(records, oldRecordsScript(narrowType));
    // The shell's output was not looked at above; the second row in sys shows that the script took
    // effect.
    ASSERT_EQ(sqliteShell(file, "select count(*) from sys"), "2\n");

    answers = {IDOK};
    EXPECT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 0) << "refused shared";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The archive must be brought up to date; open it exclusively to do so.");
    // The refusal must not have touched the file. The condition skips the second row of sys, whose
    // Version is null.
    EXPECT_EQ(sqliteShell(file, "select Version from sys where Version is not null"), "1.01.102\n");

    answers = {IDOK};
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 1L}), 1) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes.back(), "The archive must be brought up to date. Go on?");
    // The script took 4 of the 33 fields away, so the upgrade must have put back ids 30 to 33.
    EXPECT_EQ(active().FieldTable().size(), 33u);
    EXPECT_EQ(active().RecordCount(), 3);
    arcCloseAllArchives();

    // Run after the upgrade and again after a second open, which must find nothing left to change.
    const auto expectUpToDate = [&] {
        // A single line of output also shows that the second row of sys is gone, its flags now
        // being in the new column.
        EXPECT_EQ(sqliteShell(file, "select Version, flags & 1 from sys"), "1.01.105|1\n");
        EXPECT_EQ(sqliteShell(file, "select count(*) from fields"), "33\n");
        EXPECT_EQ(sqliteShell(file, "select Name, attributes from fields where id >= 30 order by id"),
                  "Replacement Date|4\nReplacement Time|4\nModification Date|4\nModification Time|4\n");
        EXPECT_EQ(sqliteShell(file, "select FreeVolumePaths from settings"), "0\n");
        EXPECT_EQ(sqliteShell(records, "select count(*) from pragma_table_info('images')"), "32\n");
        EXPECT_EQ(sqliteShell(records, "select type from pragma_table_info('images') where name = 'Title'"), wideType);
        EXPECT_EQ(sqliteShell(records, "select type from pragma_table_info('images') where name = 'Record Name'"),
                  wideType);
        EXPECT_EQ(sqliteShell(records, "select \"Record Name\", Title from images order by \"Record ID\""),
                  "record 1|b\nrecord 2|c\nrecord 3|d\n")
            << "the values survive the widening";
        EXPECT_EQ(sqliteShell(file, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(sqliteShell(records, "PRAGMA integrity_check"), "ok\n");
    };
    expectUpToDate();

    // The second open gets no new answers, and the number of boxes must stay as it is here.
    const size_t asked = boxes.size();
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 1L}), 1);
    EXPECT_EQ(boxes.size(), asked) << "a second open asks nothing";
    arcCloseAllArchives();
    expectUpToDate();
}
