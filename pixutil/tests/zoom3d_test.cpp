// Resizing stacks along X, Y and Z: the record's completion as a table of
// cases (from the record and from the settings, written by crudini), the
// "Resize" dialog driven as a user drives it with the record reduced to
// what the user set and replayed on another stack, the settings read back
// by configparser, the voxels against scipy.ndimage.zoom, and the
// calibration, instance and kind of the result.
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <orvtest/orvtest.h>
#include <pixutil/zoom3d.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/units.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace zoom3d_test {

// A field holding its marker counts as not given. Zero cannot serve for that, since it is a valid
// mode and a valid interpolation.
constexpr DWORD kNo = BMPX_ZOOM3D_UNSET_SIZE;
constexpr double kNoF = BMPX_ZOOM3D_UNSET_FACTOR;
constexpr DWORD kUnset = BMPX_ZOOM3D_UNSET;
// The mode box is a combo box whose row number is the mode: 0 for independent axes, 1 for the XY
// ratio kept, 2 for homogeneous. The interpolation box is a check box.
constexpr int kModeBox = 1709, kInterpolationBox = 1390;

// The settings file that the library and the outside tools share; both sides must use this same
// path.
std::string profile() { return (orvtest::homeDir() / "orvantix.ini").string(); }

// Writes the stored settings as another program would; null removes them.
void storeSettings(const char* text)
{
    // Writing must succeed or the case would test the wrong settings. The exit code of the removal
    // is ignored, because the entry may well not exist.
    if (text != nullptr)
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "System", "ZoomAffin3D", text}).exitCode, 0);
    else
        orvtest::runTool("crudini", {"--del", profile(), "System", "ZoomAffin3D"});
}

// w, h and n are the size of the source. All target sizes and factors start unset, so a case
// states only what it gives, and interpolation starts at 0, the nearest voxel.
tagBMPX_ZOOMINFO3D record(DWORD w, DWORD h, DWORD n, DWORD mode, DWORD flags = 0)
{
    return tagBMPX_ZOOMINFO3D {w, h, n, kNo, kNo, kNo, kNoF, kNoF, kNoF, mode, 0, flags, 0, 0, 0, 0, 0};
}

// result is 1 for a completed record and 0 for a refused one. With 0 the expected sizes, factors,
// mode and interpolation are not compared and stay empty in the table.
struct Case {
    const char* what;
    const char* stored;  // null: nothing stored
    tagBMPX_ZOOMINFO3D in;
    DWORD result;
    DWORD sizes[3];
    double factors[3];
    DWORD mode, interpolation;
};

// Works on its own copy, so a table entry can be built from record() in a single expression.
tagBMPX_ZOOMINFO3D with(tagBMPX_ZOOMINFO3D r, std::function<void(tagBMPX_ZOOMINFO3D&)> set)
{
    set(r);
    return r;
}

// The first eight values are the interpolation, three sizes, three factors and the mode. The five
// after them are control numbers that say which field leads; the mode decides which of them count.
// In the homogeneous cases further down, 1708 makes size Z lead and 1702 factor Y.
const char* const kStored = "1,50,40,8,2.0,3.0,0.5,1,1706,1703,1704,1707,1706";

