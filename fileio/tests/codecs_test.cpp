// The memory codecs, JPEG 2000 strips, the codec round trip through a
// private file, raw files of described layouts, and macro-language image
// files.
#include "zylfile_fixture.h"

#include <hosa/hosa.h>
#include <kpx/dib.h>
#include <zylbase/image_buffers.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>

namespace {

using filetest::Files;

// Scores how close two byte vectors are, in decibels of the peak value 255. Vectors of different
// length give 0, so a wrong image size fails the "greater than 30" checks below, and identical
// ones give 99, which avoids a division by zero. An error of 8 in each byte has a mean square of
// 64, and 65025 / 64 comes to about 30.07 dB, so the limit of 30 tolerates roughly that much codec
// loss.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    return a.size() != b.size() ? 0 : sum == 0 ? 99 : 10 * std::log10(255.0 * 255 / (sum / double(a.size())));
}

// A smooth colour image (JPEG-friendly) in a new buffer.
std::vector<uint8_t> smoothImage(WORD buffer, int width, int height)
{
    // Sets the buffer's size and type first, so the row writes below have rows to fill. The tests
    // hand in 1 × 1 buffers and rely on this.
    bmpCreate(buffer, width, height, 24, KPX_TYPE_RGB);
    std::vector<uint8_t> all;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        // The casts wrap at 256, which would put a hard edge into the image and cost quality in
        // lossy codecs. No wrap occurs up to x = 63, y = 85 and x + y = 127, and the sizes used
        // here stay below that: 48 × 32 reaches 188, 93 and 156.
        for (int x = 0; x < width; ++x)
            row.insert(row.end(), {uint8_t(x * 4), uint8_t(y * 3), uint8_t((x + y) * 2)});
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
        all.insert(all.end(), row.begin(), row.end());
    }
    // The same bytes that went into the buffer, top row first with no padding, so that callers can
    // compare them with what kpxtest::readImage gives after a round trip.
    return all;
}

