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

// Records added and changed through another connection of the record
// database are seen once the records are queried again (the record count
// read at the open holds till then), in the sort order set since.
TEST_F(RecordCache, ChangesOfAnotherConnectionAreSeenAfterARequery) {
    CArcDoc& doc = active();
    HDBDATABASE other = 0;
    ASSERT_EQ(dbOpenDatabase(&other, doc.Workspace(), doc.Paths().GetRecordDbFile().c_str(), 0, 0, ";PWD="), 0);
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, other, "images", 2, 640), 0);
    const std::string name = doc.GetFieldName(10, true), size = doc.GetFieldName(15, true);
    for (int i = 421; i <= 425; ++i)
        ASSERT_EQ(dbSetFields(rs, 1, name.c_str(), ("record " + std::to_string(i)).c_str(), size.c_str(), 100 + i,
                              nullptr),
                  0);
    int found = 0;
    ASSERT_EQ(dbFindFirst(rs, "[Record ID] = 2", &found), 0);
    ASSERT_TRUE(found);
    ASSERT_EQ(dbSetFields(rs, 0, name.c_str(), "renamed elsewhere", nullptr), 0);
    dbCloseRecordset(rs);
    dbCloseDatabase(other);
    EXPECT_EQ(doc.RecordCount(), 420);

    ASSERT_EQ(doc.RequeryKeepCurrent(), 0);
    EXPECT_EQ(doc.RecordCount(), 425);
    const VARIANT& renamed = doc.CacheValue(1, doc.FindFieldIndex(10));
    ASSERT_EQ(renamed.vt, VT_BSTR);
    EXPECT_STREQ(renamed.bstrVal, "renamed elsewhere");

    // Largest file first: the records added elsewhere (sizes 525 down to
    // 521; their ids are the other connection's counter numbers).
    const std::string section = "Archive " + doc.ArchiveId();
    appWriteProfileString(section.c_str(), "SortOrder", "15,0", 1);
    doc.SetSortClause(doc.BuildSortClause());
    ASSERT_TRUE(doc.Requery(nullptr, false));
    EXPECT_EQ(doc.RecordCount(), 425);
    for (int row = 0; row < 5; ++row) {
        const VARIANT& size = doc.CacheValue(row, doc.FindFieldIndex(15));
        EXPECT_EQ(size.vt == VT_I4 ? size.lVal : -1, 525 - row) << row;
    }
    appWriteProfileString(section.c_str(), "SortOrder", "", 1);
}
