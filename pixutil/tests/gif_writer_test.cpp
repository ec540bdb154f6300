// The animated GIF writer: its files read back block by block with the code
// widths a reader uses (gif_files.py), their frames by Pillow and by
// ImageMagick, and gifsicle and giftext accept each of them.
#include <gif_writer.h>
#include <kpx/dib.h>
#include <pixutil/multi_file.h>
#include <win/kernel.h>
#include <zylutil/profile.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "image_fixtures.h"

// Named: the tests are compiled in batches.
namespace gif_writer_test {

namespace fs = std::filesystem;

using PixelOf = std::function<BYTE(int x, int y)>;

// An 8-bit DIB of `colours` colours: entry i has red i, green 255 - i,
// blue i / 2 (so that the three channels tell the index apart).
HGLOBAL indexDib(int width, int height, int colours, const PixelOf& pixel) {
    std::vector<RGBQUAD> table(static_cast<size_t>(colours));
    for (int i = 0; i < colours; ++i) table[size_t(i)] = RGBQUAD{BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
    HGLOBAL dib = dibAlloc(width, height, 8, table.data(), colours);
    EXPECT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    LPBYTE* rows = dibAllocRowPointers(header);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = pixel(x, y);
    dibFreeRowPointers(rows);
    GlobalUnlock(dib);
    return dib;
}

// The colour table entry of index i as indexDib makes it, red, green, blue.
std::string tableColour(int i) { return {char(i), char(255 - i), char(i / 2)}; }

// The expected indices of the screen's part of a frame, row by row.
std::string indicesOf(int width, int height, const PixelOf& pixel) {
    std::string out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out += char(pixel(x, y));
    return out;
}

std::string rgbOf(const std::string& indices) {
    std::string out;
    for (char index : indices) out += tableColour(BYTE(index));
    return out;
}

PixelOf randomPixels(int width, int height, unsigned seed) {
    auto pixels = std::make_shared<std::vector<BYTE>>(size_t(width) * height);
    std::mt19937 random(seed);
    for (BYTE& p : *pixels) p = BYTE(random());
    return [pixels, width](int x, int y) { return (*pixels)[size_t(y) * width + x]; };
}

// The first width × height bytes of a sequence in which no pair of bytes
// repeats: every pixel becomes a code of its own, so the code count, and
// with it where the codes widen, is known.
PixelOf distinctPairs(int width, int height) {
    const fs::path file = orvtest::tempDir() / "pairs.bin";
    EXPECT_EQ(orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/gif_files.py").string(),
                                                  "debruijn", std::to_string(width * height), file.string()})
                  .exitCode,
              0);
    auto bytes = std::make_shared<std::string>(orvtest::readFile(file));
    return [bytes, width](int x, int y) { return BYTE((*bytes)[size_t(y) * width + x]); };
}

struct GifImage {
    std::vector<int64_t> fields;  // as gif_files.py blocks prints them
    std::string indices;
    std::string table;
};

struct GifBlocks {
    std::vector<int64_t> file;
    std::vector<GifImage> images;
};

GifBlocks readBlocks(const fs::path& gif) {
    GifBlocks out;
    const auto lines = pixtest::referenceOf("gif_files.py", {"blocks", gif.string()}, "");
    if (lines.empty()) return out;
    out.file = lines[0];
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string stem = gif.string() + "." + std::to_string(n - 1);
        out.images.push_back({lines[n], orvtest::readFile(stem + ".idx"), orvtest::readFile(stem + ".lct")});
    }
    return out;
}

// Pillow's and ImageMagick's frames as RGB, each frame's bytes in turn.
std::vector<std::string> pillowFrames(const fs::path& gif) {
    const auto lines = pixtest::referenceOf("gif_files.py", {"pillow", gif.string()}, "");
    std::vector<std::string> frames;
    if (lines.empty()) return frames;
    for (int64_t n = 0; n < lines[0][0]; ++n)
        frames.push_back(orvtest::readFile(gif.string() + ".pil." + std::to_string(n) + ".rgb"));
    return frames;
}

