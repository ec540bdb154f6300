// Views of stacks against NumPy (projection_reference.py): the three kinds
// along the frames for both pixel sizes, the border, the zoom, the ends
// left out, a side view, and the refusals that leave the destination alone.
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/projection.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace projection_test {

// Builds small stacks, projects them with bmpxComputeProjectionEx and compares the result pixel by
// pixel with what projection_reference.py computes from the same bytes. A stack is therefore kept
// twice, as an image buffer for the library and as a byte string for the script. Most tests follow
// one path: scattered() makes the stack, view() the record, expected() runs the script and
// expectWithin() compares its numbers with pixelsOf() the destination. The buffer has to outlive
// the call of expected(), which reads the dimensions from it.
struct Stack {
    WORD buffer;
    std::string pixels;  // frame by frame, rows top-down, little-endian
};

// A stack of the size whose pixels are `value(x, y, frame)`.
template <typename F>
Stack makeStack(int width, int height, int frames, int pixelSize, F value)
{
    const WORD b = imgAlloc(width, height, pixelSize);
    EXPECT_NE(b, KPX_NO_BUFFER);
    EXPECT_TRUE(bmpCreateStack(b, width, height, frames, 8 * pixelSize, KPX_TYPE_MONO));
    Stack stack{b, {}};
    for (int f = 0; f < frames; ++f) {
        // bmpWriteRow below writes to the selected frame, so the frame has to be chosen before its
        // rows.
        bmpSetFrame(b, f);
        for (int y = 0; y < height; ++y) {
            std::string row(size_t(width) * pixelSize, '\0');
            for (int x = 0; x < width; ++x) {
                const unsigned v = value(x, y, f);
                // The low byte comes first: 0x1234 is stored as 34 12. With one byte a pixel the
                // high part is dropped, so values have to stay below 256.
                row[size_t(x) * pixelSize] = char(v & 0xFF);
                if (pixelSize == 2)
                    row[size_t(x) * 2 + 1] = char(v >> 8);
            }
            bmpWriteRow(b, 0, y, width, row.data(), 0);
            // The very bytes given to the buffer are appended, so library and script start from
            // the same data.
            stack.pixels += row;
        }
    }
    // Filling left the last frame selected; tests get the stack with frame 0 current.
    bmpSetFrame(b, 0);
    return stack;
}

// A stack of scattered values over the whole range of the pixel size.
Stack scattered(int width, int height, int frames, int pixelSize)
{
    const unsigned range = pixelSize == 1 ? 256 : 65536;
    // Unsigned arithmetic wraps by definition, so the values are the same on each run. Pixel (0,
    // 1) of frame 1 is 40503 + 977 = 41480, kept as it is in two bytes and reduced to 8 in one.
    return makeStack(width, height, frames, pixelSize, [&](int x, int y, int f) {
        return (unsigned(x) * 2654435761u + unsigned(y) * 40503u + unsigned(f) * 977u) % range;
    });
}

tagBMPX_PROJECTIONINFO view(DWORD mode, double border = 0.0, double zoom = 100.0)
{
    // The zeroed record leaves the angles at 0, a view straight along the frames.
    tagBMPX_PROJECTIONINFO info{};
    info.projectionMode = mode;
    info.border = border;
    info.zoom = zoom;
    // Size cannot stay at the zero of the initialiser, since a record with size 0 is refused.
    info.size = 100.0;
    return info;
}

std::vector<int64_t> pixelsOf(WORD buffer)
{
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    // Row by row with x running fastest, the order in which the script's numbers are compared.
    // Signed 64-bit values let expectWithin subtract without wrapping.
    std::vector<int64_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(bmpReadPixel(buffer, x, y, 1));
    return out;
}

std::vector<int64_t> expected(const std::string& mode, const Stack& stack, const std::vector<double>& numbers)
{
    WORD width = 0, height = 0;
    // bmpGetDimension returns the bytes a pixel and fills in the sides. The script gets frames,
    // height, width and pixel size in this order, then the numbers of its mode.
    const int size = bmpGetDimension(stack.buffer, &width, &height);
    std::vector<std::string> args{mode, std::to_string(bmpGetFrameCount(stack.buffer)), std::to_string(height),
                                  std::to_string(width), std::to_string(size)};
    for (double n : numbers)
        args.push_back(std::to_string(n));
    const auto lines = pixtest::referenceOf("projection_reference.py", args, stack.pixels);
    // A script that printed nothing yields an empty vector, which expectWithin reports as a size
    // mismatch.
    return lines.empty() ? std::vector<int64_t>{} : lines[0];
}

void expectWithin(const std::vector<int64_t>& want, const std::vector<int64_t>& got, int64_t tolerance)
{
    // The sizes have to agree before both vectors are indexed together. The loop stops at the
    // first pixel out of tolerance, so a wrong image gives one message instead of hundreds.
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_LE(std::abs(want[i] - got[i]), tolerance) << "pixel " << i << ": " << want[i] << " vs " << got[i];
}

class Projection : public pixtest::Buffers {
protected:
    WORD destination = 0;
    void SetUp() override
    {
        // At 3 x 2 with one byte a pixel the destination fits none of the expected views, so a
        // right size afterwards has to come from the projection.
        destination = imgAlloc(3, 2, 1);
    }
    void expectSize(int width, int height)
    {
        WORD w = 0, h = 0;
        bmpGetDimension(destination, &w, &h);
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }
};

TEST_F(Projection, KindsAlongTheFramesAgreeWithNumpy)
{
    struct Case {
        DWORD mode;
        int tolerance;
    };
    // Six runs share one destination, so each result has to replace the one before it completely,
    // also when the pixel size changes.
    for (int pixelSize : {1, 2})
        for (const Case c :
             {Case{BMPX_PROJECTION_MAXIMUM, 0}, Case{BMPX_PROJECTION_MINIMUM, 0}, Case{BMPX_PROJECTION_SUM, 1}}) {
            SCOPED_TRACE(testing::Message() << pixelSize << " bytes, mode " << c.mode);
            const Stack stack = scattered(17, 13, 7, pixelSize);
            tagBMPX_PROJECTIONINFO info = view(c.mode);
            ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 0));
            expectSize(17, 13);
            EXPECT_EQ(pixelSize, bmpGetDimension(destination, nullptr, nullptr));
            EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(destination));
            // The numbers are kind, first frame, frame count and border. Maximum and minimum pick
            // existing values and have to match exactly; the sum may differ by one from rounding.
            expectWithin(expected("reduce", stack, {double(c.mode), 0, 7, 0}), pixelsOf(destination), c.tolerance);
            imgFree(stack.buffer);
        }
}

