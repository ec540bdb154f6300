// Buffer numbers, creation of every kind, the size limit, kinds and sizes.
#include "kpx_fixture.h"

#include <win/profile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// The kinds stand as plain numbers, so the test fixes the values bmpGetType returns and not just
// their names. Four ways of asking for size or kind must agree about one 7 by 5 image.
TEST(KpxBuffers, AllocGivesTheUsualKindOfEachPixelSize)
{
    struct Case {
        int bytes;
        int type;
    };
    for (Case c : {Case{1, 256}, Case{2, 256}, Case{3, 512}, Case{4, 2048}}) {
        Scoped b{imgAlloc(7, 5, c.bytes)};
        ASSERT_NE(KPX_NO_BUFFER, b.number) << c.bytes;
        EXPECT_GE(b.number, 1);
        EXPECT_LE(b.number, 254);
        EXPECT_EQ(c.type, bmpGetType(b));
        // Both start at 0, so the checks below pass only if the call really stores the dimensions.
        // Its return value is the number of bytes per pixel.
        WORD w = 0, h = 0;
        EXPECT_EQ(c.bytes, bmpGetDimension(b, &w, &h));
        EXPECT_EQ(7, w);
        EXPECT_EQ(5, h);
        SIZE size{};
        EXPECT_EQ(c.bytes, bmpGetSize(b, &size, 0));
        EXPECT_EQ(7, size.cx);
        EXPECT_EQ(5, size.cy);
        EXPECT_EQ(1, bmpGetFrameCount(b));
        // Zero-filled.
        for (uint8_t v : kpxtest::readImage(b))
            ASSERT_EQ(0, v);
    }
}

TEST(KpxBuffers, CreateTakesEveryKindWithItsPixelSizes)
{
    struct Case {
        int type;
        int bits;
        bool valid;
    };
    // Kind 512 takes 24 or 32 bits, 1024 only 32 and 1280 only 8. The last rows hold numbers that
    // are no kind (0 and 300) and bit counts that give no usable byte size: 12, 0 and -8.
    const Case cases[] = {
        {256, 8, true},    {256, 16, true},   {256, 24, false},  {512, 24, true},   {512, 32, true},
        {512, 8, false},   {1024, 32, true},  {1024, 24, false}, {1280, 8, true},   {1280, 16, false},
        {1536, 8, true},   {1536, 16, true},  {1536, 24, false}, {2048, 8, true},   {2048, 16, true},
        {2048, 32, true},  {2048, 24, false}, {0, 8, false},     {300, 8, false},   {256, 12, false},
        {256, 0, false},   {256, -8, false},
    };
    Scoped b{100};
    for (const Case& c : cases) {
        // A refused creation can leave the old image standing. Without this call the refused pair
        // {256, 24} would still answer 256 from the {256, 16} created just before it, instead of
        // the expected 0.
        imgFree(100);
        EXPECT_EQ(c.valid, bmpCreate(100, 9, 4, c.bits, c.type) != FALSE) << c.type << " " << c.bits;
        EXPECT_EQ(c.valid ? c.type : 0, bmpGetType(100)) << c.type << " " << c.bits;
        // Null pointers are accepted where the caller wants just the bytes per pixel: 32 bits give
        // 4.
        EXPECT_EQ(c.valid ? c.bits / 8 : 0, bmpGetDimension(100, nullptr, nullptr));
    }
}

TEST(KpxBuffers, HostileNumbersAndSizesAreRefused)
{
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(0, 5, 1));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(5, -1, 1));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(5, 5, 5));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(5, 5, 0));
    // Dimensions are reported as WORD, so wider values must be refused before they are narrowed.
    // Cut to 16 bits, 70000 would become 4464 and 65536 would become 0.
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(70000, 5, 1));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(65536, 1, 1));
    // The low byte of a reference names the buffer. All three values have 255 there, one above the
    // highest number, 254, whatever their high byte says.
    for (WORD bad : {WORD(255), WORD(0xFFFF), WORD(0x12FF)}) {
        EXPECT_FALSE(bmpCreate(bad, 10, 10, 8, KPX_TYPE_MONO));
        EXPECT_FALSE(bmpAlloc(bad));
        EXPECT_FALSE(imgFree(bad));
        EXPECT_EQ(0, bmpGetType(bad));
        EXPECT_EQ(0, bmpSetType(bad, KPX_TYPE_MONO));
        EXPECT_FALSE(bmpFree(bad));
    }
    // An empty buffer answers like a missing one.
    EXPECT_EQ(0, bmpGetType(200));
    // Starting at 9 shows that the failing call still sets both outputs to 0 and does not leave
    // them untouched.
    WORD w = 9, h = 9;
    EXPECT_EQ(0, bmpGetDimension(200, &w, &h));
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_FALSE(imgFree(200));
    EXPECT_FALSE(bmpFree(200));
}

