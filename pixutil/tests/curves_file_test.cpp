// The curves adjustment's pixel operation on rows and its settings file
// reader and writer: the worked pixel cases, short tables, masks, and
// hostile files refused before anything is read for a count.
#include <zylutil/file_layer.h>

#include "curves_file.h"
#include "curves_formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using pixutil::CurvePoints;
using pixutil::CurveRecord;

CurvePoints tableOf(const std::function<int(int)>& curve, int first = 0, int last = 255) {
    CurvePoints table;
    for (int x = first; x <= last; ++x)
        table.at[table.count++] = POINT{x, curve(x)};
    return table;
}

const CurvePoints kIdentity = tableOf([](int x) { return x; });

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
        const CurvePoints tables[] = {tableOf(c.intensity), tableOf(c.red), tableOf(c.green), tableOf(c.blue)};
        const pixutil::CurvesFormula formula({&tables[0], &tables[1], &tables[2], &tables[3]});
        BYTE pixel[3] = {c.rgbIn[2], c.rgbIn[1], c.rgbIn[0]};
        formula.applyToRow(pixel, 1);
        EXPECT_EQ(pixel[2], c.rgbOut[0]) << c.what;
        EXPECT_EQ(pixel[1], c.rgbOut[1]) << c.what;
        EXPECT_EQ(pixel[0], c.rgbOut[2]) << c.what;
    }
}

TEST(CurvesFormula, AShortTableCountsAsChangedAndHoldsItsEndsOutside) {
    const CurvePoints shortIdentity = tableOf([](int x) { return x; }, 50, 200);
    EXPECT_TRUE(pixutil::curveTableChanged(shortIdentity));
    EXPECT_FALSE(pixutil::curveTableChanged(kIdentity));
    const auto lookup = pixutil::curveLookup(shortIdentity);
    EXPECT_EQ(lookup[0], 50);
    EXPECT_EQ(lookup[49], 50);
    EXPECT_EQ(lookup[120], 120);
    EXPECT_EQ(lookup[255], 200);

    const pixutil::CurvesFormula formula({&kIdentity, &shortIdentity, &kIdentity, &kIdentity});
    EXPECT_TRUE(formula.changesAnything());
    BYTE pixel[3] = {7, 7, 7};
    formula.applyToRow(pixel, 1);
    EXPECT_EQ(pixel[2], 50);
}

TEST(CurvesFormula, IdentityCurvesChangeNothing) {
    const pixutil::CurvesFormula formula({&kIdentity, &kIdentity, &kIdentity, &kIdentity});
    EXPECT_FALSE(formula.changesAnything());
}

TEST(CurvesFormula, TablesWhoseXLeavesTheirCountStayInside) {
    // Entries a file may hold: x far outside 0..255 and falling; y outside.
    CurvePoints odd;
    odd.at[0] = POINT{-1000, -5};
    odd.at[1] = POINT{1000, 300};
    odd.at[2] = POINT{-7, 128};
    odd.count = 3;
    const auto lookup = pixutil::curveLookup(odd);
    EXPECT_EQ(lookup[0], 128);  // index 1000 kept at the last entry
    EXPECT_EQ(lookup[255], 128);
    CurvePoints empty;
    EXPECT_EQ(pixutil::curveLookup(empty)[77], 77);
}

TEST(CurvesFormula, TheMaskLimitsThePixelsChanged) {
    const CurvePoints inverted = tableOf([](int x) { return 255 - x; });
    const pixutil::CurvesFormula formula({&kIdentity, &inverted, &kIdentity, &kIdentity});
    const BYTE mask[] = {0, 255, 255};  // shorter than the row
    for (const bool invert : {false, true}) {
        BYTE row[12] = {};
        formula.applyToRow(row, 4, mask, 3, invert);
        const BYTE expected[] = {BYTE(invert ? 255 : 0), BYTE(invert ? 0 : 255), BYTE(invert ? 0 : 255), 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row[3 * i + 2], expected[i]) << "pixel " << i << " inverted " << invert;
    }
}

// ---- the settings file ----------------------------------------------------

void put(std::vector<BYTE>& out, int64_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(BYTE(uint64_t(value) >> shift));
}

void putCurve(std::vector<BYTE>& out, const CurvePoints& table, const CurvePoints& controls) {
    put(out, 100);
    put(out, table.count);
    for (unsigned i = 0; i < table.count; ++i) {
        put(out, table.at[i].x);
        put(out, table.at[i].y);
    }
    put(out, controls.count);
    for (unsigned i = 0; i < controls.count; ++i) {
        put(out, controls.at[i].x);
        put(out, controls.at[i].y);
    }
}

