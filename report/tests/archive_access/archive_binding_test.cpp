// The report's binding to the image database module, against a stand-in
// of the module loaded by name: results mapped to report errors, a failed
// or cut image path never taken as a path, exports the module lacks.
#include "image_database.h"
#include "rep_util.h"
#include "report_fixture.h"

#include "../../../archive/include/archive/links.h"
#include "../../../archive/include/archive/selection.h"

#include <cstring>

using namespace reptest;

namespace {

class ArchiveBinding : public ::testing::Test {
protected:
    void SetUp() override { loadImageDatabaseModule(); }
    static void setImagePath(const char* path, int result) {
        using Set = void (*)(const char*, int);
        standIn<Set>("standInSetImagePath")(path, result);
    }
};

// The path has 17 characters and needs 18 bytes with its terminator, so size 17 must fail and 18
// must succeed.
TEST_F(ArchiveBinding, ImagePathOnlyWhenTheModuleAnswersZeroWithTheWholePath) {
    const struct {
        const char* path;
        int moduleResult;
        int size;
        int error;
        const char* got;
    } cases[] = {
        {"/lab/images/a.tif", 0, 260, 0, "/lab/images/a.tif"},
        {"", -1, 260, 1025, ""},                     // no archive: the module's negative code
        {"/lab/images/a.tif", -1404, 260, 1025, ""},  // any code but 0 is a failure
        {"/lab/images/a.tif", 0, 8, 1025, ""},        // a path that does not fit is no path
        {"/lab/images/a.tif", 0, 17, 1025, ""},       // no room for the end of the text
        {"/lab/images/a.tif", 0, 18, 0, "/lab/images/a.tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.moduleResult) + " " + std::to_string(c.size));
        setImagePath(c.path, c.moduleResult);
        char buffer[260];
        // Filling the buffer with 'x' shows that a failed call writes an empty text itself,
        // instead of leaving the buffer as it was.
        std::memset(buffer, 'x', sizeof buffer);
        // The size is passed by pointer, so each case gets its own copy and the table stays
        // constant.
        int size = c.size;
        EXPECT_EQ(CRepUtil::DbGetImagePath(buffer, &size, 5000), c.error);
        EXPECT_STREQ(buffer, c.got);
    }
    int size = 0;
    char buffer[4] = "";
    EXPECT_EQ(CRepUtil::DbGetImagePath(buffer, &size, 5000), 1025) << "no room at all";
    EXPECT_EQ(CRepUtil::DbGetImagePath(nullptr, &size, 5000), 1025);
}

// The caller can ask first with HasDbGetFieldValue; calling the absent export anyway raises an
// error that carries its own location.
TEST_F(ArchiveBinding, ExportsTheModuleLacksRaise1042) {
    char buffer[260] = "";
    EXPECT_EQ(CRepUtil::HasDbGetFieldValue(), 0);
    const Raised value = raisedBy([&] { CRepUtil::DbGetFieldValue(3, buffer, sizeof buffer); });
    EXPECT_EQ(value.error, 1042);
    EXPECT_EQ(value.location, 5070142);
}

TEST_F(ArchiveBinding, HandlesAndActiveDatabase) {
    ImageDatabase db;
    db.Make(2);
    HDBDATABASE database = 0;
    HDBRECORDSET recordset = 0;
    HDBWORKSPACE workspace = 0;
    HDBENGINE engine = 0;
    // With no active database, DbGetHandles raises an error while DbGetActiveDatabase returns a
    // code. The id starts as "x" to show that the failing call empties it.
    db.Activate(nullptr);
    const Raised refused = raisedBy([&] { CRepUtil::DbGetHandles(&database, &recordset, &workspace, &engine); });
    EXPECT_EQ(refused.error, 1044) << "no image database is open";
    EXPECT_EQ(refused.location, 5070023);
    EXPECT_EQ(refused.text, repLoadString(3003));
    char id[10] = "x", path[512] = "x";
    EXPECT_EQ(CRepUtil::DbGetActiveDatabase(id, sizeof id, path, sizeof path), 1055);
    EXPECT_STREQ(id, "");

    db.Activate();
    EXPECT_EQ(CRepUtil::DbGetHandles(&database, &recordset, &workspace, &engine), 0);
    EXPECT_EQ(database, db.database);
    EXPECT_EQ(recordset, db.images);
    EXPECT_EQ(workspace, db.workspace);
    EXPECT_EQ(engine, db.engine);
    EXPECT_EQ(CRepUtil::DbGetActiveDatabase(id, sizeof id, path, sizeof path), 0);
    // The id has 8 characters and needs 9 bytes with its terminator, so the size 8 used below is
    // one byte short.
    EXPECT_STREQ(id, "Z00LAB51");
    EXPECT_EQ(path, db.path);
    // The module fills nothing when a text does not fit, and says 1.
    EXPECT_EQ(CRepUtil::DbGetActiveDatabase(id, 8, path, sizeof path), 1055);
    EXPECT_EQ(CRepUtil::DbGetActiveDatabase(id, sizeof id, path, 5), 1055);
}

TEST_F(ArchiveBinding, DatabaseLinkAndSelectionWalk) {
    tagDBLINK link{};
    EXPECT_EQ(CRepUtil::DbGetImageDatabaseLink(7, &link, sizeof link), 0);
    // A member of a packed record may be misaligned and cannot be bound to the reference that
    // EXPECT_EQ takes, so it is copied first.
    const uint32_t linkedRecord = link.recordId;  // a packed record
    EXPECT_EQ(linkedRecord, 5000u);
    EXPECT_EQ(CRepUtil::DbGetImageDatabaseLink(8, &link, sizeof link), 1076) << "an image without a link";

    using SetSelection = void (*)(const int*, int);
    const int ids[] = {5000, 5001};
    standIn<SetSelection>("standInSetSelection")(ids, 2);
    tagDBSELREC record{};
    uintptr_t walk = 0;
    // The first call delivers record 5000 and a walk handle, which the following calls need until
    // the walk is closed.
    ASSERT_EQ(CRepUtil::DbGetFirstSelectedRecord(&walk, &record, 0), 0);
    EXPECT_NE(walk, 0u);
    EXPECT_EQ(record.recordId, 5000);
    int more = -1;
    EXPECT_EQ(CRepUtil::DbGetNextSelectedRecord(&more, walk, &record), 0);
    // The flag tells whether this call delivered a record, not whether another follows: 1 comes
    // with the last record, 5001, and 0 on the call after it.
    EXPECT_EQ(more, 1);
    EXPECT_EQ(record.recordId, 5001);
    EXPECT_EQ(CRepUtil::DbGetNextSelectedRecord(&more, walk, &record), 0);
    EXPECT_EQ(more, 0) << "the end";
    EXPECT_EQ(CRepUtil::DbGetNextSelectedRecord(nullptr, walk, &record), 0) << "the flag is optional";
    EXPECT_EQ(CRepUtil::DbGetSelectedRecordClose(walk), 0);
    // A walk handle of 0 is refused with a code, not raised as an error.
    EXPECT_EQ(CRepUtil::DbGetSelectedRecordClose(0), 1001);

    // The count 0 makes the selection empty although the array still holds two ids.
    standIn<SetSelection>("standInSetSelection")(ids, 0);
    walk = 0;
    EXPECT_EQ(CRepUtil::DbGetFirstSelectedRecord(&walk, &record, 0), 1001) << "nothing selected";
    // The handle stays 0 after the failure, so there is no walk to close.
    EXPECT_EQ(walk, 0u);
}

}  // namespace
