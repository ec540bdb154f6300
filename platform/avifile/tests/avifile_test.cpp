// Movies written through AVIFile with each compressor, read back by ffprobe
// and decoded by ffmpeg.
#include "movie_probe.h"

#include <avifile.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Drives the AVIFile and compressor manager calls as a program would and checks the results with
// outside tools. makeFrames gives each picture twice, as the DIB rows to write and as the pixels a
// decoder should return; writeMovie takes the rows through open, stream, optional compressor,
// format and frames. Some tests make the calls by hand to reach reference counts, INFO chunks or
// files that must be refused. A movie is complete once its last reference is released, so the
// releases come before the checks.
constexpr int kWidth = 32;
constexpr int kHeight = 24;

// bits and expected hold the same pictures in different layouts, so both must be filled in the
// same pass. colours stays empty for 24-bit frames.
struct Frames {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    std::vector<std::vector<BYTE>> bits;  // bottom-up DIB rows
    // The frames as ffmpeg gives them: top row first, B, G, R.
    std::vector<BYTE> expected;
};

// Rows are padded to 4 bytes. At 32 pixels that adds nothing: 32 bytes for 8 bits and 96 for 24.
size_t rowBytes(int bits) { return size_t((kWidth * bits + 31) / 32 * 4); }

// Smooth patterns (a sloped ramp that moves by frame), 8-bit grey or 24-bit.
Frames makeFrames(int bits, int count) {
    Frames f;
    f.header.biSize = sizeof(BITMAPINFOHEADER);
    f.header.biWidth = kWidth;
    f.header.biHeight = kHeight;
    f.header.biPlanes = 1;
    f.header.biBitCount = WORD(bits);
    f.header.biSizeImage = DWORD(rowBytes(bits) * kHeight);
    if (bits == 8) {
        // Entry i is grey level i, so an index decodes to its own value in all three channels.
        for (int i = 0; i < 256; ++i) f.colours.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
        f.header.biClrUsed = 256;
    }
    for (int n = 0; n < count; ++n) {
        std::vector<BYTE> frame(rowBytes(bits) * kHeight, 0);
        for (int top = 0; top < kHeight; ++top) {
            // DIB rows run bottom-up: the top row goes to the last place, at 23 * 32 = 736 for 8
            // bits. expected is filled in loop order and so has its top row first.
            BYTE* row = frame.data() + size_t(kHeight - 1 - top) * rowBytes(bits);
            for (int x = 0; x < kWidth; ++x) {
                // The value wraps past 255 from the fifth frame on: at x 31, top 23 and n 4 the
                // sum is 124 + 69 + 80 = 273, stored as 17. This puts a hard edge in the lower
                // right corner of the ramp.
                const BYTE v = BYTE(x * 4 + top * 3 + n * 20);
                if (bits == 8) {
                    row[x] = v;
                    f.expected.insert(f.expected.end(), {v, v, v});  // seen through the grey table
                } else {
                    const BYTE px[3] = {v, BYTE(255 - v), BYTE(x * 8)};
                    std::memcpy(row + x * 3, px, 3);
                    f.expected.insert(f.expected.end(), px, px + 3);
                }
            }
        }
        f.bits.push_back(std::move(frame));
    }
    return f;
}

std::vector<BYTE> formatOf(const Frames& f) {
    // The table follows the header directly, as readFrameFormat expects for a biSize of 40.
    std::vector<BYTE> format(sizeof f.header + f.colours.size() * sizeof(RGBQUAD));
    std::memcpy(format.data(), &f.header, sizeof f.header);
    if (!f.colours.empty()) std::memcpy(format.data() + sizeof f.header, f.colours.data(), f.colours.size() * 4);
    return format;
}

AVISTREAMINFO streamInfo(int fps) {
    AVISTREAMINFO info{};
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1000;
    // Rate over scale is the frame rate: 12 gives 12000 / 1000, which ffprobe shows as 12/1.
    info.dwRate = DWORD(fps * 1000);
    info.dwQuality = 10000;
    info.rcFrame = RECT{0, 0, kWidth, kHeight};
    return info;
}

