// The movie library's records, compressor choice, handle interface and
// movie sources, with the movies read back by ffprobe and ffmpeg.
#include "movie_fixture.h"

#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylutil/profile.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// The lower-case codes; since the characters are packed as bytes, 'mrle' and 'MRLE' are different
// numbers.
constexpr DWORD kMrle = mmioFOURCC('m', 'r', 'l', 'e');
constexpr DWORD kMsvc = mmioFOURCC('m', 's', 'v', 'c');
constexpr DWORD kMjpg = mmioFOURCC('m', 'j', 'p', 'g');

void setSetting(const char* key, int value) { appWriteProfileInt("avimaker", key, value, 3); }

// Frame `n` of decoded grey frames of width × height.
int greyAt(const std::vector<unsigned char>& frames, int width, int height, int n, int x, int y) {
    // The size_t casts keep the products out of int. For 40 by 20 frames, pixel (39, 19) of frame
    // 1 is at 800 + 760 + 39 = 1599, the last byte of two frames.
    return frames[size_t(n) * width * height + size_t(y) * width + x];
}

// ---- records and compressors -------------------------------------------

struct CompressorCase {
    DWORD code;
    DWORD bytes, type;
    DWORD works;
};

TEST(AvimakerCompressors, TestsByTableNeverWorkingListAndCapitals) {
    // Pairs of spellings show that case doesn't matter: 'mrle' is refused for 3-byte colour in
    // both. 'yuy2' fails for grey as well as colour, whereas 'mrle' depends on the image type.
    const CompressorCase cases[] = {
        {kMrle, 1, 256, 1},
        {kMrle, 3, 512, 0},
        {mmioFOURCC('M', 'R', 'L', 'E'), 3, 512, 0},
        {mmioFOURCC('C', 'V', 'I', 'D'), 3, 512, 1},
        {mmioFOURCC('c', 'v', 'i', 'd'), 1, 1536, 1},
        {mmioFOURCC('y', 'u', 'y', '2'), 1, 256, 0},
        {mmioFOURCC('Y', 'U', 'Y', '2'), 3, 512, 0},
        {mmioFOURCC('a', 'b', 'c', 'd'), 3, 512, 1},  // outside the table: passes
        {kMrle, 2, 1536, 1},
        {kMsvc, 3, 512, 1},
    };
    // On failure the code is printed as its four characters, which works because the first one
    // sits in the lowest byte.
    for (const CompressorCase& c : cases)
        EXPECT_EQ(amvCodecWorksWithImageType(c.code, c.bytes, c.type), c.works)
            << std::string(reinterpret_cast<const char*>(&c.code), 4) << " " << c.bytes << " " << c.type;
    EXPECT_EQ(amvCodecWorksInGeneral(mmioFOURCC('Y', 'U', 'Y', '2')), 0u);
    EXPECT_EQ(amvCodecWorksInGeneral(mmioFOURCC('C', 'V', 'I', 'D')), 1u);
}

TEST(AvimakerCompressors, InstalledCompressorForEachType) {
    // The conversion flag only counts for 1-byte palette images: it turns 'mrle' into 'msvc'
    // there, but the 2-byte case keeps 'mrle' with the flag on. Type 1024 has no compressor and
    // gives 0.
    struct Case {
        DWORD type, bytes;
        BOOL convert;
        DWORD expected;
    } cases[] = {{256, 1, FALSE, kMrle},  {512, 3, FALSE, kMsvc},  {1536, 1, TRUE, kMsvc},
                 {1536, 1, FALSE, kMrle}, {1536, 2, TRUE, kMrle}, {1024, 4, FALSE, 0}};
    for (const Case& c : cases) EXPECT_EQ(amvGetCompressorFromType(c.type, c.bytes, c.convert), c.expected) << c.type;
}