// Each axis is completed from whichever value it has: a factor gives the size, a size gives the
// factor. The mode returned can differ from the one passed, since three equal factors are reported
// as mode 2. That is why the fallback cases, with every factor 1, expect 2 although they start
// from mode 1.
const Case kCases[] = {
    {"axes independent: factor X, size Y, size Z", nullptr,
        with(record(100, 100, 20, 0),
            [](auto& r) {
                // X goes from factor to size, 100 * 2 = 200. Z goes the other way, 10 of 20 frames
                // being factor 0.5.
                r.factorX = 2;
                r.sizeY = 100;
                r.sizeZ = 10;
            }),
        1, {200, 100, 10}, {2, 1, 0.5}, 0, 0},
    {"XY ratio kept: factor X alone, frames by factor Z", nullptr,
        with(record(512, 400, 30, 1),
            [](auto& r) {
                // Y has no value of its own and takes the factor of X: 400 * 0.5 = 200. Z is not
                // tied to them and needs its own value.
                r.factorX = 0.5;
                r.factorZ = 1;
            }),
        1, {256, 200, 30}, {0.5, 0.5, 1}, 1, 0},
    {"XY ratio kept: size Y leads X", nullptr,
        with(record(100, 50, 4, 1),
            [](auto& r) {
                // 100 over a source height of 50 is factor 2, which X then shares: 100 becomes
                // 200.
                r.sizeY = 100;
                r.sizeZ = 4;
            }),
        1, {200, 100, 4}, {2, 2, 1}, 1, 0},
    {"homogeneous: size Z twice the frames doubles width and height", nullptr,
        with(record(100, 80, 5, 2), [](auto& r) { r.sizeZ = 10; }), 1, {200, 160, 10}, {2, 2, 2}, 2, 0},
    {"homogeneous: factor Y first", nullptr,
        with(record(10, 20, 4, 2),
            [](auto& r) {
                r.factorY = 1.5;
                // Must lose against factor Y: the width becomes 10 * 1.5 = 15, not 99.
                r.sizeX = 99;
            }),
        1, {15, 30, 6}, {1.5, 1.5, 1.5}, 2, 0},
    {"the mode follows the factors", nullptr,
        with(record(10, 10, 10, 0), [](auto& r) { r.factorX = r.factorY = r.factorZ = 3; }), 1, {30, 30, 30}, {3, 3, 3},
        2, 0},
    {"an axis with neither fails", nullptr, with(record(10, 10, 10, 0), [](auto& r) { r.factorX = 2; }), 0, {}, {}, 0,
        0},
    {"no mode fails", nullptr, with(record(10, 10, 10, kUnset), [](auto& r) { r.factorX = r.factorZ = 2; }), 0, {}, {},
        0, 0},
    {"no X or Y fails with the ratio kept", nullptr, with(record(10, 10, 10, 1), [](auto& r) { r.sizeZ = 5; }), 0, {},
        {}, 0, 0},
    {"a size beyond 65536 fails", nullptr,
        with(record(1000, 10, 10, 0),
            [](auto& r) {
                // 1000 * 100 = 100000 is over the limit, and this one axis fails the whole record.
                r.factorX = 100;
                r.sizeY = 10;
                r.sizeZ = 10;
            }),
        0, {}, {}, 0, 0},
    {"interpolation unset takes the stored one", kStored,
        with(record(10, 10, 10, 0),
            [](auto& r) {
                // Without BMPX_ZOOM3D_FROM_SETTINGS only the unset interpolation is taken from the
                // settings. The sizes still come from the record's factors, not from the stored
                // 50, 40, 8.
                r.interpolation = kUnset;
                r.factorX = r.factorY = r.factorZ = 1;
            }),
        1, {10, 10, 10}, {1, 1, 1}, 2, 1},
    {"stored, ratio kept by factor X, Z by its factor", kStored,
        with(record(10, 20, 8, kUnset, BMPX_ZOOM3D_FROM_SETTINGS),
            [](auto& r) {
                // The mode is unset as well, so the stored mode 1 applies: factor X 2.0 gives 20
                // and 40, factor Z 0.5 gives 4 of the 8 frames. The next case passes mode 0, and
                // that overrides the stored one.
                r.interpolation = kUnset;
                r.factorX = 7;  // the stored settings replace the record's values
            }),
        1, {20, 40, 4}, {2, 2, 0.5}, 1, 1},
    {"stored, axes independent by their fields", kStored,
        with(record(10, 20, 8, 0, BMPX_ZOOM3D_FROM_SETTINGS), [](auto&) {}), 1, {50, 40, 4}, {5, 2, 0.5}, 0, 0},
    {"stored, homogeneous by size Z", "0,50,40,8,2.0,3.0,0.5,2,1708,1706,1708,1707,1706",
        with(record(10, 20, 4, kUnset, BMPX_ZOOM3D_FROM_SETTINGS), [](auto&) {}), 1, {20, 40, 8}, {2, 2, 2}, 2, 0},
    {"stored, homogeneous by factor Y", "0,50,40,8,2.0,3.0,0.5,2,1702,1706,1708,1707,1706",
        with(record(10, 20, 4, kUnset, BMPX_ZOOM3D_FROM_SETTINGS), [](auto&) {}), 1, {30, 60, 12}, {3, 3, 3}, 2, 0},
    {"malformed settings fall back: the source's sizes, mode 1", "1,50,40",
        with(record(10, 20, 4, kUnset, BMPX_ZOOM3D_FROM_SETTINGS), [](auto& r) { r.interpolation = kUnset; }), 1,
        {10, 20, 4}, {1, 1, 1}, 2, 0},
    {"settings of a size 0 fall back", "1,0,40,8,2.0,3.0,0.5,1,1706,1703,1704,1707,1706",
        with(record(10, 20, 4, kUnset, BMPX_ZOOM3D_FROM_SETTINGS), [](auto& r) { r.interpolation = kUnset; }), 1,
        {10, 20, 4}, {1, 1, 1}, 2, 0},
};