std::string imageMagickRgb(const fs::path& gif) {
    const fs::path out = gif.string() + ".im.rgb";
    const orvtest::ToolResult run = orvtest::runTool("convert", {gif.string(), "-depth", "8", "rgb:" + out.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return orvtest::readFile(out);
}

void expectToolsAccept(const fs::path& gif) {
    const orvtest::ToolResult info = orvtest::runTool("gifsicle", {"--info", gif.string()});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.err, "") << "gifsicle warns about " << gif;
    const orvtest::ToolResult text = orvtest::runTool("giftext", {gif.string()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("GIF file terminated normally"), std::string::npos) << text.out;
}

class GifWriter : public pixtest::Buffers {
protected:
    fs::path pathOf(const std::string& name) const { return orvtest::tempDir() / name; }

    std::unique_ptr<CMfhWriter> writer{mfhNewGifWriter()};
};

TEST_F(GifWriter, OpenWritesAGifWithoutImages) {
    const fs::path gif = pathOf("empty.gif");
    ASSERT_EQ(writer->Open(gif.c_str(), 300, 200, 8, 0), TRUE);
    const std::string expected{"GIF89a\x2c\x01\xc8\x00\x77\x00\x00\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00\x3b", 33};
    EXPECT_EQ(orvtest::readFile(gif), expected);
    const GifBlocks blocks = readBlocks(gif);
    EXPECT_EQ(blocks.file, (std::vector<int64_t>{300, 200, 0x77, 0, 0, 0, 0, 33}));
    expectToolsAccept(gif);
}

TEST_F(GifWriter, OneBlackPixelIsClearZeroEnd) {
    const fs::path gif = pathOf("one.gif");
    ASSERT_EQ(writer->Open(gif.c_str(), 1, 1, 8, 0), TRUE);
    ASSERT_EQ(writer->AppendDIB(indexDib(1, 1, 256, [](int, int) { return BYTE(0); }), TRUE), TRUE);
    // The code size, one sub-block of the codes 256, 0, 257 in 9 bits each,
    // the terminator.
    EXPECT_EQ(pixtest::referenceOf("gif_files.py", {"image", gif.string(), "0"}, ""),
              (std::vector<std::vector<int64_t>>{{8}, {4}, {0}, {1}, {4}, {4}, {0}}));
    expectToolsAccept(gif);
}

struct FrameCase {
    const char* name;
    int width;
    int height;
    int colours;
    std::function<PixelOf(int width, int height)> pixels;
    int fewestClears;
};

// Every frame: control extension with the delay and disposal 1, a
// descriptor of the screen's size, a 768-byte table of the palette and
// black beyond it, code size 8, sub-blocks of at most 255 bytes; the
// indices, and Pillow's and ImageMagick's colours, those of the source.
TEST_F(GifWriter, FramesReadBackBlockByBlockAndByPillowAndImageMagick) {
    const FrameCase cases[] = {
        {"sixteen_colours", 37, 23, 16,
         [](int, int) -> PixelOf { return [](int x, int y) { return BYTE((x * 3 + y * 5) % 16); }; }, 1},
        {"random_640x480", 640, 480, 256, [](int w, int h) { return randomPixels(w, h, 42); }, 60},
        // 8445 codes: the last one fills 10 bits, so a reader reads the end
        // code in 11; written in 10 it would end on a byte boundary and the
        // reader would run out of bits.
        {"end_code_widened", 563, 15, 256, distinctPairs, 3},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        writer.reset(mfhNewGifWriter());
        writer->SetDelay(7);
        const fs::path gif = pathOf(std::string(c.name) + ".gif");
        ASSERT_EQ(writer->Open(gif.c_str(), DWORD(c.width), DWORD(c.height), 8, 0), TRUE);
        const PixelOf pixels = c.pixels(c.width, c.height);
        const PixelOf inverse = [&](int x, int y) { return BYTE((c.colours - 1) - pixels(x, y)); };
        for (const PixelOf& frame : {pixels, inverse})
            ASSERT_EQ(writer->AppendDIB(indexDib(c.width, c.height, c.colours, frame), TRUE), TRUE);

        const GifBlocks blocks = readBlocks(gif);
        EXPECT_EQ(blocks.file,
                  (std::vector<int64_t>{c.width, c.height, 0x77, 0, 0, 0, 2, int64_t(fs::file_size(gif))}));
        ASSERT_EQ(blocks.images.size(), 2u);
        std::string table;
        for (int i = 0; i < 256; ++i) table += i < c.colours ? tableColour(i) : std::string(3, '\0');
        std::string magickRgb;
        const std::vector<std::string> pillow = pillowFrames(gif);
        ASSERT_EQ(pillow.size(), 2u);
        for (size_t n = 0; n < 2; ++n) {
            const GifImage& image = blocks.images[n];
            const std::vector<int64_t> fields(image.fields.begin(), image.fields.begin() + 11);
            EXPECT_EQ(fields, (std::vector<int64_t>{7, 1, 0x04, 0, 0, 0, c.width, c.height, 0x87, 8, fields[10]}));
            EXPECT_LE(image.fields[11], 255);
            EXPECT_GE(image.fields[12], c.fewestClears);
            EXPECT_EQ(image.table, table);
            const std::string indices = indicesOf(c.width, c.height, n == 0 ? pixels : inverse);
            EXPECT_EQ(image.indices, indices);
            EXPECT_EQ(pillow[n], rgbOf(indices));
            magickRgb += rgbOf(indices);
        }
        EXPECT_EQ(imageMagickRgb(gif), magickRgb);
        expectToolsAccept(gif);
    }
}

TEST_F(GifWriter, LargerFrameGivesItsTopLeftPart) {
    const fs::path gif = pathOf("part.gif");
    ASSERT_EQ(writer->Open(gif.c_str(), 5, 4, 8, 0), TRUE);
    const PixelOf pixels = [](int x, int y) { return BYTE(x + 20 * y); };
    ASSERT_EQ(writer->AppendDIB(indexDib(9, 7, 256, pixels), TRUE), TRUE);
    const GifBlocks blocks = readBlocks(gif);
    ASSERT_EQ(blocks.images.size(), 1u);
    EXPECT_EQ(blocks.images[0].fields[6], 5);
    EXPECT_EQ(blocks.images[0].fields[7], 4);
    EXPECT_EQ(blocks.images[0].indices, indicesOf(5, 4, pixels));
    EXPECT_EQ(pillowFrames(gif), std::vector<std::string>{rgbOf(indicesOf(5, 4, pixels))});
    expectToolsAccept(gif);
}

// The delay field has 16 bits: a longer delay is the longest, not its low
// bits.
TEST_F(GifWriter, LongDelayIsWrittenAsTheLongest) {
    const fs::path gif = pathOf("slow.gif");
    writer->SetDelay(70000);
    ASSERT_EQ(writer->Open(gif.c_str(), 2, 2, 8, 0), TRUE);
    ASSERT_EQ(writer->AppendDIB(indexDib(2, 2, 2, [](int x, int) { return BYTE(x); }), TRUE), TRUE);
    const GifBlocks blocks = readBlocks(gif);
    ASSERT_EQ(blocks.images.size(), 1u);
    EXPECT_EQ(blocks.images[0].fields[0], 65535);
}

struct RefusedFrame {
    const char* name;
    std::function<HGLOBAL()> dib;
};

// A frame that cannot fill the screen, or is not 8 bits deep, is invalid
// (7); the file keeps its earlier frame and stays readable.
TEST_F(GifWriter, RefusedFramesLeaveTheFileAsItWas) {
    const PixelOf grey = [](int x, int y) { return BYTE(x * y); };
    const RefusedFrame cases[] = {
        {"narrower", [&] { return indexDib(9, 8, 256, grey); }},
        {"lower", [&] { return indexDib(10, 7, 256, grey); }},
        {"24 bits", [] { return dibAlloc(10, 8, 24, nullptr, 0); }},
    };
    for (const RefusedFrame& c : cases) {
        SCOPED_TRACE(c.name);
        writer.reset(mfhNewGifWriter());
        const fs::path gif = pathOf("refused.gif");
        ASSERT_EQ(writer->Open(gif.c_str(), 10, 8, 8, 0), TRUE);
        ASSERT_EQ(writer->AppendDIB(indexDib(10, 8, 256, grey), TRUE), TRUE);
        const std::string before = orvtest::readFile(gif);
        EXPECT_EQ(writer->AppendDIB(c.dib(), TRUE), FALSE);
        EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_ARGUMENT));
        EXPECT_EQ(orvtest::readFile(gif), before);
        EXPECT_EQ(writer->AppendDIB(indexDib(10, 8, 256, grey), TRUE), FALSE) << "no work after an error";
        EXPECT_EQ(orvtest::readFile(gif), before);
        expectToolsAccept(gif);
    }
}