// Writes the frames with compressor `code` (0: uncompressed); the AVIFile
// result of the first failing call.
HRESULT writeMovie(const std::string& path, DWORD code, const Frames& frames, int fps = 12, DWORD quality = 9000) {
    PAVIFILE file = nullptr;
    HRESULT r = AVIFileOpen(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr);
    if (r != AVIERR_OK) return r;
    PAVISTREAM plain = nullptr;
    const AVISTREAMINFO info = streamInfo(fps);
    r = AVIFileCreateStream(file, &plain, &info);
    // The stream holds its own reference to the file, so this one can go at once. Releasing before
    // the result is checked also closes the file when no stream was made.
    AVIFileRelease(file);
    if (r != AVIERR_OK) return r;
    PAVISTREAM stream = plain;
    if (code) {
        AVICOMPRESSOPTIONS options{};
        options.fccType = streamtypeVIDEO;
        options.fccHandler = code;
        options.dwQuality = quality;
        options.dwFlags = AVICOMPRESSF_VALID;
        r = AVIMakeCompressedStream(&stream, plain, &options, nullptr);
        // The compressed stream likewise keeps the plain one alive, and releasing it later
        // releases the whole chain down to the file.
        AVIStreamRelease(plain);
        if (r != AVIERR_OK) return r;
    }
    std::vector<BYTE> format = formatOf(frames);
    r = AVIStreamSetFormat(stream, 0, format.data(), LONG(format.size()));
    // The loop stops at the first failure and r keeps that result.
    for (size_t n = 0; r == AVIERR_OK && n < frames.bits.size(); ++n)
        r = AVIStreamWrite(stream, LONG(n), 1, const_cast<BYTE*>(frames.bits[n].data()),
                           LONG(frames.bits[n].size()), AVIIF_KEYFRAME, nullptr, nullptr);
    // This runs after a failure too, so the frames accepted before it still end up in a finished
    // movie. The size limit test relies on that.
    AVIStreamRelease(stream);
    return r;
}

std::string moviePath(const std::string& name) { return (orvtest::tempDir() / name).string(); }

struct CodecCase {
    const char* name;
    DWORD code;
    int bits;
    const char* codecName;  // ffprobe's
    double minimumPsnr;     // 0: the frames must come back exactly
};

class AviFileCodecs : public ::testing::TestWithParam<CodecCase> {};

TEST_P(AviFileCodecs, MovieReadsBackInFfprobeAndFfmpeg) {
    const CodecCase& c = GetParam();
    const Frames frames = makeFrames(c.bits, 5);
    const std::string path = moviePath(std::string(c.name) + ".avi");
    ASSERT_EQ(writeMovie(path, c.code, frames, 12), AVIERR_OK);

    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["codec_name"], c.codecName);
    EXPECT_EQ(probed["width"], std::to_string(kWidth));
    EXPECT_EQ(probed["height"], std::to_string(kHeight));
    // nb_frames comes from the stream header and nb_read_frames from counting the frames actually
    // read, so together they check the header against the data.
    EXPECT_EQ(probed["nb_frames"], "5");
    EXPECT_EQ(probed["nb_read_frames"], "5");
    EXPECT_EQ(probed["r_frame_rate"], "12/1");

    const auto decoded = avitest::decode(path, "bgr24");
    ASSERT_EQ(decoded.size(), frames.expected.size());
    // Raw and run-length frames lose nothing and are compared byte for byte; the other compressors
    // are lossy and are held to a minimum PSNR.
    if (c.minimumPsnr == 0)
        EXPECT_EQ(decoded, frames.expected);
    else
        EXPECT_GE(avitest::psnr(decoded, frames.expected), c.minimumPsnr);
}