class Zoom3DRecord : public ::testing::TestWithParam<Case> { };

// Runs the completion on the record alone, without an image or a dialog. The settings are written
// or removed first in every case, so no case sees those of the one before.
TEST_P(Zoom3DRecord, CompletesWithoutDialog)
{
    const Case& c = GetParam();
    storeSettings(c.stored);
    tagBMPX_ZOOMINFO3D info = c.in;
    // A second copy to compare with, because the call completes the record in place.
    const tagBMPX_ZOOMINFO3D before = info;
    ASSERT_EQ(bmpxGetZoomParams3D(&info), c.result);
    if (c.result != 1) {
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "a failed completion leaves the record";
        return;
    }
    EXPECT_EQ(info.sizeX, c.sizes[0]);
    EXPECT_EQ(info.sizeY, c.sizes[1]);
    EXPECT_EQ(info.sizeZ, c.sizes[2]);
    EXPECT_DOUBLE_EQ(info.factorX, c.factors[0]);
    EXPECT_DOUBLE_EQ(info.factorY, c.factors[1]);
    EXPECT_DOUBLE_EQ(info.factorZ, c.factors[2]);
    EXPECT_EQ(info.zoomMode, c.mode);
    EXPECT_EQ(info.interpolation, c.interpolation);
}

INSTANTIATE_TEST_SUITE_P(Cases, Zoom3DRecord, ::testing::ValuesIn(kCases));

// A stack of frames, each pixel f(x, y, frame).
template <typename F> WORD makeStack(int width, int height, int frames, int pixelSize, int kind, F f)
{
    // The small image only provides a buffer number; bmpCreateStack gives it the wanted size,
    // frames and kind. pixelSize is in bytes, hence the factor 8 for the bit depth.
    const WORD b = imgAlloc(4, 4, 1);
    EXPECT_TRUE(bmpCreateStack(b, width, height, frames, 8 * pixelSize, kind));
    for (int z = 0; z < frames; ++z) {
        // bmpWritePixel takes no frame number and writes to the selected frame, so the frame must
        // be chosen before its pixels.
        bmpSetFrame(b, z);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bmpWritePixel(b, x, y, DWORD(f(x, y, z)), 1);
    }
    // Leaves the first frame selected, so that calls working on the current frame start from a
    // known one.
    bmpSetFrame(b, 0);
    return b;
}

// Every frame's pixels, frame after frame.
std::vector<int64_t> voxelsOf(WORD stack)
{
    // Signed 64-bit values, so that the difference of two voxels can be negative without wrapping.
    std::vector<int64_t> voxels;
    for (int z = 0; z < bmpGetFrameCount(stack); ++z) {
        bmpSetFrame(stack, z);
        for (DWORD v : pixtest::pixelsOf(stack))
            voxels.push_back(v);
    }
    bmpSetFrame(stack, 0);
    return voxels;
}

// The frames' bytes one after another, the form in which the reference script receives the source
// stack. Like voxelsOf, it moves the selected frame and sets it back to the first.
std::string rawOf(WORD stack)
{
    std::string raw;
    for (int z = 0; z < bmpGetFrameCount(stack); ++z) {
        bmpSetFrame(stack, z);
        raw += pixtest::bytesOf(stack);
    }
    bmpSetFrame(stack, 0);
    return raw;
}

struct Sizes {
    WORD width = 0, height = 0;
    int frames = 0;
};
// Used to check both the size of a result and that a refused or cancelled resize left its
// destination alone.
Sizes sizesOf(WORD stack)
{
    Sizes s;
    bmpGetDimension(stack, &s.width, &s.height);
    s.frames = bmpGetFrameCount(stack);
    return s;
}