TEST_F(Files, MemoryBlocksRoundTripTheirDibs)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1)), back(imgAlloc(1, 1, 1));
    auto pixels = smoothImage(image, 48, 32);
    // Both values of the flag must give a block that decodes to nearly the same pixels. The
    // comparison is by psnr and not by equality because the compression may be lossy.
    for (BOOL flag : {FALSE, TRUE}) {
        HGLOBAL dib = bmpToDIB(image);
        HGLOBAL block = cvtCompressFromDIB(dib, flag, 90);
        // The DIB is freed before the block is decoded, so the block must not depend on the DIB's
        // memory.
        GlobalFree(dib);
        ASSERT_NE(nullptr, block);
        HGLOBAL decoded = cvtDecompressToDIB(block);
        ASSERT_NE(nullptr, decoded);
        // The target starts as a 1 × 1 buffer and must take its size from the DIB. If it did not,
        // the vectors would differ in length and psnr would return 0.
        ASSERT_TRUE(bmpFromDIB(back, decoded, 0));
        GlobalFree(decoded);
        EXPECT_GT(psnr(pixels, kpxtest::readImage(back)), 30.0);
        // Rows out of the block: one byte short of room is refused.
        const void* data = GlobalLock(block);
        DWORD size = DWORD(GlobalSize(block)), total = 0;
        // 48 pixels of 3 bytes make 144 bytes a row, already a multiple of four, so padded and
        // unpadded rows have the same size. All 32 rows need 4608 bytes, which is also the total
        // expected below.
        std::vector<BYTE> rows(48 * 3 * 32);
        EXPECT_FALSE(cvtDecompressBitmapFromMemory(data, size, rows.data(), DWORD(rows.size() - 1), &total, 0));
        EXPECT_TRUE(cvtDecompressBitmapFromMemory(data, size, rows.data(), DWORD(rows.size()), &total, 0));
        EXPECT_EQ(rows.size(), total);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

// DIBs come from database records: headers whose colour count, rows or
// sizes do not fit the block give no memory block, and nothing is read
// past the block.
TEST_F(Files, DibsThatDoNotFitTheirBlockAreRefused)
{
    // One header and the size of the block it sits in. The header's claims are checked against
    // blockSize, which is the real amount of memory.
    struct Case {
        const char* what;
        BITMAPINFOHEADER header;
        SIZE_T blockSize;
    };
    // An 8 × 8 image of 8 bits needs 40 header bytes, 256 × 4 = 1024 table bytes and 64 pixel
    // bytes. The third case has one byte less. In the second, 200 colours need 800 bytes in a
    // block of 80. In the fourth, 65536 × 65536 × 3 is a multiple of 2^32 and so becomes 0 in 32
    // bits. INT_MIN in the fifth has no positive counterpart in 32 bits, so a top-down height
    // cannot simply be negated.
    const Case cases[] = {
        {"a colour count beyond 256", {40, 8, 8, 1, 8, 0, 0, 0, 0, 4000, 0}, 40 + 1024 + 64},
        {"a colour count beyond the block", {40, 8, 8, 1, 1, 0, 0, 0, 0, 200, 0}, 40 + 8 + 32},
        {"rows beyond the block", {40, 8, 8, 1, 8, 0, 0, 0, 0, 0, 0}, 40 + 1024 + 63},
        {"width × height × 3 that wraps 32 bits", {40, 65536, 65536, 1, 24, 0, 0, 0, 0, 0, 0}, 40 + 64},
        {"a height of INT_MIN", {40, 8, INT32_MIN, 1, 8, 0, 0, 0, 0, 0, 0}, 40 + 1024 + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed memory keeps the table and pixels the same in each run, so the header and the
        // block size are what make a case fail.
        HGLOBAL broken = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.blockSize);
        *static_cast<BITMAPINFOHEADER*>(GlobalLock(broken)) = c.header;
        GlobalUnlock(broken);
        EXPECT_EQ(nullptr, cvtCompressDIBtoMemory(broken, 50, 0));
        GlobalFree(broken);
    }
}

// Compresses to a TIFF strip in memory and decodes that strip into a second buffer, with no TIFF
// file around it. The scheme and length that come back are what a TIFF writer would need to
// describe the strip.
TEST_F(Files, Jpeg2000StripsRoundTrip)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1)), back(imgAlloc(1, 1, 1));
    auto pixels = smoothImage(image, 40, 30);
    DWORD length = 0;
    WORD scheme = 0;
    HGLOBAL strip = cvtCompressForTiffJ2K(image, 0, &length, &scheme);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(34712, scheme);
    // The block is exactly as long as the reported length, so either can be used as the strip's
    // byte count.
    EXPECT_EQ(GlobalSize(strip), length);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(strip));
    // FF 4F is the start-of-codestream marker of JPEG 2000. A JP2 file would begin with a box
    // instead.
    EXPECT_EQ(0xFF, data[0]);  // a bare code stream
    EXPECT_EQ(0x4F, data[1]);
    // The target is given the strip's size and type before decoding. Each dimension matches the
    // source, so psnr compares vectors of equal length.
    bmpCreate(back, 40, 30, 24, KPX_TYPE_RGB);
    EXPECT_EQ(CVT_OK, cvtDecompressForTiffJ2K(back, data, length));
    GlobalUnlock(strip);
    GlobalFree(strip);
    EXPECT_GT(psnr(pixels, kpxtest::readImage(back)), 30.0);
}

