// A workbench without the image database module: every operation that
// must reach it raises error 1042 at its own location, the selection walk
// answers 1042 quietly, and the record reader stays closed.
#include "archive_record_reader.h"
#include "rep_util.h"
#include "report_fixture.h"

using namespace reptest;

// Each wrapper in the table runs through raisedBy, which turns the raised error into values to
// compare, while the selection calls are checked by their return code. The reader comes last, to
// show that a failed open passes the binding's error on and leaves it unusable. All of this holds
// only while Archive.dlx is not loaded, so that is asserted first.
TEST(ArchiveModuleMissing, BindingRaisesOrAnswers1042) {
    ASSERT_EQ(GetModuleHandle("Archive.dlx"), nullptr) << "this program never loads the module";
    char buffer[260] = "";
    int size = sizeof buffer;
    HDBDATABASE database = 0;
    const struct {
        const char* what;
        std::function<void()> call;
        long location;
    } raising[] = {
        {"handles", [&] { CRepUtil::DbGetHandles(&database, nullptr, nullptr, nullptr); }, 5070021},
        {"image path", [&] { CRepUtil::DbGetImagePath(buffer, &size, 5000); }, 5070041},
        {"documents", [&] { CRepUtil::DbGetDocumentPath(buffer, &size, 5000); }, 5070121},
        {"link", [&] { CRepUtil::DbGetImageDatabaseLink(1, nullptr, 538); }, 5070141},
        {"active", [&] { CRepUtil::DbGetActiveDatabase(buffer, 10, buffer, 260); }, 5070061},
        {"field value", [&] { CRepUtil::DbGetFieldValue(3, buffer, sizeof buffer); }, 5070141},
    };
    for (const auto& r : raising) {
        const Raised raised = raisedBy(r.call);
        EXPECT_EQ(raised.error, 1042) << r.what;
        // The link and field value rows share location 5070141, so only the row's name in the
        // message tells them apart.
        EXPECT_EQ(raised.location, r.location) << r.what;
        EXPECT_NE(raised.text.find("image database module"), std::string::npos) << raised.text;
    }
    uintptr_t walk = 0;
    int more = 0;
    EXPECT_EQ(CRepUtil::DbGetFirstSelectedRecord(&walk, nullptr, 0), 1042);
    EXPECT_EQ(CRepUtil::DbGetNextSelectedRecord(&more, walk, nullptr), 1042);
    EXPECT_EQ(CRepUtil::DbGetSelectedRecordClose(walk), 1042);
    // This query answers 0 instead of raising, unlike DbGetFieldValue in the table above.
    EXPECT_EQ(CRepUtil::HasDbGetFieldValue(), 0);

    CZylArchiveRecordReader reader;
    const Raised opened = raisedBy([&] { reader.OpenRecords({5000, 5001}); });
    EXPECT_EQ(opened.error, 1042);
    // The same location as the "handles" row: opening fails while fetching the database handles.
    EXPECT_EQ(opened.location, 5070021);
    EXPECT_FALSE(reader.IsOpen());
    std::string text;
    // Reading after the failed open raises at a location different from those in the table.
    EXPECT_EQ(raisedBy([&] { reader.GetFieldValue(5, 4, "", &text, 0); }).location, 5040021);
}
