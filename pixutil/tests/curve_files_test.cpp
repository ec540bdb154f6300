// Curve and curve-set files: records written by Python (struct) read by
// one curve, with hostile counts and values refused before anything is
// taken; sets loaded and saved through the control, the saved files read
// back by Python; the default name's extension.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>
#include <pixutil/curve_control.h>
#include <win/profile.h>
#include <zylutil/file_layer.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "curve_control_fixture.h"
#include "curve_points.h"
#include "curve_file.h"

namespace {

using namespace curvetest;
namespace fs = std::filesystem;
using pixutil::CBmpxCurve;
using pixutil::CBmpxCurveHandler;
using pixutil::CurveFileIn;
using pixutil::CurvePoint;

// The loads below return 4 and the saves 8 when they succeed, and 0 when a load fails. The two
// save values differ only in bit 0x200: with it the name "default" gets its special extension,
// without it the ordinary one.
constexpr UINT kNamedLoad = 0xA20;
constexpr UINT kNamedSave = 0xA40;
constexpr UINT kNamedSaveWithoutDefaultRule = 0x840;

class CurveFiles : public CurveControlFixture {
protected:
    // The Python script writes the input files anew before each test, so no test depends on what
    // another one saved over them. A failed assertion here keeps the test body from running
    // against absent files.
    void SetUp() override
    {
        CurveControlFixture::SetUp();
        dir = orvtest::tempDir() / "curves";
        fs::create_directories(dir);
        const auto written = python({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // Runs curve_files.py with the given arguments. The script's path has to come first, as the
    // interpreter takes everything after it as the script's own arguments.
    static orvtest::ToolResult python(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/curve_files.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    // Curves get their indexes in the order of the list. Index 0 is then made current, which is
    // why the mouse input and the linear switch in the tests below act on the first curve.
    void addCurves(std::initializer_list<int> types)
    {
        for (int type : types) crvctlAddCurve(control, type, 0, 0, 0, 0, 0);
        crvctlSetCurrentCurve(control, 0);
    }
    // The control must already hold a curve with this index, as the pointer is dereferenced
    // without a check.
    CBmpxCurve& curve(int index) { return *CBmpxCurveHandler::Of(control)->Curve(index); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The record line of curves_files.py for a curve.
    static std::string line(const CBmpxCurve& c, int type)
    {
        std::ostringstream out;
        // The default type is passed in instead of being read from the curve, so the test states
        // which type it expects the record to hold. The linear flag is written as 1 or 0, and both
        // counts come ahead of the lists they measure.
        out << "101 32 32 0 255 0 255 255 255 " << type << " " << (c.Linear() ? 1 : 0) << " " << c.TableCount()
            << " " << c.PointCount() << " |";
        for (unsigned i = 0; i < c.TableCount(); ++i) out << " " << c.Table()[i].x << " " << c.Table()[i].y;
        out << " |";
        for (unsigned i = 0; i < c.PointCount(); ++i) out << " " << c.Points()[i].x << " " << c.Points()[i].y;
        return out.str();
    }

    fs::path dir;
};

// A read gives the record's size, -1 when the file ends too early, or -2 when a value is not
// acceptable. For v100.crv that is 48 + 2048 + 24 = 2120, for v101-linear.crv, whose header is 4
// longer, 52 + 16 + 24 = 92.
TEST_F(CurveFiles, EachRecordIsReadWholeOrRefusedBeforeAnythingIsTaken)
{
    const struct {
        const char* file;
        int result;
    } cases[] = {
        {"v100.crv", 48 + 8 * 256 + 8 * 3},
        {"v101-linear.crv", 52 + 8 * 2 + 8 * 3},
        {"v102.crv", -2},
        {"count-257.crv", -2},
        {"count-huge.crv", -2},
        {"count-negative.crv", -2},
        {"table-beyond-file.crv", -1},
        {"points-beyond-file.crv", -1},
        {"points-257.crv", -2},
        {"one-point.crv", -2},
        {"short-header.crv", -1},
        {"empty.crv", -1},
        {"grid-zero.crv", -2},
        {"x-maximum-256.crv", -2},
        {"y-maximum-0.crv", -2},
        {"unsorted-points.crv", -2},
        {"point-outside.crv", -2},
        {"table-outside.crv", -2},
    };
    for (const auto& c : cases) {
        // The curve starts as a peak with a full table and the linear flag set, so that a record
        // taken in part would show in at least one of the checks below.
        CBmpxCurve curve(CRVCTL_PEAK);
        curve.ComputeTable();
        curve.SetLinear(true);
        // The assertion keeps a file that could not be opened from being mistaken for a record
        // refused with -1.
        const int file = fileDoOpen(path(c.file).c_str(), FILE_READ);
        ASSERT_NE(file, -1) << c.file;
        CurveFileIn in(file);
        EXPECT_EQ(curve.Read(in), c.result) << c.file;
        fileDoClose(file);
        // After a refusal the points, the table's size, the flag and the default type must all be
        // what they were before the read.
        if (c.result < 0) {
            EXPECT_EQ(pointsOf(curve), kPeak) << c.file;
            EXPECT_EQ(curve.TableCount(), 256u) << c.file;
            EXPECT_TRUE(curve.Linear()) << c.file;
            EXPECT_EQ(curve.DefaultType(), CRVCTL_PEAK) << c.file;
        }
    }
}

// The version 100 file is read once with the flag set and once with it clear, since one run alone
// could not tell "left as it was" from "set to that value". The version 101 file starts clear and
// must come out set.
TEST_F(CurveFiles, AVersion100RecordLeavesTheFlagsAndVersion101SetsThem)
{
    const struct {
        const char* file;
        bool linearBefore, linearAfter;
        int defaultType;
    } cases[] = {
        {"v100.crv", true, true, CRVCTL_INVERSE},
        {"v100.crv", false, false, CRVCTL_INVERSE},
        {"v101-linear.crv", false, true, CRVCTL_VALLEY},
    };
    for (const auto& c : cases) {
        CBmpxCurve curve(CRVCTL_PEAK);
        curve.SetLinear(c.linearBefore);
        const int file = fileDoOpen(path(c.file).c_str(), FILE_READ);
        CurveFileIn in(file);
        EXPECT_GT(curve.Read(in), 0) << c.file;
        fileDoClose(file);
        EXPECT_EQ(curve.Linear(), c.linearAfter) << c.file;
        // Compared before the Reset below, which replaces the points that were read.
        EXPECT_EQ(pointsOf(curve), kValley) << c.file;
        EXPECT_EQ(curve.DefaultType(), c.defaultType) << c.file;
        // Going back to the default type shows which type the curve now holds: the valley has
        // three points, the inverse two. The curve was made as a peak, with three, so two points
        // can only come from the record's type.
        curve.Reset(CRVCTL_DEFAULT_TYPE);
        EXPECT_EQ(pointsOf(curve).size(), c.defaultType == CRVCTL_VALLEY ? 3u : 2u) << "the default type came along";
    }
}

TEST_F(CurveFiles, ASetLoadsIntoTheCurvesInOrderAndIsToldWhenWhole)
{
    addCurves({CRVCTL_IDENTITY, CRVCTL_IDENTITY});
    // Both curves are plain identities before the load, so the points checked next must have come
    // from the file.
    ASSERT_EQ(crvctlUseFileIO(control, path("pair.crs").c_str(), kNamedLoad, nullptr), 4);
    EXPECT_EQ(pointsOf(curve(0)), kValley);
    EXPECT_TRUE(curve(0).Linear());
    EXPECT_EQ(pointsOf(curve(1)), (Points{{10, 0}, {100, 200}, {250, 30}}));
    EXPECT_FALSE(curve(1).Linear()) << "version 100: the flags stay";
    int* table = nullptr;
    unsigned count = 0;
    // Index -1 asks for the current curve, here the first. The table comes back as plain ints with
    // x and y alternating, so entry 64 has its y at 2 * 64 + 1.
    ASSERT_TRUE(crvctlGetCurve(control, -1, &table, &count));
    EXPECT_EQ(count, 256u) << "the current curve recomputed";
    // The exact height is 255 - 64 * 255 / 127, about 126.5, which the digital line turns into
    // 127.
    EXPECT_EQ(table[2 * 64 + 1], 127) << "straight from (0, 255) to (127, 0)";
    // One notification is expected for the whole set, not one for each curve: the control's id and
    // code 100 in the first value, the control's handle in the second.
    EXPECT_EQ(notifications, (std::vector<std::pair<WPARAM, LPARAM>>{{MAKEWPARAM(kId, 100), LPARAM(control)}}));

    // The second record has version 102: the first curve takes its record,
    // the second keeps its own, and the load counts as failed.
    notifications.clear();
    EXPECT_EQ(crvctlUseFileIO(control, path("pair-second-102.crs").c_str(), kNamedLoad, nullptr), 0);
    EXPECT_EQ(pointsOf(curve(0)), (Points{{0, 0}, {255, 0}}));
    EXPECT_EQ(pointsOf(curve(1)), (Points{{10, 0}, {100, 200}, {250, 30}}));
    // The list was cleared after the first load, so this covers the failed one alone: the first
    // curve has changed, yet nothing is told.
    EXPECT_TRUE(notifications.empty());
}

// The file has two records for three curves. The load reports failure, but what was read before
// the file ran out stays: the first curve is now a valley, while the third is still a peak.
TEST_F(CurveFiles, ASetWithFewerRecordsThanCurvesFails)
{
    addCurves({CRVCTL_IDENTITY, CRVCTL_IDENTITY, CRVCTL_PEAK});
    EXPECT_EQ(crvctlUseFileIO(control, path("pair.crs").c_str(), kNamedLoad, nullptr), 0);
    EXPECT_EQ(pointsOf(curve(0)), kValley);
    EXPECT_EQ(pointsOf(curve(2)), kPeak);
}

// The press adds a point to the first curve at (30, 30) and the release leaves it at (40, 90), so
// the valley's three points become four. The record must still carry the valley as default type,
// although the points no longer match it.
TEST_F(CurveFiles, SavedSetsAreVersion101RecordsOfTheRecomputedCurves)
{
    addCurves({CRVCTL_VALLEY, CRVCTL_IDENTITY});
    press(30, 30);
    release(40, 90);
    crvctlSetEnableCurveLinear(control, TRUE);  // takes effect in the saved table
    // With the second curve current at the save, the first one's table shows that the save
    // recomputes curves other than the current one too.
    ASSERT_EQ(crvctlSetCurrentCurve(control, 1), 0);
    ASSERT_EQ(crvctlUseFileIO(control, path("saved.crs").c_str(), kNamedSave, nullptr), 8);
    const auto read = python({"read", path("saved.crs")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The expected text is built from the curves as they stand after the save, one line for each
    // record in index order, so file and memory must agree on every table entry and point.
    EXPECT_EQ(read.out, line(curve(0), CRVCTL_VALLEY) + "\n" + line(curve(1), CRVCTL_IDENTITY) + "\n");
    EXPECT_EQ(pointsOf(curve(0)), (Points{{0, 255}, {40, 90}, {127, 0}, {255, 255}}));
    // The line falls 165 over 40 columns, so at x = 20 it is at 255 - 82.5 = 172.5. Each column
    // spans about four heights, of which one is kept, hence the tolerance of 2.5.
    EXPECT_NEAR(curve(0).Table()[20].y, 172.5, 2.5)
        << "straight from (0, 255) to (40, 90); a steep line keeps the first point of each column";
}

// The extension's first letter becomes a dollar only if the whole name is "default", in upper or
// lower case, and the flag asks for it; "defaults" keeps the ordinary extension.
TEST_F(CurveFiles, TheDefaultSetTakesADollarInItsExtension)
{
    addCurves({CRVCTL_PEAK});
    const struct {
        std::string name;
        UINT flags;
        std::string file;
    } cases[] = {
        {"default", kNamedSave, "default.$rs"},
        {"DEFAULT", kNamedSave, "DEFAULT.$rs"},
        {"default", kNamedSaveWithoutDefaultRule, "default.crs"},
        {"defaults", kNamedSave, "defaults.crs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crvctlUseFileIO(control, path(c.name).c_str(), c.flags, nullptr), 8) << c.name;
        EXPECT_TRUE(fs::exists(dir / c.file)) << c.file;
    }
    // A name without folder lives in the configuration folder's "Oper"; a
    // null name is the file last loaded or saved.
    ASSERT_EQ(crvctlUseFileIO(control, "default", kNamedSave, nullptr), 8);
    EXPECT_TRUE(fs::exists(fs::path(winConfigFolder()) / "Oper" / "default.$rs"));
    // The identity wipes out the peak that was just saved, so finding a peak again proves that the
    // null name led back to that file.
    crvctlResetCurve(control, CRVCTL_IDENTITY);
    ASSERT_EQ(crvctlUseFileIO(control, nullptr, kNamedLoad, nullptr), 4);
    EXPECT_EQ(pointsOf(curve(0)), kPeak);
}

}  // namespace
