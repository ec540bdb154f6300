// The structure dialog of an image database (Database > Settings >
// Structure, command 3463) driven by script: fields added, renamed, typed,
// given defaults, made mandatory and deleted, checked with sqlite3 in the
// archive's fields table and the columns of its images table; Cancel and a
// failing step leave both database files as they were; read-only and shared
// opens change nothing.
#include <filesystem>
#include <string>

#include "archive_by_script.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ArchiveStructure : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        const auto pictures = orvtest::runTool(orvtest::kPython,
                                               {"-c",
                                                "import sys\nfrom PIL import Image\n"
                                                "Image.new('L', (64, 48), 90).save(sys.argv[1] + '/one.tif')\n"
                                                "Image.new('RGB', (40, 40), (0, 120, 200)).save(sys.argv[1] + "
                                                "'/two.png')\n",
                                                dir.string()});
        ASSERT_EQ(pictures.exitCode, 0) << pictures.err;
        db = dir / "db";
        fs::create_directories(db);
        archive = (db / "Lab.oar").string();
        records = (db / "Lab_Records.orr").string();
    }

    // The script lines that make the archive "Lab" with two records; it
    // stays open, exclusively.
    std::string makeLab() const {
        return hosttest::archiveScript("Lab", db.string(), db.string(),
                                       {{(dir / "one.tif").string(), "first"}, {(dir / "two.png").string(), "second"}});
    }

    static std::string sql(const std::string& file, const std::string& statement) {
        const auto r = orvtest::runTool("sqlite3", {file, statement});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // The user fields' rows: id|name|group|type|default|attributes.
    std::string userRows() const {
        return sql(archive, "select id, Name, [group], Type, [default], attributes from fields where id >= 100 "
                            "order by id");
    }

    // The images table's column names, one a line.
    std::string imageColumns() const { return sql(records, "select name from pragma_table_info('images')"); }

    std::string dumps() const { return sql(archive, ".dump") + "\n----\n" + sql(records, ".dump"); }

    fs::path db;
    std::string archive, records;
};

// A database error shown in a message box: "(number): text".
bool showedDbError(const orvtest::ToolResult& r) { return r.out.find("message box \"(") != std::string::npos; }