struct OpenCase {
    const char* name;
    DWORD width;
    DWORD height;
    DWORD bits;
};

// A screen the 16-bit fields cannot describe, or frames of another depth:
// invalid (7), nothing created.
TEST_F(GifWriter, OpenRefusesWhatAGifCannotHold) {
    const OpenCase cases[] = {
        {"24 bits", 10, 10, 24},    {"no width", 0, 10, 8},     {"no height", 10, 0, 8},
        {"too wide", 65536, 10, 8}, {"too high", 10, 70000, 8},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        writer.reset(mfhNewGifWriter());
        const fs::path gif = pathOf("refused.gif");
        EXPECT_EQ(writer->Open(gif.c_str(), c.width, c.height, c.bits, 0), FALSE);
        EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_ARGUMENT));
        EXPECT_FALSE(fs::exists(gif));
    }
}

struct ForeignCase {
    const char* name;
    std::function<std::string(std::string)> change;
    DWORD error;
};

// A file that is no longer the writer's GIF: another signature or no
// trailer is an unknown format (5), a removed file a foreign one (8); the
// file is not touched. The signature's case does not matter.
TEST_F(GifWriter, AppendChecksTheFileFirst) {
    const ForeignCase cases[] = {
        {"signature", [](std::string bytes) { return bytes.replace(0, 3, "PNG"); }, MFH_ERROR_FORMAT},
        {"no trailer", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }, MFH_ERROR_FORMAT},
        {"short", [](std::string bytes) { return bytes.substr(0, 12); }, MFH_ERROR_READ},
        {"lower case", [](std::string bytes) { return bytes.replace(0, 3, "gif"); }, MFH_ERROR_NONE},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        writer.reset(mfhNewGifWriter());
        const fs::path gif = pathOf("checked.gif");
        ASSERT_EQ(writer->Open(gif.c_str(), 4, 4, 8, 0), TRUE);
        const std::string changed = c.change(orvtest::readFile(gif));
        orvtest::writeFile(gif, changed);
        EXPECT_EQ(writer->AppendDIB(indexDib(4, 4, 2, [](int x, int) { return BYTE(x & 1); }), TRUE),
                  c.error == MFH_ERROR_NONE);
        EXPECT_EQ(writer->GetError(), c.error);
        if (c.error != MFH_ERROR_NONE) {
            EXPECT_EQ(orvtest::readFile(gif), changed);
        }
    }
    writer.reset(mfhNewGifWriter());
    const fs::path gif = pathOf("removed.gif");
    ASSERT_EQ(writer->Open(gif.c_str(), 4, 4, 8, 0), TRUE);
    fs::remove(gif);
    EXPECT_EQ(writer->AppendDIB(indexDib(4, 4, 2, [](int, int) { return BYTE(1); }), TRUE), FALSE);
    EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_FOREIGN_FILE));
    EXPECT_FALSE(fs::exists(gif));
}