CurvePoints pointsOf(std::initializer_list<POINT> points) {
    CurvePoints out;
    for (const POINT& p : points)
        out.at[out.count++] = p;
    return out;
}

const CurvePoints kEnds = pointsOf({{0, 0}, {255, 255}});

std::vector<BYTE> identityFile() {
    std::vector<BYTE> file;
    put(file, 100);
    for (int curve = 0; curve < 4; ++curve)
        putCurve(file, kIdentity, kEnds);
    return file;
}

struct Read {
    int result;
    CurveRecord curves[4];
};

Read readBytes(const std::vector<BYTE>& bytes) {
    Read read;
    for (CurveRecord& c : read.curves)
        c.table.count = 99;  // marks a curve the reader did not replace
    const int handle = fileOpenReadBuffer(bytes.data(), DWORD(bytes.size()));
    read.result = pixutil::ReadCurvesFile(handle, {&read.curves[0], &read.curves[1], &read.curves[2], &read.curves[3]});
    fileDoClose(handle);
    return read;
}

// The offset of the first curve record's field `index` (0 version, 1 n).
constexpr size_t kFirstCurve = 4;

std::vector<BYTE> withField(std::vector<BYTE> bytes, size_t offset, int64_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = BYTE(uint64_t(value) >> (8 * i));
    return bytes;
}

TEST(CurvesFile, ReadsAllFourCurvesAndCountsTheirBytes) {
    std::vector<BYTE> file;
    put(file, 100);
    const CurvePoints shortTable = tableOf([](int x) { return x / 2; }, 10, 20);
    const CurvePoints three = pointsOf({{10, 5}, {15, 7}, {20, 10}});
    putCurve(file, kIdentity, kEnds);
    putCurve(file, shortTable, three);
    putCurve(file, kIdentity, kEnds);
    putCurve(file, kIdentity, kEnds);
    const Read read = readBytes(file);
    EXPECT_EQ(read.result, int(file.size()));
    EXPECT_EQ(read.result, 4 + 3 * (12 + 8 * 256 + 16) + (12 + 8 * 11 + 24));
    EXPECT_EQ(read.curves[1].table.count, 11u);
    EXPECT_EQ(read.curves[1].table.at[10].y, 10);
    EXPECT_EQ(read.curves[1].controls.count, 3u);
    EXPECT_EQ(read.curves[1].controls.at[1].x, 15);
    EXPECT_EQ(read.curves[3].table.count, 256u);
}

TEST(CurvesFile, RefusesForeignAndDamagedFilesBeforeReadingTheirCounts) {
    const std::vector<BYTE> good = identityFile();
    const size_t tableCount = kFirstCurve + 4;
    const size_t controlCount = tableCount + 4 + 256 * 8;
    const size_t secondCurve = controlCount + 4 + 2 * 8;
    std::vector<BYTE> hugeTableInShortFile(good.begin(), good.begin() + long(tableCount + 4));
    hugeTableInShortFile = withField(hugeTableInShortFile, tableCount, 0x7FFFFFFF);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int result;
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
        {"second curve of another version", withField(good, secondCurve, 101), -2, 1},
    };
    for (const auto& c : cases) {
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.result, c.result) << c.what;
        for (int curve = 0; curve < 4; ++curve)
            EXPECT_EQ(read.curves[curve].table.count, curve < c.curvesRead ? 256u : 99u)
                << c.what << ", curve " << curve;
    }
}

TEST(CurvesFile, WritesWhatItReadsByteForByte) {
    const std::vector<BYTE> good = identityFile();
    const Read read = readBytes(good);
    ASSERT_EQ(read.result, int(good.size()));

    const std::string path = (std::filesystem::temp_directory_path() / "curves_file_test.flc").string();
    const int handle = fileDoOpen(path.c_str(), FILE_WRITE);
    ASSERT_NE(handle, -1);
    const int written =
        pixutil::WriteCurvesFile(handle, {&read.curves[0], &read.curves[1], &read.curves[2], &read.curves[3]});
    fileDoClose(handle);
    EXPECT_EQ(written, int(good.size()));

    std::vector<BYTE> back(good.size() + 1);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    back.resize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
    std::filesystem::remove(path);
    EXPECT_EQ(back, good);
}

}  // namespace