TEST(AvimakerRecords, StreamHeaderAndCompressionOptions) {
    tagAMV_INFO info{};
    // Conversion is requested for a 1-byte palette image, so both the flag and the colour
    // compressor must follow from the arguments.
    ASSERT_EQ(amvSetInfoStruct(&info, 64, 48, 1536, 1, 10, 12, TRUE), AMV_OK);
    EXPECT_EQ(info.flags, DWORD(AMV_PALETTE_TO_RGB));
    EXPECT_EQ(info.compressor, kMsvc);
    // A frame rate of 0 is refused here, and again below when it is put into a finished record by
    // hand. The next call fills the record anew for the header checks.
    EXPECT_EQ(amvSetInfoStruct(&info, 64, 48, 256, 1, 10, 0, FALSE), AMV_ERR_ARGUMENTS);
    ASSERT_EQ(amvSetInfoStruct(&info, 64, 48, 256, 1, 10, 12, FALSE), AMV_OK);
    info.movieFrames = 10;
    AVISTREAMINFO header{};
    ASSERT_EQ(amvSetAVIStreamHeader(&header, info), AMV_OK);
    EXPECT_EQ(header.dwLength, 10u);  // the number of frames
    // Rate over scale is the frame rate: 12000 / 1000 = 12 frames a second, the 12 passed in
    // above.
    EXPECT_EQ(header.dwRate, 12000u);
    EXPECT_EQ(header.dwScale, 1000u);
    // One uncompressed frame: 64 * 48 pixels of 1 byte, 3072 bytes.
    EXPECT_EQ(header.dwSampleSize, 64u * 48u);
    EXPECT_EQ(header.rcFrame.right, 64);
    info.frameRate = 0;
    EXPECT_EQ(amvSetAVIStreamHeader(&header, info), AMV_ERR_ARGUMENTS);

    // A palette-colour movie with 'mrle' and key frames off: flags 8.
    tagAMV_INFO palette{};
    amvSetInfoStruct(&palette, 8, 8, 1536, 1, 2, 5, FALSE);
    EXPECT_EQ(palette.compressor, kMrle);
    AVICOMPRESSOPTIONS options{};
    ASSERT_EQ(amvSetAVICompressOptions(&options, palette), AMV_OK);
    EXPECT_EQ(options.dwFlags, 8u);
    palette.flags |= AMV_KEYFRAMES;
    amvSetAVICompressOptions(&options, palette);
    // 8 is AVICOMPRESSF_VALID and 4 is AVICOMPRESSF_KEYFRAMES, so switching key frames on adds 4
    // to the 8 seen before.
    EXPECT_EQ(options.dwFlags, 12u);
}

// The tests share one pattern. They set answer to what the movie dialog is to return, queue
// replies for message boxes in answers, run the library, then read the shown texts from boxes and
// the movie from disk.
class AvimakerMovies : public MovieFixture {
protected:
    // A one-frame uncompressed movie of the DIB through the handle
    // interface; the DIB is freed.
    void writeUncompressedDib(const std::string& path, DWORD width, DWORD height, HGLOBAL dib) {
        // 0 selects no compression, so the decoded pixels can be compared exactly with those of
        // the DIB.
        setSetting("CompressorGray8", 0);
        const int handle = aviOpen(path.c_str(), width, height, 1, 256, 10, 1, 0);
        // EXPECT instead of ASSERT, because an early return would skip closing the movie and
        // freeing the DIB.
        EXPECT_NE(handle, 0);
        EXPECT_EQ(aviAppend(handle, dib), 1);
        aviClose(handle);
        // The DIB still belongs to the caller after aviAppend, which therefore must not free it.
        GlobalFree(dib);
    }
};

TEST_F(AvimakerMovies, SettingsFillTheRecordsAndLongTitlesStayInTheirField) {
    // Settings must be written before amvLoadAmvInfo, which reads them into the record.
    setSetting("FrameRate", 25);
    setSetting("KeyFramesOn", 2);
    setSetting("ConvPalToRGB", 4);
    setSetting("CompressorGray8", int(mmioFOURCC('M', 'J', 'P', 'G')));
    tagAMV_INFO info{};
    ASSERT_EQ(amvLoadAmvInfo(&info, 1, 30, 20, 256, 3), AMV_OK);
    EXPECT_EQ(info.frameRate, 25u);
    EXPECT_EQ(info.flags, DWORD(AMV_KEYFRAMES | AMV_PALETTE_TO_RGB));
    EXPECT_EQ(info.compressor, kMjpg);  // stored in capitals, used in lower case
    tagAMV_DLGINFO dialog{};
    // Longer than the title field, so the text has to be cut to the field's size less one byte for
    // the terminator.
    const std::string longTitle(300, 'T');
    ASSERT_EQ(amvLoadDlgInfo(&dialog, 30, 20, longTitle.c_str()), AMV_OK);
    EXPECT_EQ(std::strlen(dialog.title), sizeof dialog.title - 1);
    EXPECT_EQ(dialog.maxFrameRate, 32u);
    // Without a zoom of its own the dialog starts at the image's width, 30.
    EXPECT_EQ(dialog.zoom.destinationWidth, 30u);
    EXPECT_TRUE(dialog.flags & AMV_DLG_START_PLAYER);
    amvCleanUpDlgInfo(&dialog);
    // Cleaning up also resets the pointer, so the record holds no stale file name.
    EXPECT_EQ(dialog.fileName, nullptr);
}