// Sequences through the handler's exports: the frames in each colour mode
// come back with their sources' colours.
class GifSequence : public pixtest::Buffers {
protected:
    fs::path pathOf(const std::string& name) const { return orvtest::tempDir() / name; }
};

// A frame handed to the handler, and its colours as red, green, blue.
struct SequenceFrame {
    std::function<DWORD(HMFH handle)> append;
    std::string rgb;
    WORD buffer = KPX_NO_BUFFER;  // the image buffer, for frames that are one
};

constexpr int kFrameWidth = 40, kFrameHeight = 30;

SequenceFrame greyBuffer(int n) {
    const auto grey = [n](int x, int y) { return BYTE((x * 5 + y * 3 + n * 60) % 256); };
    const WORD buffer = pixtest::makeImage(kFrameWidth, kFrameHeight, 1, KPX_TYPE_MONO, grey);
    std::string rgb;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) rgb += std::string(3, char(grey(x, y)));
    return {[buffer](HMFH handle) { return mfhAppendFB(handle, buffer, FALSE); }, rgb, buffer};
}

// At most 256 colours: the ideal palette holds each of them.
SequenceFrame rgbBuffer(int n) {
    const auto colour = [n](int x, int y) {
        const DWORD i = DWORD((x / 2 + y * 20 + n * 7) % 200);
        return std::array<BYTE, 3>{BYTE(i * 37), BYTE(255 - i), BYTE(i * 11 + n)};
    };
    const WORD buffer = pixtest::makeImage(kFrameWidth, kFrameHeight, 3, KPX_TYPE_RGB, [&](int x, int y) {
        const auto c = colour(x, y);
        return DWORD(c[2]) | DWORD(c[1]) << 8 | DWORD(c[0]) << 16;
    });
    std::string rgb;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            for (BYTE channel : colour(x, y)) rgb += char(channel);
    return {[buffer](HMFH handle) { return mfhAppendFB(handle, buffer, FALSE); }, rgb};
}

