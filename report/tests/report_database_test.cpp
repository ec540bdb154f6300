// The report database: the shipped template, the schema version check,
// the rules for opening read-only or exclusively, identifiers.
#include "other_report.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_fixture.h"
#include "report_module.h"

#include "orvtest/message_boxes.h"

#include <zylutil/messages.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// Files of a folder whose names begin with the writability probe's name.
int probeFilesIn(const fs::path& folder) {
    int count = 0;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. A user's own file whose name begins the same way is counted too, and callers have to
    // allow for it.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("A1234567", 0) == 0) ++count;
    return count;
}

// Reads the file from outside the class under test, so a wrong value cached by the report object
// cannot hide. The result carries a trailing newline, which callers add to the expected text.
std::string storedVersion(const std::string& file) { return sqlite(file, "select FileVersion from Settings"); }

// The read-only request and the warnings switch belong to the whole process, not to a report
// object, so each test must hand them back in their resting state.
class ReportDatabase : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so a test that stops halfway does not pass its
    // request or its silenced warnings on to the next one. A request of -1 means that none is
    // pending.
    void TearDown() override {
        repGetModule().m_readOnlyRequest = -1;
        utlEnableWarnings(TRUE);
    }
};

}  // namespace

TEST_F(ReportDatabase, ShippedTemplateHasTheTablesFieldsAndOneSettingsRow) {
    const std::string file = shippedTemplate().string();
    ASSERT_TRUE(fs::exists(file)) << "the build lays the template beside the program";
    // The names come back in byte order, where capitals sort before small letters: DatabaseLinks
    // stands before Databases, and PageTemplates before Pages. The expected list has to keep to
    // that order.
    EXPECT_EQ(sqlite(file, "select name from sqlite_master where type = 'table' and name not like 'MSys%' order by name"),
              "CompTemplates\nDatabaseLinks\nDatabases\nImages\nPageImage\nPageTemplates\nPages\nSettings\nVariables\n");
    // The fields are compared as one joined string in table order, so a renamed, missing, extra or
    // moved field fails the check.
    const struct {
        const char* table;
        const char* fields;
    } tables[] = {
        {"Settings", "FileVersion,ReportID,ReportType,DefaultPageTemplate,ExtFilesDir,Location,Author,Title,Info1,Info2,Info3"},
        {"Pages", "PageID,PageNumber,PageFile,PageTemplateID,Deleted,AutoNumberCount"},
        {"PageTemplates", "PageTemplateID,TemplateName,Deleted"},
        {"CompTemplates", "TemplateID,TemplateName,TemplateType,Deleted"},
        {"Images", "ImageID,ImageFile,ImagePath,ImageFrame,LinkType,DatabaseLinkID,ThumbnailFile,ThumbnailPath,Deleted"},
        {"PageImage", "PageID,ImageID"},
        {"DatabaseLinks", "DatabaseLinkID,DatabaseID,RecordID"},
        {"Databases", "DatabaseID,DBID,DatabaseFile"},
        {"Variables", "VariableName,VariableText"},
    };
    for (const auto& t : tables)
        EXPECT_EQ(sqlite(file, std::string("select group_concat(name) from pragma_table_info('") + t.table + "')"),
                  std::string(t.fields) + "\n")
            << t.table;
    EXPECT_EQ(sqlite(file, "select count(*) from Settings"), "1\n");
    // The identifier is checked only for its length of eight characters here; its value is checked
    // where the settings are read.
    EXPECT_EQ(sqlite(file, "select FileVersion, length(ReportID), ReportType from Settings"), "1.01.113|8|Template\n");
    EXPECT_EQ(sqlite(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqlite(file, "PRAGMA journal_mode"), "delete\n") << "a copy opens from a folder where no log can be made";
}

// Works on the engine directly instead of through the report class, so what is tested is the key
// in the shipped template itself.
TEST_F(ReportDatabase, LivePageNumberTakenTwiceInOneTemplateIsADuplicateKey) {
    const std::string file = copyTemplate("Pages.zrd");
    repEnsureEngine();
    HDBDATABASE db = 0;
    ASSERT_EQ(dbOpenDatabase(&db, repReportWorkspace(), file.c_str(), 1, 0, nullptr), 0);
    HDBRECORDSET pages = 0;
    ASSERT_EQ(dbOpenRecordset(&pages, db, "Pages", 2, 640), 0);
    // Adds one page in a single call and keeps the low 16 bits of the result, where 0 means stored
    // and 3022 a duplicate key. Only the three values that vary between the rows are parameters.
    const auto add = [&](int number, int templateId, int deleted) {
        return dbSetFields(pages, 1, "PageNumber", number, "PageTemplateID", templateId, "Deleted", deleted,
                           "PageFile", "", "AutoNumberCount", 0, nullptr) & 0xFFFF;
    };
    // The cast turns the bit pattern into a negative number, -2147483550, so it cannot collide
    // with ordinary page numbers counted from 1.
    const int kTemplatePage = int(0x80000062u);
    EXPECT_EQ(add(1, 1, 0), 0);
    EXPECT_EQ(add(2, 1, 0), 0);
    EXPECT_EQ(add(1, 1, 0), 3022) << "page 1 of template 1 is taken";
    // The refused record is dropped before the next add, so that the same recordset can go on with
    // a fresh one.
    dbCancelUpdate(pages);
    EXPECT_EQ(add(1, 2, 0), 0) << "another template numbers its own pages";
    // These three rows share number -1 and template 1 and differ only in Deleted, which counts up
    // 1, 2, 3. Number and template alone therefore do not make the key for deleted pages.
    for (int deleted = 1; deleted <= 3; ++deleted) EXPECT_EQ(add(-1, 1, deleted), 0) << "deleted page " << deleted;
    for (int templateId = 1; templateId <= 3; ++templateId)
        EXPECT_EQ(add(kTemplatePage, templateId, 0), 0) << "page of template " << templateId;
    dbCloseRecordset(pages);
    dbCloseDatabase(db);
    // Three live pages, three deleted ones and three template pages make 9. The refused second
    // page 1 would have made it 10.
    EXPECT_EQ(sqlite(file, "select count(*) from Pages"), "9\n");
}

namespace {

// One stored version with the way it is opened and everything expected from it. For a refused file
// the expected version and read-only state are not looked at.
struct VersionCase {
    const char* stored;
    // Passed on as the second argument of Open. With 1 no question is put: an older file is raised
    // straight away and a newer one is refused.
    UINT silent;
    bool readOnlyRequest;
    std::vector<int> answers;  // to the questions asked, in order
    int error;                 // 0: opens
    long location;
    const char* version;       // fileVersion after opening
    bool readOnly;
    const char* storedAfter;   // FileVersion in the file afterwards
};

}  // namespace

TEST_F(ReportDatabase, SchemaVersionsAreReadRaisedOrRefused) {
    // The rows sit on the edges. 1.00.111 is too old and refused, while 1.00.112 is the oldest
    // that can be raised to 1.01.113. 1.01.114 is newer but may be opened read-only after a
    // question, and 1.02.000 is refused without one. For an older file Yes means read-only and
    // unchanged, No means raise it, and Cancel gives error 0x8000. A read-only request skips the
    // question in both directions and leaves the stored version alone.
    const VersionCase cases[] = {
        {"1.01.113", 0, false, {}, 0, 0, "1.01.113", false, "1.01.113"},
        {"0.99.000", 1, false, {}, 1060, 5001386, "", false, "0.99.000"},
        {"1.00.111", 0, false, {}, 1060, 5001386, "", false, "1.00.111"},
        {"1.00.112", 1, false, {}, 0, 0, "1.01.113", false, "1.01.113"},
        {"1.00.112", 0, true, {}, 0, 0, "1.00.112", true, "1.00.112"},
        {"1.00.112", 0, false, {IDYES}, 0, 0, "1.00.112", true, "1.00.112"},
        {"1.00.200", 0, false, {IDNO}, 0, 0, "1.01.113", false, "1.01.113"},
        {"1.00.112", 0, false, {IDCANCEL}, 0x8000, 5001387, "", false, "1.00.112"},
        {"1.02.000", 0, false, {}, 1074, 5001389, "", false, "1.02.000"},
        {"1.01.114", 1, false, {}, 1074, 5001389, "", false, "1.01.114"},
        {"1.01.114", 0, false, {IDYES}, 0, 0, "1.01.114", true, "1.01.114"},
        {"1.01.114", 0, false, {IDNO}, 0x8000, 5001388, "", false, "1.01.114"},
        {"1.01.114", 0, true, {}, 0, 0, "1.01.114", true, "1.01.114"},
    };
    int n = 0;
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " case " + std::to_string(n));
        // The number in the name gives every case its own file, so a version raised by one case is
        // never the start of another. The trace above reads the number before it is advanced.
        const std::string file = copyTemplate("Version" + std::to_string(n++) + ".zrd");
        // The version is set behind the class's back and before the open, so that Open meets it as
        // it would in a file from elsewhere.
        sqliteWrite(file, std::string("update Settings set FileVersion = '") + c.stored + "'");
        orvtest::MessageBoxScript boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        repGetModule().m_readOnlyRequest = c.readOnlyRequest ? 1 : -1;
        CZylReportDatabase report(1);
        const Raised r = raisedBy([&] { report.Open(file.c_str(), c.silent); });
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.location, c.location);
        // Comparing the counts catches both a question that was not asked and a box that should
        // not have appeared.
        EXPECT_EQ(boxes.boxes.size(), c.answers.size());
        EXPECT_EQ(report.IsOpen(), c.error == 0);
        if (c.error == 0) {
            EXPECT_EQ(report.GetFileVersion(), c.version);
            EXPECT_EQ(report.IsReadOnly(), c.readOnly);
        }
        // Closed before the file is read from outside, because a writable report is held
        // exclusively. Refused cases come through here too, so Close has to accept a report that
        // never opened.
        report.Close();
        EXPECT_EQ(storedVersion(file), std::string(c.storedAfter) + "\n");
        EXPECT_EQ(repGetModule().m_readOnlyRequest, -1) << "the request serves one open";
    }
}