// ---- the handle interface ----------------------------------------------

// Other libraries link the frame writers from the movie library, so both
// overloads must be the library's own exported functions, not copies made
// in each caller.
TEST(AvimakerHandleInterface, BothFrameWritersLiveInTheLibrary) {
    // The casts pick one overload each; without them the name alone would be ambiguous.
    const void* writers[] = {reinterpret_cast<const void*>(static_cast<int (*)(int, HGLOBAL)>(&aviAppend)),
                             reinterpret_cast<const void*>(static_cast<int (*)(int, WORD)>(&aviAppend))};
    for (const void* writer : writers) {
        // dladdr tells which loaded module holds an address. A writer compiled into the caller
        // would be found in the test program, and the name comparison would fail.
        Dl_info found{};
        ASSERT_NE(dladdr(writer, &found), 0);
        EXPECT_EQ(std::filesystem::path(found.dli_fname).filename(), "libavimaker.so");
    }
}

TEST_F(AvimakerMovies, TimePerFrameGivesTheFrameRate) {
    // The time counts hundredths of a second and the rate is a whole number: 100 / 7 gives 14, and
    // 100 / 300 would give 0 but is raised to 1. A time of 0 is treated like 1.
    const struct {
        DWORD timePerFrame;
        const char* rate;
    } cases[] = {{0, "100/1"}, {1, "100/1"}, {7, "14/1"}, {50, "2/1"}, {300, "1/1"}};
    const WORD image = makeImage(16, 8, 1, [](int x, int) { return DWORD(x * 10); });
    for (const auto& c : cases) {
        const std::string path = moviePath("rate" + std::to_string(c.timePerFrame) + ".avi");
        const int handle = aviOpen(path.c_str(), 16, 8, 1, 256, c.timePerFrame, 2, 0);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(aviAppend(handle, image), 1);
        EXPECT_EQ(aviAppend(handle, image), 1);
        // The movie can only be probed once the handle is closed, since closing finishes the file.
        EXPECT_EQ(aviClose(handle), 1);
        auto probed = avitest::probe(path);
        EXPECT_EQ(probed["r_frame_rate"], c.rate) << c.timePerFrame;
        EXPECT_EQ(probed["nb_read_frames"], "2");
    }
    // An unknown handle gives 0 from both functions, with no message box and no crash.
    EXPECT_EQ(aviAppend(12345, image), 0);  // no such handle
    EXPECT_EQ(aviClose(12345), 0);
}

TEST_F(AvimakerMovies, EightBitDibWithoutColourCountKeepsItsPalette) {
    // An 8-bit DIB whose colour count is 0 holds all 256 colours.
    std::vector<RGBQUAD> colours(256);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    // Allocated with all 256 colours so that the table has its full size; only the count in the
    // header is set to 0 afterwards.
    HGLOBAL dib = dibAlloc(8, 4, 8, colours.data(), 256);
    ASSERT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biClrUsed = 0;
    // The pixels follow the header and the full table, 256 * 4 = 1024 bytes, even though biClrUsed
    // now says 0.
    BYTE* bits = reinterpret_cast<BYTE*>(header) + header->biSize + 256 * sizeof(RGBQUAD);
    // A row of 8 one-byte pixels is already a multiple of 4 bytes, so there is no padding and 32
    // bytes fill all four rows. The bottom row gets indices 0, 8, up to 56.
    for (int i = 0; i < 32; ++i) bits[i] = BYTE(i * 8);
    GlobalUnlock(dib);
    const std::string path = moviePath("clrused0.avi");
    writeUncompressedDib(path, 8, 4, dib);
    const auto rgb = avitest::decode(path, "bgr24");
    ASSERT_EQ(rgb.size(), 8u * 4u * 3u);
    // Bottom row first in the DIB; ffmpeg gives the top row first.
    for (int i = 0; i < 8; ++i) {
        // Pixel 7 has index 56 and must come out as blue 56, green 199, red 28. A lost or
        // shortened table would give other colours.
        const RGBQUAD c = colours[size_t(i * 8)];
        const size_t at = (3 * 8 + size_t(i)) * 3;
        EXPECT_EQ(rgb[at], c.rgbBlue);
        EXPECT_EQ(rgb[at + 1], c.rgbGreen);
        EXPECT_EQ(rgb[at + 2], c.rgbRed);
    }
}

