// The curves adjustment's pixel operation on rows and its settings file
// reader and writer: the worked pixel cases, short tables, and
// hostile files refused before anything is read for a count.
#include <zylutil/file_layer.h>

#include "curves_file.h"
#include "curves_formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace curves_file {

using pixutil::CurvePoint;
using Points = std::vector<CurvePoint>;

// Both ends are included, so the defaults give 256 entries and the range 50 to 200 gives 151. Each
// point carries its own x, which lets a table start above 0.
Points tableOf(const std::function<int(int)>& curve, int first = 0, int last = 255) {
    Points table;
    for (int x = first; x <= last; ++x)
        table.push_back(CurvePoint{x, curve(x)});
    return table;
}

// The view is built from the vector's own data pointer, so the vector must outlive it and must not
// grow while the view is in use.
pixutil::CurveTable view(const Points& table) { return {table.data(), unsigned(table.size())}; }

const Points kIdentity = tableOf([](int x) { return x; });

struct PixelCase {
    const char* what;
    std::function<int(int)> intensity, red, green, blue;
    BYTE rgbIn[3], rgbOut[3];
};

TEST(CurvesFormula, AppliesTheIntensityCurveThenEachChannelsOwn) {
    const auto same = [](int x) { return x; };
    const auto doubled = [](int x) { return std::min(2 * x, 255); };
    const auto to40 = [](int x) { return x == 0 ? 40 : x; };
    const auto inverted = [](int x) { return 255 - x; };
    // Colours are listed as red, green, blue. With the doubled intensity, 200 would become 400 and
    // ends at 255, while 100 becomes 200. The case with red inverted as well fixes the order: 200
    // goes to 255 first and the red curve then turns that into 0.
    const PixelCase cases[] = {
        {"intensity doubled", doubled, same, same, same, {200, 100, 0}, {255, 200, 0}},
        {"black lifted to grey", to40, same, same, same, {0, 0, 0}, {40, 40, 40}},
        {"intensity kept where the curve keeps it", to40, same, same, same, {30, 60, 90}, {30, 60, 90}},
        {"red inverted", same, inverted, same, same, {10, 20, 30}, {245, 20, 30}},
        {"green inverted", same, same, inverted, same, {10, 20, 30}, {10, 235, 30}},
        {"blue inverted", same, same, same, inverted, {10, 20, 30}, {10, 20, 225}},
        {"red after the intensity", doubled, inverted, same, same, {200, 100, 0}, {0, 200, 0}},
        {"all at identity", same, same, same, same, {1, 2, 3}, {1, 2, 3}},
    };
    for (const PixelCase& c : cases) {
        // The four tables are kept in a named array so that the views passed to the formula point
        // at live data until the last check of the loop.
        const Points tables[] = {tableOf(c.intensity), tableOf(c.red), tableOf(c.green), tableOf(c.blue)};
        const pixutil::CurvesFormula formula({view(tables[0]), view(tables[1]), view(tables[2]), view(tables[3])});
        // A row holds its bytes as blue, green, red, so the case's colours are swapped here and
        // swapped back in the checks below.
        BYTE pixel[3] = {c.rgbIn[2], c.rgbIn[1], c.rgbIn[0]};
        formula.applyToRow(pixel, 1);
        EXPECT_EQ(pixel[2], c.rgbOut[0]) << c.what;
        EXPECT_EQ(pixel[1], c.rgbOut[1]) << c.what;
        EXPECT_EQ(pixel[0], c.rgbOut[2]) << c.what;
    }
}

TEST(CurvesFormula, AShortTableCountsAsChangedAndHoldsItsEndsOutside) {
    // Every entry maps x to itself, yet the table covers just 50 to 200. It still counts as a
    // change, because inputs below 50 become 50 and inputs above 200 become 200.
    const Points shortIdentity = tableOf([](int x) { return x; }, 50, 200);
    EXPECT_TRUE(pixutil::curveTableChanged(view(shortIdentity)));
    EXPECT_FALSE(pixutil::curveTableChanged(view(kIdentity)));
    const auto lookup = pixutil::curveLookup(view(shortIdentity));
    EXPECT_EQ(lookup[0], 50);
    EXPECT_EQ(lookup[49], 50);
    EXPECT_EQ(lookup[120], 120);
    EXPECT_EQ(lookup[255], 200);

    // The tables go in as intensity, red, green, blue, so the short one is the red curve. Red 7
    // lies below its first x and is raised to 50.
    const pixutil::CurvesFormula formula({view(kIdentity), view(shortIdentity), view(kIdentity), view(kIdentity)});
    EXPECT_TRUE(formula.changesAnything());
    BYTE pixel[3] = {7, 7, 7};
    formula.applyToRow(pixel, 1);
    EXPECT_EQ(pixel[2], 50);
}