TEST_F(ReportDatabase, WithWarningsOffAnOlderFileOpensReadOnlyWithoutAQuestion) {
    const std::string file = copyTemplate("Quiet.zrd");
    sqliteWrite(file, "update Settings set FileVersion = '1.00.150'");
    // With warnings on, the same call on an older file would ask, as the 1.00.112 rows of the
    // version table show. Switched off, it behaves as if the answer were Yes, and the file is not
    // raised.
    utlEnableWarnings(FALSE);
    orvtest::MessageBoxScript boxes;
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 0);
    EXPECT_TRUE(report.IsReadOnly());
    EXPECT_EQ(report.GetFileVersion(), "1.00.150");
    EXPECT_TRUE(boxes.boxes.empty());
}

namespace {

// The three reasons for a read-only open that the next test runs through: the permissions of the
// file, those of its folder, and the wish of the caller.
enum class Denial { readOnlyFile, readOnlyFolder, request };

// A folder or file without write permission for anyone is read-only for
// every user, root too: the check reads the permissions rather than trying.
void deny(Denial how, const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    // The permissions are replaced as a whole, not masked. In the folder case the file itself
    // stays writable, and in the request case nothing on disk changes, so each reason is tested by
    // itself.
    switch (how) {
    case Denial::readOnlyFile: fs::permissions(file, fs::perms(0444)); break;
    case Denial::readOnlyFolder: fs::permissions(folder, fs::perms(0555)); break;
    case Denial::request: repGetModule().m_readOnlyRequest = 1; break;
    }
}

}  // namespace