TEST_F(AvimakerMovies, OneBitDibTakesItsWidthFromTheHeader) {
    // 100 pixels need 16 bytes a row: the width is the header's, not the rows'.
    const RGBQUAD blackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // 100 bits take 13 bytes, padded to 16. A width derived from the row length would be 128.
    HGLOBAL dib = dibAlloc(100, 2, 1, blackWhite, 2);
    ASSERT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    BYTE* bits = reinterpret_cast<BYTE*>(header) + header->biSize + 2 * sizeof(RGBQUAD);
    std::memset(bits, 0xF0, 12);  // the bottom row: 4 white, 4 black, ... up to pixel 95
    GlobalUnlock(dib);
    const std::string path = moviePath("onebit.avi");
    writeUncompressedDib(path, 100, 2, dib);
    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["width"], "100");
    const auto grey = avitest::decodeGrey(path);
    ASSERT_EQ(grey.size(), 200u);
    EXPECT_EQ(grey[100], 255);  // the bottom row, top row first
    EXPECT_EQ(grey[104], 0);
    // Pixel 99 lies beyond the 12 bytes set above, so it keeps the black that dibAlloc left there.
    EXPECT_EQ(grey[199], 0);
}

TEST_F(AvimakerMovies, ClosingReleasesOnlyItsOwnReference) {
    // Two holders share one stream. The library's close must drop just its own reference and say
    // that another remains, and the movie is finished only when the last holder lets go.
    const std::string path = moviePath("refs.avi");
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    tagAMV_INFO info{};
    amvSetInfoStruct(&info, 16, 8, 256, 1, 1, 10, FALSE);
    AVISTREAMINFO header{};
    AVICOMPRESSOPTIONS options{};
    amvSetAVIStreamHeader(&header, info);
    amvSetAVICompressOptions(&options, info);
    ASSERT_EQ(amvCreateCompressedStreamFromFile(path.c_str(), &file, OF_CREATE | OF_WRITE, &stream, &header, &options),
              AMV_OK);
    EXPECT_EQ(file, nullptr);  // the stream holds the file
    const WORD image = makeImage(16, 8, 1, [](int x, int) { return DWORD(x); });
    // The frame counter lives outside the calls and is passed by address, so the second write goes
    // on where the first stopped.
    int frame = 0;
    ASSERT_EQ(amvFBIntoStream(image, stream, &frame, 0, 1, nullptr), AMV_OK);
    PAVISTREAM elsewhere = stream;
    // Copying the pointer adds no reference by itself; AVIStreamAddRef makes elsewhere a holder in
    // its own right.
    AVIStreamAddRef(elsewhere);
    // The error code reports the remaining reference. The caller's pointer is cleared all the
    // same, so it can't be released twice.
    EXPECT_EQ(amvAVIStreamClose(&stream), AMV_ERR_STREAM_CLOSE);
    EXPECT_EQ(stream, nullptr);
    // The other holder's reference still works and finishes the movie.
    EXPECT_EQ(amvFBIntoStream(image, elsewhere, &frame, 0, 2, nullptr), AMV_OK);
    // A count of 0 shows that this was the last reference; now the file is complete and can be
    // read.
    EXPECT_EQ(AVIStreamRelease(elsewhere), 0u);
    EXPECT_EQ(avitest::probe(path)["nb_read_frames"], "2");
    PAVISTREAM none = nullptr;
    // Closing a null stream counts as success, so clean-up code needs no test of its own.
    EXPECT_EQ(amvAVIStreamClose(&none), AMV_OK);
}

TEST_F(AvimakerMovies, InfoChunksBecomeTags) {
    const std::string path = moviePath("info.avi");
    const WORD image = makeImage(16, 8, 1, [](int x, int) { return DWORD(x); });
    const int handle = aviOpen(path.c_str(), 16, 8, 1, 256, 10, 2, 0);
    aviAppend(handle, image);
    aviAppend(handle, image);
    aviClose(handle);
    const char copyright[] = "Microscopy Lab";
    // The chunk is added to a movie that is already finished. The size counts the terminator: 14
    // characters and one zero byte.
    EXPECT_EQ(aviWriteFileInfo(path.c_str(), mmioFOURCC('I', 'C', 'O', 'P'), copyright, sizeof copyright, FALSE), 1);
    PAVIFILE file = nullptr;
    ASSERT_EQ(amvAVIFileOpen(&file, path.c_str(), OF_WRITE), AMV_OK);
    EXPECT_EQ(amvWriteAuthorToFile(file, "A. Author"), AMV_OK);
    EXPECT_EQ(amvAVIFileClose(&file), AMV_OK);
    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["TAG:copyright"], "Microscopy Lab");
    EXPECT_EQ(probed["TAG:artist"], "A. Author");
    // A missing file gives 0; the function adds to an existing movie and reports failure
    // otherwise.
    EXPECT_EQ(aviWriteFileInfo(moviePath("missing.avi").c_str(), mmioFOURCC('I', 'C', 'O', 'P'), copyright,
                               sizeof copyright, FALSE),
              0);
}