TEST_F(Files, TestFunctionShowsTheRoundTripInTheDestination)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1)), destination(imgAlloc(1, 1, 1));
    auto pixels = smoothImage(image, 32, 24);
    std::string file = path("source.bmp");
    ASSERT_EQ(CVT_OK, cvtSaveImage(image, file.c_str(), 0));
    // A file planted at a fixed name (here, in the working folder) is never
    // what comes back, and the round trip's own file does not stay.
    kpxtest::Scoped planted(imgAlloc(1, 1, 1));
    // The planted image has the same size and type as the source but other pixels, so reading the
    // wrong file shows up as a low psnr and not as a size error.
    kpxtest::makeImage(planted, 32, 24, KPX_TYPE_RGB, 3, 3);
    ASSERT_EQ(CVT_OK, cvtSaveImage(planted, "d:\\test.bmp", 0));
    char folder[MAX_PATH] = {};
    GetTempPath(sizeof folder, folder);
    // Counts the entries of the temporary folder whose names begin with "cvttest"; rfind with
    // position 0 can match only at the start of the name.
    auto leftovers = [&folder] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.path().filename().string().rfind("cvttest", 0) == 0 ? 1 : 0;
        return count;
    };
    // The count is compared before and after the call instead of with zero, because files of
    // earlier runs may already lie in the folder.
    int before = leftovers();
    // The destination is a setting that outlives this test, so the old one is kept and put back.
    // The check between the two calls is an EXPECT, which does not return on failure, so the
    // restoring line still runs.
    WORD previous = opGetDest();
    opSetDest(destination);
    EXPECT_TRUE(cvtTestFunc(file.c_str(), 90, 0));
    opSetDest(previous);
    std::remove("d:\\test.bmp");
    EXPECT_GT(psnr(pixels, kpxtest::readImage(destination)), 30.0);
    EXPECT_EQ(before, leftovers());
}

// ---- raw files -----------------------------------------------------------

tagCVT_USRDESC describe(DWORD flags, DWORD width, DWORD height, DWORD data, DWORD table = 0)
{
    // The braces zero each field that is not set here, so a description holds nothing but what the
    // caller passed.
    tagCVT_USRDESC d{};
    d.flags = flags;
    d.width = width;
    d.height = height;
    d.dataOffset = data;
    d.colorTableOffset = table;
    return d;
}

TEST_F(Files, RawFilesOfDescribedLayouts)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    // Big-endian 16-bit pixels behind a 4-byte header: a two-byte grey
    // buffer with its display range set to the values found.
    std::string big("HEAD\x01\x00\x00\x10\x12\x34\xff\xff", 12);
    std::string file = filetest::writeBytes("big.raw", big);
    // 0x20000 selects 16-bit pixels and 0x10 big-endian order; the data start at offset 4, after
    // "HEAD". The four pixels are 0x0100, 0x0010, 0x1234 and 0xFFFF, so the lowest and highest
    // values found are 0x0010 and 0xFFFF. Read in the other byte order, the first would be 0x0001
    // and the lowest value would change.
    tagCVT_USRDESC d = describe(0x20000 | 0x10, 2, 2, 4);
    ASSERT_EQ(CVT_OK, cvtLoadUSR(image, file.c_str(), &d));
    EXPECT_EQ(2, bmpGetDimension(image, nullptr, nullptr));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(image));
    EXPECT_EQ(0x0100u, bmpReadPixel(image, 0, 0, 1));
    EXPECT_EQ(0xFFFFu, bmpReadPixel(image, 1, 1, 1));
    WORD low = 0, high = 0;
    bmpGetDisplayMap(image, &low, &high);
    EXPECT_EQ(0x0010, low);
    EXPECT_EQ(0xFFFF, high);
    // 1-bit rows of width 17: 3 bytes, 4 with even rows; width 9: 2 either way.
    struct Rows {
        // Flag 0x40 rounds a row up to an even number of bytes. 17 bits need 3 bytes, which become
        // 4, while 9 bits need 2 and stay at 2.
        DWORD width, flags;
        size_t rowBytes;
    };
    for (Rows r : {Rows{17, 0, 3}, Rows{17, 0x40, 4}, Rows{9, 0, 2}, Rows{9, 0x40, 2}}) {
        std::string bits(r.rowBytes * 2, '\0');
        bits[0] = char(0x80);                 // first pixel of row 0
        // The leftmost pixel is the highest bit, so 0x40 is the pixel at x = 1. It sits in the
        // first byte of the second row, which makes the check at (1, 1) fail when the row length
        // is wrong: 4 instead of 3 would read a zero byte.
        bits[r.rowBytes] = char(0x40);        // second pixel of row 1
        file = filetest::writeBytes("bits.raw", bits);
        d = describe(0x2000 | r.flags, r.width, 2, 0);
        ASSERT_EQ(CVT_OK, cvtLoadUSR(image, file.c_str(), &d));
        EXPECT_EQ(KPX_TYPE_BINARY, bmpGetType(image));
        EXPECT_EQ(255u, bmpReadPixel(image, 0, 0, 1));
        EXPECT_EQ(255u, bmpReadPixel(image, 1, 1, 1));
        EXPECT_EQ(0u, bmpReadPixel(image, 1, 0, 1));
        // One byte short of the rows is refused.
        file = filetest::writeBytes("short.raw", bits.substr(0, bits.size() - 1));
        // Padding counts as part of the rows: at width 17 with flag 0x40 the missing byte is the
        // last row's padding, and 7 bytes instead of 8 are still refused.
        EXPECT_EQ(CVT_NOT_LOADED, cvtLoadUSR(image, file.c_str(), &d));
    }
    // A grey-ramp colour table under flag 0x8000 gives a grey buffer.
    std::string ramp;
    // Entry i holds i three times, so an index equals its grey value and the table adds nothing.
    // The 256 entries take 768 bytes, which is why the pixels are described as starting at 768.
    for (int i = 0; i < 256; ++i)
        ramp += std::string(3, char(i));
    file = filetest::writeBytes("ramp.raw", ramp + std::string("\x05\x06", 2));
    d = describe(0x8000, 2, 1, 768, 0);
    ASSERT_EQ(CVT_OK, cvtLoadUSR(image, file.c_str(), &d));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(image));
}

