// Stored filter conditions and search settings: keys, descriptions and
// blocks as the lookup table holds them, checked with SQLite's own shell
// and written by a Python script.
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "commands.h"
#include "orvtest/orvtest.h"
#include "stored_queries.h"

namespace stored_queries_test {

using arctest::click;
using arctest::itemText;
using arctest::render;
using arctest::typeInto;

// Setting a combo box's text from a program raises no edit notification, so CBN_EDITCHANGE is sent
// by hand. Without it the dialog would not react to the key as it does to typing, for instance by
// cutting it to ten characters.
void typeKey(HWND dialog, const std::string& key) {
    ::SetDlgItemText(dialog, 4150, key.c_str());
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(4150, CBN_EDITCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 4150)));
}

std::string keys(HWND dialog) { return arctest::listItems(dialog, 4150); }

// Runs the stored-queries dialog with this object standing in for its caller: what the dialog
// loads arrives in condition or block, and what it stores is read from them. A test therefore sets
// these members before run() and looks at them afterwards.
class StoredQueries : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Queries");
    }

    // Runs the dialog for a kind on the active archive with one step.
    int run(int kind, std::function<int(HWND)> step) {
        // Queued before the call below, because the step has to be waiting when the dialog opens;
        // arcRunStoredQueries returns once the dialog has ended.
        dialogs.push_back(std::move(step));
        ArcStoredQueryAccess access;
        access.kind = kind;
        access.condition = [this] { return condition; };
        access.setCondition = [this](const std::string& text) { condition = text; };
        access.searchBlock = [this] { return block; };
        // Takes a block of any size and reports success, so the refusal of a short block in the
        // search test has to come from the code that calls this.
        access.setSearchBlock = [this](const std::vector<uint8_t>& bytes) {
            block = bytes;
            return true;
        };
        return arcRunStoredQueries(&active(), access);
    }

    // One line for each row in order of insertion. quote() shows the comment as an SQL literal
    // with its apostrophes doubled, and a null picture leaves the last column empty, as condition
    // entries do.
    std::string lookup() {
        return sqliteShell(file, "select [Key], [Text], [Number], quote([Comment]), length([Picture]) from Lookup "
                                 "order by rowid");
    }

    std::string file;
    std::string condition;
    std::vector<uint8_t> block;
};

}  // namespace stored_queries_test

using namespace stored_queries_test;

TEST_F(StoredQueries, ConditionsAreStoredLoadedAndDeletedUnderUpperCaseKeys) {
    // Exactly 80 characters: the row below holds these and nothing of the "overlong" typed after
    // them.
    const std::string description(80, 'd');
    // The condition already holds a doubled apostrophe, and quote() in lookup() doubles each one
    // again. So it''s is expected as it''''s, and the closing apostrophe becomes two, followed by
    // the one that ends the literal.
    condition = "[Title] = 'it''s a cell'";
    EXPECT_EQ(run(kStoredQueryCondition,
                  [&](HWND dialog) {
                      EXPECT_EQ(keys(dialog), "");
                      typeKey(dialog, "abcdefghijKL");  // cut to ten characters
                      EXPECT_EQ(itemText(dialog, 4150), "abcdefghij");
                      typeInto(dialog, 4151, description + "overlong");
                      click(dialog, 4152);
                      // An apostrophe in the key would end an SQL literal early if it went into a
                      // statement undoubled; storing, replacing and deleting this entry all go
                      // through that case.
                      typeKey(dialog, "o'brien");
                      typeInto(dialog, 4151, "an apostrophe");
                      click(dialog, 4152);
                      EXPECT_EQ(keys(dialog), "ABCDEFGHIJ,O'BRIEN");
                      render(dialog, "stored-queries");
                      return IDCANCEL;
                  }),
              IDCANCEL);
    EXPECT_EQ(lookup(), "ABCDEFGHIJ|" + description + "|1|'[Title] = ''it''''s a cell'''|\n" +
                            "O'BRIEN|an apostrophe|1|'[Title] = ''it''''s a cell'''|\n");

    // Replaced after asking; a search entry of the same key is another row.
    condition = "[Width] > 5";
    // One answer for each of the two clicks on 4152, in this order. After No the dialog stays open
    // with what was typed, so the second click can ask again.
    answers = {IDNO, IDYES};
    EXPECT_EQ(run(kStoredQueryCondition,
                  [&](HWND dialog) {
                      typeKey(dialog, "O'Brien");
                      typeInto(dialog, 4151, "replaced");
                      click(dialog, 4152);  // No
                      click(dialog, 4152);  // Yes
                      return IDCANCEL;
                  }),
              IDCANCEL);
    // Both clicks asked the same question, so "O'Brien" was matched to the stored O'BRIEN each
    // time.
    EXPECT_EQ(boxes, std::vector<std::string>(2, arcUtil().GetString(3901)));
    EXPECT_EQ(sqliteShell(file, "select [Text], [Comment] from Lookup where [Key] = 'O''BRIEN'"),
              "replaced|[Width] > 5\n");

    // Loaded by a key typed in small letters: the dialog ends, the key is
    // the archive's current one and is chosen when the dialog opens again.
    condition.clear();
    EXPECT_EQ(run(kStoredQueryCondition,
                  [&](HWND dialog) {
                      typeKey(dialog, "abcdefghij");
                      // The click itself ends the dialog. That is why run() gives
                      // kStoredQueryLoaded and not the 0 that the step returns.
                      click(dialog, 4153);
                      return 0;
                  }),
              kStoredQueryLoaded);
    EXPECT_EQ(condition, "[Title] = 'it''s a cell'");
    EXPECT_EQ(active().StoredQueryKey(), "ABCDEFGHIJ");

    // boxes grows from one dialog to the next, so the two earlier questions are dropped before the
    // exact comparison below. The answers are Yes to the deletion and OK to the message about the
    // missing key.
    boxes.clear();
    answers = {IDYES, IDOK};
    EXPECT_EQ(run(kStoredQueryCondition,
                  [&](HWND dialog) {
                      EXPECT_EQ(itemText(dialog, 4150), "ABCDEFGHIJ");
                      EXPECT_EQ(itemText(dialog, 4151), description);
                      typeKey(dialog, "o'brien");
                      click(dialog, 4154);
                      EXPECT_EQ(keys(dialog), "ABCDEFGHIJ");
                      EXPECT_EQ(itemText(dialog, 4151), description) << "the first key is shown";
                      typeKey(dialog, "missing");
                      // No entry has this key: a message appears and the dialog stays, so the step
                      // can still end it with IDCANCEL.
                      click(dialog, 4153);
                      return IDCANCEL;
                  }),
              IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::string>{arcUtil().Format(3903, "O'BRIEN"), arcUtil().GetString(3900)}));
    EXPECT_EQ(sqliteShell(file, "select count(*) from Lookup"), "1\n");
}