class Zoom3D : public pixtest::Buffers {
protected:
    // A settings line left by an earlier test would otherwise supply the interpolation or the
    // opening values of the dialog.
    void SetUp() override { storeSettings(nullptr); }
    void TearDown() override
    {
        // The handler holds the address of a Drive local to the test, which is gone by now.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    // A record of three sizes (mode 0) and an interpolation.
    static tagBMPX_ZOOMINFO3D sized(DWORD w, DWORD h, DWORD n, DWORD interpolation)
    {
        // The source size can stay 0 here, because bmpxZoomImage3D goes by the dimensions of the
        // source image itself.
        tagBMPX_ZOOMINFO3D r = record(0, 0, 0, 0);
        r.sizeX = w;
        r.sizeY = h;
        r.sizeZ = n;
        r.interpolation = interpolation;
        return r;
    }
};

// pixelSize is in bytes, and tolerance is the largest difference allowed for a single voxel, in
// grey levels.
struct Resample {
    const char* what;
    int width, height, frames, pixelSize;
    DWORD newWidth, newHeight, newFrames, interpolation;
    int64_t tolerance;
};

TEST_F(Zoom3D, VoxelsAgreeWithScipyZoom)
{
    // Nearest voxels must match exactly, while trilinear results may differ by one level through
    // rounding. The last case shrinks X and Z while it enlarges Y.
    const Resample cases[] = {
        {"nearest, factor 2, exact", 7, 5, 3, 1, 14, 10, 6, 0, 0},
        {"nearest, 16 bits, factor 2, exact", 6, 5, 4, 2, 12, 10, 8, 0, 0},
        {"trilinear, odd sizes, within one level", 13, 11, 5, 1, 20, 7, 9, 1, 1},
        {"trilinear, 16 bits, shrinking, within one level", 9, 8, 7, 2, 5, 13, 3, 1, 1},
    };
    for (const Resample& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of grey levels. The pattern is taken modulo this, so each value fits the
        // pixel size.
        const int top = c.pixelSize == 1 ? 256 : 65536;
        // Each axis has its own multiplier, so exchanged axes or frames would give other values.
        // The x * y term keeps the pattern from being a plain ramp.
        const WORD source = makeStack(c.width, c.height, c.frames, c.pixelSize, KPX_TYPE_MONO,
            [&](int x, int y, int z) { return (x * 37 + y * 101 + z * 59 + x * y * 7) % top; });
        const WORD destination = imgAlloc(4, 4, 1);
        tagBMPX_ZOOMINFO3D info = sized(c.newWidth, c.newHeight, c.newFrames, c.interpolation);
        ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
        const Sizes s = sizesOf(destination);
        ASSERT_EQ(s.width, c.newWidth);
        ASSERT_EQ(s.height, c.newHeight);
        ASSERT_EQ(s.frames, int(c.newFrames));
        // The script receives the sizes as arguments and the voxels as raw bytes, and returns one
        // row of values per new frame.
        const auto expected = pixtest::referenceOf("zoom3d_reference.py",
            {std::to_string(c.width), std::to_string(c.height), std::to_string(c.frames), std::to_string(c.pixelSize),
                std::to_string(c.newWidth), std::to_string(c.newHeight), std::to_string(c.newFrames),
                std::to_string(c.interpolation)},
            rawOf(source));
        ASSERT_EQ(expected.size(), c.newFrames);
        // One flat list for all frames; in the loop below, i runs on across the frames and is not
        // reset for each.
        const std::vector<int64_t> voxels = voxelsOf(destination);
        // Collects the largest deviation, so a bad case gives one failure with a telling number
        // and not one for every voxel.
        int64_t worst = 0;
        for (size_t z = 0, i = 0; z < expected.size(); ++z)
            for (int64_t value : expected[z])
                worst = std::max(worst, std::abs(value - voxels[i++]));
        EXPECT_LE(worst, c.tolerance);
        imgFree(source);
        imgFree(destination);
    }
}

TEST_F(Zoom3D, EvenZPositionsSpreadOverTheNewFrames)
{
    const WORD source = makeStack(4, 3, 4, 1, KPX_TYPE_MONO, [](int x, int, int z) { return x + z; });
    KPXUNIT micrometre {};
    untSet(&micrometre, KPX_UNIT_METRE, -6, 1);
    for (int z = 0; z < 4; ++z) {
        // Positions 0, 2, 4, 6. Doubling the frames halves the spacing, 2 * 4 / 8 = 1, so the
        // eight new frames lie at 0 to 7 and do not end at the old last position 6.
        const double position = 2.0 * z;
        bmpSetFrameProp(source, z, 3, &position);
    }
    bmpSetStackProp(source, 9, &micrometre);
    const WORD destination = imgAlloc(4, 4, 1);
    tagBMPX_ZOOMINFO3D info = sized(4, 3, 8, 0);
    ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
    // Prefilled with -1, which is no expected position, so an entry that was not written is
    // noticed.
    std::vector<double> positions(8, -1.0);
    ASSERT_EQ(bmpGetZOffsetArrayFromStack(destination, positions.data(), nullptr, 0), 8);
    for (int z = 0; z < 8; ++z)
        EXPECT_DOUBLE_EQ(positions[z], z);
    KPXUNIT unit {};
    bmpGetStackProp(destination, 9, &unit);
    EXPECT_TRUE(utlAreSameUnits(std::vector<KPXUNIT> {unit, micrometre}.data(), 2));

    // Uneven positions: the resized stack keeps none, and is resized all the
    // same.
    const double uneven = 5.0;
    // Moves the last frame from 6 to 5, which makes the gaps 2, 2 and 1, so there is no single
    // spacing to carry over.
    bmpSetFrameProp(source, 3, 3, &uneven);
    const WORD second = imgAlloc(4, 4, 1);
    // The call writes to the record it is given, so each resize starts from a fresh one.
    info = sized(4, 3, 8, 0);
    ASSERT_EQ(bmpxZoomImage3D(source, second, &info), 1);
    EXPECT_EQ(bmpGetZOffsetArrayFromStack(second, positions.data(), nullptr, 0), 0);
}

TEST_F(Zoom3D, ScaleInstanceAndKindFollowTheResize)
{
    // A checkerboard of 0 and 255: interpolation between neighbours gives values in between, which
    // a binary image cannot hold.
    const WORD source =
        makeStack(10, 8, 3, 1, KPX_TYPE_BINARY, [](int x, int y, int) { return (x + y) % 2 ? 255 : 0; });
    imgSetScaleX(source, 0.5);
    imgSetScaleY(source, 0.25);
    imgSetInstance(source, 4);
    const WORD destination = imgAlloc(4, 4, 1);
    tagBMPX_ZOOMINFO3D info = sized(20, 4, 3, 1);
    ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
    // The scale is the length of one pixel, so the extent is kept: 10 * 0.5 = 20 * 0.25 in X and 8
    // * 0.25 = 4 * 0.5 in Y.
    EXPECT_DOUBLE_EQ(imgGetScaleX(destination), 0.25);
    EXPECT_DOUBLE_EQ(imgGetScaleY(destination), 0.5);
    // The result counts as one processing step after its source, hence 4 + 1.
    EXPECT_EQ(imgGetInstance(destination), 5);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_MONO) << "interpolated binary voxels are grey";
    // Resizes into the same destination again, so its kind has to change back from grey to binary.
    info = sized(20, 4, 3, 0);
    ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_BINARY) << "nearest voxels stay binary";
}

