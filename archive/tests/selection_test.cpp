// Selecting records, deleting them with their files, moving their files to
// a new volume in batches, and the selection walk.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "file_buffer.h"
#include "archive/selection.h"
#include "archive_fixture.h"
#include "commands.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with a fresh archive "Sel" and one small image buffer. Records come either from
// insert, which stores real files, or from addRecords, where files do not matter. Record ids start
// at 1 and positions at 0, so in a fresh archive position 4 is record 5.
class Selection : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Sel");
        image = imgAlloc(24, 16, 1);
    }
    void TearDown() override {
        imgFree(image);
        ArchiveTest::TearDown();
    }
    // Stores the image n times, changing one more pixel before each insertion so that the images
    // differ: for i = 30 column 6 gets the value 130. The closing Requery makes the new records
    // part of the active document.
    void insert(int n) {
        // The first insertion into an archive without volumes asks for one, so the answer is
        // prepared only then; a prepared answer nobody asks for could be left for a later dialog.
        if (active().Volumes().Count() == 0) acceptNewVolume();
        for (int i = 0; i < n; ++i) {
            bmpWritePixel(image, i % 24, 3, 100 + i, 1);
            int id = -1;
            ASSERT_EQ(arcFileBuffer(&active(), image, "", &id), 0);
        }
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    // The stored image path of every record, by record id.
    std::map<int, std::string> storedPaths() {
        // Queries again first, so that changes made by another process are seen. The map is keyed
        // by record id, which lets a test compare the paths before and after a move even if
        // positions have shifted.
        std::map<int, std::string> paths;
        CArcDoc& doc = active();
        doc.Requery(nullptr, false);
        for (int p = 0; p < doc.RecordCount(); ++p) {
            char path[261] = {};
            int id = -1;
            dbMoveTo(doc.Images(), p);
            dbGetFields(doc.Images(), "Record ID", &id, "Image Path", path, 261, nullptr);
            paths[id] = path;
        }
        return paths;
    }
    // Selects the first record alone and then extends the selection to the last one. The result is
    // the number of selected records as text.
    std::string selectAll() {
        CArcDoc& doc = active();
        doc.SetCurrentPosition(0);
        doc.SelectRecords(0, true, true);
        doc.SelectRecords(doc.RecordCount() - 1, false, false);
        return std::to_string(doc.Selection().Selected().size());
    }
    std::string file;
    WORD image = 0xFFFF;
};

// A separate program that opens the archive in a process of its own. The tests use its commands
// lock, move and insert.
std::string helper() { return (orvtest::binDir() / "archive_helper").string(); }

}  // namespace

TEST_F(Selection, SelectRangesTogglesAndWalks) {
    addRecords(active(), 12);
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Requery(nullptr, false));
    // The two flags choose the kind of selection: true, true selects this record alone; true,
    // false extends the range from the current position; false, true toggles one record and leaves
    // the others.
    doc.SelectRecords(5, true, true);
    EXPECT_EQ(doc.CurrentPosition(), 5);
    doc.SelectRecords(9, true, false);
    EXPECT_EQ(doc.Selection().Selected(), (std::vector<int>{5, 6, 7, 8, 9}));
    doc.SelectRecords(7, false, true);
    EXPECT_EQ(doc.Selection().Selected(), (std::vector<int>{5, 6, 8, 9}));
    doc.SelectRecords(2, true, true);
    doc.SelectRecords(2, false, true);
    // Toggling the only selected record off has no effect, so the selection does not become empty
    // this way.
    EXPECT_EQ(doc.Selection().Selected(), (std::vector<int>{2})) << "the only selected record stays";

    // Positions 2, 3 and 10 are now selected, which are the record ids 3, 4 and 11 that the walk
    // must deliver.
    doc.SelectRecords(3, false, true);
    doc.SelectRecords(10, false, true);
    tagDBSELREC r{};
    // Opening the walk already delivers the first record, so its id is taken from r before the
    // loop asks for the next.
    const uintptr_t walk = dbGetFirstSelectedRecord(&r, 0);
    ASSERT_NE(walk, 0u);
    std::vector<int> ids{static_cast<int>(r.recordId)};
    EXPECT_EQ(static_cast<uint32_t>(r.index), 0u);
    doc.SelectRecords(0, true, true);  // later changes do not affect the walk
    while (dbGetNextSelectedRecord(walk, &r)) ids.push_back(static_cast<int>(r.recordId));
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 11}));
    // The count is that of the whole archive, 12, not of the 3 selected records.
    EXPECT_EQ(static_cast<int32_t>(r.recordCount), 12);
    EXPECT_EQ(dbGetSelectedRecordClose(walk), 1);
    EXPECT_EQ(dbGetNextSelectedRecord(walk, &r), 0) << "a closed walk is gone";
}