TEST(KpxBuffers, NumbersAreReusedAfterFree)
{
    WORD a = imgAlloc(2, 2, 1);
    WORD b = imgAlloc(2, 2, 1);
    EXPECT_NE(a, b);
    EXPECT_TRUE(imgFree(a));
    EXPECT_EQ(0, bmpGetType(a));
    // With b still held, the number just released comes back, so allocation does not simply count
    // on past b.
    WORD c = imgAlloc(2, 2, 1);
    EXPECT_EQ(a, c);
    imgFree(b);
    imgFree(c);
}

TEST(KpxBuffers, NumbersTakenByCreateOrAllocAreNotHandedOut)
{
    // bmpAlloc takes the number without giving it an image, while bmpCreate on the next line takes
    // a number and makes one. Allocation has to skip both, which is why it arrives at 3.
    ASSERT_TRUE(bmpAlloc(1));
    ASSERT_TRUE(bmpCreate(2, 3, 3, 8, KPX_TYPE_MONO));
    Scoped one{1};
    Scoped two{2};
    Scoped next{imgAlloc(2, 2, 1)};
    EXPECT_EQ(3, next.number);
    EXPECT_EQ(0, bmpGetType(1));  // taken but empty
}

TEST(KpxBuffers, AllNumbersTaken)
{
    // The count of 254 holds only if earlier tests gave back every number they took. The loop ends
    // at the first refusal, and the numbers are freed afterwards so that later tests can allocate
    // again.
    std::vector<WORD> taken;
    for (;;) {
        WORD b = imgAlloc(1, 1, 1);
        if (b == KPX_NO_BUFFER)
            break;
        taken.push_back(b);
    }
    EXPECT_EQ(254u, taken.size());
    for (WORD b : taken)
        imgFree(b);
}

TEST(KpxBuffers, RecreateKeepsPropertiesAndResetsTheImage)
{
    Scoped b{100};
    ASSERT_TRUE(bmpCreate(100, 4, 3, 8, KPX_TYPE_PALETTE));
    BYTE red[3] = {255, 0, 0};
    // Entry 7 turns red so that the reset is visible later: in the grey ramp it reads 7, not 255.
    bmpWriteLUT(100, 7, 1, red);
    const char title[] = "Cells";
    // The size includes the terminating zero, so "Cells" is stored as 6 bytes, and a query without
    // a destination returns that same length.
    ASSERT_TRUE(kpxSetProperty(100, "Title", KPX_PROP_TEXT, title, sizeof title));
    ASSERT_TRUE(bmpCreate(100, 6, 2, 24, KPX_TYPE_RGB));
    WORD w = 0, h = 0;
    EXPECT_EQ(3, bmpGetDimension(100, &w, &h));
    EXPECT_EQ(6, w);
    EXPECT_EQ(2, h);
    BYTE entry[3] = {};
    bmpReadLUT(100, 7, 1, entry);
    EXPECT_EQ(7, entry[0]);  // a grey ramp again
    EXPECT_EQ(int(sizeof title), kpxGetProperty(100, "Title", nullptr, nullptr, 0));
    // The high byte of a reference selects a region, not another buffer.
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(0x0C64));
    // bmpFree keeps the number and the properties; imgFree drops both.
    EXPECT_TRUE(bmpFree(100));
    EXPECT_EQ(0, bmpGetType(100));
    EXPECT_EQ(int(sizeof title), kpxGetProperty(100, "Title", nullptr, nullptr, 0));
    EXPECT_TRUE(imgFree(100));
    // A missing property answers -1, which keeps it apart from one that has a length.
    EXPECT_EQ(-1, kpxGetProperty(100, "Title", nullptr, nullptr, 0));
}

// Re-creating takes over the old image's storage where it has room: the
// new frames are zero all the same, whatever the old pixels were.
TEST(KpxBuffers, RecreatedImagesStartAtZero)
{
    Scoped b{100};
    struct Size {
        int width, height, frames, bits;
    };
    // The images need 64, 64, 6, 192 and 180 bytes in turn, which covers an equal, a smaller and a
    // larger successor, and then a slightly smaller one with another row length.
    for (Size s : {Size{8, 4, 1, 16}, Size{8, 4, 1, 16}, Size{3, 2, 1, 8}, Size{8, 4, 3, 16}, Size{9, 5, 2, 16}}) {
        SCOPED_TRACE(std::to_string(s.width) + " × " + std::to_string(s.height) + " × " + std::to_string(s.frames));
        ASSERT_TRUE(bmpCreateStack(100, s.width, s.height, s.frames, s.bits, KPX_TYPE_MONO));
        int bytes = s.bits / 8;
        std::vector<BYTE> row(size_t(s.width * bytes));
        for (int f = 0; f < s.frames; ++f) {
            bmpSetFrame(100, f);
            for (int y = 0; y < s.height; ++y) {
                ASSERT_EQ(s.width, bmpReadRow(100, 0, y, s.width, row.data(), 0));
                EXPECT_EQ(std::vector<BYTE>(row.size(), 0), row) << "frame " << f << " row " << y;
                // The row is dirtied after its check, so the next creation meets old pixels that
                // are not zero. It also means the next read must really overwrite the array to
                // pass.
                std::fill(row.begin(), row.end(), BYTE(0xA5));
                bmpWriteRow(100, 0, y, s.width, row.data(), 0);
            }
        }
    }
}