// Refused are a single frame, a freed buffer, the source as its own destination, a record with no
// sizes or factors, and no record at all. Each returns 0.
TEST_F(Zoom3D, RefusesWhatItCannotResize)
{
    const WORD single = makeStack(4, 4, 1, 1, KPX_TYPE_MONO, [](int, int, int) { return 1; });
    const WORD stack = makeStack(4, 4, 2, 1, KPX_TYPE_MONO, [](int, int, int) { return 1; });
    const WORD empty = imgAlloc(4, 4, 1);
    bmpFree(empty);
    // Width 3 is neither the source's 4 nor the requested 8, so any write to the destination would
    // show in its width.
    const WORD destination = makeStack(3, 3, 2, 1, KPX_TYPE_MONO, [](int, int, int) { return 7; });
    tagBMPX_ZOOMINFO3D info = sized(8, 8, 4, 0);
    EXPECT_EQ(bmpxZoomImage3D(single, destination, &info), 0);
    EXPECT_EQ(bmpxZoomImage3D(empty, destination, &info), 0);
    EXPECT_EQ(bmpxZoomImage3D(stack, stack, &info), 0) << "the source would be lost";
    tagBMPX_ZOOMINFO3D incomplete = record(0, 0, 0, 0);
    EXPECT_EQ(bmpxZoomImage3D(stack, destination, &incomplete), 0);
    EXPECT_EQ(sizesOf(destination).width, 3) << "the destination is left as it was";
    EXPECT_EQ(bmpxZoomImage3D(stack, destination, nullptr), 0);
}