TEST_F(Selection, DeletionLimitAndFilesGone) {
    insert(50);
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetColumn3689(2));
    ASSERT_TRUE(doc.Settings().SetColumn3690(10));  // 10 % of 50: 5 at once
    doc.SelectRecords(0, true, true);
    // Positions 0 to 5 are six records, one more than the limit. The whole deletion is turned down
    // with 2; it is not cut down to five.
    doc.SelectRecords(5, true, false);
    answers = {IDYES, IDOK};
    EXPECT_EQ(doc.Selection().DeleteSelected(), 2);
    EXPECT_EQ(boxes.back(), "6 records were selected; at most 5 may be deleted at once.");
    EXPECT_EQ(doc.RecordCount(), 50);

    // Read before the deletion, because afterwards the records that name the files are gone.
    const auto before = storedPaths();
    doc.SetCurrentPosition(0);
    doc.SelectRecords(0, true, true);
    // Positions 0 to 4 are exactly the five allowed, so the limit itself is still accepted.
    doc.SelectRecords(4, true, false);
    answers = {IDYES};
    EXPECT_EQ(doc.Selection().DeleteSelected(), 1);
    EXPECT_EQ(boxes.back(), "Delete the 5 selected records with their files?");
    EXPECT_EQ(doc.RecordCount(), 45);
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(fs::exists(before.at(id))) << id;
    EXPECT_TRUE(fs::exists(before.at(6)));
    EXPECT_FALSE(fs::exists(fs::path(before.at(1)).parent_path().parent_path().parent_path() / "d00" / "d00" / "d00" /
                            "x"));
}

TEST_F(Selection, MoveToANewVolumeKeepsEveryRecordWithItsFiles) {
    insert(12);
    // Shared, so that the other process can open it too.
    arcCloseAllArchives();
    // Opened again through the command, which gives the shared mode that creating the archive did
    // not.
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
    const auto before = storedPaths();
    // Record 4 has lost its image; another process holds record 7.
    fs::remove(before.at(4));
    // The helper is given this path as its signal to let go of record 7; the file does not exist
    // until the move is over.
    const std::string release = folder("release");
    FILE* locker = popen((helper() + " lock " + file + " 7 " + release).c_str(), "r");
    char line[64] = {};
    // Waits for the helper's line, so that record 7 is surely held before the move starts.
    ASSERT_TRUE(fgets(line, sizeof line, locker));
    EXPECT_STREQ(line, "edit 0\n");

    CArcDoc& doc = active();
    selectAll();
    answerByText = [](const std::string&) { return IDOK; };
    // The new volume in the target (shared, the archive makes volumes only
    // in directories that exist), then the question about record 4's
    // missing image: yes, nothing to move.
    fs::create_directories(folder("target"));
    acceptNewVolume();
    dialogs.push_back([](HWND question) {
        EXPECT_NE(arctest::itemText(question, 1000).find("is missing"), std::string::npos);
        return IDYES;
    });
    // The move counts as done although two of the twelve records stay where they are.
    EXPECT_EQ(dbMoveFiles(folder("target").c_str()), 1);
    // Must come before pclose, which waits for the helper to end, while the helper waits for this
    // file.
    orvtest::writeFile(release, "");
    pclose(locker);

    const auto after = storedPaths();
    const std::string volume = folder("target") + "/" + doc.ArchiveId() + "_Vol2/";
    for (const auto& [id, path] : after) {
        SCOPED_TRACE(id);
        if (id == 4 || id == 7) {
            EXPECT_EQ(path, before.at(id)) << "the record keeps its place";
            continue;
        }
        // rfind with position 0 tests for a prefix: the path must begin with the new volume's
        // directory.
        EXPECT_EQ(path.rfind(volume, 0), 0u) << path;
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(fs::exists(before.at(id))) << "the original is gone";
    }
    EXPECT_TRUE(fs::exists(before.at(7))) << "the held record keeps its file";
    // Twelve records less the missing one and the held one leave 10, counted in the database file
    // itself, with the volume's id and name changed together.
    EXPECT_EQ(sqliteShell(folder("db") + "/Sel_Records.orr",
                          "select count(*) from images where \"Volume ID\" = 2 and \"Volume Name\" = 'Sel Volume 2'"),
              "10\n");
}