SequenceFrame paletteDib(int n) {
    const PixelOf pixel = [n](int x, int y) { return BYTE((x + y + n) % 16); };
    HGLOBAL dib = indexDib(kFrameWidth, kFrameHeight, 16, pixel);
    return {[dib](HMFH handle) { return mfhAppendDIB(handle, dib, TRUE); },
            rgbOf(indicesOf(kFrameWidth, kFrameHeight, pixel))};
}

struct ModeCase {
    const char* name;
    DWORD mode;
    std::function<SequenceFrame(int n)> frame;
    DWORD modeAfter;  // the handler's colour mode after the frames
};

TEST_F(GifSequence, FramesOfEachModeReadBackWithTheirColours) {
    const ModeCase cases[] = {
        {"grey buffers in grey", MFH_COLOR_GRAY, greyBuffer, MFH_COLOR_GRAY},
        // A GIF does not offer RGB alone; beside an offered mode it goes
        // first, and turns into ideal.
        {"RGB buffers in RGB", MFH_COLOR_RGB | MFH_COLOR_KEEP, rgbBuffer, MFH_COLOR_IDEAL},
        {"RGB buffers in ideal", MFH_COLOR_IDEAL, rgbBuffer, MFH_COLOR_IDEAL},
        {"palette DIBs kept", MFH_COLOR_KEEP, paletteDib, MFH_COLOR_KEEP},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path gif = pathOf("mode.gif");
        HMFH handle = mfhAlloc();
        ASSERT_NE(handle, nullptr);
        mfhSetDelay(handle, 12);
        EXPECT_EQ(mfhOpenSaveFile(handle, gif.c_str(), 3, c.mode), 1u);
        EXPECT_EQ(mfhGetFlags(handle) & MFH_COLOR_MODES, c.mode);
        std::string rgb;
        for (int n = 0; n < 3; ++n) {
            const SequenceFrame frame = c.frame(n);
            EXPECT_EQ(frame.append(handle), 1u) << n;
            rgb += frame.rgb;
        }
        EXPECT_EQ(mfhGetFlags(handle) & MFH_COLOR_MODES, c.modeAfter);
        EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
        mfhFree(handle);

        const GifBlocks blocks = readBlocks(gif);
        ASSERT_EQ(blocks.images.size(), 3u);
        for (const GifImage& image : blocks.images) {
            EXPECT_EQ(image.fields[0], 12) << "delay";
            EXPECT_EQ(image.fields[1], 1) << "disposal";
        }
        const std::vector<std::string> pillow = pillowFrames(gif);
        ASSERT_EQ(pillow.size(), 3u);
        EXPECT_EQ(pillow[0] + pillow[1] + pillow[2], rgb);
        EXPECT_EQ(imageMagickRgb(gif), rgb);
        expectToolsAccept(gif);
        for (WORD b = 1; b < 255; ++b) imgFree(b);
    }
}