struct Drive {
    std::function<int(HWND)> steps;
};
// Unlike a handler that has to tell nested dialogs apart, this one passes each dialog straight to
// the steps, as the resize dialog opens no other here.
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

std::string textOf(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}
void choose(HWND dialog, int box, int row)
{
    // CB_SETCURSEL does not send CBN_SELCHANGE. The dialog learns of the new row only through the
    // message sent by hand on the next line, as it would when a user picks it.
    SendDlgItemMessage(dialog, box, CB_SETCURSEL, WPARAM(row), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
}

// The settings as configparser reads them: the 13 values, or "" when the
// line is missing.
std::vector<std::string> storedValues()
{
    // An independent reader shows that the stored line is a plain ini entry. With
    // interpolation=None a percent sign in the file has no special meaning.
    const auto run = orvtest::runTool(orvtest::kPython,
        {"-c",
            "import configparser,sys\n"
            "p=configparser.ConfigParser(interpolation=None)\n"
            "p.read(sys.argv[1])\n"
            "print(' '.join(v.strip() for v in "
            "p.get('System','ZoomAffin3D',fallback='').split(',')))",
            profile()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> values;
    std::istringstream items(run.out);
    // Splitting at white space turns the blank output for a missing line into an empty list.
    for (std::string v; items >> v;)
        values.push_back(v);
    return values;
}

TEST_F(Zoom3D, DialogCouplesFieldsReducesTheRecordAndItReplays)
{
    const WORD source = makeStack(100, 80, 5, 1, KPX_TYPE_MONO, [](int x, int y, int z) { return x + y + z; });
    const WORD destination = imgAlloc(4, 4, 1);
    bool disabledAtFirst = false;
    std::string width, height, factorX;
    Drive drive {[&](HWND dialog) {
        // Has to be read before the first edit, while the dialog still shows a resize that would
        // change nothing.
        disabledAtFirst = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
        choose(dialog, kModeBox, 2);
        // Setting the text notifies the dialog as typing does. 10 of 5 frames is factor 2, and in
        // homogeneous mode width and height follow at once: 100 to 200 and 80 to 160.
        SetDlgItemText(dialog, BMPX_ZOOM3D_SIZE_Z, "10");
        width = textOf(dialog, BMPX_ZOOM3D_SIZE_X);
        height = textOf(dialog, BMPX_ZOOM3D_SIZE_Y);
        factorX = textOf(dialog, BMPX_ZOOM3D_FACTOR_X);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        // CheckDlgButton only changes the mark and sends no notification, so the click message has
        // to follow it.
        CheckDlgButton(dialog, kInterpolationBox, BST_CHECKED);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kInterpolationBox, BN_CLICKED), 0);
        // Keeps a picture of the dialog with the test output; the test checks only that it could
        // be written.
        const auto folder = orvtest::binDir() / "test-artefacts";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(winRenderWindowToImage(dialog, (folder / "resize_3d_dialog.png").c_str()));
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    // The dialog is asked to open with stored values, but SetUp removed them. It therefore opens
    // on the fallback, the source's own size.
    tagBMPX_ZOOMINFO3D info = record(0, 0, 0, kUnset, BMPX_ZOOM3D_ASK | BMPX_ZOOM3D_FROM_SETTINGS);
    info.interpolation = kUnset;
    ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
    EXPECT_TRUE(disabledAtFirst) << "all factors are 1";
    EXPECT_EQ(width, "200");
    EXPECT_EQ(height, "160");
    EXPECT_EQ(factorX, "2");
    const Sizes s = sizesOf(destination);
    EXPECT_EQ(s.width, 200);
    EXPECT_EQ(s.height, 160);
    EXPECT_EQ(s.frames, 10);
    // Reduced: only the size Z the user typed, no axis given by its factor.
    EXPECT_EQ(info.zoomMode, 2u);
    // Remembers which field the user set last, so that a replay knows size Z leads.
    EXPECT_EQ(info.lastField, DWORD(BMPX_ZOOM3D_SIZE_Z));
    EXPECT_EQ(info.sizeZ, 10u);
    // The derived sizes are unset again. Had 200 and 160 stayed, they would describe this source
    // and not what the user asked for.
    EXPECT_EQ(info.sizeX, kNo);
    EXPECT_EQ(info.sizeY, kNo);
    EXPECT_EQ(info.factorX, kNoF);
    EXPECT_EQ(info.factorZ, kNoF);
    EXPECT_EQ(info.flags & 0xE0u, 0u);
    EXPECT_EQ(info.interpolation, 1u);
    // Unlike the reduced record, the stored line holds the complete result, with all three sizes
    // and factors. 1708 is the size Z field that led.
    EXPECT_EQ(storedValues(),
        (std::vector<std::string> {
            "1", "200", "160", "10", "2.000000", "2.000000", "2.000000", "2", "1708", "1706", "1708", "1702", "1703"}));

    // Replayed without a dialog on another stack: the same size Z, the rest
    // homogeneous.
    winSetModalDialogHandler(nullptr, nullptr);
    // Another shape than the first source, so a replay that merely repeated 200 x 160 would be
    // caught.
    const WORD other = makeStack(30, 20, 4, 1, KPX_TYPE_MONO, [](int x, int, int) { return x; });
    tagBMPX_ZOOMINFO3D replay = info;
    // With the flags left in place the replay would ask for a dialog again and let the stored
    // settings replace the record.
    replay.flags &= ~DWORD(BMPX_ZOOM3D_ASK | BMPX_ZOOM3D_FROM_SETTINGS);
    ASSERT_EQ(bmpxZoomImage3D(other, destination, &replay), 1);
    const Sizes r = sizesOf(destination);
    // 10 of 4 frames is factor 2.5, so 30 becomes 75 and 20 becomes 50.
    EXPECT_EQ(r.width, 75);
    EXPECT_EQ(r.height, 50);
    EXPECT_EQ(r.frames, 10);
}

TEST_F(Zoom3D, DialogByFactorsSetsTheFactorFlagsAndCancelLeavesTheDestination)
{
    const WORD source = makeStack(512, 400, 30, 1, KPX_TYPE_MONO, [](int, int, int) { return 3; });
    const WORD destination = makeStack(3, 3, 2, 1, KPX_TYPE_MONO, [](int, int, int) { return 7; });
    Drive drive {[&](HWND dialog) {
        choose(dialog, kModeBox, 1);
        // With the XY ratio kept, factor X also sets Y: 512 becomes 256 and 400 becomes 200, while
        // the 30 frames stay.
        SetDlgItemText(dialog, BMPX_ZOOM3D_FACTOR_X, "0.5");
        EXPECT_EQ(textOf(dialog, BMPX_ZOOM3D_SIZE_Y), "200");
        EXPECT_EQ(textOf(dialog, BMPX_ZOOM3D_SIZE_Z), "30") << "frames follow factor Z alone";
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    tagBMPX_ZOOMINFO3D info = record(0, 0, 0, 1, BMPX_ZOOM3D_ASK);
    info.factorX = info.factorY = info.factorZ = 1;
    ASSERT_EQ(bmpxZoomImage3D(source, destination, &info), 1);
    EXPECT_EQ(sizesOf(destination).width, 256);
    EXPECT_EQ(sizesOf(destination).height, 200);
    // Only the leading field of the XY pair is kept. Factor Y is unset because mode 1 derives it
    // from X again.
    EXPECT_EQ(info.factorX, 0.5);
    EXPECT_EQ(info.factorY, kNoF);
    EXPECT_EQ(info.sizeZ, 30u) << "Z kept by its size, the stored Z field";
    // The mask covers the flags for axes given by a factor. Only X may be set, as Y follows X and
    // Z is kept by its size.
    EXPECT_EQ(info.flags & 0xE0u, DWORD(BMPX_ZOOM3D_X_BY_FACTOR));

    const WORD untouched = makeStack(3, 3, 2, 1, KPX_TYPE_MONO, [](int, int, int) { return 7; });
    Drive cancel {[](HWND dialog) {
        SetDlgItemText(dialog, BMPX_ZOOM3D_FACTOR_X, "3");
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &cancel);
    // Rebuilt, because the call before reduced the record to the user's choices.
    info = record(0, 0, 0, 1, BMPX_ZOOM3D_ASK);
    info.factorX = info.factorZ = 1;
    // Cancel has a result of its own, 2, apart from 1 for a finished resize and 0 for a refused
    // one.
    EXPECT_EQ(bmpxZoomImage3D(source, untouched, &info), 2);
    EXPECT_EQ(sizesOf(untouched).width, 3);
}

}  // namespace zoom3d_test
