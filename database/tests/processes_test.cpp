// Two processes on one database: pessimistic edit locks and concurrent
// additions.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "fixture.h"
#include "orvtest/orvtest.h"

// Runs a second program against the test's database file to check locks, change detection and
// exclusive opens across processes and handles. The fixture fills table "r" with three records,
// and Helper starts the other program and talks to it through two pipes. Reading a line waits
// until the other side has reported a step, and sending one lets it go on, so the processes
// interleave in a fixed order without sleeping. The tests on concurrent additions instead let two
// helpers run freely and check the sums afterwards.
extern char** environ;

namespace {

// The helper program with pipes to its standard input and output.
class Helper {
public:
    // The child reads from in[0] and writes to out[1]; this process keeps the other two ends. The
    // argument pointers borrow from program and args, which both live until the spawn has
    // returned.
    explicit Helper(const std::vector<std::string>& args) {
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child must not keep the writing end of its own input, or it would never see the end
        // of that input when the parent closes its side.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = (orvtest::binDir() / "zyldb_lock_helper").string();
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ), 0) << program;
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops the child's ends. With its own copy of out[1] open, readLine would wait
        // forever instead of seeing the end of the output once the child is gone.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = fdopen(out[0], "r");
    }
    // The input is closed before waiting: a helper blocked in waitForLine then sees the end of its
    // input and runs on, where waiting first would hang. After wait() the pid is -1, so the
    // process is not waited for twice.
    ~Helper() {
        if (toChild_ >= 0) close(toChild_);
        if (fromChild_) fclose(fromChild_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    // Blocks until the helper has written a full line, which it flushes with std::endl. If the
    // output ends first, the placeholder text makes the caller's comparison fail readably.
    std::string readLine() {
        char line[256] = {};
        if (!fgets(line, sizeof line, fromChild_)) return "<no answer>";
        std::string s = line;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // An empty line is enough, as the helper throws away what it reads.
    void proceed() { EXPECT_EQ(write(toChild_, "\n", 1), 1); }
    // Gives the exit code, or -1 if a signal ended the helper. The helper itself exits with 2 for
    // bad arguments and 3 when it cannot open the database or table.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
};

}  // namespace

class Processes : public ZyldbTest {
protected:
    void SetUp() override {
        ZyldbTest::SetUp();
        createTable(database, "r", {"count:4", "name:10:40"});
        rs = open("r");
        // Gives IDs 1 to 3 the counts 0 to 2, so count is ID - 1, and leaves name null. The later
        // tests rely on both.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(dbSetFields(rs, 1, "count", i, nullptr), 0);
    }
    HDBRECORDSET rs = 0;
};

TEST_F(Processes, ARecordEditedElsewhereIsLockedUntilSaved) {
    Helper other({"edit", path("records.zdb"), "2"});
    // Once this line has arrived the helper holds its lock on ID 2, so the refusals below do not
    // depend on timing.
    ASSERT_EQ(other.readLine(), "edit 0");
    int found = 0;
    ASSERT_EQ(dbFindFirst(rs, "[ID] = 2", &found), 0);
    EXPECT_EQ(dbEditRec(rs), 3260);
    EXPECT_EQ(dbDeleteRec(rs), 3260);
    ASSERT_EQ(dbMoveNext(rs), 0);
    EXPECT_EQ(dbEditRec(rs), 0) << "other records stay free";
    EXPECT_EQ(dbCancelUpdate(rs), 0);
    other.proceed();
    ASSERT_EQ(other.readLine(), "update 0");
    ASSERT_EQ(dbMovePrevious(rs), 0);
    // rs has not been requeried since the helper saved; starting the edit is what brings in the
    // new values.
    ASSERT_EQ(dbEditRec(rs), 0) << lastErrorText();
    int count = 0;
    EXPECT_EQ(dbGetField(rs, "count", &count), 0);
    EXPECT_EQ(count, 4242) << "editing reads the saved record";
    EXPECT_EQ(dbUpdateRec(rs), 0);
    // The helper waits a second time after saving. Without this line it would not exit and wait()
    // would block.
    other.proceed();
    EXPECT_EQ(other.wait(), 0);
}

TEST_F(Processes, LocksOfADeadProcessAreGone) {
    {
        Helper other({"edit", path("records.zdb"), "1"});
        ASSERT_EQ(other.readLine(), "edit 0");
        // Closing its input ends the helper without saving.
    }
    // The destructor above has waited for the helper to end, so the lock it held on ID 1 must be
    // gone by now.
    ASSERT_EQ(dbMoveFirst(rs), 0);
    EXPECT_EQ(dbEditRec(rs), 0) << lastErrorText();
}

TEST_F(Processes, AnUpdateDoesNotOverwriteAChangeMadeMeanwhile) {
    ASSERT_EQ(dbMoveFirst(rs), 0);
    ASSERT_EQ(dbEditRec(rs), 0);
    HDBDATABASE second = 0;
    ASSERT_EQ(dbOpenDatabase(&second, workspace, path("records.zdb").c_str(), 0, 0, nullptr), 0);
    // Changes the record by a statement through a second handle after rs has begun its edit with
    // count 0. The update then finds 77 in place of 0 and refuses with 3197 rather than writing 5.
    ASSERT_EQ(dbExecSQL(second, "update [r] set [count] = 77 where [ID] = 1"), 0);
    ASSERT_EQ(dbSetField(rs, "count", 5), 0);
    EXPECT_EQ(dbUpdateRec(rs), 3197);
}

TEST_F(Processes, ConcurrentAdditionsLoseAndDoubleNothing) {
    dbCloseRecordset(rs);
    constexpr int kEach = 150;
    Helper a({"add", path("records.zdb"), std::to_string(kEach), "a"});
    Helper b({"add", path("records.zdb"), std::to_string(kEach), "b"});
    EXPECT_EQ(a.readLine(), "added 0");
    EXPECT_EQ(b.readLine(), "added 0");
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    rs = open("r");
    int count = 0;
    ASSERT_EQ(dbGetRecordCount(rs, &count), 0);
    EXPECT_EQ(count, 3 + 2 * kEach);
    std::set<int> ids;
    std::set<std::string> names;
    // Moving past the last record still returns 0 and only sets EOF, so EOF has to be tested
    // before each read.
    for (int ok = dbMoveFirst(rs); ok == 0; ok = dbMoveNext(rs)) {
        int eof = 0;
        dbGetEOF(rs, &eof);
        if (eof) break;
        int id = 0;
        char name[40] = {};
        dbGetFields(rs, "ID", &id, "name", name, 40, nullptr);
        ids.insert(id);
        // The three records from SetUp have no name and are left out, which is why 300 names but
        // 303 IDs are expected. A number given out twice would make the set of IDs smaller than
        // the count.
        if (name[0]) names.insert(name);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(3 + 2 * kEach));
    EXPECT_EQ(names.size(), static_cast<size_t>(2 * kEach));
}

TEST_F(Processes, ExclusiveOpensShutOthersOut) {
    HDBDATABASE exclusive = 0, shared = 0;
    EXPECT_EQ(dbOpenDatabase(&exclusive, workspace, path("records.zdb").c_str(), 1, 0, nullptr), 3045)
        << "the fixture holds the file open";
    ASSERT_EQ(dbCloseDatabase(database), 0);
    // rs is still open here; closing the database alone is enough to release the file.
    ASSERT_EQ(dbOpenDatabase(&exclusive, workspace, path("records.zdb").c_str(), 1, 0, nullptr), 0);
    EXPECT_EQ(dbOpenDatabase(&shared, workspace, path("records.zdb").c_str(), 0, 1, nullptr), 3356);
}

TEST_F(Processes, AWalkSeesWhatAnotherProcessSavedButNotWhatItAdded) {
    // Adds IDs 4 to 600 and keeps count = ID - 1, for 600 records in all.
    for (int i = 3; i < 600; ++i) ASSERT_EQ(dbSetFields(rs, 1, "count", i, nullptr), 0);
    const HDBRECORDSET walker = open("r");
    int id = 0;
    ASSERT_EQ(dbGetField(walker, "ID", &id), 0);
    ASSERT_EQ(id, 1);
    {
        Helper editor({"edit", path("records.zdb"), "2"});
        ASSERT_EQ(editor.readLine(), "edit 0");
        editor.proceed();
        ASSERT_EQ(editor.readLine(), "update 0");
        editor.proceed();
        EXPECT_EQ(editor.wait(), 0);
        Helper adder({"add", path("records.zdb"), "5", "late"});
        EXPECT_EQ(adder.readLine(), "added 0");
        EXPECT_EQ(adder.wait(), 0);
    }
    int walked = 0;
    for (int r = dbMoveFirst(walker); r == 0; r = dbMoveNext(walker)) {
        int eof = 0, count = -1;
        dbGetEOF(walker, &eof);
        if (eof) break;
        ASSERT_EQ(dbGetFields(walker, "ID", &id, "count", &count, nullptr), 0);
        // ID 2 shows the helper's 4242 although the walker was opened before that edit; ID 5, for
        // example, still has 4.
        EXPECT_EQ(count, id == 2 ? 4242 : id - 1) << "ID " << id;
        ++walked;
    }
    EXPECT_EQ(walked, 600);
    // The five late records join only now, taking the count from 600 to 605.
    ASSERT_EQ(dbRequery(walker), 0);
    int count = 0;
    ASSERT_EQ(dbGetRecordCount(walker, &count), 0);
    EXPECT_EQ(count, 605);
}
