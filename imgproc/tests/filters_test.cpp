// The filter framework and its filters: descriptors, parameter files, the
// checks of untrusted records, the run over frames, the hexagonal table,
// gamma tables, DCE's run parameters and the separator's guarantees.
#include "filter_framework.h"
#include "imgproc_fixture.h"

#include <imgproc/filters.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <orvtest/orvtest.h>
#include <zylbase/image_properties.h>
#include <zylbase/operation_checks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using imgproctest::greyImage;
using imgproctest::greyValues;
using imgproctest::ScopedImage;

// Runs the filters, their parameter files and the gamma and DCE code directly, with no dialog. A
// millfnSet function fills a descriptor; its execute entry checks the record and the image and
// then processes the frames, while load, list and free deal with saved sets. Records are written
// out in the test, filled by a defaults function or read from files placed in the Process folder
// of the test's home directory. Execute gives 1 for success and 0 for a refusal, and loaded
// records go back through the free entry of the descriptor they came from.
struct Descriptor {
    const char* name;
    void (*set)(MILLFN_DESC*);
    const char* text;
};

TEST(FilterDescriptors, CarryTheFixedWordsNameAndEntries)
{
    const Descriptor descriptors[] = {{"rank", millfnSetRank, "Rank Filter"},
                                      {"sigma", millfnSetSigma, "Sigma Filter"},
                                      {"DCE", millfnSetDCE, "DCE Filter"},
                                      {"separator", millfnSetSeparator, "Separator"}};
    for (const auto& d : descriptors) {
        MILLFN_DESC desc;
        // Filling with 0xAB keeps stray zeros in the uninitialised struct from passing as written
        // fields. The check of name[31] needs this: it shows that the setter writes the name up to
        // its last byte.
        std::memset(&desc, 0xAB, sizeof desc);
        d.set(&desc);
        EXPECT_EQ(desc.size, 88u) << d.name;
        EXPECT_EQ(desc.kind, 2u);
        EXPECT_EQ(desc.word103, 103u);
        EXPECT_EQ(desc.word206, 206u);
        EXPECT_STREQ(desc.name, d.text);
        EXPECT_EQ(desc.name[31], 0);
        EXPECT_NE(desc.execute, nullptr);
        EXPECT_NE(desc.load, nullptr);
        EXPECT_NE(desc.free, nullptr);
        EXPECT_NE(desc.list, nullptr);
    }
    // These sizes are part of the record format: a record carries its size in the second field,
    // and execute refuses a rank record with 32 or a DCE record with 24 there.
    EXPECT_EQ(sizeof(RANK_PARAM), 24u);
    EXPECT_EQ(sizeof(SIGMA_PARAM), 24u);
    EXPECT_EQ(sizeof(DCE_PARAM), 40u);
    EXPECT_EQ(sizeof(SEP_PARAM), 56u);
}

TEST(FilterFramework, HexagonalTables)
{
    LONG* one = imgproc::fltHexTable(1);
    ASSERT_NE(one, nullptr);
    // The first word counts the points, three more words follow, and then each point takes three
    // words: 4 + 7 × 3 = 25. The points are a centre and its six neighbours, with rows 1 and -1
    // using columns 0 and 1.
    const LONG expected[] = {7, 1, 0, 0, 0, 1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::vector<LONG>(one, one + 25), std::vector<LONG>(expected, expected + 25));
    // The table comes from the C heap and belongs to the caller.
    std::free(one);
    LONG* two = imgproc::fltHexTable(2);
    ASSERT_NE(two, nullptr);
    // A centre, a ring of 6 and a ring of 12 make 19 points.
    EXPECT_EQ(two[0], 19);
    for (int i = 0; i < 19; ++i)  // every point lies within the hexagon of radius 2
        EXPECT_LE(std::abs(two[4 + 3 * i + 1]), 2);
    std::free(two);
}