TEST_F(StoredQueries, SearchBlocksWrittenElsewhereLoadOnlyAtTheirSize) {
    // The archive is closed while the script writes to its file, and opened again before the
    // dialog reads the new rows.
    arcCloseAllArchives();
    // Two entries written by another program: a block of the right size
    // (20 condition records of 77 bytes and an 18-byte tail) and a short one.
    const std::string script = R"py(
import sqlite3, struct, sys
records = b''.join(struct.pack('<i16sh51shh', i, b'', 3, b'Title %d' % i, 0, 1) for i in range(20))
block = records + struct.pack('<iiiih', 1, 2, 3, 4, 5)
assert len(block) == 1558
db = sqlite3.connect(sys.argv[1])
db.execute("insert into Lookup ([Key], [Text], [Number], [Picture]) values ('GOOD', 'right size', 2, ?)", (block,))
db.execute("insert into Lookup ([Key], [Text], [Number], [Picture]) values ('SHORT', 'too short', 2, ?)", (block[:1000],))
db.commit()
)py";
    const auto written = orvtest::runTool("/usr/bin/python3", {"-c", script, file});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);

    EXPECT_EQ(run(kStoredQuerySearch,
                  [&](HWND dialog) {
                      EXPECT_EQ(keys(dialog), "GOOD,SHORT");
                      typeKey(dialog, "short");
                      click(dialog, 4153);
                      EXPECT_TRUE(block.empty()) << "a block of another size is not loaded";
                      // A refused block must leave the dialog open, since the next key is typed
                      // into the same window.
                      EXPECT_TRUE(::IsWindow(dialog));
                      typeKey(dialog, "good");
                      click(dialog, 4153);
                      return 0;
                  }),
              kStoredQueryLoaded);
    ASSERT_EQ(block.size(), kStoredSearchBlockSize);
    // A record starts with 4 + 16 + 2 = 22 bytes before its title, so the title of record 5 is at
    // 77 * 5 + 22 = 407.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 77 * 5 + 22), "Title 5");
    // Stored again under another key, the same bytes arrive in the table.
    EXPECT_EQ(run(kStoredQuerySearch,
                  [&](HWND dialog) {
                      // The block loaded by the run before is still in the fixture, and it is what
                      // the dialog now stores under COPY.
                      typeKey(dialog, "copy");
                      click(dialog, 4152);
                      return IDCANCEL;
                  }),
              IDCANCEL);
    // Hex text lets the shell compare the two blobs in full. A missing row would make the
    // comparison null and print an empty line instead of 1.
    EXPECT_EQ(sqliteShell(file, "select (select hex([Picture]) from Lookup where [Key] = 'COPY') = "
                                "(select hex([Picture]) from Lookup where [Key] = 'GOOD')"),
              "1\n");
}
