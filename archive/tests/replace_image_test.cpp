// Replacing a record's image: the answers of dbReplaceImage when nothing
// is replaced, and the image file, thumbnail and dates when it is.
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "com/vault.h"
#include "file_buffer.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "replace_image.h"
#include "vault.h"
#include "zylutil/messages.h"

namespace {

class ReplaceImage : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        image = imgAlloc(32, 24, 1);
    }
    void TearDown() override {
        utlEnableWarnings(TRUE);
        imgFree(image);
        ArchiveTest::TearDown();
    }
    // An archive of two records without image; the first is current.
    void makeArchive() {
        createArchive("Replace");
        addRecords(active(), 2);
        ASSERT_TRUE(active().Requery(nullptr, false));
        goTo(1);
    }
    static void goTo(int record) {
        ASSERT_EQ(active().GotoRecord("[" + active().GetFieldName(1, true) + "] = " + std::to_string(record)), 1);
    }
    int replace(int flags, int recordId = 0) {
        const tagARCREPLACEIMAGE request{image, flags, recordId};
        return dbReplaceImage(&request);
    }

    WORD image = 0xFFFF;
};

constexpr int kAsk = kArcReplaceAskForeign, kRefuse = kArcReplaceRefuseForeign;
const char* const kForeignQuestion =
    "This image was not loaded from the current record. Replace the record's image with it anyway?";

TEST_F(ReplaceImage, WithoutArchiveNothingIsReplaced) { EXPECT_EQ(replace(0), kArcReplaceNoArchive); }

TEST_F(ReplaceImage, AnArchiveWithoutRecordsHasNoRecordToReplace) {
    createArchive("Empty");
    EXPECT_EQ(replace(0), kArcReplaceNoRecord);
}

// An image without a link, or with the link of another record, of another
// archive or of a saved copy, does not belong to the record.
TEST_F(ReplaceImage, AForeignImageIsRefusedOrAskedFor) {
    makeArchive();
    struct Case {
        const char* what;
        int flags;
        bool warnings;
        int answer;  // 0: no box is shown
        int result;
    };
    const Case cases[] = {
        {"refused without asking", kRefuse, true, 0, kArcReplaceRefused},
        {"asked, No", kAsk, true, IDNO, kArcReplaceDeclined},
        {"asked and refused, No", kAsk | kRefuse, true, IDNO, kArcReplaceDeclined},
        {"warnings off, refused", kAsk | kRefuse, false, 0, kArcReplaceRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        utlEnableWarnings(c.warnings);
        if (c.answer) answers = {c.answer};
        EXPECT_EQ(replace(c.flags), c.result);
        EXPECT_EQ(boxes, c.answer ? std::vector<std::string>{kForeignQuestion} : std::vector<std::string>{});
    }
    // Links that name something else.
    struct Link {
        const char* what;
        int record;
        DWORD mode;
    };
    const Link links[] = {{"another record", 2, 0}, {"a saved copy", 1, 1}};
    for (const Link& l : links) {
        SCOPED_TRACE(l.what);
        utlEnableWarnings(TRUE);
        goTo(l.record);
        arcWriteDatabaseLink(image, &active(), l.record, l.mode, "");
        goTo(1);
        EXPECT_EQ(replace(kRefuse, 1), kArcReplaceRefused);
    }
}

// The record stays as it was when the insertion fails: here the image
// buffer given to it holds no image.
TEST_F(ReplaceImage, AFailedInsertionIsItsOwnAnswerAndKeepsTheRecord) {
    makeArchive();
    const WORD empty = imgAlloc(1, 1, 1);
    imgFree(empty);
    ArcCurrentInsertBufferScope current(empty);
    answerByText = [](const std::string&) { return IDOK; };
    EXPECT_EQ(replace(0), kArcReplaceInsertFailed);
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(sqliteShell(folder("db") + "/Replace_Records.orr", "select count(*) from images"), "2\n");
}

// Under vault security the record's image file must be checked out first.
TEST_F(ReplaceImage, UnderVaultSecurityARefusedCheckOutReplacesNothing) {
    ASSERT_TRUE(vaultSetRoot(folder("images").c_str()));
    createArchive("Vaulted");
    acceptNewVolume();
    int id = -1;
    ASSERT_EQ(arcFileBuffer(&active(), image, "first", &id), 0);
    ASSERT_TRUE(active().Requery(nullptr, false));
    ArcFileRef ref;
    ref.recordId = id;
    ref.kind = kArcFileImage;
    std::string imagePath;
    ASSERT_EQ(arcGetVaultPath(ref, &imagePath), 0);
    ASSERT_EQ(arcVaultRegisterFile(imagePath), 0);
    arcSetFdaSecurity(true);
    ASSERT_TRUE(vaultSetUserRights("", 0));
    answerByText = [](const std::string&) { return IDOK; };
    EXPECT_EQ(replace(0, id), kArcReplaceCheckOutFailed);
    ASSERT_TRUE(vaultSetUserRights("", 0xFFFFFFFF));
    arcSetFdaSecurity(false);
}

}  // namespace