TEST(KpxBuffers, SetTypeKeepsPixelsAndFitsThePixelSize)
{
    Scoped one{imgAlloc(3, 3, 1)};
    Scoped two{imgAlloc(3, 3, 2)};
    Scoped four{imgAlloc(3, 3, 4)};
    bmpWritePixel(one, 1, 1, 200, 1);
    // bmpSetType returns the kind held before the change, or 0 for a refusal, so each call here
    // also confirms the result of the one before it.
    EXPECT_EQ(KPX_TYPE_MONO, bmpSetType(one, KPX_TYPE_BINARY));
    EXPECT_EQ(KPX_TYPE_BINARY, bmpSetType(one, KPX_TYPE_PALETTE));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(one));
    EXPECT_EQ(200u, bmpReadPixel(one, 1, 1, 1));
    EXPECT_EQ(0, bmpSetType(one, KPX_TYPE_RGB));
    EXPECT_EQ(0, bmpSetType(two, KPX_TYPE_BINARY));
    // Getting MONO back shows that the refused change to BINARY left the kind alone.
    EXPECT_EQ(KPX_TYPE_MONO, bmpSetType(two, KPX_TYPE_PALETTE));
    EXPECT_EQ(KPX_TYPE_FFT, bmpSetType(four, KPX_TYPE_HSI));
    EXPECT_EQ(KPX_TYPE_HSI, bmpSetType(four, KPX_TYPE_RGB));
    EXPECT_EQ(0, bmpSetType(four, 0));
}

TEST(KpxBuffers, BuffersAboveTheLimitAreRefused)
{
    // The limit is taken from the ini file again after this write, so it applies to the
    // allocations that follow without any restart.
    ASSERT_TRUE(WritePrivateProfileString("Imaging", "MaxBufferMB", "1", "orvantix.ini"));
    EXPECT_EQ(1ull << 20, kpxGetBufferLimit());
    // 1024 × 1024 bytes is the limit itself.
    Scoped at{imgAlloc(1024, 1024, 1)};
    EXPECT_NE(KPX_NO_BUFFER, at.number);
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(1024, 1025, 1));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(1024, 512, 3));
    EXPECT_FALSE(bmpCreate(50, 1024, 1024, 16, KPX_TYPE_MONO));
    EXPECT_FALSE(bmpCreateStack(50, 512, 512, 5, 8, KPX_TYPE_MONO));
    EXPECT_EQ(0, bmpGetType(50));
    // A stack grows only within the limit; a refused growth changes nothing.
    Scoped stack{51};
    // Each frame takes 262144 bytes. Three frames fit, the fourth reaches 1048576 bytes, exactly
    // the limit, and a fifth would pass it.
    ASSERT_TRUE(bmpCreateStack(51, 512, 512, 3, 8, KPX_TYPE_MONO));
    EXPECT_TRUE(bmpAppendFrame(51, 1));
    EXPECT_FALSE(bmpAppendFrame(51, 1));
    EXPECT_EQ(4, bmpGetFrameCount(51));
    // A refused re-creation leaves the old image.
    EXPECT_FALSE(bmpCreate(51, 2048, 2048, 8, KPX_TYPE_MONO));
    EXPECT_EQ(4, bmpGetFrameCount(51));
    // The limit 0 refuses everything; the default is 2 GB.
    WritePrivateProfileString("Imaging", "MaxBufferMB", "0", "orvantix.ini");
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(1, 1, 1));
    // A null key deletes the whole section, which brings back the default. Otherwise the limit of
    // 0 would stay in the file and refuse the buffers of later tests.
    WritePrivateProfileString("Imaging", nullptr, nullptr, "orvantix.ini");
    EXPECT_EQ(2048ull << 20, kpxGetBufferLimit());
    // 65535 × 65535 × 4 bytes is far above it.
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(65535, 65535, 4));
}

}  // namespace