// The screen takes the first frame's size: of a larger frame the top-left
// part is written, a smaller one fails the sequence (7) and no file is left.
TEST_F(GifSequence, LaterFramesAreCutToTheFirstOrRefused) {
    const auto grey = [](int x, int y) { return BYTE(x * 4 + y); };
    const fs::path gif = pathOf("sizes.gif");
    HMFH handle = mfhAlloc();
    ASSERT_EQ(mfhOpenSaveFile(handle, gif.c_str(), MFH_UNKNOWN_COUNT, MFH_COLOR_GRAY), 1u);
    for (int width : {20, 30})
        EXPECT_EQ(mfhAppendFB(handle, pixtest::makeImage(width, width, 1, KPX_TYPE_MONO, grey), TRUE), 1u);
    EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
    const std::vector<std::string> pillow = pillowFrames(gif);
    ASSERT_EQ(pillow.size(), 2u);
    EXPECT_EQ(pillow[1], pillow[0]);

    ASSERT_EQ(mfhOpenSaveFile(handle, pathOf("smaller.gif").c_str(), MFH_UNKNOWN_COUNT, MFH_COLOR_GRAY), 1u);
    EXPECT_EQ(mfhAppendFB(handle, pixtest::makeImage(20, 20, 1, KPX_TYPE_MONO, grey), TRUE), 1u);
    EXPECT_EQ(mfhAppendFB(handle, pixtest::makeImage(20, 19, 1, KPX_TYPE_MONO, grey), TRUE), 0u);
    EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), DWORD(MFH_ERROR_ARGUMENT));
    EXPECT_FALSE(fs::exists(pathOf("smaller.gif")));
    mfhFree(handle);
}

// The GIF writer's zoom settings are the profile's "gif" key, not the
// TIFF and AVI writers' "tif": with the viewport on, frames are resized so
// that their longer side is its size.
TEST_F(GifSequence, ViewportTakesTheGifZoomSettings) {
    ASSERT_TRUE(appWriteProfileString("MultiFileHandler", "gif", "1,20,0", 1));
    ASSERT_TRUE(appWriteProfileString("MultiFileHandler", "tif", "1,10,0", 1));
    const fs::path gif = pathOf("zoomed.gif");
    HMFH handle = mfhAlloc();
    mfhSetEnableViewport(handle, TRUE);
    ASSERT_EQ(mfhOpenSaveFile(handle, gif.c_str(), 1, MFH_COLOR_GRAY), 1u);
    DWORD enabled = 0, size = 0, interpolation = 9;
    EXPECT_EQ(mfhGetViewport(handle, &enabled, &size, &interpolation), 1u);
    EXPECT_EQ((std::vector<DWORD>{enabled, size, interpolation}), (std::vector<DWORD>{1, 20, 0}));
    EXPECT_EQ(mfhAppendFB(handle, greyBuffer(0).buffer, FALSE), 1u);
    EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
    mfhFree(handle);
    const GifBlocks blocks = readBlocks(gif);
    ASSERT_EQ(blocks.images.size(), 1u);
    EXPECT_EQ(std::vector<int64_t>(blocks.file.begin(), blocks.file.begin() + 2), (std::vector<int64_t>{20, 15}));
}

}  // namespace gif_writer_test