// ---- the sources -------------------------------------------------------

TEST_F(AvimakerMovies, ThreeBuffersWithTwoBlendedFramesMakeSeven) {
    // Two blended frames go into each of the two gaps: 3 + 2 * 2 = 7 frames.
    const DWORD values[] = {0, 90, 180};
    for (DWORD v : values) imgSetSelection(makeImage(16, 8, 1, [v](int, int) { return v; }), TRUE);
    answer.fileName = moviePath("blend.avi");
    answer.blendingFrames = 2;
    answer.frameRate = 7;
    ASSERT_EQ(imgWriteAVIFromFBSelection(), AMV_OK);
    auto probed = avitest::probe(answer.fileName);
    EXPECT_EQ(probed["nb_frames"], "7");
    // nb_frames is the count stored in the file, nb_read_frames the number ffprobe really read.
    // Checking both catches a header that disagrees with the frames.
    EXPECT_EQ(probed["nb_read_frames"], "7");
    EXPECT_EQ(probed["r_frame_rate"], "7/1");
    EXPECT_EQ(probed["codec_name"], "msrle");
    const auto frames = avitest::decodeGrey(answer.fileName);
    ASSERT_EQ(frames.size(), 7u * 16 * 8);
    // The blends use weights of 0.33 and 0.66: 90 * 0.33 = 29.7 and 90 * 0.66 = 59.4, then the
    // same steps from 90 up to 180. The tolerance of 1 covers rounding to whole grey values.
    const double expected[] = {0, 29.7, 59.4, 90, 119.7, 149.4, 180};
    for (int n = 0; n < 7; ++n) EXPECT_NEAR(greyAt(frames, 16, 8, n, 5, 3), expected[n], 1.0) << n;
}

TEST_F(AvimakerMovies, EachCompressorForColourBuffers) {
    struct Case {
        int compressor;
        const char* codec;
        double minimumPsnr;  // 0: exact
    } cases[] = {{0, "rawvideo", 0}, {int(kMsvc), "msvideo1", 28}, {int(mmioFOURCC('M', 'J', 'P', 'G')), "mjpeg", 30}};
    // Packs blue in the lowest byte, then green, then red. The horizontal ramp wraps at 256 and n
    // shifts it, so the two frames differ and a swapped order would show.
    auto pixel = [](int x, int y, int n) {
        return DWORD((x * 8 + n * 40) & 255) | DWORD((y * 8) & 255) << 8 | DWORD(128 + n * 20) << 16;
    };
    for (int n = 0; n < 2; ++n) imgSetSelection(makeImage(32, 24, 3, [&](int x, int y) { return pixel(x, y, n); }), TRUE);
    std::vector<unsigned char> expected;
    for (int n = 0; n < 2; ++n)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const DWORD p = pixel(x, y, n);
                // Splitting from the lowest byte up gives the blue, green, red order of bgr24,
                // with the rows from the top down as ffmpeg delivers them.
                expected.push_back(BYTE(p));
                expected.push_back(BYTE(p >> 8));
                expected.push_back(BYTE(p >> 16));
            }
    // The selection survives each movie, so the same two buffers serve all three compressors; only
    // the setting and the file name change.
    for (const Case& c : cases) {
        setSetting("CompressorRGB", c.compressor);
        answer.fileName = moviePath(std::string(c.codec) + ".avi");
        ASSERT_EQ(imgWriteAVIFromFBSelection(), AMV_OK) << c.codec;
        auto probed = avitest::probe(answer.fileName);
        EXPECT_EQ(probed["codec_name"], c.codec);
        EXPECT_EQ(probed["nb_read_frames"], "2");
        EXPECT_EQ(probed["width"], "32");
        const auto decoded = avitest::decode(answer.fileName, "bgr24");
        ASSERT_EQ(decoded.size(), expected.size()) << c.codec;
        if (c.minimumPsnr == 0)
            EXPECT_EQ(decoded, expected);
        else
            EXPECT_GE(avitest::psnr(decoded, expected), c.minimumPsnr) << c.codec;
    }
}