TEST(CurvesFormula, IdentityCurvesChangeNothing) {
    const pixutil::CurvesFormula formula({view(kIdentity), view(kIdentity), view(kIdentity), view(kIdentity)});
    EXPECT_FALSE(formula.changesAnything());
}

TEST(CurvesFormula, TablesWhoseXLeavesTheirCountStayInside) {
    // Entries a file may hold: x far outside 0..255 and falling; y outside.
    const Points odd = {{-1000, -5}, {1000, 300}, {-7, 128}};
    const auto lookup = pixutil::curveLookup(view(odd));
    EXPECT_EQ(lookup[0], 128);  // index 1000 kept at the last entry
    EXPECT_EQ(lookup[255], 128);
    // An empty table acts as the identity, so 77 stays 77.
    EXPECT_EQ(pixutil::curveLookup(view(Points{}))[77], 77);
}

// ---- the settings file ----------------------------------------------------

void put(std::vector<BYTE>& out, int64_t value) {
    // Writes four bytes, lowest first, so 100 becomes 64 00 00 00 in hex. The unsigned cast keeps
    // the shift well defined for negative values, and -1 comes out as four FF bytes.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(BYTE(uint64_t(value) >> shift));
}

// One curve record is the version 100, then the table and then the control points, each as a count
// followed by x and y pairs. A full table with two control points takes 12 + 2048 + 16 = 2076
// bytes.
void putCurve(std::vector<BYTE>& out, const Points& table, const Points& controls) {
    put(out, 100);
    for (const Points* points : {&table, &controls}) {
        put(out, int64_t(points->size()));
        for (const CurvePoint& p : *points) {
            put(out, p.x);
            put(out, p.y);
        }
    }
}

const Points kEnds = {{0, 0}, {255, 255}};

// The result is 4 + 4 * 2076 = 8308 bytes long. The refusal cases damage copies of it one field at
// a time, so each case differs from a readable file in one respect.
std::vector<BYTE> identityFile() {
    std::vector<BYTE> file;
    put(file, 100);
    for (int curve = 0; curve < 4; ++curve)
        putCurve(file, kIdentity, kEnds);
    return file;
}

// New curves have no table yet: a table count of 0 marks a curve the reader
// did not replace.
struct Read {
    int result;
    pixutil::CBmpxCurve curves[4];
};

// Reads from memory through a file handle, so damaged input needs no file on disk. The caller's
// bytes stay alive until the handle is closed.
std::unique_ptr<Read> readBytes(const std::vector<BYTE>& bytes) {
    auto read = std::make_unique<Read>();
    const int handle = fileOpenReadBuffer(bytes.data(), DWORD(bytes.size()));
    read->result =
        pixutil::ReadCurvesFile(handle, {&read->curves[0], &read->curves[1], &read->curves[2], &read->curves[3]});
    fileDoClose(handle);
    return read;
}

// The offset of the first curve record's field `index` (0 version, 1 n).
constexpr size_t kFirstCurve = 4;

// The vector is taken by value, so the caller's bytes stay as they were. The four bytes from
// offset on must already exist, as nothing here checks the range.
std::vector<BYTE> withField(std::vector<BYTE> bytes, size_t offset, int64_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = BYTE(uint64_t(value) >> (8 * i));
    return bytes;
}

TEST(CurvesFile, ReadsAllFourCurvesAndCountsTheirBytes) {
    std::vector<BYTE> file;
    put(file, 100);
    // Covers x from 10 to 20, which is 11 entries, with y halved and rounded down. The unequal
    // record in second place shows that the reader finds the later curves by the counts it reads.
    const Points shortTable = tableOf([](int x) { return x / 2; }, 10, 20);
    const Points three = {{10, 5}, {15, 7}, {20, 10}};
    putCurve(file, kIdentity, kEnds);
    putCurve(file, shortTable, three);
    putCurve(file, kIdentity, kEnds);
    putCurve(file, kIdentity, kEnds);
    const auto read = readBytes(file);
    EXPECT_EQ(read->result, int(file.size()));
    // Each record has 12 bytes for its version and two counts, plus 8 for each point. That gives 4
    // + 3 * 2076 + 124 = 6356.
    EXPECT_EQ(read->result, 4 + 3 * (12 + 8 * 256 + 16) + (12 + 8 * 11 + 24));
    EXPECT_EQ(read->curves[1].TableCount(), 11u);
    EXPECT_EQ(read->curves[1].Table()[10].y, 10);
    EXPECT_EQ(read->curves[1].PointCount(), 3u);
    EXPECT_EQ(read->curves[1].Points()[1].x, 15);
    EXPECT_EQ(read->curves[3].TableCount(), 256u);
}

