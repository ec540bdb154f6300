// Every buffer function given "none", a number outside the table, an empty
// buffer, a freed region register or an image of the wrong kind: each
// answers its documented failure and changes nothing.
#include "kpx_fixture.h"

#include "kpx/dib.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// Hands the engine's buffer functions a number without a usable image and checks both the returned
// failure value and the state left behind. Each Call pairs a name for the failure message with a
// predicate that makes the call and compares its result with the failure that function reports.
// The first test runs the whole table for five bad numbers, then repeats part of it by hand with a
// freed region register combined with a good image. The predicates use buffers 1 and 2 as the good
// partner, so those must exist before the table runs. The second test uses real images whose kind
// or pixel size does not suit the call.
struct Call {
    const char* name;
    // True when the call failed as its comment says.
    std::function<bool(WORD)> failsWith;
};

// Builds a new table at each call, so the zeroed structures captured by the lambdas start afresh
// for every bad number.
std::vector<Call> bufferCalls()
{
    // The scratch arrays are static because the lambdas use them without capturing them, after
    // this function has returned. As ordinary locals they would need a capture, and a capture by
    // reference would dangle.
    static std::vector<BYTE> bytes(1 << 20);
    static std::vector<DWORD> bins(65536);
    static std::vector<double> doubles(1024);
    static float floats[4] = {};
    // Unlike the static arrays these are captured by value. Each mutable lambda passes the address
    // of its own copy, which stays valid as long as the table does. For bmpGetSize that copy also
    // has to be still zero after the refused call.
    RECT r{};
    POINT p{};
    SIZE s{};
    return {
        {"bmpGetType", [](WORD b) { return bmpGetType(b) == 0; }},
        {"bmpSetType", [](WORD b) { return bmpSetType(b, KPX_TYPE_MONO) == 0; }},
        {"bmpGetDimension", [](WORD b) { return bmpGetDimension(b, nullptr, nullptr) == 0; }},
        {"bmpGetSize", [s](WORD b) mutable { return bmpGetSize(b, &s, 0) == 0 && s.cx == 0; }},
        {"bmpFree", [](WORD b) { return !bmpFree(b); }},
        {"bmpReadPixel", [](WORD b) { return bmpReadPixel(b, 0, 0, 1) == 0; }},
        {"bmpWritePixel", [](WORD b) { return !bmpWritePixel(b, 0, 0, 1, 1); }},
        {"bmpReadRow", [](WORD b) { return bmpReadRow(b, 0, 0, 4, bytes.data(), 1) == 0; }},
        {"bmpWriteRow", [](WORD b) { return bmpWriteRow(b, 0, 0, 4, bytes.data(), 1) == 0; }},
        {"bmpReadCol", [](WORD b) { return bmpReadCol(b, 0, 0, 4, bytes.data(), 1) == 0; }},
        {"bmpReadLine", [](WORD b) { return bmpReadLine(b, 0, 0, 1, 1, bytes.data(), 1) == 0; }},
        {"bmpAllocRowPointers", [](WORD b) { return bmpAllocRowPointers(b) == nullptr; }},
        {"bmpAllocFramePointers", [](WORD b) { return bmpAllocFramePointers(b) == nullptr; }},
        {"bmpClear", [](WORD b) { return !bmpClear(b, 0, KPX_NO_BUFFER); }},
        {"bmpCopy from", [](WORD b) { return !bmpCopy(b, 1); }},
        {"bmpCopy to", [](WORD b) { return !bmpCopy(1, b); }},
        {"bmpSwap", [](WORD b) { return !bmpSwap(b, 1); }},
        {"bmpFlip", [](WORD b) { return !bmpFlip(b, 2, 1, 2, KPX_NO_BUFFER); }},
        {"bmpZoom from", [](WORD b) { return !bmpZoom(b, 1); }},
        {"bmpZoom to", [](WORD b) { return !bmpZoom(1, b); }},
        {"imgDuplicate", [](WORD b) { return imgDuplicate(b, 0, 0, 0, 0) == KPX_NO_BUFFER; }},
        {"imgMove", [](WORD b) { return !imgMove(b, 2, 1); }},
        {"kpxCopyImage", [](WORD b) { return !kpxCopyImage(b, 2); }},
        {"bmpReadLUT", [](WORD b) { return bmpReadLUT(b, 0, 256, bytes.data()) == 0; }},
        {"bmpWriteLUT", [](WORD b) { return bmpWriteLUT(b, 0, 256, bytes.data()) == 0; }},
        {"bmpCopyLUT", [](WORD b) { return !bmpCopyLUT(b, 1) && !bmpCopyLUT(1, b); }},
        {"bmpReadDisplayLUT", [](WORD b) { return bmpReadDisplayLUT(b, bytes.data()) == 0; }},
        {"bmpGetDisplayMap", [](WORD b) { return !bmpGetDisplayMap(b, nullptr, nullptr); }},
        {"bmpSetDisplayMap", [](WORD b) { return !bmpSetDisplayMap(b, 1, 2, 0); }},
        {"bmpUpdateDisplayMap", [](WORD b) { return !bmpUpdateDisplayMap(b, 3); }},
        {"bmpGetROI", [r](WORD b) mutable { return !bmpGetROI(b, &r); }},
        {"bmpGetROIPos", [p](WORD b) mutable { return !bmpGetROIPos(b, &p); }},
        {"bmpGetROISize", [s](WORD b) mutable { return !bmpGetROISize(b, &s); }},
        {"bmpIsStack", [](WORD b) { return !bmpIsStack(b); }},
        {"bmpGetFrameCount", [](WORD b) { return bmpGetFrameCount(b) == 0; }},
        {"bmpGetFrame", [](WORD b) { return bmpGetFrame(b) == -1; }},
        {"bmpSetFrame", [](WORD b) { return !bmpSetFrame(b, 0); }},
        {"bmpAppendFrame", [](WORD b) { return !bmpAppendFrame(b, 1); }},
        {"bmpGetFrameProp", [](WORD b) { return !bmpGetFrameProp(b, 0, 3, doubles.data()); }},
        {"bmpSetFrameProp", [](WORD b) { return !bmpSetFrameProp(b, 0, 3, doubles.data()); }},
        {"bmpGetStackProp", [](WORD b) { return bmpGetStackProp(b, 9, bytes.data()) == 0; }},
        {"bmpSetStackProp", [](WORD b) { return !bmpSetStackProp(b, 1, bytes.data()); }},
        {"bmpGetStackScaleZ", [](WORD b) { return !bmpGetStackScaleZ(b, nullptr, nullptr, nullptr); }},
        {"bmpGetXYAdaptedStackScaleZ", [](WORD b) { return !bmpGetXYAdaptedStackScaleZ(b, doubles.data()); }},
        {"bmpGetZOffsetArrayFromStack",
         [](WORD b) { return bmpGetZOffsetArrayFromStack(b, doubles.data(), nullptr, 1) == 0; }},
        {"bmpComputeProjection", [](WORD b) { return !bmpComputeProjection(b, 2, 2, 4, 0, 1.0, 1.0); }},
        {"bmpCvtToRGB", [](WORD b) { return !bmpCvtToRGB(b, 2); }},
        {"bmpColorToGray", [](WORD b) { return !bmpColorToGray(b, 2, 1, 0, 0, 3.0); }},
        {"imgCvtTo8Bit", [](WORD b) { return !imgCvtTo8Bit(b, 2); }},
        {"bmpRGBtoHSI", [](WORD b) { return !bmpRGBtoHSI(b, 2); }},
        {"bmpHisto", [](WORD b) { return bmpHisto(b, 8, bins.data()) == 0; }},
        {"bmpToDIB", [](WORD b) { return bmpToDIB(b) == nullptr; }},
        {"bmpGetRowAverage", [](WORD b) { return bmpGetRowAverage(b, 0, 1, doubles.data()) == -1; }},
        {"bmpGetColAverage", [](WORD b) { return bmpGetColAverage(b, 0, 1, doubles.data()) == -1; }},
        {"bmpGetLinesAverage",
         [](WORD b) { return bmpGetLinesAverage(b, 0, 0, 1, 1, 1, 1, doubles.data(), nullptr) == 0; }},
        {"bmpGetInterpolatedLinesAverage",
         [](WORD b) {
             // The end points are passed by address, so they need names. They live only for the
             // one call.
             POINT a{0, 0}, z{1, 1};
             return bmpGetInterpolatedLinesAverage(b, &a, &z, 1, 1, doubles.data(), 2) == 0;
         }},
        {"bmpfConvertFromArray2f (mask)",
         [](WORD b) { return b == KPX_NO_BUFFER || !bmpfConvertFromArray2f(2, b, floats, 2, 2, 1, 0); }},
    };
}