TEST_F(AvimakerMovies, SecondBufferOfAnotherSizeIsResizedToTheFirst) {
    // The first buffer fixes the movie's size, and the smaller second one has to be stretched to
    // it.
    imgSetSelection(makeImage(40, 20, 1, [](int, int) { return 50u; }), TRUE);
    imgSetSelection(makeImage(20, 10, 1, [](int, int) { return 200u; }), TRUE);
    answer.fileName = moviePath("sizes.avi");
    ASSERT_EQ(imgWriteAVIFromFBSelection(), AMV_OK);
    auto probed = avitest::probe(answer.fileName);
    EXPECT_EQ(probed["width"], "40");
    EXPECT_EQ(probed["height"], "20");
    const auto frames = avitest::decodeGrey(answer.fileName);
    ASSERT_EQ(frames.size(), 2u * 40 * 20);
    // The far corner of the second frame shows that the image fills all 40 by 20 pixels and not
    // just its original 20 by 10.
    EXPECT_EQ(greyAt(frames, 40, 20, 1, 39, 19), 200);
}

TEST_F(AvimakerMovies, SelectionChecksComeBeforeAnyDialog) {
    struct Case {
        int secondPixelSize, secondType;
        bool emptySecond;
        DWORD expected;
    } cases[] = {{3, 0, false, AMV_ERR_TYPE_DIFFERS}, {2, 0, false, AMV_ERR_DEPTH_DIFFERS},
                 {1, 0, true, AMV_ERR_EMPTY_BUFFER}};
    for (const Case& c : cases) {
        imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 1u; }), TRUE);
        const WORD second = makeImage(8, 8, c.secondPixelSize, [](int, int) { return 1u; });
        // Frees the pixels but keeps the buffer number, which can then still be selected and has
        // type 0.
        if (c.emptySecond) bmpFree(second);
        imgSetSelection(second, TRUE);
        answers.push_back(IDOK);  // the error's box
        EXPECT_EQ(imgWriteAVIFromFBSelection(), c.expected);
        EXPECT_EQ(answer.dialogsSeen, 0);
        // Deselects before freeing, so the next case starts with no selected buffers; the check
        // after the loop relies on this too.
        for (WORD b = 1; b < 255; ++b) {
            imgSetSelection(b, FALSE);
            imgFree(b);
        }
    }
    answers.push_back(IDOK);
    EXPECT_EQ(imgWriteAVIFromFBSelection(), AMV_ERR_FEW_BUFFERS);
}

TEST_F(AvimakerMovies, StackOfTenWithOneBlendedFrameMakesNineteen) {
    const WORD stack = imgAlloc(16, 8, 1);
    ASSERT_TRUE(bmpCreateStack(stack, 16, 8, 10, 8, 256));
    for (int f = 0; f < 10; ++f) {
        bmpSetFrame(stack, f);
        bmpClear(stack, DWORD(f * 20), 0xFFFF);
    }
    // Load steps through all ten frames and would leave the last one current. Starting from frame
    // 4 makes a missing restore visible.
    bmpSetFrame(stack, 4);
    // With a path given there is no dialog to ask, so the number of blended frames has to come
    // from the settings: 10 + 9 * 1 = 19.
    setSetting("BlendingFrames", 1);
    const std::string path = moviePath("stack.avi");
    ASSERT_EQ(imgWriteAVIFromStack(stack, path.c_str()), 1);
    EXPECT_EQ(answer.dialogsSeen, 0);  // a caller's path needs no dialog
    EXPECT_EQ(bmpGetFrame(stack), 4);
    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["nb_read_frames"], "19");
    const auto frames = avitest::decodeGrey(path);
    ASSERT_EQ(frames.size(), 19u * 16 * 8);
    // Even movie frames are the stack's own: frame 2 is stack frame 1 with the value 20. Frame 3
    // is the blend of 20 and 40, so 30.
    EXPECT_EQ(greyAt(frames, 16, 8, 2, 0, 0), 20);
    EXPECT_NEAR(greyAt(frames, 16, 8, 3, 0, 0), 30, 1);
    // A buffer that is no stack.
    const WORD plain = makeImage(4, 4, 1, [](int, int) { return 0u; });
    answers.push_back(IDOK);
    EXPECT_EQ(imgWriteAVIFromStack(plain, path.c_str()), 0);
}