// A 100 x 80 stack on a canvas 20 % larger: 120 x 96, the volume centred.
TEST_F(Projection, BorderCentresTheVolume)
{
    const Stack stack = scattered(100, 80, 3, 1);
    tagBMPX_PROJECTIONINFO info = view(BMPX_PROJECTION_MAXIMUM, 20.0);
    ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 0));
    expectSize(120, 96);
    // The leading 4 is the kind, here the maximum set in the record. The larger canvas leaves 10
    // columns free at either side and 8 rows above and below.
    expectWithin(expected("reduce", stack, {4, 0, 3, 20}), pixelsOf(destination), 0);
}

TEST_F(Projection, ZoomResamplesTheCanvasBilinearly)
{
    const Stack stack = scattered(18, 14, 5, 1);
    tagBMPX_PROJECTIONINFO info = view(BMPX_PROJECTION_MAXIMUM, 0.0, 50.0);
    ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 0));
    // Both sides are even, so half of 18 x 14 is exactly 9 x 7 and rounding plays no part.
    expectSize(9, 7);
    // The script is given the target size, not the percentage. Interpolated values may round
    // differently, hence the tolerance of 1.
    expectWithin(expected("zoom", stack, {9, 7}), pixelsOf(destination), 1);
}

// The first and the last frame are left out only from stacks of more than two.
TEST_F(Projection, SkipEndsKeepsShortStacksWhole)
{
    struct Case {
        int frames, first, count;
    };
    // Of five frames, frames 1 to 3 remain. Dropping both ends of a two-frame stack would leave
    // nothing to project.
    for (const Case c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{5, 1, 3}}) {
        SCOPED_TRACE(c.frames);
        const Stack stack = scattered(11, 9, c.frames, 1);
        tagBMPX_PROJECTIONINFO info = view(BMPX_PROJECTION_MAXIMUM);
        // The last argument asks for the ends to be left out; the other tests pass 0.
        ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 1));
        expectWithin(expected("reduce", stack, {4, double(c.first), double(c.count), 0}), pixelsOf(destination), 0);
        imgFree(stack.buffer);
    }
}

