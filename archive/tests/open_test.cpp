// Opening archives: files that are no archives, passwords, and the values
// the open command hands over.
#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "commands.h"
#include "creator.h"
#include "module_state.h"
#include "orvtest/orvtest.h"

// Builds archives with the fixture, alters their files with the sqlite3 tool or plain writes, and
// checks the answers of the open command, CheckArchiveFile and arcOpenArchive. Archives are closed
// before a file is altered from outside, so that the tool and the module do not work on one
// database at the same time. Replies to message boxes are set before a call, and the texts shown
// are read from boxes after it. Other tests need no archive and compare static helpers for ids,
// paths, names and rectangles with fixed values.
bool arcIsArchiveFile(const std::string& path);

using OpenArchive = ArchiveTest;

TEST_F(OpenArchive, FilesThatAreNoArchivesAreRefusedWithoutChange) {
    const std::string good = createArchive("Good");
    arcCloseAllArchives();
    const std::string bytes = orvtest::readFile(good);

    // The text only begins like a database, the cut file keeps a genuine beginning but loses half
    // its bytes, and the foreign file is a readable SQLite database that holds one unrelated
    // table.
    const std::string text = folder("notes.oar"), truncated = folder("Good-cut.oar"), foreign = folder("other.oar");
    orvtest::writeFile(text, "Standard Jet DB, or so it says\n");
    orvtest::writeFile(truncated, bytes.substr(0, bytes.size() / 2));
    const auto made = orvtest::runTool("sqlite3", {foreign, "create table t(a); insert into t values (1);"});
    ASSERT_EQ(made.exitCode, 0);

    EXPECT_TRUE(arcIsArchiveFile(good));
    EXPECT_TRUE(arcIsArchiveFile(folder("missing.oar"))) << "the open reports a missing file itself";
    struct Case {
        std::string path;
        size_t boxes;  // a foreign database first reports the engine's error
        std::string message;
    };
    const Case cases[] = {
        {text, 1, "The file is not an archive."},
        {truncated, 1, "The file is not an archive."},
        {foreign, 2, "The archive " + foreign + " cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Hashes are compared instead of the contents, so a failure prints two numbers and not a
        // binary file.
        const size_t before = std::hash<std::string>{}(orvtest::readFile(c.path));
        answers.assign(c.boxes, IDOK);
        boxes.clear();
        EXPECT_EQ(runCommand(&arcCmdOpenArchive, {c.path, 1L}), 0);
        // Must end the test on a mismatch, because back() on an empty vector is undefined.
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes.back(), c.message);
        EXPECT_EQ(CArcUtil::GetActiveDoc(), nullptr);
        EXPECT_EQ(std::hash<std::string>{}(orvtest::readFile(c.path)), before) << "nothing changed";
    }
}

TEST_F(OpenArchive, CheckOfStructureSourcesByVersion) {
    const std::string file = createArchive("Versions");
    arcCloseAllArchives();
    CArcDbCreator creator;
    struct Case {
        const char* version;
        int answer;
    };
    // 1.00.009 and 1.01.999 are both accepted, so -4 answers a version that is too old, such as
    // 1.00.008, and -5 one that is too new, such as 1.02.001.
    for (const Case& c : {Case{"1.00.008", -4}, Case{"1.02.001", -5}, Case{"1.01.999", 0}, Case{"1.00.009", 0}}) {
        orvtest::runTool("sqlite3", {file, std::string("update sys set Version = '") + c.version + "'"});
        EXPECT_EQ(creator.CheckArchiveFile(file, nullptr), c.answer) << c.version;
    }
    EXPECT_EQ(creator.CheckArchiveFile(folder("none.oar"), nullptr), -1);
}