TEST_F(AvimakerMovies, FileSelectionLoadsEachImage) {
    std::vector<std::string> files;
    for (int n = 0; n < 3; ++n) {
        const WORD b = makeImage(16, 8, 1, [n](int x, int) { return DWORD(x * 4 + n * 50); });
        files.push_back(moviePath("image" + std::to_string(n) + ".tif"));
        ASSERT_TRUE(imgSave(b, files.back().c_str(), 0));
        // With the buffers freed, the movie's frames can only come from the saved files.
        imgFree(b);
    }
    files.push_back(moviePath("notes.txt"));  // not an image: left out
    orvtest::writeFile(files.back(), "text");
    struct Chosen {
        std::vector<std::string> files;
    } chosen{files};
    // The chooser stands in for the file dialog. It is a plain function pointer, so the lambda
    // captures nothing and gets the list through the context pointer.
    AfxSetCommonDialogChooser(
        [](CCommonDialog* dialog, void* context) -> INT_PTR {
            CStringList paths;
            for (const std::string& f : static_cast<Chosen*>(context)->files) paths.AddTail(f.c_str());
            static_cast<CFileDialog*>(dialog)->SetResult(paths);
            return IDOK;
        },
        &chosen);
    answer.fileName = moviePath("files.avi");
    EXPECT_EQ(imgWriteAVIFromFileSelection(nullptr), AMV_OK);
    // Removed before the test ends, since the context points to a local variable.
    AfxSetCommonDialogChooser(nullptr, nullptr);
    const auto frames = avitest::decodeGrey(answer.fileName);
    // Three frames from four chosen paths: the text file was dropped before the images were
    // counted.
    ASSERT_EQ(frames.size(), 3u * 16 * 8);
    // At x = 2 the saved images hold 2 * 4 + n * 50, so 8, 58 and 108 also prove the order of the
    // files.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(greyAt(frames, 16, 8, n, 2, 1), 8 + n * 50) << n;
}

TEST_F(AvimakerMovies, RefusedReplacementLeavesTheFile) {
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 1u; }), TRUE);
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 2u; }), TRUE);
    answer.fileName = moviePath("kept.avi");
    orvtest::writeFile(answer.fileName, "precious");
    answers.push_back(IDNO);  // "File exists, replace?"
    EXPECT_EQ(imgWriteAVIFromFBSelection(), AMV_CANCELLED);
    // Just the question was shown; a refusal is a cancel and brings no error box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("File exists, replace?"), std::string::npos);
    EXPECT_NE(boxes[0].find(answer.fileName), std::string::npos);
    // The old content must survive, so the file may not be opened for writing before the question
    // is answered.
    EXPECT_EQ(orvtest::readFile(answer.fileName), "precious");
}

TEST_F(AvimakerMovies, FailedMovieIsDeletedAndShownOnce) {
    imgSetSelection(makeImage(64, 64, 1, [](int x, int y) { return DWORD(x ^ y); }), TRUE);
    imgSetSelection(makeImage(64, 64, 1, [](int x, int y) { return DWORD(x + y); }), TRUE);
    setSetting("CompressorGray8", 0);
    // Each uncompressed frame takes 64 * 64 = 4096 bytes. The limit comes to 8312 bytes, so the
    // second frame fails in the middle of the movie.
    aviSetFileSizeLimit(4096 + 12 + 64 * 64 + 8 + 100);  // room for one frame
    answer.fileName = moviePath("broken.avi");
    answers.push_back(IDOK);
    EXPECT_EQ(imgWriteAVIFromFBSelection(), AMV_ERR_WRITE_STREAM);
    // The limit holds for the whole process, so it is raised again before later tests write
    // movies.
    aviSetFileSizeLimit(1ull << 30);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Error writing the stream"), std::string::npos);
    // The first frame had been written, so a partial file existed and the library had to delete
    // it.
    EXPECT_FALSE(std::filesystem::exists(answer.fileName));
}

TEST_F(AvimakerMovies, TypedNamesGetTheAviExtension) {
    const struct {
        const char* typed;
        // Any other extension is kept and .avi added behind it, while an existing one is
        // recognised in capitals and left as typed.
        const char* written;
    } cases[] = {{"movie", "movie.avi"}, {"clip.mov", "clip.mov.avi"}, {"Upper.AVI", "Upper.AVI"}};
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 1u; }), TRUE);
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 2u; }), TRUE);
    for (const auto& c : cases) {
        answer.fileName = moviePath(c.typed);
        ASSERT_EQ(imgWriteAVIFromFBSelection(), AMV_OK) << c.typed;
        EXPECT_TRUE(std::filesystem::exists(moviePath(c.written))) << c.typed;
    }
    // The last name written is remembered in full, so the setting holds the third case's path.
    char saved[MAX_PATH] = "";
    appGetProfileString("avimaker", "SaveFileName", "", saved, sizeof saved, 3);
    EXPECT_EQ(std::string(saved), moviePath("Upper.AVI"));
}