// The good images, the freed register and the empty number are all set up before the first bad
// call. The marker pixel and the empty number are checked last, after both groups of calls.
TEST(KpxHostile, EveryBufferFunctionRefusesWhatHoldsNoImage)
{
    Scoped one{imgAlloc(4, 4, 1)};
    Scoped two{imgAlloc(4, 4, 1)};
    // The table names buffers 1 and 2 literally. If the allocations landed elsewhere, a call could
    // fail because its partner was missing, and the test would pass for the wrong reason.
    ASSERT_EQ(1, one.number);
    ASSERT_EQ(2, two.number);
    // A marker in image 1, which the table also passes as the destination of copies, zooms and
    // swaps. It is read back at the end.
    bmpWritePixel(1, 1, 1, 42, 1);
    // The register's value is kept after it is given back, to be combined with an image number
    // below.
    WORD freed = imroiAlloc(0, 0);
    imroiFree(freed);
    // This number belongs to the caller but has no pixels, unlike 200, which the test never
    // allocates.
    ASSERT_TRUE(bmpAlloc(150));  // taken, empty
    Scoped taken{150};
    // The casts give the braced list one element type, which the loop needs to deduce it. 0x12FF
    // is 255 in the low byte with further bits set above it, so the number must also be refused
    // when region bits come with it.
    for (WORD bad : {KPX_NO_BUFFER, WORD(255), WORD(0x12FF), WORD(200), WORD(150)}) {
        for (const Call& c : bufferCalls())
            EXPECT_TRUE(c.failsWith(bad)) << c.name << " with 0x" << std::hex << bad;
    }
    // A region register given back names no area of any image.
    WORD gone = WORD(1 | freed);
    // The histogram call below asks for 8 bits, so 256 counters are enough had it counted
    // anything.
    std::vector<DWORD> bins(256);
    RECT r{};
    EXPECT_FALSE(bmpGetROI(gone, &r));
    EXPECT_FALSE(bmpClear(gone, 0, KPX_NO_BUFFER));
    // Copying is tried with the dead region as source and then as destination. Image 2 is good on
    // the other side, so only the region can cause the refusal.
    EXPECT_FALSE(bmpCopy(gone, 2));
    EXPECT_FALSE(bmpCopy(2, gone));
    EXPECT_FALSE(bmpFlip(gone, 2, 1, 2, KPX_NO_BUFFER));
    EXPECT_FALSE(bmpZoom(gone, 2));
    EXPECT_EQ(KPX_NO_BUFFER, imgDuplicate(gone, 0, 0, 0, 0));
    EXPECT_FALSE(bmpCvtToRGB(gone, 2));
    EXPECT_EQ(0u, bmpHisto(gone, 8, bins.data()));
    EXPECT_EQ(nullptr, bmpToDIB(gone));
    // Setting an area is not in the table above, so this is where a write through a freed register
    // is tried.
    EXPECT_FALSE(bmpSetROI(gone, &r));
    EXPECT_EQ(42u, bmpReadPixel(1, 1, 1, 1));
    // Type 0 means no image. Number 150 was also a destination in the table, for instance of a
    // copy from image 1, so this shows that no refused call created an image there.
    EXPECT_EQ(0, bmpGetType(150));
}