TEST_F(OpenArchive, PasswordsThatCouldChangeTheConnectTextAreRefused) {
    EXPECT_TRUE(arc::isAcceptablePassword(""));
    EXPECT_TRUE(arc::isAcceptablePassword("Sesame 14 long"));
    // A semicolon would end the password inside a connect text and start a DATABASE entry; tab and
    // 0x7f are control characters; the third text has 15 characters, one more than the 14 accepted
    // above.
    for (const char* bad : {"a;DATABASE=x", "tab\there", "fifteen-letters", "del\x7f"})
        EXPECT_FALSE(arc::isAcceptablePassword(bad)) << bad;
}

TEST_F(OpenArchive, ArchiveIdsFollowTheClockAndNeverRepeat) {
    EXPECT_EQ(CArcUtil::ArchiveIdAt(788400000), "00400700");
    EXPECT_EQ(CArcUtil::ArchiveIdAt(788400001), "00400701");
    // 946684800 is 158284800 seconds after 788400000, which is 2M8LC0 in base 36. A fixed 4
    // follows the second digit and a fixed 7 the fourth, which gives 2M48L7C0.
    EXPECT_EQ(CArcUtil::ArchiveIdAt(946684800), "2M48L7C0");
    // One second before the starting point the difference wraps to 4294967295 in unsigned 32 bits,
    // 1Z141Z3 in base 36. Its first six digits, 1Z141Z, with the 4 and the 7 put in, give the text
    // expected.
    EXPECT_EQ(CArcUtil::ArchiveIdAt(788399999), "1Z41471Z");
    const std::string a = CArcUtil::NewArchiveId(), b = CArcUtil::NewArchiveId();
    EXPECT_NE(a, b) << "two ids within one second differ";
    EXPECT_LT(a, b);
}