// The Video 1 code appears in small and in capital letters, which checks that both spellings find
// the compressor.
INSTANTIATE_TEST_SUITE_P(
    EachCompressor, AviFileCodecs,
    ::testing::Values(CodecCase{"raw8", 0, 8, "rawvideo", 0}, CodecCase{"raw24", 0, 24, "rawvideo", 0},
                      CodecCase{"mrle", mmioFOURCC('m', 'r', 'l', 'e'), 8, "msrle", 0},
                      CodecCase{"msvc8", mmioFOURCC('m', 's', 'v', 'c'), 8, "msvideo1", 28},
                      CodecCase{"msvc24", mmioFOURCC('M', 'S', 'V', 'C'), 24, "msvideo1", 30},
                      CodecCase{"mjpg8", mmioFOURCC('m', 'j', 'p', 'g'), 8, "mjpeg", 35},
                      CodecCase{"mjpg24", mmioFOURCC('m', 'j', 'p', 'g'), 24, "mjpeg", 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AviFile, EveryFrameIsAKeyFrameInTheIndex) {
    const std::string path = moviePath("keys.avi");
    ASSERT_EQ(writeMovie(path, mmioFOURCC('m', 'r', 'l', 'e'), makeFrames(8, 3)), AVIERR_OK);
    const orvtest::ToolResult r = orvtest::runTool(
        "ffprobe", {"-v", "error", "-show_entries", "packet=flags", "-of", "default=nw=1:nk=1", path});
    // ffprobe prints one line for each packet; K marks a key frame, which for AVI comes from the
    // flags in the index.
    EXPECT_EQ(r.out, "K_\nK_\nK_\n");
}

TEST(AviFile, RunLengthRefusesColourFramesAndVideo1OddSizes) {
    Frames colour = makeFrames(24, 1);
    // The refusal comes from setting the format, before any frame is written.
    EXPECT_EQ(writeMovie(moviePath("rle24.avi"), mmioFOURCC('m', 'r', 'l', 'e'), colour), AVIERR_BADFORMAT);
    Frames odd = makeFrames(8, 1);
    // A width of 30 still gives rows of 32 bytes, so the frame data fits the format. What remains
    // to refuse is the size itself, as Video 1 works in blocks of 4 by 4 pixels and 30 is not a
    // multiple of 4.
    odd.header.biWidth = kWidth - 2;  // the rows keep their padded length
    odd.header.biSizeImage = 0;
    EXPECT_EQ(writeMovie(moviePath("odd.avi"), mmioFOURCC('m', 's', 'v', 'c'), odd), AVIERR_BADFORMAT);
}

TEST(AviFile, EightBitFormatWithoutColourCountKeepsTheWholeTable) {
    Frames frames = makeFrames(8, 2);
    // The block still carries all 256 entries. Taking the 0 literally would store no table, and
    // the decoded colours would differ.
    frames.header.biClrUsed = 0;
    const std::string path = moviePath("clrused0.avi");
    ASSERT_EQ(writeMovie(path, 0, frames), AVIERR_OK);
    EXPECT_EQ(avitest::decode(path, "bgr24"), frames.expected);
}

TEST(AviFile, StreamKeepsTheFileUntilItsLastRelease) {
    const std::string path = moviePath("refs.avi");
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    const AVISTREAMINFO info = streamInfo(10);
    ASSERT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_OK);
    // The release calls return the count that is left.
    EXPECT_EQ(AVIFileRelease(file), 1u);  // the stream's own reference holds it
    EXPECT_EQ(AVIStreamAddRef(stream), 2u);
    const Frames frames = makeFrames(8, 1);
    std::vector<BYTE> format = formatOf(frames);
    ASSERT_EQ(AVIStreamSetFormat(stream, 0, format.data(), LONG(format.size())), AVIERR_OK);
    ASSERT_EQ(AVIStreamWrite(stream, 0, 1, const_cast<BYTE*>(frames.bits[0].data()), LONG(frames.bits[0].size()),
                             AVIIF_KEYFRAME, nullptr, nullptr),
              AVIERR_OK);
    EXPECT_EQ(AVIStreamRelease(stream), 1u);
    // The RIFF header is written by finish, so until then the start of the file cannot hold it,
    // although a frame has already been passed on.
    EXPECT_NE(orvtest::readFile(path).substr(0, 4), "RIFF");  // not finished while referenced
    // The last release deletes the stream, which gives up its file reference, and that in turn
    // finishes the movie.
    EXPECT_EQ(AVIStreamRelease(stream), 0u);
    EXPECT_EQ(avitest::probe(path)["nb_read_frames"], "1");
}

TEST(AviFile, MovieAtTheSizeLimitFailsTheFrameAndStaysReadable) {
    // The limit is 4108 + 3 * 776 + 200 = 6636 bytes. Three frames end at 6436 and their index
    // needs 56 more, 6492 in all; a fourth frame would end at 7212, so it is refused.
    aviSetFileSizeLimit(4096 + 12 + 3 * (8 + kWidth * kHeight) + 200);
    const Frames frames = makeFrames(8, 6);
    const std::string path = moviePath("limit.avi");
    EXPECT_EQ(writeMovie(path, 0, frames), AVIERR_FILEWRITE);
    // The limit is shared by the whole process and must be put back, or later tests would run into
    // it.
    aviSetFileSizeLimit(1ull << 30);
    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["nb_frames"], "3");
    EXPECT_EQ(probed["nb_read_frames"], "3");
    EXPECT_LE(std::filesystem::file_size(path), 4096u + 12 + 3 * (8 + kWidth * kHeight) + 200);
}

