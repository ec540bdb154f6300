// The record cache on an archive of more than 300 records, its sort order
// and filters.
#include "archive_fixture.h"
#include "commands.h"
#include "zylutil/profile.h"

namespace {

class RecordCache : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Cache");
        addRecords(active(), 420);
        ASSERT_TRUE(active().Requery(nullptr, false));
        ASSERT_EQ(active().RecordCount(), 420);
    }
    // The record id cached in a row: records are sorted by id, so the
    // record at position p has the id p + 1.
    int cachedId(int row) {
        CArcDoc& doc = active();
        const VARIANT& v = doc.CacheValue(row, doc.FindFieldIndex(1));
        return v.vt == VT_I4 ? static_cast<int>(v.lVal) : -1;
    }
    // Checks that the window holds rows positions top .. top + rows - 1.
    void expectWindow(int top, int rows) {
        CArcDoc& doc = active();
        EXPECT_EQ(doc.CacheTop(), top);
        ASSERT_EQ(doc.CachedRows(), rows);
        for (int row = 0; row < rows; ++row) ASSERT_EQ(cachedId(row), top + row + 1) << "row " << row;
    }
};

}  // namespace

TEST_F(RecordCache, WindowsMoveAndReloadAsTheTableSays) {
    CArcDoc& doc = active();
    expectWindow(0, 72);

    struct Case {
        int first, last;  // the window loaded first (noCentre)
        int ensure;       // the position asked for
        bool moved;
        int top, rows;    // the window afterwards
    };
    const Case cases[] = {
        {100, 243, 300, true, 172, 144},  // scroll forward: 72 dropped, 244..315 read
        {100, 199, 250, true, 128, 144},  // 28 dropped, kept rows move to 0..71
        {100, 199, 271, true, 128, 144},  // 271 - 199 = 72: still a scroll
        {100, 199, 272, true, 237, 72},   // one further: reload centred on 272
        {100, 171, 50, true, 28, 144},    // scroll backward by 72
        {100, 171, 10, true, 0, 72},      // too far back: reload at 0
        {100, 171, 120, false, 100, 72},  // inside: nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.first) + ".." + std::to_string(c.last) + ", ensure " +
                     std::to_string(c.ensure));
        ASSERT_TRUE(doc.CacheLoadWindow(c.first, c.last, true));
        EXPECT_EQ(doc.CacheEnsureRecord(c.ensure), c.moved);
        expectWindow(c.top, c.rows);
    }
    ASSERT_TRUE(doc.CacheLoadWindow(10, 400, false));
    expectWindow(10, 144);
    ASSERT_TRUE(doc.CacheLoadWindow(380, 380, false));
    expectWindow(345, 72);
    ASSERT_TRUE(doc.CacheLoadWindow(419, 419, true));
    expectWindow(419, 1);
}

TEST_F(RecordCache, SortProfileOrdersByTheValidKeys) {
    CArcDoc& doc = active();
    const std::string section = "Archive " + doc.ArchiveId();
    appWriteProfileString(section.c_str(), "SortOrder", "5,0,-1,1,7,1,9,0", 1);
    EXPECT_EQ(doc.BuildSortClause(), "order by [Width] desc, [Bits per Pixel], [Magnification] desc");
    appWriteProfileString(section.c_str(), "SortOrder", "0,1,15,0", 1);
    EXPECT_EQ(doc.BuildSortClause(), "order by [Record ID], [Image File Size] desc");

    // Sorted by the image file size (i % 7), descending, then by id.
    appWriteProfileString(section.c_str(), "SortOrder", "15,0,1,1", 1);
    CArcDoc::SetExclusiveRequest(true);
    arcCloseAllArchives();
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {folder("db") + "/Cache.oar", 1L}), 1);
    CArcDoc& again = active();
    EXPECT_EQ(again.SortClause(), "order by [Image File Size] desc, [Record ID]");
    const VARIANT& first = again.CacheValue(0, again.FindFieldIndex(1));
    EXPECT_EQ(first.lVal, 6) << "the first record of size 6 is record 6";
}

TEST_F(RecordCache, FilterWithoutMatchKeepsTheRecords) {
    CArcDoc& doc = active();
    answers = {IDOK};
    EXPECT_EQ(doc.ApplyFilter("[Record Name] = 'nothing'"), -1401);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No record matches the filter.");
    EXPECT_EQ(doc.RecordCount(), 420);
    expectWindow(0, 72);

    EXPECT_EQ(runCommand(&arcCmdFilter, {std::string("[Title] = 'c'")}), 1);
    EXPECT_EQ(doc.RecordCount(), 17) << "records 2, 28, 54 ... 418";
    EXPECT_EQ(cachedId(0), 2);
    EXPECT_EQ(doc.StatusText(4148), "Filter: [Title] = 'c'");

    // A clause is one condition: it cannot close the condition early or add
    // a statement.
    for (const char* bad : {"1=1) or (1=1", "[Title] = 'c'; delete from images", "(1=1"}) {
        answers = {IDOK};
        EXPECT_EQ(doc.ApplyFilter(bad), -1400) << bad;
        EXPECT_EQ(doc.RecordCount(), 17);
    }
    answers = {IDOK};
    EXPECT_EQ(doc.ApplyFilter("[Record Name] = 'a;b' or [Title] = ')'"), -1401) << "quoted texts may hold both";
}