TEST_F(OpenArchive, PathsAndRectangles) {
    EXPECT_EQ(CArcUtil::JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(CArcUtil::JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(CArcUtil::JoinPath("/a", nullptr), "/a");
    EXPECT_EQ(CArcUtil::GetVolumeDirName("/img", "A47B2C9K", 2), "/img/A47B2C9K_Vol2/");
    // A directory that already names a volume of this archive is replaced by its sibling; the new
    // volume is not nested inside it.
    EXPECT_EQ(CArcUtil::GetVolumeDirName("/img/A47B2C9K_Vol1/", "A47B2C9K", 2), "/img/A47B2C9K_Vol2/");
    EXPECT_TRUE(CArcUtil::IsPathLengthOk(std::string(172, 'x')));
    EXPECT_FALSE(CArcUtil::IsPathLengthOk(std::string(173, 'x')));
    EXPECT_EQ(CArcUtil::MakeValidDbName("  Probe.Name[1]"), "Probe_Name_1_");
    EXPECT_EQ(CArcUtil::MakeValidDbName(std::string(70, 'a')).size(), 64u);
    // Both letters outside ASCII take two bytes in UTF-8 and each byte becomes an underscore,
    // hence four. The literal is split because the e would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(CArcUtil::MakeValidDbName("Gr\xc3\xb6\xc3\x9f" "e"), "Gr____e");
    // Edges are inclusive: inner is 1000 by 500 and outer 128 by 96. The width is the limit, so
    // the result is 128 by 64, and half of the 32 spare rows puts top at 16.
    RECT out{}, inner{0, 0, 999, 499}, outer{0, 0, 127, 95};
    CArcUtil::FitRect(&out, &inner, &outer);
    EXPECT_EQ(out.right - out.left + 1, 128);
    EXPECT_EQ(out.bottom - out.top + 1, 64);
    EXPECT_EQ(out.top, 16);
}

TEST_F(OpenArchive, WriteProbeLeavesTheUsersFilesAlone) {
    const std::string dir = folder("probe");
    std::filesystem::create_directories(dir);
    orvtest::writeFile(dir + "/A1234567.Z98", "mine");
    EXPECT_TRUE(arcUtil().CanWriteDirectory(dir, false));
    EXPECT_EQ(orvtest::readFile(dir + "/A1234567.Z98"), "mine");
    // One entry left means that the probe removed whatever it wrote.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(arcUtil().CanWriteDirectory(folder("absent"), false));
}

// The archive's version row is found wherever it stands in the table "sys":
// rows before it without a version are passed over, and an archive without
// any version is refused.
TEST_F(OpenArchive, TheVersionRowIsFoundAfterRowsWithoutAVersion) {
    const std::string file = createArchive("Rows");
    ASSERT_NE(CArcUtil::GetActiveDoc(), nullptr);
    // The id is copied while the document is open, since the archives are closed on the next line.
    const std::string id = CArcUtil::GetActiveDoc()->ArchiveId();
    arcCloseAllArchives();
    CArcDbCreator creator;
    for (const char* empty : {"''", "NULL"}) {
        SCOPED_TRACE(empty);
        // Row -1 comes before the archive's own row in rowid order. The delete removes the row of
        // the previous pass, so the second insert does not clash with it.
        const auto changed = orvtest::runTool(
            "sqlite3", {file, std::string("delete from sys where rowid < 1; insert into sys (rowid, ArchiveID, Version) "
                                          "values (-1, 'XXXXXXXXXX', ") + empty + ")"});
        ASSERT_EQ(changed.exitCode, 0);
        EXPECT_EQ(creator.CheckArchiveFile(file, nullptr), 0);
        CArcDoc* doc = arcOpenArchive(file);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->ArchiveId(), id) << "the archive's own row, not the one before it";
        arcCloseAllArchives();
    }
    // Without a where clause this empties the version in the archive's own row too, so no usable
    // row is left.
    ASSERT_EQ(orvtest::runTool("sqlite3", {file, "update sys set Version = ''"}).exitCode, 0);
    EXPECT_EQ(creator.CheckArchiveFile(file, nullptr), -3);
}

// The engine writes a field by its declared type: a file whose "sys"
// declares the columns read as texts or numbers otherwise is no archive,
// refused before anything is read into the archive's buffers.
TEST_F(OpenArchive, ASysTableWithColumnsOfOtherTypesIsNoArchive) {
    const struct {
        const char* column;
        const char* declared;
    } cases[] = {{"Version", "DATETIME"}, {"ArchiveID", "DATETIME"}, {"ThumbnailDatabases", "TEXT"},
                 {"flags", "TEXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // A new archive for each case, because the rebuild below changes the file for good.
        const std::string file = createArchive(std::string("Typed") + c.column);
        arcCloseAllArchives();
        // Rebuild "sys" with the one column declared otherwise, rows kept.
        std::string columns, selected;
        for (const char* name : {"ArchiveID", "Version", "ThumbnailDatabases", "flags"}) {
            const bool changed = std::string(name) == c.column;
            const char* type = changed ? c.declared
                               : std::string(name) == "ArchiveID" || std::string(name) == "Version" ? "TEXT"
                                                                                                   : "INTEGER";
            columns += std::string(columns.empty() ? "" : ", ") + "[" + name + "] " + type;
            selected += std::string(selected.empty() ? "" : ", ") + "[" + name + "]";
        }
        // SQLite has no statement that changes the declared type of a column, so the table is
        // renamed, created anew, filled from the old one and dropped.
        const std::string rebuild = "alter table sys rename to sys_old; create table sys (" + columns +
                                    "); insert into sys (" + selected + ") select " + selected +
                                    " from sys_old; drop table sys_old;";
        ASSERT_EQ(orvtest::runTool("sqlite3", {file, rebuild}).exitCode, 0);
        CArcDbCreator creator;
        EXPECT_EQ(creator.CheckArchiveFile(file, nullptr), -3);
        // The number of boxes is not fixed here, so a standing answer is used in place of a
        // counted list; it is set back to 0 below.
        answerWhenEmpty = IDOK;
        boxes.clear();
        EXPECT_EQ(arcOpenArchive(file), nullptr);
        EXPECT_FALSE(boxes.empty()) << "the refusal is told";
        answerWhenEmpty = 0;
        arcCloseAllArchives();
    }
}