// Turned a quarter about Y the view looks along the columns; the record is
// read only, its parameter word kept.
TEST_F(Projection, TurnYNinetyLooksAlongTheColumns)
{
    const Stack stack = scattered(17, 13, 7, 1);
    tagBMPX_PROJECTIONINFO info = view(BMPX_PROJECTION_MAXIMUM);
    info.turnY = 90.0;
    const tagBMPX_PROJECTIONINFO before = info;
    ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 0));
    // The canvas keeps the 17 x 13 of the front view, although the side of the volume is only
    // seven frames deep.
    expectSize(17, 13);
    expectWithin(expected("side", stack, {}), pixelsOf(destination), 0);
    // Comparing whole records catches a change to a field this test does not name.
    EXPECT_EQ(0, std::memcmp(&before, &info, sizeof info));
}

TEST_F(Projection, DestinationTakesTheSourcesKindAndCalibration)
{
    const Stack stack = scattered(9, 7, 3, 2);
    ASSERT_TRUE(imgSetScaleX(stack.buffer, 0.5));
    ASSERT_TRUE(imgSetScaleY(stack.buffer, 0.5));
    tagBMPX_PROJECTIONINFO info = view(BMPX_PROJECTION_MAXIMUM);
    ASSERT_NE(0, bmpxComputeProjectionEx(stack.buffer, destination, &info, 0));
    // The destination began with one byte a pixel, so 2 has to come from the source.
    EXPECT_EQ(2, bmpGetDimension(destination, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(0.5, imgGetScaleX(destination));
    EXPECT_DOUBLE_EQ(0.5, imgGetScaleY(destination));
}

TEST_F(Projection, FailuresLeaveTheDestination)
{
    // x * 10 + y differs for each of the 20 pixels, from 0 to 43, so even swapped pixels would be
    // noticed.
    const WORD before = pixtest::makeImage(5, 4, 1, KPX_TYPE_MONO, [](int x, int y) { return x * 10 + y; });
    const std::string bytes = pixtest::bytesOf(before);
    const Stack stack = scattered(9, 7, 3, 1);
    const WORD empty = imgAlloc(4, 4, 1);
    // The number is still passed on as a source after its image has been released.
    bmpFree(empty);
    struct Case {
        const char* name;
        WORD source;
        tagBMPX_PROJECTIONINFO info;
    };
    tagBMPX_PROJECTIONINFO unknownKind = view(3);
    tagBMPX_PROJECTIONINFO noVoxel = view(BMPX_PROJECTION_MAXIMUM);
    noVoxel.size = 0.0;
    // A border of -100 shrinks the canvas to nothing and -150 would make its sides negative; a
    // zoom of 0 leaves no pixels either.
    for (const Case& c : {Case{"border -100", stack.buffer, view(BMPX_PROJECTION_MAXIMUM, -100.0)},
                          Case{"border -150", stack.buffer, view(BMPX_PROJECTION_MAXIMUM, -150.0)},
                          Case{"zoom 0", stack.buffer, view(BMPX_PROJECTION_MAXIMUM, 0.0, 0.0)},
                          Case{"unknown kind", stack.buffer, unknownKind}, Case{"size 0", stack.buffer, noVoxel},
                          Case{"empty source", empty, view(BMPX_PROJECTION_MAXIMUM)}}) {
        SCOPED_TRACE(c.name);
        // The case is const while the function takes a pointer to a record it could change, so it
        // gets a copy.
        tagBMPX_PROJECTIONINFO info = c.info;
        EXPECT_EQ(0, bmpxComputeProjectionEx(c.source, before, &info, 0));
        EXPECT_EQ(bytes, pixtest::bytesOf(before));
    }
    // A null record has to be refused in the same way, with 0 returned and the destination
    // untouched.
    EXPECT_EQ(0, bmpxComputeProjectionEx(stack.buffer, before, nullptr, 0));
    EXPECT_EQ(bytes, pixtest::bytesOf(before));
}

}  // namespace projection_test