TEST_F(Selection, BatchesHoldAtMost500Records) {
    // One more than a batch holds, so that a second batch of a single record is needed.
    addRecords(active(), 501);
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Requery(nullptr, false));
    selectAll();
    // These records have no image files; with this flag the move skips them without asking about
    // each one.
    doc.Selection().Questions().AddFlags(CArcFileOpQuestions::kMissingSkip);
    acceptNewVolume();
    EXPECT_EQ(doc.Selection().MoveFiles(folder("target")), 1);
    EXPECT_EQ(doc.Selection().LastBatchSizes(), (std::vector<size_t>{500, 1}));
}

TEST_F(Selection, MoveKilledAtAnyMomentLosesNothing) {
    insert(40);
    arcCloseAllArchives();
    // Shared, the archive makes volumes only in directories that exist.
    for (const char* target : {"first", "target20", "target45", "target65", "target80", "target95"})
        fs::create_directories(folder(target));
    // A whole move first, to learn how long one takes.
    const auto start = std::chrono::steady_clock::now();
    // The time taken includes the helper's start and the opening of the archive, as it does in the
    // runs that are killed, so the percentages refer to the same span.
    const auto full = orvtest::runTool(helper(), {"move", file, folder("first")});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(full.out, "moving 40\nmoved 1\n") << full.err;
    int interrupted = 0;
    // Each round has a target of its own and starts from wherever the round before left the
    // records. If a whole move took 2000 ms, the round at 45 is killed after 900 ms.
    for (int percent : {20, 45, 65, 80, 95}) {
        SCOPED_TRACE(percent);
        const std::string target = folder("target" + std::to_string(percent));
        // Started with fork and execl and not through a shell, so that pid is the helper itself
        // and the kill reaches it.
        const pid_t pid = fork();
        if (pid == 0) {
            execl(helper().c_str(), "archive_helper", "move", file.c_str(), target.c_str(), nullptr);
            // Reached only if execl fails. _exit ends the child at once, without running the test
            // program's exit handlers a second time.
            _exit(127);
        }
        std::this_thread::sleep_for(took * percent / 100);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Counts only helpers that really died by the signal; one that finished before it was sent
        // has exited normally and adds 0.
        interrupted += WIFSIGNALED(status);
        ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
        const auto paths = storedPaths();
        EXPECT_EQ(paths.size(), 40u);
        int moved = 0;
        // The rule under test: whatever the moment of the kill, each record names a file that
        // exists, be it the old one or the new one. How many were moved is only printed, since it
        // depends on timing.
        for (const auto& [id, path] : paths) {
            EXPECT_TRUE(fs::exists(path)) << id << " " << path;
            moved += path.rfind(target, 0) == 0;
        }
        std::printf("killed at %d%% of a move: %d of 40 records moved\n", percent, moved);
        arcCloseAllArchives();
    }
    // Had every move finished before its kill, the loop would have shown nothing about
    // interruption.
    EXPECT_GT(interrupted, 0) << "some moves were killed on their way";
}

