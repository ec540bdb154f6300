// The locked-record operation on rows that another process may hold, and
// the record number kept while a record is inserted.
#include <cstdio>
#include <filesystem>

#include "file_buffer.h"
#include "archive/insertion.h"
#include "archive_fixture.h"
#include "commands.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "record_lock.h"

namespace {

// The archive is closed and opened again through the open command, so that a helper process can
// hold one of its three rows while the test works on the same file.
class RecordLock : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Lock");
        addRecords(active(), 3);
        // Shared, so that another process can open it too.
        arcCloseAllArchives();
        ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
    }
    // The images recordset on the record of that id.
    HDBRECORDSET onRecord(int id) {
        int found = 0;
        const HDBRECORDSET images = active().Images();
        // This moves the document's own images recordset and returns it, so every call gives the
        // same handle on another row. The tests therefore end an edit before they move on.
        EXPECT_EQ(dbFindFirst(images, ("[Record ID] = " + std::to_string(id)).c_str(), &found), 0);
        EXPECT_TRUE(found);
        return images;
    }
    std::string file;
};

TEST_F(RecordLock, UnknownOperationsAreRefused) {
    for (int operation : {0, 5, -1}) EXPECT_EQ(arcLockedRecordOp(onRecord(1), operation, 0), -1) << operation;
}

TEST_F(RecordLock, FreeRowsAreEditedAddedAndUpdatedAtOnce) {
    const HDBRECORDSET images = onRecord(2);
    // Each operation depends on the one before: the edit opens the row that the update writes, and
    // the cancel drops the row begun by the add. That is why the table still has three rows at the
    // end.
    EXPECT_EQ(arcLockedRecordOp(images, kRecordEdit, 3000), 0);
    ASSERT_EQ(dbSetField(images, "Record Name", "edited"), 0);
    EXPECT_EQ(arcLockedRecordOp(images, kRecordUpdate, 3000), 0);
    EXPECT_EQ(arcLockedRecordOp(images, kRecordAdd, 3000), 0);
    EXPECT_EQ(arcLockedRecordOp(images, kRecordCancel, 3000), 0);
    EXPECT_EQ(sqliteShell(folder("db") + "/Lock_Records.orr", "select \"Record Name\" from images order by 1"),
              "edited\nrecord 1\nrecord 3\n");
}

TEST_F(RecordLock, ARowAnotherProcessHoldsGivesTheLockError) {
    const std::string release = folder("release");
    FILE* locker = popen(((orvtest::binDir() / "archive_helper").string() + " lock " + file + " 2 " + release).c_str(),
                         "r");
    char line[64] = {};
    // The read blocks until the helper reports its edit, so the row is surely held when the test
    // tries it.
    ASSERT_TRUE(fgets(line, sizeof line, locker));
    ASSERT_STREQ(line, "edit 0\n");
    const int held = arcLockedRecordOp(onRecord(2), kRecordEdit, 40);
    EXPECT_TRUE(held == 3260 || held == 3218 || held == 3197) << held;
    // Its neighbours stay free.
    EXPECT_EQ(arcLockedRecordOp(onRecord(3), kRecordEdit, 40), 0);
    // The edit of record 3 must end here, because the same recordset is moved to record 2 below.
    EXPECT_EQ(arcLockedRecordOp(active().Images(), kRecordCancel, 40), 0);
    orvtest::writeFile(release, "");
    // pclose waits for the helper to exit, so its lock is gone before the row is tried again.
    pclose(locker);
    EXPECT_EQ(arcLockedRecordOp(onRecord(2), kRecordEdit, 40), 0) << "free again";
    dbCancelUpdate(active().Images());
}

TEST_F(RecordLock, TheInsertionRecordIsReadSetAndCleared) {
    ASSERT_EQ(dbInsertionRecord(-2), -1) << "none while nothing is inserted";
    // Each call returns the value held before it: setting 12 gives -1, and clearing with -1 gives
    // 12.
    EXPECT_EQ(dbInsertionRecord(12), -1);
    EXPECT_EQ(dbInsertionRecord(-2), 12) << "-2 only reads";
    EXPECT_EQ(dbInsertionRecord(-3), 12) << "values below -1 only read";
    EXPECT_EQ(dbInsertionRecord(-1), 12);
    EXPECT_EQ(dbInsertionRecord(-2), -1) << "-1 clears";
    // An insertion leaves none behind.
    const WORD image = imgAlloc(16, 12, 1);
    std::filesystem::create_directories(folder("images"));
    acceptNewVolume();
    int id = -1;
    ASSERT_EQ(arcFileBuffer(&active(), image, "new", &id), 0);
    // SetUp made records 1 to 3, so the new one gets 4.
    EXPECT_EQ(id, 4);
    EXPECT_EQ(dbInsertionRecord(-2), -1);
    imgFree(image);
}

}  // namespace