bool hasLine(const std::string& lines, const std::string& line) {
    return ("\n" + lines).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(ArchiveStructure, FieldsAddedTypedRenamedAndDeletedReachBothFiles) {
    const auto r = run(makeLab() +
                       "answer yes\n"
                       "command 3463\n"
                       // Field 1 (id 100): a mandatory whole number proposing 7.
                       "press 1010\n"
                       "type 1004 Stain\n"
                       "pick 1005 #1\n"
                       "press 1020\n"
                       "press 1029\n"
                       "type 1002 7\n"
                       // Field 2 (id 101), deleted again: its id is not given out again.
                       "press 1010\n"
                       "press 1011\n"
                       // id 102, a text proposing the value entered last.
                       "press 1010\n"
                       "type 1004 Operator\n"
                       "render structure.png \"Database Structure\"\n"
                       // The first OK asks whether to arrange the new fields: yes
                       // opens the arrangement sheet, confirmed as it is; the
                       // second OK confirms the structure.
                       "press 1\n"
                       "render arrangement.png \"Field Arrangement\"\n"
                       "press 1\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(showedDbError(r)) << r.out;
    EXPECT_EQ(userRows(), "100|Stain|2|4|7|32\n102|Operator|2|10||2048\n");
    const std::string columns = imageColumns();
    EXPECT_TRUE(hasLine(columns, "Stain")) << columns;
    EXPECT_TRUE(hasLine(columns, "Operator")) << columns;
    EXPECT_FALSE(hasLine(columns, "Field 2")) << columns;
    EXPECT_EQ(sql(records, "select type from pragma_table_info('images') where name = 'Stain'"), "INTEGER\n");
    EXPECT_EQ(sql(records, "select count(*) from images where Stain is null"), "2\n");
    EXPECT_TRUE(fs::exists(dir / "structure.png"));
    EXPECT_TRUE(fs::exists(dir / "arrangement.png"));
    // The record-entry order keeps the new fields, by id.
    const std::string archiveId = sql(archive, "select ArchiveID from sys");
    const auto entryOrder =
        orvtest::runTool("crudini", {"--get", (orvtest::homeDir() / "orvantix.ini").string(),
                                     "Archive " + archiveId.substr(0, archiveId.find('\n')), "View5"});
    EXPECT_NE(("," + entryOrder.out).find(",100,"), std::string::npos) << entryOrder.out << entryOrder.err;
    EXPECT_NE(("," + entryOrder.out).find(",102"), std::string::npos) << entryOrder.out;
    EXPECT_EQ(("," + entryOrder.out).find(",101"), std::string::npos) << entryOrder.out;

    // A second run renames, retypes nothing that exists, changes the
    // default and deletes a field of the archive with records.
    const auto again = run("answer yes\ncommand 3461 \"" + archive + "\" 1\n" +
                           "command 3463\n"
                           "pick 1001 Stain\n"
                           "type 1004 Dye\n"
                           "type 1002 9\n"
                           "pick 1001 Operator\n"
                           "press 1011\n"
                           "press 1\n"
                           "quit\n");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_FALSE(showedDbError(again)) << again.out;
    EXPECT_EQ(userRows(), "100|Dye|2|4|9|32\n");
    const std::string renamed = imageColumns();
    EXPECT_TRUE(hasLine(renamed, "Dye")) << renamed;
    EXPECT_FALSE(hasLine(renamed, "Stain")) << renamed;
    EXPECT_FALSE(hasLine(renamed, "Operator")) << renamed;
}

TEST_F(ArchiveStructure, CancelLeavesBothFilesAsTheyWere) {
    const auto made = run(makeLab() + "quit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string before = dumps();
    const auto r = run("answer yes\ncommand 3461 \"" + archive + "\" 1\n" +
                       "command 3463\n"
                       "press 1010\n"
                       "type 1004 Stain\n"
                       "pick 1001 #0\n"
                       "press 1011\n"
                       "press 2\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(dumps(), before);
}

TEST_F(ArchiveStructure, AFailingStepLeavesFieldsAndColumnsInAgreement) {
    const auto made = run(makeLab() + "answer yes\ncommand 3463\npress 1010\ntype 1004 Stain\npress 1\npress 1\nquit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    // A column the field table does not know: the engine refuses a field of
    // that name.
    sql(records, "alter table images add column Clash text");
    const std::string before = dumps();
    const auto r = run("answer yes\ncommand 3461 \"" + archive + "\" 1\n" +
                       "command 3463\n"
                       "pick 1001 Stain\n"
                       "type 1004 Renamed\n"
                       "press 1010\n"
                       "type 1004 Clash\n"
                       "press 1\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(showedDbError(r)) << "the refused column is reported:\n" << r.out;
    EXPECT_EQ(dumps(), before) << "the rename made before the failing add is undone too";
    EXPECT_EQ(userRows(), "100|Stain|2|10||2048\n");
}

TEST_F(ArchiveStructure, NamesARefusedCharacterOrADuplicateCannotPass) {
    const auto r = run(makeLab() +
                       "answer ok\n"
                       "command 3463\n"
                       "press 1010\n"
                       "type 1004 \"a]b\"\n"
                       "press 1\n"
                       "type 1004 \"Record Name\"\n"
                       "press 1\n"
                       "type 1004 \" lead\"\n"
                       "press 1\n"
                       "text 1004\n"
                       "press 2\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("text 1004 \" lead\""), std::string::npos) << "the dialog stayed open:\n" << r.out;
    EXPECT_EQ(userRows(), "");
}

TEST_F(ArchiveStructure, AddIsDisabledAtOneHundredTwentyEightUserFields) {
    std::string adds;
    for (int i = 0; i < 128; ++i) adds += "press 1010\n";
    const auto r = run(makeLab() + "answer no\ncommand 3463\n" + adds + "press 1010\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE((r.out + r.err).find("control 1010 is disabled"), std::string::npos) << r.out << r.err;
}

TEST_F(ArchiveStructure, SharedAndReadOnlyOpensAllowNoChange) {
    const auto made = run(makeLab() + "quit\n");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string before = dumps();
    const auto shared = run("command 3461 \"" + archive + "\" 0\ncommand 3463\npress 1010\n");
    EXPECT_NE((shared.out + shared.err).find("control 1010 is disabled"), std::string::npos) << shared.out;
    const auto renaming = run("command 3461 \"" + archive + "\" 0\ncommand 3463\npick 1001 #0\ntype 1004 X\n");
    EXPECT_NE((renaming.out + renaming.err).find("control 1004 is disabled"), std::string::npos) << renaming.out;
    const auto readOnly = run("command 3461 \"" + archive + "\" 1\ncommand 3462 \"Copy\" \"" + (dir / "copy").string() +
                              "\" \"" + (dir / "copy").string() + "\" \"\" 1\ncommand 3463\npress 1010\n");
    EXPECT_NE((readOnly.out + readOnly.err).find("control 1010 is disabled"), std::string::npos) << readOnly.out << readOnly.err;
    EXPECT_EQ(dumps(), before);
}

}  // namespace