TEST(CurvesFile, RefusesForeignAndDamagedFilesBeforeReadingTheirCounts) {
    const std::vector<BYTE> good = identityFile();
    // These offsets follow the layout that putCurve writes: the table count is at 8, the control
    // count at 2060 and the second record at 2080. They must change together with that layout.
    const size_t tableCount = kFirstCurve + 4;
    const size_t controlCount = tableCount + 4 + 256 * 8;
    const size_t secondCurve = controlCount + 4 + 2 * 8;
    // The file is cut right after the table count, so no entry follows it. The result -2 shows
    // that the count itself is refused, whereas an allowed count with too few bytes behind it
    // gives -1.
    std::vector<BYTE> hugeTableInShortFile(good.begin(), good.begin() + long(tableCount + 4));
    hugeTableInShortFile = withField(hugeTableInShortFile, tableCount, 0x7FFFFFFF);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        // A value that is not allowed gives -2 and data that ends too early gives -1, but an empty
        // file counts as foreign and gives -2.
        int result;
        // How many leading curves are replaced before the reader stops. A good first curve stays
        // replaced when the second one fails.
        int curvesRead;
    } cases[] = {
        {"empty", {}, -2, 0},
        {"file version 101", withField(good, 0, 101), -2, 0},
        {"curve version 99", withField(good, kFirstCurve, 99), -2, 0},
        {"257 table entries", withField(good, tableCount, 257), -2, 0},
        {"a huge table count in a short file", hugeTableInShortFile, -2, 0},
        {"a negative table count", withField(good, tableCount, -1), -2, 0},
        {"257 control points", withField(good, controlCount, 257), -2, 0},
        {"a table count beyond the file", std::vector<BYTE>(good.begin(), good.begin() + long(tableCount + 4 + 80)), -1, 0},
        {"control points beyond the file", std::vector<BYTE>(good.begin(), good.begin() + long(controlCount + 4 + 8)), -1, 0},
        {"ends after the first curve", std::vector<BYTE>(good.begin(), good.begin() + long(secondCurve + 2)), -1, 1},
        {"one control point", withField(good, controlCount, 1), -2, 0},
        {"control points out of order", withField(good, controlCount + 4, 255), -2, 0},
        {"a control point above 255", withField(good, controlCount + 4 + 12, 256), -2, 0},
        {"a table entry below 0", withField(good, tableCount + 4 + 4, -1), -2, 0},
        {"second curve of another version", withField(good, secondCurve, 101), -2, 1},
    };
    for (const auto& c : cases) {
        const auto read = readBytes(c.bytes);
        EXPECT_EQ(read->result, c.result) << c.what;
        // A curve is replaced once its whole record has passed. With the control points cut off,
        // the first table is complete in the file, yet its curve keeps the count 0.
        for (int curve = 0; curve < 4; ++curve)
            EXPECT_EQ(read->curves[curve].TableCount(), curve < c.curvesRead ? 256u : 0u)
                << c.what << ", curve " << curve;
    }
}

TEST(CurvesFile, WritesWhatItReadsByteForByte) {
    const std::vector<BYTE> good = identityFile();
    const auto read = readBytes(good);
    ASSERT_EQ(read->result, int(good.size()));

    const std::string path = (std::filesystem::temp_directory_path() / "curves_file_test.flc").string();
    const int handle = fileDoOpen(path.c_str(), FILE_WRITE);
    ASSERT_NE(handle, -1);
    const int written =
        pixutil::WriteCurvesFile(handle, {&read->curves[0], &read->curves[1], &read->curves[2], &read->curves[3]});
    fileDoClose(handle);
    EXPECT_EQ(written, int(good.size()));

    // The buffer is one byte longer than the expected file, so a writer that adds bytes at the end
    // is noticed. The vector is then cut to the number of bytes really read.
    std::vector<BYTE> back(good.size() + 1);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    back.resize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
    std::filesystem::remove(path);
    EXPECT_EQ(back, good);
}

}  // namespace curves_file