TEST(AviFile, InfoChunksInNewAndExistingMovies) {
    const std::string path = moviePath("info.avi");
    {
        PAVIFILE file = nullptr;
        ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
        PAVISTREAM stream = nullptr;
        const AVISTREAMINFO info = streamInfo(10);
        ASSERT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_OK);
        const char copyright[] = "Lab of Light";
        // sizeof counts the closing zero, so the item has 13 bytes and needs a pad byte. It is
        // stored before there is a format or a frame and waits in memory until the movie is
        // finished.
        ASSERT_EQ(AVIFileWriteData(file, mmioFOURCC('I', 'C', 'O', 'P'), copyright, sizeof copyright), AVIERR_OK);
        // The stream still holds the file, so nothing is finished here.
        AVIFileRelease(file);
        const Frames frames = makeFrames(8, 2);
        std::vector<BYTE> format = formatOf(frames);
        ASSERT_EQ(AVIStreamSetFormat(stream, 0, format.data(), LONG(format.size())), AVIERR_OK);
        for (const auto& bits : frames.bits)
            ASSERT_EQ(AVIStreamWrite(stream, 0, 1, const_cast<BYTE*>(bits.data()), LONG(bits.size()), AVIIF_KEYFRAME,
                                     nullptr, nullptr),
                      AVIERR_OK);
        AVIStreamRelease(stream);
    }
    {
        PAVIFILE file = nullptr;
        ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE, nullptr), AVIERR_OK);
        const char artist[] = "R. Brown";
        ASSERT_EQ(AVIFileWriteData(file, mmioFOURCC('I', 'A', 'R', 'T'), artist, sizeof artist), AVIERR_OK);
        AVIFileRelease(file);
    }
    {  // a second round replaces the chunk of the same code
        PAVIFILE file = nullptr;
        ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE, nullptr), AVIERR_OK);
        // This text takes 22 bytes where the old one took 9, so the list grows and the RIFF size
        // must follow.
        const char artist[] = "R. Brown and P. Curie";
        ASSERT_EQ(AVIFileWriteData(file, mmioFOURCC('I', 'A', 'R', 'T'), artist, sizeof artist), AVIERR_OK);
        AVIFileRelease(file);
    }
    auto probed = avitest::probe(path);
    EXPECT_EQ(probed["TAG:copyright"], "Lab of Light");
    EXPECT_EQ(probed["TAG:artist"], "R. Brown and P. Curie");
    // The frames must still be readable after the end of the file was rewritten twice.
    EXPECT_EQ(probed["nb_read_frames"], "2");
}

TEST(AviFile, ExistingFileThatIsNoMovieIsRefusedAndLeftAlone) {
    const std::string path = moviePath("text.avi");
    orvtest::writeFile(path, "RIFF\x04\x00\x00\x00WAVEdata");
    PAVIFILE file = nullptr;
    // A refused open closes the file without finishing it, so the bytes compared below must be
    // unchanged.
    EXPECT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE, nullptr), AVIERR_BADFORMAT);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(orvtest::readFile(path), std::string("RIFF\x04\x00\x00\x00WAVEdata"));
}

TEST(AviFile, MovieWithMoreFormsAfterItsFirstIsLeftAlone) {
    const std::string path = moviePath("extended.avi");
    ASSERT_EQ(writeMovie(path, 0, makeFrames(8, 1)), AVIERR_OK);
    std::string bytes = orvtest::readFile(path);
    bytes += std::string("RIFF\x04\x00\x00\x00AVIX", 12);  // a further form, as larger movies have
    orvtest::writeFile(path, bytes);
    PAVIFILE file = nullptr;
    // Bytes behind the first form are enough for a refusal, because rewriting the INFO list would
    // cut the file at that form's end.
    EXPECT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE, nullptr), AVIERR_UNSUPPORTED);
    EXPECT_EQ(orvtest::readFile(path), bytes);
}

TEST(AviFile, CompressorManagerListsAndAnswersQueries) {
    std::vector<std::string> names;
    ICINFO info{};
    // ICInfo fails for the first index past the installed compressors, which ends the loop.
    for (DWORD i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) {
        HIC compressor = ICOpen(ICTYPE_VIDEO, info.fccHandler, ICMODE_QUERY);
        ASSERT_NE(compressor, nullptr);
        ICINFO full{};
        // ICGetInfo returns the number of bytes it filled in.
        EXPECT_EQ(ICGetInfo(compressor, &full, sizeof full), LRESULT(sizeof full));
        EXPECT_NE(full.szDescription[0], 0);
        // ICQUERY asks whether there is an about box without showing it.
        EXPECT_EQ(ICSendMessage(compressor, ICM_ABOUT, DWORD_PTR(ICQUERY), 0), ICERR_OK);
        ICClose(compressor);
        // The code's first letter is in its lowest byte, so on a little-endian machine its bytes
        // in memory spell the name.
        names.push_back(std::string(reinterpret_cast<const char*>(&info.fccHandler), 4));
    }
    // The order counts as well as the names, since callers list compressors by index.
    EXPECT_EQ(names, (std::vector<std::string>{"mrle", "msvc", "mjpg"}));
    EXPECT_EQ(ICOpen(ICTYPE_VIDEO, mmioFOURCC('c', 'v', 'i', 'd'), ICMODE_QUERY), nullptr);
    // The list above has this code in small letters, so finding it here shows that capitals are
    // accepted.
    HIC capitals = ICOpen(ICTYPE_VIDEO, mmioFOURCC('M', 'J', 'P', 'G'), ICMODE_QUERY);
    EXPECT_NE(capitals, nullptr);
    ICClose(capitals);
}

}  // namespace
