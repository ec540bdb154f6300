// The host hook raised around an image insertion that a handler takes
// over: what a joined handler sees, and what its answers leave behind.
#include <filesystem>
#include <vector>

#include "archive/insertion.h"
#include "archive_fixture.h"
#include "commands.h"
#include "hosa/hooks.h"
#include "kpx/buffers.h"

namespace {

namespace fs = std::filesystem;

// What the joined handler saw, and how it answers.
struct Seen {
    std::vector<tagARCINSERTHOOK> calls;
    LRESULT takes = 1;  // the answer to phase 1
    int keep = 1;       // the answer it writes in phase 0
};
Seen g_seen;
HHOSAHOOK g_joined = nullptr;

LRESULT CALLBACK onInsertion(LPARAM argument) {
    auto* record = reinterpret_cast<tagARCINSERTHOOK*>(argument);
    g_seen.calls.push_back(*record);
    if (record->phase == 0) record->answer = g_seen.keep;
    menuCallNextHook(g_joined, argument);
    return record->phase == 1 ? g_seen.takes : 1;
}

class InsertionHook : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        menuInitHook(ARC_HOOK_INSERTION, nullptr);  // as the module defines it
        g_seen = Seen{};
        createArchive("Hooked");
        image = imgAlloc(32, 24, 1);
        // Its first record makes the archive's first volume.
        acceptNewVolume();
        ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string("first")}), 1);
    }
    void TearDown() override {
        if (g_joined) menuRemoveHook(g_joined);
        g_joined = nullptr;
        menuExitHook(ARC_HOOK_INSERTION);
        imgFree(image);
        ArchiveTest::TearDown();
    }
    void join() { g_joined = menuSetHook(ARC_HOOK_INSERTION, &onInsertion); }
    // Command 3456 as the user gives it (the dialog flag with the image).
    LRESULT insertAsked() { return runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string("asked")}, 1); }
    static size_t imageFiles() {
        size_t n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder("images")))
            n += entry.is_regular_file() && entry.path().extension() == ".tif";
        return n;
    }
    WORD image = 0xFFFF;
};

TEST_F(InsertionHook, AHandlerSeesBothPhasesAndKeepsTheRecord) {
    join();
    ASSERT_EQ(insertAsked(), 1);
    ASSERT_EQ(g_seen.calls.size(), 2u);
    EXPECT_EQ(g_seen.calls[0].phase, 1);
    EXPECT_EQ(g_seen.calls[0].recordId, 0);
    EXPECT_EQ(g_seen.calls[1].phase, 0);
    EXPECT_EQ(g_seen.calls[1].recordId, 2);
    EXPECT_EQ(g_seen.calls[1].answer, 0) << "the record comes to the handler zeroed";
    CArcDoc& doc = active();
    EXPECT_EQ(doc.RecordCount(), 2);
    EXPECT_EQ(doc.GetCurrentRecordId(1), 2) << "the new record is current";
    EXPECT_EQ(imageFiles(), 2u);
    EXPECT_EQ(sqliteShell(folder("db") + "/Hooked_Thumbs1.ort", "select count(*) from Thumbnails1"), "2\n");
}

TEST_F(InsertionHook, ARecordTheHandlerDoesNotKeepGoesWithItsFiles) {
    g_seen.keep = 0;
    join();
    EXPECT_EQ(insertAsked(), 2);
    ASSERT_EQ(g_seen.calls.size(), 2u);
    EXPECT_EQ(g_seen.calls[1].recordId, 2);
    EXPECT_EQ(active().RecordCount(), 1);
    EXPECT_EQ(imageFiles(), 1u);
    EXPECT_EQ(sqliteShell(folder("db") + "/Hooked_Records.orr", "select \"Record Name\" from images"), "first\n");
    EXPECT_EQ(sqliteShell(folder("db") + "/Hooked_Thumbs1.ort", "select RecordID from Thumbnails1"), "1\n");
}

TEST_F(InsertionHook, WithoutATakerTheRecordEntryDialogDecides) {
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "a handler that declines" : "no handler");
        const auto before = active().RecordCount();
        g_seen = Seen{};
        g_seen.takes = 0;
        if (joined) join();
        // The user cancels the record-entry dialog: no record.
        answerEachDialog = [](HWND) { return IDCANCEL; };
        EXPECT_EQ(insertAsked(), 0);
        answerEachDialog = nullptr;
        EXPECT_EQ(g_seen.calls.size(), joined ? 1u : 0u) << "only phase 1";
        EXPECT_EQ(active().RecordCount(), before);
        EXPECT_EQ(dbInsertionRecord(-2), -1);
    }
}

TEST_F(InsertionHook, AMacroGivingTheValuesInsertsWithoutTheHook) {
    join();
    EXPECT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string("played")}), 1);
    EXPECT_TRUE(g_seen.calls.empty());
    EXPECT_EQ(active().RecordCount(), 2);
}

}  // namespace