TEST_F(Selection, TwoProcessesInsertingAtOnceLoseAndDoubleNothing) {
    insert(1);  // the archive's first volume
    arcCloseAllArchives();
    // Both helpers are started before either is read from, so that their insertions can overlap.
    // The output of b waits in its pipe while a is read.
    FILE* a = popen((helper() + " insert " + file + " 15 a").c_str(), "r");
    FILE* b = popen((helper() + " insert " + file + " 15 b").c_str(), "r");
    char line[64] = {};
    ASSERT_TRUE(fgets(line, sizeof line, a));
    EXPECT_STREQ(line, "inserted\n");
    ASSERT_TRUE(fgets(line, sizeof line, b));
    EXPECT_STREQ(line, "inserted\n");
    EXPECT_EQ(pclose(a), 0);
    EXPECT_EQ(pclose(b), 0);

    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
    const auto paths = storedPaths();
    // The first record and 15 from each process.
    ASSERT_EQ(paths.size(), 31u);
    // Two records sharing one path would make this set smaller than the number of records.
    std::set<std::string> files;
    for (const auto& [id, path] : paths) {
        EXPECT_TRUE(fs::exists(path)) << id;
        files.insert(path);
    }
    EXPECT_EQ(files.size(), 31u) << "each record with a file of its own";
    const std::string records = folder("db") + "/Sel_Records.orr", thumbs = folder("db") + "/Sel_Thumbs1.ort";
    EXPECT_EQ(sqliteShell(records, "select count(distinct \"Record Name\") from images where \"Record Name\" like 'a-%' "
                                   "or \"Record Name\" like 'b-%'"),
              "30\n");
    // Equal distinct and total counts mean one thumbnail for each record and no doubles; the last
    // column is 1 when even the shortest thumbnail holds data.
    EXPECT_EQ(sqliteShell(thumbs, "select count(distinct RecordID), count(*), min(length(Thumbnail)) > 0 from Thumbnails1"),
              "31|31|1\n");
}

TEST_F(Selection, WholeArchiveDeletedWithItsFiles) {
    insert(5);
    const auto paths = storedPaths();
    std::string named, counted;
    // Keeps the dialog's texts before cancelling, so that they can be checked after the command
    // has returned.
    dialogs = {[&](HWND box) {
        named = arctest::itemText(box, 1000);
        counted = arctest::itemText(box, 1001);
        return IDCANCEL;
    }};
    EXPECT_EQ(runCommand(&arcCmdDeleteArchive, {}), 2) << "cancel: nothing happens";
    EXPECT_EQ(named, "The archive 'Sel' is deleted with all its files.");
    EXPECT_EQ(counted, "It holds 5 records.");
    dialogs = {[](HWND) { return IDOK; }};
    // The dialog is accepted this time, but the question after it is answered with No. Both ways
    // of backing out give 2.
    answers = {IDNO};
    EXPECT_EQ(runCommand(&arcCmdDeleteArchive, {}), 2) << "no: nothing happens";
    EXPECT_TRUE(fs::exists(file));
    dialogs = {[](HWND) { return IDOK; }};
    // After the dialog two more questions must be answered with Yes before anything is deleted.
    answers = {IDYES, IDYES};
    EXPECT_EQ(runCommand(&arcCmdDeleteArchive, {}), 1);
    // The deleted archive is closed too, so no document is left active.
    EXPECT_EQ(CArcUtil::GetActiveDoc(), nullptr);
    for (const char* name : {"Sel.oar", "Sel_Records.orr", "Sel_Thumbs1.ort"})
        EXPECT_FALSE(fs::exists(folder("db") + "/" + name)) << name;
    // The image files go as well as the three files of the archive; their paths had to be read
    // while it still existed.
    for (const auto& [id, path] : paths) EXPECT_FALSE(fs::exists(path)) << id;
}