TEST_F(Files, BrokenRawDescriptionsEndWith16)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    // The literal is split before "abcdefgh" because a hex escape takes as many hex digits as
    // follow, and a to f would be read as part of it. The explicit length of 16 keeps the zero
    // bytes.
    std::string header("\xff\xff\xff\xff\x00\x00\x00\x00" "abcdefgh", 16);
    std::string file = filetest::writeBytes("hostile.raw", header);
    struct Case {
        const char* what;
        tagCVT_USRDESC d;
    };
    // With flags 0x1, 0x2 and 0x8 the width, height and data offset fields are positions in the
    // file where the real values stand. Position 0 gives a width of 65535, so two rows need 131070
    // bytes where 8 remain. 0x10000 × 0x10000 is 2^32, which 32 bits hold as 0. The colour table
    // at 12 has 4 bytes left of the 768 it needs.
    const Case cases[] = {
        {"no depth", describe(0, 2, 2, 8)},
        {"width read from the file: 65535 × 2 beyond the data", describe(0x4000 | 0x1, 0, 2, 8)},
        {"32-bit width and height from the file: huge", describe(0x4000 | 0x1 | 0x2 | 0x800 | 0x1000, 0, 0, 8)},
        {"width × height that wraps 32 bits", describe(0x40000, 0x10000, 0x10000, 0)},
        {"data offset beyond the file", describe(0x4000, 2, 2, 0xFFFFFFF0)},
        {"data offset read from beyond the file", describe(0x4000 | 0x8, 2, 2, 1000)},
        {"colour table beyond the file", describe(0x8000, 2, 2, 0, 12)},
        {"zero width", describe(0x4000, 0, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CVT_NOT_LOADED, cvtLoadUSR(image, file.c_str(), &c.d));
    }
    // A null path or a null description is answered with the same code as a bad file.
    EXPECT_EQ(CVT_NOT_LOADED, cvtLoadUSR(image, nullptr, &cases[0].d));
    EXPECT_EQ(CVT_NOT_LOADED, cvtLoadUSR(image, file.c_str(), nullptr));
}

// ---- macro-language image files -------------------------------------------

tagCVT_IIF iifRecord(const std::string& path)
{
    tagCVT_IIF r{};
    // snprintf cuts a path that is too long for the field and still ends it with a zero.
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    return r;
}

// An image file program that keeps its image beside itself as a TIFF file:
// it loads and saves through the base library's registered functions.
const char* kTiffBeside = R"(// images kept beside the program
result cvtGetProps(text name, int nameSize, text info, int infoSize)
{
    store(name, nameSize, "TIFF beside the program");
    store(info, infoSize, "Saves and loads " + replaceExtension("x.iif", ".tif"));
    return 1;
}
result cvtLoadImage(int buffer, text path)
{
    if (imgLoad(buffer, replaceExtension(path, ".tif")) == 0) { return 1; }
    return 0;
}
result cvtSaveImage(int buffer, text path)
{
    if (imgSave(buffer, replaceExtension(path, ".tif"), 3) == 0) { return 1; }
    return 0;
}
)";