TEST_F(AvimakerMovies, BadFolderKeepsTheDialogOpenUntilCancel) {
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 1u; }), TRUE);
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 2u; }), TRUE);
    answer.fileName = moviePath("no/such/folder/x.avi");
    // Reply for boxes with no queued answer, as this test doesn't fix how many the dialog shows.
    answerWhenEmpty = IDOK;
    int oks = 0;
    answer.onDialog = [&](HWND dialog) {
        // The first OK is refused with a box; then Cancel.
        if (oks++ == 0) {
            SetDlgItemText(dialog, 1000, answer.fileName.c_str());
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
            answer.button = IDCANCEL;
        }
    };
    EXPECT_EQ(imgWriteAVIFromFBSelection(), AMV_CANCELLED);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The specified path is invalid."), std::string::npos);
}

// Palette images converted to true colour: Video 1 frames of 16 bits that
// keep the table's colours (to 5 bits a channel). 'mrle' with the
// conversion on is refused in the dialog.
TEST_F(AvimakerMovies, PaletteImagesConvertedToColour) {
    BYTE table[3 * 256] = {};
    const BYTE colours[4][3] = {{255, 0, 0}, {0, 200, 0}, {0, 0, 160}, {240, 240, 0}};
    for (int i = 0; i < 4; ++i) std::memcpy(table + 3 * i, colours[i], 3);
    for (int n = 0; n < 2; ++n) {
        // Four vertical stripes of 4 pixels, moved on by one colour in the second image. At x = 12
        // it holds index (3 + 1) % 4 = 0, red.
        const WORD b = makeImage(16, 8, 1, [n](int x, int) { return DWORD((x / 4 + n) % 4); }, 1536);
        // The indices mean nothing without the table, so it goes into the buffer before the movie
        // is made.
        bmpWriteLUT(b, 0, 256, table);
        imgSetSelection(b, TRUE);
    }
    setSetting("ConvPalToRGB", 4);
    answer.fileName = moviePath("palette.avi");
    ASSERT_EQ(imgWriteAVIFromFBSelection(), AMV_OK);
    auto probed = avitest::probe(answer.fileName);
    EXPECT_EQ(probed["codec_name"], "msvideo1");
    const auto rgb = avitest::decode(answer.fileName, "bgr24");
    ASSERT_EQ(rgb.size(), 2u * 16 * 8 * 3);
    for (int x = 0; x < 16; x += 4) {
        const BYTE* expected = colours[(x / 4 + 1) % 4];  // the second frame
        // Skips the 16 * 8 pixels of the first frame and reads the top row of the second.
        const size_t at = (size_t(16 * 8) + size_t(x)) * 3;
        // The table is in red, green, blue order and the decoded bytes in the reverse, hence 2 -
        // c. Five bits a channel give steps of about 8, which is the tolerance.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgb[at + size_t(2 - c)], expected[c], 8) << x << " " << c;
    }
    // ConvPalToRGB is still on from the first movie; it is the pair of conversion and 'mrle' that
    // the dialog refuses.
    setSetting("CompressorFalse8", int(kMrle));
    answer.fileName = moviePath("palette_rle.avi");
    int tries = 0;
    answer.onDialog = [&](HWND dialog) {
        if (tries++ == 0) {
            SetDlgItemText(dialog, 1000, answer.fileName.c_str());
            SendMessage(dialog, WM_COMMAND, IDOK, 0);  // refused: the box below
            answer.button = IDCANCEL;
        }
    };
    answers.push_back(IDOK);
    // The refusal alone doesn't end the dialog; the result comes from the Cancel that follows it.
    EXPECT_EQ(imgWriteAVIFromFBSelection(), AMV_CANCELLED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("does not \nsupport the current settings"), std::string::npos);
}

TEST_F(AvimakerMovies, MovieCommandPicksTheBufferSelection) {
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 10u; }), TRUE);
    imgSetSelection(makeImage(8, 8, 1, [](int, int) { return 20u; }), TRUE);
    answer.fileName = moviePath("command.avi");
    // Two selected buffers satisfy the command's first test, so no window type or stack is looked
    // at. It returns 1 for success, where the functions it calls return AMV_OK.
    EXPECT_EQ(imgWriteAVI(), 1);
    EXPECT_EQ(avitest::probe(answer.fileName)["nb_read_frames"], "2");
}

}  // namespace