// All the buffers here hold images, so a refusal has to come from the type, the pixel size or the
// requested bit count.
TEST(KpxHostile, WrongKindsAreRefused)
{
    Scoped grey{imgAlloc(2, 2, 1)};
    Scoped rgb{imgAlloc(2, 2, 3)};
    Scoped hsi{imgAlloc(2, 2, 4)};
    // The four-byte image is marked as HSI explicitly, since the allocation is given only a size
    // and a byte count.
    bmpSetType(hsi, KPX_TYPE_HSI);
    Scoped out{imgAlloc(1, 1, 1)};
    // Sized for a 16-bit histogram, so the 16-bit request below has room even if it were carried
    // out.
    std::vector<DWORD> bins(65536);
    EXPECT_FALSE(bmpColorToGray(grey, out, 1, 0, 0, 3.0));
    EXPECT_FALSE(bmpColorToGray(hsi, out, 1, 0, 0, 3.0));
    EXPECT_FALSE(bmpRGBtoHSI(grey, out));
    EXPECT_FALSE(bmpRGBtoHSI(hsi, out));
    EXPECT_FALSE(imgCvtTo8Bit(rgb, out));
    EXPECT_FALSE(imgCvtTo8Bit(hsi, out));
    // Three separate reasons to count nothing: HSI at 8 bits, a colour image at 16 bits, and a bit
    // count of 12.
    EXPECT_EQ(0u, bmpHisto(hsi, 8, bins.data()));
    EXPECT_EQ(0u, bmpHisto(rgb, 16, bins.data()));
    EXPECT_EQ(0u, bmpHisto(grey, 12, bins.data()));
    EXPECT_FALSE(bmpGetDisplayMap(rgb, nullptr, nullptr));
    // Both images are 2 by 2, so only the pixel size, one byte against three, tells them apart.
    EXPECT_FALSE(bmpCopy(grey, rgb));
    EXPECT_FALSE(bmpZoom(grey, rgb));
    Scoped stack{160};
    ASSERT_TRUE(bmpCreateStack(160, 2, 2, 3, 32, KPX_TYPE_HSI));
    // The same stack and destination are used for both projections. The success of the second
    // shows that the first was refused for its mode on this kind, not for a bad stack.
    EXPECT_FALSE(bmpComputeProjection(160, out, 2, 4, 0, 1.0, 1.0));
    EXPECT_TRUE(bmpComputeProjection(160, out, 2, 8, 1, 1.0, 1.0));  // a slice is any kind's
    // The destination began as a one-byte image, so the accepted projection must have given it the
    // stack's kind.
    EXPECT_EQ(KPX_TYPE_HSI, bmpGetType(out));
    // Nothing above changed the images.
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(grey));
    // This image was the destination of the refused copy and zoom from grey, which would have
    // shown here as a changed type.
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(rgb));
}

}  // namespace