TEST_F(Files, MacroLanguageFilesLoadAndSave)
{
    // The registration comes before the first use of the program, whose load and save functions
    // call imgLoad and imgSave by name.
    ASSERT_TRUE(HOSARegisterFunctionsGroup("zylbase.dll", 4000, GetModuleHandle(nullptr), 0, 0));
    std::string program = filetest::writeBytes("beside.iif", kTiffBeside);
    tagCVT_IIF record = iifRecord(program);
    // The check runs the program's cvtGetProps, whose two texts end up in text1 and text2 of the
    // record.
    ASSERT_EQ(CVT_OK, cvtCheckIIF(&record));
    // Bit 1 says that the program can load and bit 2 that it can save; the next test shows a
    // program with bit 2 alone.
    EXPECT_EQ(3u, record.flags & 3);
    EXPECT_STREQ("TIFF beside the program", record.text1);
    EXPECT_STREQ("Saves and loads x.tif", record.text2);

    kpxtest::Scoped image(imgAlloc(1, 1, 1)), loaded(imgAlloc(1, 1, 1));
    auto pixels = kpxtest::makeImage(image, 20, 10, KPX_TYPE_MONO, 2, 8);
    // The program returns 1 when imgSave gives 0, and the library turns that 1 into CVT_OK. The
    // record's path reaches the program, which replaces the extension and writes beside.tif.
    EXPECT_EQ(CVT_OK, cvtSaveIIF(image, 0, &record));
    EXPECT_EQ(CVT_OK, cvtLoadIIF(loaded, 0, &record));
    // The pixels have two bytes each and must come back exactly, so the TIFF in between has to be
    // lossless.
    EXPECT_EQ(pixels, kpxtest::readImage(loaded));
    // Loading when the TIFF is gone: the program reports failure (16).
    std::remove(path("beside.tif").c_str());
    EXPECT_EQ(CVT_NOT_LOADED, cvtLoadIIF(loaded, 0, &record));
    HOSAUnregisterFunctionsGroup("zylbase.dll");
}

TEST_F(Files, MacroLanguageFilesWithWrongPrototypesOrPaths)
{
    // Here cvtLoadImage has its parameters in the wrong order, and cvtSaveImage has the right ones
    // but returns 7, which is neither the success result 1 nor the failure result 0.
    std::string swapped = filetest::writeBytes("swapped.iif", R"(
result cvtGetProps(text a, int b, text c, int d) { return 1; }
result cvtLoadImage(text path, int buffer) { return 0; }
result cvtSaveImage(int buffer, text path) { return 7; }
)");
    tagCVT_IIF record = iifRecord(swapped);
    // A wrong load prototype does not make the check fail; it only leaves the load bit out of the
    // flags.
    ASSERT_EQ(CVT_OK, cvtCheckIIF(&record));
    EXPECT_EQ(2u, record.flags & 3);  // cannot load: its prototype is (10, 4)
    kpxtest::Scoped image(imgAlloc(4, 4, 1));
    EXPECT_EQ(CVT_MACRO_FORMAT, cvtSaveIIF(image, 0, &record));  // result 7
    EXPECT_EQ(CVT_MACRO_FUNCTION, cvtLoadIIF(image, 0, &record));  // a call with the wrong types
    tagCVT_IIF missing = iifRecord(path("missing.iif"));
    // For a program file that does not exist, loading and checking end with different codes, so
    // callers cannot test for one of them alone.
    EXPECT_EQ(CVT_MACRO_FORMAT, cvtLoadIIF(image, 0, &missing));
    EXPECT_EQ(CVT_MACRO_FUNCTION, cvtCheckIIF(&missing));
    // Without a cvtGetProps of the expected prototype the check itself fails, unlike the swapped
    // program above, which loses just one ability.
    std::string noProps = filetest::writeBytes("noprops.iif", "result cvtGetProps(int a) { return 1; }");
    tagCVT_IIF wrong = iifRecord(noProps);
    EXPECT_EQ(CVT_MACRO_FUNCTION, cvtCheckIIF(&wrong));
}

}  // namespace
