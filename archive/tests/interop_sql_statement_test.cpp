// Free SQL statements on an archive (command 3500): refused under the
// vault's audited security and on shared or read-only opens; on an
// exclusive open each statement is confirmed, run and logged. The
// archive's records are read with SQLite's own shell.
#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "commands.h"
#include "sql_dialog.h"
#include "vault.h"

namespace {

namespace fs = std::filesystem;
using arctest::itemText;
using arctest::typeInto;

// Names one record of the three, so a statement that reached too many or too few rows shows in
// authors().
constexpr const char* kUpdate = "update [images] set [Author] = 'lab' where [Record Name] = 'record 2'";

// Every test starts with an archive of three records that createArchive has left open. Message
// boxes take their replies from answers and leave their texts in boxes.
class SqlStatement : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Statements");
        addRecords(active(), 3);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    void TearDown() override {
        // The security setting is not part of the archive, so it is put back here even when a
        // failed ASSERT ended the test while it was on.
        arcSetFdaSecurity(false);
        ArchiveTest::TearDown();
    }
    std::string records() const { return folder("db") + "/Statements_Records.orr"; }
    // A missing author is shown as "-", and sorting by name fixes the order, so the whole result
    // can be compared as one text, such as "record 1|-".
    std::string authors() const {
        return sqliteShell(records(), "select [Record Name], ifnull(Author, '-') from images order by 1");
    }
    // A log that does not exist reads as an empty text, because the iterator of a stream that
    // failed to open is at its end at once.
    static std::string logText() {
        std::ifstream in(folder("db") + "/SqlStatements.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The next dialog is the statement's: typed goes into it and OK is
    // pressed at once; the dialog is cancelled when it stays open.
    void statementDialog(const std::string& typed, bool staysOpen) {
        dialogs.push_back([=](HWND dialog) {
            typeInto(dialog, 1000, typed);
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            EXPECT_EQ(itemText(dialog, 1000), typed);
            // Returns 0 when OK is expected to have closed the dialog already, and IDCANCEL to
            // close one that a refusal or an error has kept open.
            return staysOpen ? IDCANCEL : 0;
        });
    }
    std::string file;
};

TEST_F(SqlStatement, OnAnExclusiveOpenTheConfirmedStatementRunsAndIsLogged) {
    ASSERT_TRUE(active().IsExclusive());
    EXPECT_EQ(arcSqlStatementRefusal(&active()), 0);
    answers = {IDYES};
    statementDialog(kUpdate, false);
    // A cancelled dialog gives 0 as well, so whether the statement ran has to be read from the
    // records and the log.
    EXPECT_EQ(arcRunSqlDialog(&active()), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(kUpdate), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Statements.oar"), std::string::npos) << boxes[0];
    EXPECT_EQ(authors(), "record 1|-\nrecord 2|lab\nrecord 3|-\n");
    EXPECT_EQ(active().LastSqlStatement(), kUpdate);
    const std::string log = logText();
    // The fields are separated by tabs: archive id, file name, result, statement. The search
    // starts at a tab, so whatever stands before the id in the line is not checked.
    EXPECT_NE(log.find("\t" + active().ArchiveId() + "\tStatements.oar\t0\t" + kUpdate + "\n"), std::string::npos)
        << log;

    // The dialog opens again with that statement; its clear button empties it.
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(itemText(dialog, 1000), kUpdate);
        ::SendMessage(::GetDlgItem(dialog, 1001), BM_CLICK, 0, 0);
        EXPECT_EQ(itemText(dialog, 1000), "");
        arctest::render(dialog, "sql_statement");
        return IDCANCEL;
    });
    EXPECT_EQ(arcRunSqlDialog(&active()), 0);
    // Emptying the box and cancelling does not touch the remembered statement.
    EXPECT_EQ(active().LastSqlStatement(), kUpdate);
}

TEST_F(SqlStatement, AStatementNotConfirmedOrFailingLeavesTheDialogOpen) {
    answers = {IDNO};
    statementDialog("delete from [images]", true);
    EXPECT_EQ(arcRunSqlDialog(&active()), 0);
    EXPECT_EQ(authors(), "record 1|-\nrecord 2|-\nrecord 3|-\n");
    EXPECT_EQ(logText(), "") << "nothing ran";

    // The engine's refusal is shown; the log keeps its result.
    answers = {IDYES, IDOK};
    // The first answer confirms the statement, the second closes the box with the engine's error.
    statementDialog("update [no such table] set [x] = 1", true);
    EXPECT_EQ(arcRunSqlDialog(&active()), 0);
    // boxes still holds the question from the first half, so the confirmation is number 1 and the
    // engine's message number 2.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].find("no such table"), std::string::npos) << boxes[2];
    EXPECT_NE(logText().find("update [no such table] set [x] = 1"), std::string::npos);
    // A 0 before the statement would mark it as successful, so its absence shows that the failure
    // was logged with another result.
    EXPECT_EQ(logText().find("\t0\tupdate [no such table]"), std::string::npos) << logText();
    EXPECT_EQ(active().LastSqlStatement(), "");
}

TEST_F(SqlStatement, RefusedUnderTheVaultsSecurityAndOnSharedOrReadOnlyOpens) {
    const struct {
        const char* why;
        std::function<void()> arrange;
        const char* said;
    } cases[] = {
        {"audited", [] { arcSetFdaSecurity(true); }, "audited security"},
        {"read-only", [] { active().SetReadOnly(true); }, "read-only"},
        {"shared",
         [this] {
             // The shared case comes last because it replaces the archive that SetUp opened; the
             // loop asks for active() anew each time and so gets the reopened one.
             arcCloseAllArchives();
             ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
         },
         "exclusively"},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_NE(arcSqlStatementRefusal(&active()), 0) << c.why;
        // Cleared in each round, so that the count of one below refers to this case alone.
        boxes.clear();
        answers = {IDOK};
        EXPECT_EQ(arcRunSqlDialog(&active()), 0) << c.why;
        ASSERT_EQ(boxes.size(), 1u) << c.why;
        EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
        // Not even through the statement runner itself.
        answers = {IDOK};
        EXPECT_EQ(arcExecuteSqlStatement(&active(), "delete from [images]"), kSqlStatementNotRun) << c.why;
        // Each ground for refusal is taken back before the next case, which must be refused for
        // its own reason.
        arcSetFdaSecurity(false);
        active().SetReadOnly(false);
    }
    EXPECT_TRUE(shown.empty()) << "no statement dialog";
    EXPECT_EQ(authors(), "record 1|-\nrecord 2|-\nrecord 3|-\n");
    // Asks for the file itself, because logText() cannot tell a missing log from an empty one.
    EXPECT_FALSE(fs::exists(folder("db") + "/SqlStatements.log"));
}

}  // namespace