TEST_F(ReportDatabase, ReadOnlyFileFolderOrRequestOpensSharedAndLeavesNoProbe) {
    const std::pair<Denial, const char*> cases[] = {
        {Denial::readOnlyFile, "read-only file"}, {Denial::readOnlyFolder, "unwritable folder"}, {Denial::request, "request"}};
    int n = 0;
    for (const auto& [how, name] : cases) {
        SCOPED_TRACE(name);
        // A folder for each case, because one case takes the write permission away from the folder
        // itself.
        const std::string folder = "shared" + std::to_string(n++);
        const std::string file = copyTemplate("Shared.zrd", folder);
        const fs::path dir = fs::path(file).parent_path();
        deny(how, file);
        CZylReportDatabase first(1), second(1);
        first.Open(file.c_str(), 0);
        EXPECT_TRUE(first.IsReadOnly());
        EXPECT_FALSE(first.IsExclusive());
        // Shared: another reader gets in beside it.
        repGetModule().m_readOnlyRequest = 1;
        // The request is set anew before this open because the first one has used it up. Were the
        // first report held exclusively, this open would be refused.
        EXPECT_EQ(raisedBy([&] { second.Open(file.c_str(), 0); }).error, 0);
        EXPECT_TRUE(second.IsReadOnly());
        second.Close();
        first.Close();
        EXPECT_EQ(probeFilesIn(dir), 0);
        // Permissions are put back by hand, since entries of a folder without write permission
        // cannot be deleted by an ordinary user.
        fs::permissions(dir, fs::perms(0755));
        fs::permissions(file, fs::perms(0644));
    }
}

