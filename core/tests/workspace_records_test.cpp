// Reading the entries of workspace files, which anyone may have edited:
// document keys, document records, monitor grids and image lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace_records.h"

namespace {

using zylmain::DocumentKey;
using zylmain::DocumentKeyKind;

TEST(WorkspaceRecords, DocumentKeys) {
    struct Case {
        const char* key;
        bool valid;
        WORD type;
        DocumentKeyKind kind;
        DWORD number;
    };
    const Case cases[] = {
        {"T3Path2", true, 3, DocumentKeyKind::Path, 2},
        {"T1TxtInfo12", true, 1, DocumentKeyKind::TextInfo, 12},
        {"t0pOS1", true, 0, DocumentKeyKind::Pos, 1},
        {"T65535Pos4294967295", true, 65535, DocumentKeyKind::Pos, 4294967295u},
        {"T65536Pos1", false, 0, DocumentKeyKind::Pos, 0},          // type at 16 bits
        {"T1Pos4294967296", false, 0, DocumentKeyKind::Pos, 0},     // number past 32 bits
        {"T1Path", false, 0, DocumentKeyKind::Pos, 0},              // no number
        {"TPath1", false, 0, DocumentKeyKind::Pos, 0},              // no type
        {"T1Size1", false, 0, DocumentKeyKind::Pos, 0},             // unknown kind
        {"T1Pos1x", false, 0, DocumentKeyKind::Pos, 0},             // trailing text
        {"ClientArea", false, 0, DocumentKeyKind::Pos, 0},
        {"", false, 0, DocumentKeyKind::Pos, 0},
    };
    for (const Case& c : cases) {
        DocumentKey key;
        ASSERT_EQ(zylmain::parseDocumentKey(c.key, key), c.valid) << c.key;
        if (!c.valid) continue;
        EXPECT_EQ(key.type, c.type) << c.key;
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.number, c.number) << c.key;
    }
}

TEST(WorkspaceRecords, RecordsByNumberWithTheirRules) {
    const std::vector<std::string> lines = {
        "ClientArea=800,600",
        "T1Path2=/data/notes.txt",
        "T1Pos2=1,10,20,410,320",
        "T1TxtInfo2=0,3,10,20",
        "T3Pos1=9,0,0,100,100",
        "T1Path1=/data/other.txt",      // another type for number 1: ignored
        "T1Pos3=1,2,3,4",               // a Pos needs five values
        "T1Path4=",                     // a Path needs a path
        "T1TxtInfo5=0,1,2",             // a TxtInfo needs four values
        "T2Pos6=1,-5,-6,99999999999,1",  // a value beyond 32 bits
        "T4Pos7=2,-10,-20,30,40",
    };
    const auto records = zylmain::parseDocumentRecords(lines);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].number, 1u);
    EXPECT_EQ(records[0].type, 3);
    EXPECT_TRUE(records[0].path.empty());
    EXPECT_EQ(records[0].state, 9u);
    EXPECT_EQ(records[1].number, 2u);
    EXPECT_EQ(records[1].path, "/data/notes.txt");
    EXPECT_TRUE(records[1].hasPos);
    EXPECT_EQ(records[1].rect.right, 410);
    EXPECT_TRUE(records[1].hasTextInfo);
    EXPECT_EQ(records[1].textInfo[1], 3u);
    EXPECT_EQ(records[1].textInfo[3], 20u);
    EXPECT_EQ(records[2].number, 7u);
    EXPECT_EQ(records[2].rect.left, -10);
    EXPECT_EQ(records[2].rect.top, -20);
}

TEST(WorkspaceRecords, MonitorGridAndImageList) {
    int columns = 0, rows = 0, views = 0;
    EXPECT_TRUE(zylmain::parseMonitorProps("2,3,6", columns, rows, views));
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(views, 6);
    EXPECT_FALSE(zylmain::parseMonitorProps("1,1", columns, rows, views));
    EXPECT_FALSE(zylmain::parseMonitorProps("", columns, rows, views));
    EXPECT_EQ(columns, 2) << "grid values default to 2";
    EXPECT_EQ(views, 0) << "the view count defaults to 0";
    EXPECT_FALSE(zylmain::parseMonitorProps("-1,2,3", columns, rows, views));

    struct Case {
        const char* text;
        int views;
        int items;
        std::vector<WORD> list;
    };
    const Case cases[] = {
        {"4,3,2,1", 4, 8, {4, 3, 2, 1}},
        {"4,3,2,1", 2, 8, {4, 3}},          // at most the view count
        {"0,9,2", 3, 8, {1, 1, 2}},         // 0 and numbers past the items become 1
        {"5,x,6", 3, 8, {5}},               // reading stops at what is no number
        {"", 4, 8, {}},
        {"1,2", 0, 8, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zylmain::parseImageList(c.text, c.views, c.items), c.list) << c.text;
    // Only the first 256 characters of a list are read.
    std::string longList;
    for (int i = 0; i < 200; ++i) longList += "1,";
    EXPECT_EQ(zylmain::parseImageList(longList.c_str(), 1000, 8).size(), 128u);
}

}  // namespace