TEST(FilterFramework, ImageTest)
{
    ScopedImage grey(greyImage(4, 4, 1, std::vector<uint32_t>(16, 1)));
    ScopedImage fft(imgAlloc(4, 4, 4));
    MILLFN_DESC desc;
    millfnSetRank(&desc);
    // With -1 as the last argument execute only answers whether the image suits the filter, so no
    // record is needed.
    EXPECT_EQ(desc.execute(grey, grey, nullptr, -1), 1);
    EXPECT_EQ(desc.execute(0xFFFF, grey, nullptr, -1), 0);
    EXPECT_EQ(desc.execute(fft, fft, nullptr, -1), 0);
    bmpSetType(grey, 1536);
    EXPECT_EQ(desc.execute(grey, grey, nullptr, -1), 0);
    // Type 1536, a palette image, is refused until option 409 is switched on. The option outlives
    // this test, so it is set back to 0 for the tests that follow.
    optObjectGetSet(409, TRUE, 1);
    EXPECT_EQ(desc.execute(grey, grey, nullptr, -1), 1);
    optObjectGetSet(409, TRUE, 0);
}

TEST(FilterFramework, FramesRunInTurnAndStopAtTheFirstFailure)
{
    ScopedImage stack(imgAlloc(8, 8, 1));
    ASSERT_TRUE(bmpCreateStack(stack, 8, 8, 3, 8, 256));
    for (int f = 0; f < 3; ++f) {
        // The clear, the write and the later reads work on the buffer's current frame, so the
        // frame has to be selected first.
        bmpSetFrame(stack, f);
        bmpClear(stack, DWORD(10 * (f + 1)), 0xFFFF);
        // One value of 200 among at most nine in the window cannot be the median, so the result
        // there is the frame's background: 10, 20 or 30.
        bmpWritePixel(stack, 4, 4, 200, 1);  // one outlier the median removes
    }
    // Starts as a single 2 × 2 image on purpose: the run has to give the destination the source's
    // size and its three frames.
    ScopedImage out(imgAlloc(2, 2, 1));
    RANK_PARAM rank{FLT_MAGIC_RANK, 24, 3.0, 50.0};
    MILLFN_DESC desc;
    millfnSetRank(&desc);
    ASSERT_EQ(desc.execute(stack, out, &rank, 0), 1);
    ASSERT_EQ(bmpGetFrameCount(out), 3);
    for (int f = 0; f < 3; ++f) {
        bmpSetFrame(out, f);
        EXPECT_EQ(bmpReadPixel(out, 4, 4, 1), DWORD(10 * (f + 1))) << "frame " << f;
    }

    // Being static, the list can be used in a lambda without captures, which converts to a plain
    // function pointer. It keeps its contents between runs of the test, hence the clear.
    static std::vector<int> seen;
    seen.clear();
    auto failOnSecond = [](WORD source, WORD, const void*) -> int {
        seen.push_back(bmpGetFrame(source));
        return seen.size() < 2 ? 1 : 0;
    };
    EXPECT_EQ(imgproc::fltRunFrames(stack, out, nullptr, failOnSecond), 0);
    // Frame 2 is missing because the callback returned 0 for frame 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(FilterRecords, ExecuteRefusesForeignAndOutOfRangeRecords)
{
    ScopedImage image(greyImage(4, 4, 1, std::vector<uint32_t>(16, 7)));
    ScopedImage out(greyImage(4, 4, 1, std::vector<uint32_t>(16, 99)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MILLFN_DESC rank, sigma, dce, separator;
    millfnSetRank(&rank);
    millfnSetSigma(&sigma);
    millfnSetDCE(&dce);
    millfnSetSeparator(&separator);
    // Each record breaks one rule: foreign magic, wrong size word, size below or above the range,
    // order above 100, and NaN. NaN fails every ordered comparison, so a check that only looks for
    // values below or above the limits would let it through.
    const RANK_PARAM rankRecords[] = {{FLT_MAGIC_SIGMA, 24, 3, 50}, {FLT_MAGIC_RANK, 32, 3, 50},
                                      {FLT_MAGIC_RANK, 24, 1, 50},  {FLT_MAGIC_RANK, 24, 51, 50},
                                      {FLT_MAGIC_RANK, 24, 3, 101}, {FLT_MAGIC_RANK, 24, nan, 50}};
    for (const auto& r : rankRecords)
        EXPECT_EQ(rank.execute(image, out, &r, 0), 0) << r.magic << " " << r.dSize << " " << r.dOrder;
    const SIGMA_PARAM sigmaRecords[] = {{FLT_MAGIC_RANK, 24, 3, 3}, {FLT_MAGIC_SIGMA, 24, 3, 0.5},
                                        {FLT_MAGIC_SIGMA, 24, 3, 40000}};
    for (const auto& r : sigmaRecords)
        EXPECT_EQ(sigma.execute(image, out, &r, 0), 0);
    // In turn: the first value above 100, the second above its limit, NaN in the third, and the
    // size word of another record type.
    const DCE_PARAM dceRecords[] = {{FLT_MAGIC_DCE, 40, 101, 0, 20, 0, 0}, {FLT_MAGIC_DCE, 40, 80, 51, 20, 0, 0},
                                    {FLT_MAGIC_DCE, 40, 80, 0, nan, 0, 0}, {FLT_MAGIC_DCE, 24, 80, 0, 20, 0, 0}};
    for (const auto& r : dceRecords)
        EXPECT_EQ(dce.execute(image, out, &r, 0), 0);
    EXPECT_EQ(dce.execute(image, out, nullptr, 0), 0);
    // Valid for the rank filter, so the separator can refuse it only for being another filter's
    // record.
    const RANK_PARAM good{FLT_MAGIC_RANK, 24, 3, 50};
    EXPECT_EQ(separator.execute(image, out, &good, 0), 0);
    EXPECT_EQ(separator.execute(image, out, nullptr, 0), 0);
    SEP_PARAM badSeparator;
    imgproc::separatorDefaults(&badSeparator);
    // Only this field differs from the defaults, so the refusal must come from it.
    badSeparator.uBright = 6;
    EXPECT_EQ(separator.execute(image, out, &badSeparator, 0), 0);
    EXPECT_EQ(greyValues(out, 4, 4, 1), std::vector<uint32_t>(16, 99)) << "refused runs leave the destination";

    // A source without frames succeeds at once.
    ScopedImage empty(imgAlloc(4, 4, 1));
    bmpFree(empty);
    SEP_PARAM defaults;
    imgproc::separatorDefaults(&defaults);
    // No frames means no work, and that counts as success, unlike the refusals above. The record
    // must be valid all the same.
    EXPECT_EQ(separator.execute(empty, out, &defaults, 0), 1);
}

TEST(FilterFiles, RecordsRoundTripAndIncompleteFilesAreRefused)
{
    MILLFN_DESC rank;
    millfnSetRank(&rank);
    void* defaults = rank.load(nullptr);  // nothing stored: the built-in defaults
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(static_cast<RANK_PARAM*>(defaults)->dSize, 3.0);
    EXPECT_EQ(static_cast<RANK_PARAM*>(defaults)->dOrder, 50.0);
    rank.free(&defaults);
    // The free entry takes the pointer's address and sets it to null.
    EXPECT_EQ(defaults, nullptr);
    // A named set that does not exist gives null, while a null name falls back to the defaults.
    EXPECT_EQ(rank.load("missing"), nullptr);

    // 12.5 is exact in binary, so the record can be compared byte for byte after its way through a
    // text file.
    RANK_PARAM stored{FLT_MAGIC_RANK, 24, 7.0, 12.5};
    ASSERT_TRUE(imgproc::fltSaveRecord(&stored, "seven", imgproc::fltBuildRankDesc));
    void* loaded = rank.load("seven");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::memcmp(loaded, &stored, sizeof stored), 0);
    rank.free(&loaded);
    // The list is read before noorder.RNK is written to the same folder. The name comes without
    // its extension, and the list is released with its own function.
    LPSTR list = rank.list();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "seven");
    io_FreeListOfFiles(list);

    const std::filesystem::path folder = orvtest::homeDir() / "Process";
    // The file has no order, and the load fails instead of filling in the default of 50.
    orvtest::writeFile(folder / "noorder.RNK", "[Rank-Filter]\nVersion=971000\nSize=5\n");
    EXPECT_EQ(rank.load("noorder"), nullptr);

    MILLFN_DESC separator, dce;
    millfnSetSeparator(&separator);
    millfnSetDCE(&dce);
    // Size, sigma and neighbours may be absent and load as 0, 0 and null. F-C may not, as the nofc
    // file shows.
    orvtest::writeFile(folder / "plain.Sep", "[Separator]\nProfile=2\nSmooth=3\nF-C=20\nBright=4\n");
    void* sep = separator.load("plain");
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(static_cast<SEP_PARAM*>(sep)->uProfile, 2u);
    EXPECT_EQ(static_cast<SEP_PARAM*>(sep)->dSize, 0.0);
    EXPECT_EQ(static_cast<SEP_PARAM*>(sep)->dSigma, 0.0);
    EXPECT_EQ(static_cast<SEP_PARAM*>(sep)->pNeighbours, nullptr);
    separator.free(&sep);
    orvtest::writeFile(folder / "nofc.Sep", "[Separator]\nProfile=2\nSmooth=3\nBright=4\n");
    EXPECT_EQ(separator.load("nofc"), nullptr);
    orvtest::writeFile(folder / "nosoft.DCE", "[DCE-Filter]\nHF=50\nOF=0\nBW=10\nQu=1\n");
    EXPECT_EQ(dce.load("nosoft"), nullptr);

    // A separator record's table is released with it.
    SEP_PARAM* withTable = static_cast<SEP_PARAM*>(separator.load(nullptr));
    ASSERT_NE(withTable, nullptr);
    withTable->pNeighbours = imgproc::fltHexTable(2);
    void* freed = withTable;
    separator.free(&freed);  // the sanitizer reports a leaked table
}

TEST(GammaTables, Curves)
{
    std::vector<LONG> t(256);
    imgproc::gammaTable(t.data(), 256, 1.0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(t[size_t(i)], i);
    imgproc::gammaTable(t.data(), 256, 2.0);
    // 255 × (64 / 255)^(1/2) is 127.75, rounded to 128; the ends 0 and 255 stay fixed.
    EXPECT_EQ(t[64], 128);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
    imgproc::gammaTable(t.data(), 256, 0.5);
    EXPECT_EQ(t[128], LONG(255.0 * std::pow(128.0 / 255.0, 2.0) + 0.5));
    // For gamma -1 entry i is 255 / i, rounded: 255 for 1 and 1 for 255, so the curve falls. Entry
    // 0 has no such value, as it would divide by zero.
    imgproc::gammaTable(t.data(), 256, -1.0);  // e <= 0: entry 0 is the top
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[1], 255);
    EXPECT_EQ(t[255], 1);
}

TEST(GammaRuns, SixteenBitCurveOverTheDisplayMap)
{
    std::vector<uint32_t> values = {0, 999, 1000, 2000, 3000, 5000, 5001, 65535};
    ScopedImage image(greyImage(8, 1, 2, values));
    // The curve spans the display map from 1000 to 5000, not the full 16 bits. Pixels outside are
    // moved to the nearer end, so 999 becomes 1000 and 65535 becomes 5000.
    ASSERT_TRUE(bmpSetDisplayMap(image, 1000, 5000, 0));
    GAMMA_PARAM record;
    imgproc::gammaDefaults(&record, 1);
    record.gamma[0] = 2.0;
    ScopedImage out(imgAlloc(8, 1, 2));
    ASSERT_EQ(imgproc::gammaApply(image, out, record), 1);
    const auto got = greyValues(out, 8, 1, 2);
    // The argument is the distance from 1000. Pixel 2000 gives sqrt(1000 × 4000) = 2000 and so
    // 3000; pixel 3000 gives 2828 and so 3828.
    auto curve = [](double v) { return uint32_t(1000 + long(std::pow(v, 0.5) * 4000.0 / std::pow(4000.0, 0.5) + 0.5)); };
    EXPECT_EQ(got, (std::vector<uint32_t>{1000, 1000, 1000, curve(1000), curve(2000), 5000, 5000, 5000}));
}

TEST(GammaRuns, ColourGammasTableModeAndMismatches)
{
    ScopedImage colour(imgAlloc(2, 1, 3));
    const BYTE rgb[] = {64, 128, 200, 10, 20, 30};  // R, G, B
    bmpWriteRow(colour, 0, 0, 2, rgb, 1);
    GAMMA_PARAM three;
    imgproc::gammaDefaults(&three, 3);
    three.gamma[0] = 2.0;  // red
    three.gamma[1] = 1.0;
    three.gamma[2] = 0.5;  // blue
    ScopedImage out(imgAlloc(2, 1, 3));
    ASSERT_EQ(imgproc::gammaApply(colour, out, three), 1);
    BYTE got[6];
    bmpReadRow(out, 0, 0, 2, got, 1);
    auto g = [](double v, double gamma) { return BYTE(255.0 * std::pow(v / 255.0, 1.0 / gamma) + 0.5); };
    EXPECT_EQ(got[0], g(64, 2.0));
    EXPECT_EQ(got[1], 128);
    EXPECT_EQ(got[2], g(200, 0.5));
    EXPECT_EQ(got[3], g(10, 2.0));
    EXPECT_EQ(got[5], g(30, 0.5));

    ScopedImage grey(greyImage(3, 1, 1, {0, 64, 255}));
    GAMMA_PARAM one;
    imgproc::gammaDefaults(&one, 1);
    one.gamma[0] = 2.0;
    // The number of gammas must match the image: one for grey, three for colour. The two entry
    // functions below apply the same rule to a null name.
    EXPECT_EQ(imgproc::gammaApply(colour, out, one), 0);
    EXPECT_EQ(imgproc::gammaApply(grey, out, three), 0);
    EXPECT_EQ(gamma_Execute(colour, out, nullptr, 0), 0);
    EXPECT_EQ(gamma_ExecuteRGB(grey, out, nullptr, 0), 0);

    // Table only: pixels kept, a palette image with the gamma table.
    one.mode = 1;
    ScopedImage shown(imgAlloc(1, 1, 1));
    ASSERT_EQ(imgproc::gammaApply(grey, shown, one), 1);
    EXPECT_EQ(bmpGetType(shown), 1536);
    EXPECT_EQ(greyValues(shown, 3, 1, 1), (std::vector<uint32_t>{0, 64, 255}));
    BYTE palette[256 * 3];
    ASSERT_GT(bmpReadLUT(shown, 0, 256, palette), 0);
    EXPECT_EQ(palette[64 * 3], 128);
    EXPECT_EQ(palette[64 * 3 + 2], 128);

    // A destination the base library refuses: 0, unwritten.
    one.mode = GAMMA_MODE_PIXELS;
    ScopedImage locked(greyImage(3, 1, 1, {5, 5, 5}));
    imgSetProtection(locked, TRUE);
    EXPECT_EQ(imgproc::gammaApply(grey, locked, one), 0);
    EXPECT_EQ(greyValues(locked, 3, 1, 1), (std::vector<uint32_t>{5, 5, 5}));
    imgSetProtection(locked, FALSE);
}

TEST(GammaRuns, StoredRecordsAndBadValues)
{
    ScopedImage grey(greyImage(2, 1, 1, {64, 255}));
    ScopedImage out(imgAlloc(2, 1, 1));
    // A missing set is no error here: gamma 1 is used, unlike the filters' load entry, which
    // returns null.
    EXPECT_EQ(gamma_Execute(grey, out, "none", 0), 1);  // defaults: identity
    EXPECT_EQ(greyValues(out, 2, 1, 1), (std::vector<uint32_t>{64, 255}));
    const std::filesystem::path folder = orvtest::homeDir() / "Process";
    orvtest::writeFile(folder / "two.Ga1", "[Gamma-Correction 1]\nVersion=980100\nMode=2\nGamma1=2\n");
    EXPECT_EQ(gamma_Execute(grey, out, "two", 0), 1);
    EXPECT_EQ(greyValues(out, 2, 1, 1), (std::vector<uint32_t>{128, 255}));
    // NaN is refused, while the negative gamma below is accepted, even in a file without a Version
    // line.
    orvtest::writeFile(folder / "bad.Ga1", "[Gamma-Correction 1]\nVersion=980100\nMode=2\nGamma1=nan\n");
    EXPECT_EQ(gamma_Execute(grey, out, "bad", 0), 0);
    orvtest::writeFile(folder / "negative.Ga1", "[Gamma-Correction 1]\nMode=2\nGamma1=-1\n");
    EXPECT_EQ(gamma_Execute(grey, out, "negative", 0), 1);
    EXPECT_EQ(greyValues(out, 2, 1, 1), (std::vector<uint32_t>{4, 1}));  // round(64^-1 × 255), round(255^-1 × 255)
}

TEST(DceRuns, RunParametersOfTheEdgeCases)
{
    ScopedImage grey(greyImage(4, 4, 1, std::vector<uint32_t>(16, 1)));
    DCE_PARAM record;
    imgproc::dceDefaults(&record);
    auto p = imgproc::dceDeriveParams(record, grey);
    EXPECT_EQ(p.hardBand, 26);
    EXPECT_EQ(p.softBand, 0);
    EXPECT_EQ(p.largestScale, 4);
    // The record holds percentages: 80 becomes 0.8 under the root, and 0.05 becomes 0.0005.
    EXPECT_DOUBLE_EQ(p.r, std::sqrt(0.8));
    EXPECT_DOUBLE_EQ(p.of, 0.0005);
    // Only one of the two bands is in use at a time: switching soft on sets the hard band to 0.
    record.uSoft = 5;
    p = imgproc::dceDeriveParams(record, grey);
    EXPECT_EQ(p.hardBand, 0);
    EXPECT_EQ(p.softBand, 77);
    record.uSoft = 9;  // runs as 5
    EXPECT_EQ(imgproc::dceDeriveParams(record, grey).softBand, 77);
    // Quality 4 raises the largest scale from 4 to 32; quality 1 gives 4 again, as the default
    // did.
    record.uQu = 4;
    EXPECT_EQ(imgproc::dceDeriveParams(record, grey).largestScale, 32);
    record.uQu = 1;
    EXPECT_EQ(imgproc::dceDeriveParams(record, grey).largestScale, 4);
}

TEST(DceRuns, StretchesOverTheFullRangeAndKeepsTheCallersRecord)
{
    std::vector<uint32_t> ramp;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ramp.push_back(uint32_t(40 + 5 * x + (x * y) % 7));
    ScopedImage image(greyImage(16, 16, 1, ramp));
    ScopedImage out(imgAlloc(16, 16, 1));
    MILLFN_DESC dce;
    millfnSetDCE(&dce);
    // Soft 9 is run as 5, so a filter that corrected the value in place would change this record
    // and fail the comparison below.
    DCE_PARAM record{FLT_MAGIC_DCE, 40, 80.0, 0.0, 20.0, 9, 4};
    const DCE_PARAM before = record;
    ASSERT_EQ(dce.execute(image, out, &record, 0), 1);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "the record is the caller's";
    auto got = greyValues(out, 16, 16, 1);
    EXPECT_EQ(*std::min_element(got.begin(), got.end()), 0u);
    EXPECT_EQ(*std::max_element(got.begin(), got.end()), 255u);

    // A constant image does not divide by zero.
    ScopedImage flat(greyImage(8, 8, 1, std::vector<uint32_t>(64, 100)));
    // The flat image has 100 as both its lowest and highest value, so the span to stretch is 0. It
    // is run with clipping and without.
    record.dOF = 0.05;
    ASSERT_EQ(dce.execute(flat, out, &record, 0), 1);
    record.dOF = 0.0;
    ASSERT_EQ(dce.execute(flat, out, &record, 0), 1);

    // A 16-bit image stays within 16 bits.
    ScopedImage wide(greyImage(16, 16, 2, ramp));
    ScopedImage wideOut(imgAlloc(16, 16, 2));
    // The same 40 to 121, now two bytes a pixel, run with dOF still at 0.
    ASSERT_EQ(dce.execute(wide, wideOut, &record, 0), 1);
}

}  // namespace