TEST_F(ReportDatabase, ReportEditedBeforeOpensReadOnlyFromAnUnwritableFolder) {
    const std::string file = copyTemplate("Edited.zrd", "edited");
    {
        // The inner block ends the report's life before the file is examined. The write through
        // SetReportType is what makes this a report edited before.
        CZylReportDatabase report(1);
        report.Open(file.c_str(), 0);
        report.SetReportType("Document");
    }
    // The engine keeps the file in its write-ahead-log mode (bytes 18 and
    // 19 of the header are 2), whose log files a reader cannot make in
    // this folder; the last writer removed them when it closed.
    const std::string header = orvtest::readFile(file).substr(18, 2);
    EXPECT_EQ(header, std::string("\x02\x02", 2));
    EXPECT_FALSE(fs::exists(file + "-wal"));
    EXPECT_FALSE(fs::exists(file + "-shm"));
    const fs::path dir = fs::path(file).parent_path();
    // Taken away only after the writer has closed, so the report meets a folder in which no log
    // file can be created.
    fs::permissions(dir, fs::perms(0555));
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 0);
    EXPECT_TRUE(report.IsReadOnly());
    std::string type;
    // Reading a value back shows that the contents are reachable without a log, which a successful
    // Open alone would not prove.
    report.GetReportType(type);
    EXPECT_EQ(type, "Document");
    report.Close();
    fs::permissions(dir, fs::perms(0755));
}

TEST_F(ReportDatabase, WritableOpenProbesWithAUniqueNameAndLeavesAUserFileAlone) {
    const std::string file = copyTemplate("Writable.zrd");
    const fs::path dir = fs::path(file).parent_path();
    // A file of the user's under the probe's old fixed name stays as it is.
    orvtest::writeFile(dir / "A1234567.Z98", "mine");
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 0);
    EXPECT_FALSE(report.IsReadOnly());
    EXPECT_TRUE(report.IsExclusive());
    report.Close();
    EXPECT_EQ(orvtest::readFile(dir / "A1234567.Z98"), "mine");
    // The one file counted is the user's own. A probe left behind would make it 2.
    EXPECT_EQ(probeFilesIn(dir), 1);
}

TEST_F(ReportDatabase, SecondProcessIsRefusedAWritableReportButSharesAReadOnlyOne) {
    const std::string file = copyTemplate("Busy.zrd");
    // The child opens the report as asked and tells what happened: 0 opened,
    // 1 refused as in use (location 5000105), 2 anything else.
    const auto openInChild = [&](bool readOnly) {
        // The child starts with a copy of this process's memory, so the request and the warnings
        // it sets below stay its own and do not disturb the parent.
        const pid_t child = fork();
        if (child == 0) {
            repGetModule().m_readOnlyRequest = readOnly ? 1 : -1;
            // No box may come up in the child, where nobody would answer it and the parent would
            // wait for ever.
            utlEnableWarnings(FALSE);
            CZylReportDatabase other(0);
            const Raised r = raisedBy([&] { other.Open(file.c_str(), 0); });
            // Leaves without running destructors or exit handlers, so the child neither closes the
            // report objects inherited from the parent nor carries on with the remaining tests.
            _exit(r.error == 0 ? 0 : r.location == 5000105 ? 1 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that was killed by a signal gives -1, which matches none of the expected
        // results.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        CZylReportDatabase report(1);
        report.Open(file.c_str(), 0);
        ASSERT_TRUE(report.IsExclusive());
        EXPECT_EQ(openInChild(false), 1);
        EXPECT_EQ(openInChild(true), 1) << "an exclusive report admits no reader";
        // The same process is refused as well.
        CZylReportDatabase again(1);
        const Raised r = raisedBy([&] { again.Open(file.c_str(), 0); });
        EXPECT_EQ(r.location, 5000105);
        EXPECT_NE(r.text.find("Busy.zrd"), std::string::npos) << r.text;
    }
    // The exclusive report was closed by the end of the block above. From here on the file is held
    // by a reader only.
    repGetModule().m_readOnlyRequest = 1;
    CZylReportDatabase reader(1);
    reader.Open(file.c_str(), 0);
    EXPECT_EQ(openInChild(true), 0);
    EXPECT_EQ(openInChild(false), 1) << "a writer would need the report alone";
}

TEST_F(ReportDatabase, FilesThatAreNoReportsOrLinksAreRefused) {
    const fs::path dir = orvtest::tempDir() / "odd";
    fs::create_directories(dir);
    orvtest::writeFile(dir / "empty.zrd", "");
    orvtest::writeFile(dir / "text.zrd", "This file holds a line of text, not a report database.");
    const std::string real = copyTemplate("Real.zrd", "odd");
    // The link leads to a perfectly good report, so its refusal can only come from its being a
    // link. It gives the same error and location as a file that does not exist.
    fs::create_symlink(real, dir / "link.zrd");
    const struct {
        const char* name;
        int error;
        long location;
    } cases[] = {
        {"empty.zrd", 1072, 5070101},
        {"text.zrd", 1072, 5070101},
        {"link.zrd", 1001, 5000022},
        {"missing.zrd", 1001, 5000022},
    };
    for (const auto& c : cases) {
        CZylReportDatabase report(1);
        const std::string path = (dir / c.name).string();
        const Raised r = raisedBy([&] { report.Open(path.c_str(), 0); });
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.location, c.location) << c.name;
        EXPECT_FALSE(report.IsOpen());
    }
    CZylReportDatabase report(1);
    // An empty path has a location of its own, one below that of a missing file, so the two can be
    // told apart.
    EXPECT_EQ(raisedBy([&] { report.Open("", 0); }).location, 5000021);
}

TEST_F(ReportDatabase, SettingsAreReadWrittenAndReadFromAnotherFile) {
    const std::string file = copyTemplate("Settings.zrd");
    {
        CZylReportDatabase report(1);
        report.Open(file.c_str(), 1);
        std::string text;
        report.GetReportID(text);
        // The template's identifier is the one that belongs to the base moment of the identifier
        // clock, as the first row of the identifier test shows.
        EXPECT_EQ(text, "00300800");
        report.SetReportID("2M38L8C0");
        report.SetReportType("Document");
        report.SetDefaultPageTemplate("Letters");
        // Seven and nine characters are the nearest wrong lengths on either side of eight. The
        // value read from the file below shows that the refused calls left the stored identifier
        // alone.
        for (const char* wrong : {"1234567", "123456789"})
            EXPECT_EQ(raisedBy([&] { report.SetReportID(wrong); }).location, 5000681) << wrong;
        report.GetReportType(text);
        EXPECT_EQ(text, "Document");
        report.GetDefaultPageTemplate(text);
        EXPECT_EQ(text, "Letters");
    }
    EXPECT_EQ(sqlite(file, "select ReportID, ReportType, DefaultPageTemplate from Settings"), "2M38L8C0|Document|Letters\n");
    // Five characters could not get in through SetReportID. Written from outside, they show how
    // the two ways of reading treat a bad identifier.
    sqliteWrite(file, "update Settings set ReportID = 'short', Author = 'A. Reader'");
    tagREPORTSETTINGS settings;
    // The field is filled with letters first, so the empty title expected below must have been
    // written by the call and not just found there.
    std::memset(settings.Title, 'x', sizeof settings.Title);
    CZylReportDatabase side(1);
    // The object has no report open here; the settings are read from a file named in the call.
    // This way hands out the short identifier as it stands.
    side.ReadReportSettings(file.c_str(), &settings);
    EXPECT_STREQ(settings.FileVersion, "1.01.113");
    EXPECT_STREQ(settings.ReportID, "short");
    EXPECT_STREQ(settings.ReportType, "Document");
    EXPECT_STREQ(settings.Author, "A. Reader");
    EXPECT_STREQ(settings.Title, "");
    {
        // A file that another reader holds open still gives its settings.
        COtherReport reader(file.c_str(), false, true, 1);
        tagREPORTSETTINGS again;
        side.ReadReportSettings(file.c_str(), &again);
        EXPECT_STREQ(again.ReportID, "short");
    }
    CZylReportDatabase report(1);
    report.Open(file.c_str(), 0);
    std::string id;
    // An opened report checks the identifier's length when reading it, unlike ReadReportSettings,
    // and raises an error for the five characters.
    EXPECT_EQ(raisedBy([&] { report.GetReportID(id); }).location, 5000703);
}

TEST_F(ReportDatabase, OlderFileGainsTheImageFrameFieldOnlyWhenWritable) {
    for (bool readOnly : {true, false}) {
        const std::string file = copyTemplate(readOnly ? "OldRead.zrd" : "OldWrite.zrd");
        // Dropping the column turns a current file into one from before the field existed, while
        // its stored version stays as it was. The addition is thus not tied to the version being
        // raised.
        sqliteWrite(file, "alter table Images drop column ImageFrame");
        repGetModule().m_readOnlyRequest = readOnly ? 1 : -1;
        CZylReportDatabase report(1);
        report.Open(file.c_str(), 0);
        report.Close();
        EXPECT_EQ(sqlite(file, "select count(*) from pragma_table_info('Images') where name = 'ImageFrame'"),
                  readOnly ? "0\n" : "1\n");
    }
}

TEST(ReportIdentifier, MadeFromTheClockInBase36WithThreeAndEightInserted) {
    // An identifier is the seconds since 788400000 in base 36, six digits wide, with 3 put in
    // after the second digit and 8 after the fourth. For 946684800 the difference is 158284800,
    // which is 2M8LC0, and the parts 2M, 8L and C0 give 2M38L8C0.
    const struct {
        time_t when;
        const char* id;
    } cases[] = {
        {788400000, "00300800"},   // 1994-12-26 00:00:00 UTC
        {946684800, "2M38L8C0"},   // 2000-01-01 00:00:00 UTC
        {1276603200, "823NW800"},  // 2010-06-15 12:00:00 UTC
        // A clock before the base wraps to 32 bits: "1Z141Z3" keeps its
        // low six digits.
        {788399999, "Z13418Z3"},
    };
    for (const auto& c : cases) EXPECT_EQ(CRepUtil::MakeReportID(c.when), c.id) << c.when;
    // After 2063 the count has seven digits; identifiers made a second
    // apart still differ.
    const time_t late = 788400000 + 2176782336;  // 36^6 seconds after the base
    // The first count is 1000000 in base 36 and the second 1000001. Keeping the low six digits
    // gives 000000 and 000001, whereas keeping the leading six would give 100000 for both.
    EXPECT_NE(CRepUtil::MakeReportID(late), CRepUtil::MakeReportID(late + 1));
    // Without an argument the current clock is used, so only the length can be checked.
    EXPECT_EQ(CRepUtil::MakeReportID().size(), 8u);
}
