// zylfile against independent tools: its GIF files read by Pillow, giflib
// and giftext; GIF files of Pillow and gifsicle read frame by frame; its
// memory blocks decoded by Pillow and opj_decompress; raw files written by
// numpy; and files those tools write loaded with the Part's image types.
#include "interop_support.h"
#include "kit_images.h"
#include "zylfile_fixture.h"

#include <kpx/dib.h>
#include <zylbase/image_files.h>

#include <cstring>

namespace {

using filetest::Files;

// Reads all 256 entries of three bytes, in the order R, G, B. The vector starts as zeros.
std::vector<uint8_t> lutOf(WORD buffer)
{
    std::vector<uint8_t> lut(768);
    bmpReadLUT(buffer, 0, 256, lut.data());
    return lut;
}

// The buffer's pixels as R, G, B through its table (palette buffers).
std::vector<uint8_t> shown(WORD buffer)
{
    // A pixel value v selects the table bytes 3v to 3v + 2; value 10 takes bytes 30, 31 and 32.
    // This works for buffers of one byte a pixel.
    auto lut = lutOf(buffer);
    std::vector<uint8_t> rgb;
    for (uint8_t v : kpxtest::readImage(buffer))
        rgb.insert(rgb.end(), lut.begin() + 3 * v, lut.begin() + 3 * v + 3);
    return rgb;
}

// The buffer's pixels as R, G, B, whatever its kind.
std::vector<uint8_t> rgbOf(WORD buffer)
{
    // Palette buffers are sorted out first: they also have one byte a pixel, and the last branch
    // would show their indexes as grey levels.
    if (bmpGetType(buffer) == KPX_TYPE_PALETTE)
        return shown(buffer);
    WORD width = 0, height = 0;
    if (bmpGetDimension(buffer, &width, &height) == 3) {
        // The cast comes first so that the product is formed in size_t; two WORD values are
        // multiplied as int, and 65535 × 65535 does not fit one.
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        // The buffer's own byte order is B, G, R, as the raw 24-bit case below shows. The last
        // argument 1 makes the rows come out as R, G, B, the order the outside tools use.
        for (int y = 0; y < height; ++y)
            bmpReadRow(buffer, 0, y, width, rgb.data() + size_t(y) * width * 3, 1);
        return rgb;
    }
    // Grey and two-level pixels become three equal values. This is meant for one byte a pixel; the
    // two bytes of a 16-bit pixel would each give a triple of their own.
    std::vector<uint8_t> rgb;
    for (uint8_t v : kpxtest::readImage(buffer))
        rgb.insert(rgb.end(), 3, v);
    return rgb;
}

// Runs a script with args[0] as sys.argv[1] and returns its standard output as raw bytes, zero
// bytes included. A failing script is recorded with its error text but does not end the test, and
// whatever it printed is still returned.
std::vector<uint8_t> python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(0, r.exitCode) << r.err;
    return std::vector<uint8_t>(r.out.begin(), r.out.end());
}

TEST_F(Files, OurGifFilesAreReadByPillowGiflibAndGiftext)
{
    struct Case {
        const char* name;
        int width, height;
        uint32_t seed;
    };
    // The second one is large and random enough to force table resets.
    for (Case c : {Case{"small.gif", 37, 23, 3}, Case{"resets.gif", 600, 400, 5}}) {
        SCOPED_TRACE(c.name);
        kpxtest::Scoped image(imgAlloc(1, 1, 1));
        kpxtest::makeImage(image, c.width, c.height, KPX_TYPE_PALETTE, 1, c.seed);
        std::vector<uint8_t> lut(768);
        // Entry v begins with 21v + seed modulo 256. As 21 is odd, no two entries share that first
        // byte, so a pixel with a wrong index cannot show the right colour by chance.
        for (size_t i = 0; i < lut.size(); ++i)
            lut[i] = uint8_t(i * 7 + c.seed);
        // The table is written after the image is made and before it is saved, so that the file
        // and the expected colours below both use it.
        bmpWriteLUT(image, 0, 256, lut.data());
        std::string file = path(c.name);
        ASSERT_EQ(CVT_OK, cvtSaveImage(image, file.c_str(), 0));
        // The expectation comes from the buffer itself, so the outside decoders are compared with
        // what was saved and not with another reading by this library.
        auto expected = shown(image);
        kittest::Pixels pillow = kittest::decodeWith("pillow", file);
        EXPECT_EQ(expected, pillow.rgb);
        // Pillow's palette is ours.
        auto palette = python("import sys\nfrom PIL import Image\nsys.stdout.buffer.write(bytes(Image.open(sys.argv[1]).getpalette()[:768]))",
                              {file});
        // The pixel comparison cannot see table entries that no pixel uses, so the whole table is
        // compared as well.
        EXPECT_EQ(lut, palette);
        std::string rgb = path(std::string(c.name) + ".rgb");
        // With -1 gif2rgb writes a single file of R, G, B triples, which has the same layout as
        // shown().
        orvtest::ToolResult giflib = orvtest::runTool("gif2rgb", {"-1", "-o", rgb, file});
        ASSERT_EQ(0, giflib.exitCode) << giflib.err;
        std::string raw = orvtest::readFile(rgb);
        EXPECT_EQ(expected, std::vector<uint8_t>(raw.begin(), raw.end()));
        orvtest::ToolResult text = orvtest::runTool("giftext", {file});
        ASSERT_EQ(0, text.exitCode) << text.err;
        std::string size = "Width = " + std::to_string(c.width) + ", Height = " + std::to_string(c.height);
        EXPECT_NE(std::string::npos, text.out.find("Screen Size - " + size)) << text.out;
        EXPECT_NE(std::string::npos, text.out.find("Image #1:")) << text.out;
        // One saved image must give exactly one image block, so a second one in the listing is an
        // error.
        EXPECT_EQ(std::string::npos, text.out.find("Image #2:")) << text.out;
        EXPECT_NE(std::string::npos, text.out.find("Has Global Color Map")) << text.out;
        EXPECT_NE(std::string::npos, text.out.find("terminated normally")) << text.out;
    }
}

// Frames written by Pillow: each a different colour and palette (the
// palette of frame k, a Python expression over k).
const std::string kPaletteOfFrame = "[(i * (23, 7, 13)[c] + k * (40, 90, 17)[c]) % 256 for i in range(256) for c in range(3)]";
// A list of three 45 × 30 images. A pixel is row × column + 5k modulo 200, so row 10, column 30 of
// frame 1 is 305 modulo 200 = 105. The shift by 5 keeps the frames different even before their
// palettes are applied.
const char* kFrames =
    "[Image.fromarray(((np.indices((30, 45)).prod(axis=0) + 5 * k) % 200).astype(np.uint8), 'P') for k in range(3)]";

// The text handed to Pillow starts with an expression for the first image; later lines then build
// the full list, give each frame its own palette and set image to the first frame. The other
// frames reach the file through append_images.
std::string writeFrames(const std::string& name, bool interlace)
{
    std::string file = (orvtest::tempDir() / name).string();
    kittest::writeWithPillow(
        std::string(kFrames) + "[0]\nframes = " + kFrames +
            "\nfor k, f in enumerate(frames): f.putpalette(" + kPaletteOfFrame + ")\n"
            "image = frames[0]",
        file, std::string("save_all=True, append_images=frames[1:], interlace=") + (interlace ? "True" : "False") +
                  ", optimize=False");
    return file;
}

// Pillow's own reading of frame k as R, G, B.
std::vector<uint8_t> pillowFrame(const std::string& file, int k)
{
    // The frame is selected with seek and converted to RGB before its bytes are written, so
    // callers compare colours and not palette indexes.
    return python("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nim.seek(int(sys.argv[2]))\n"
                  "sys.stdout.buffer.write(im.convert('RGB').tobytes())",
                  {file, std::to_string(k)});
}

TEST_F(Files, GifFilesOfPillowAndGifsicleLoadFrameByFrame)
{
    // Pillow's animation; gifsicle merges three single images of their own
    // palettes into one with local colour tables, and interlaces that.
    std::string animated = writeFrames("animated.gif", false);
    std::vector<std::string> merge = {"--merge"};
    for (int k = 0; k < 3; ++k) {
        std::string single = path("single" + std::to_string(k) + ".gif");
        // The line that sets k is needed because the palette expression uses k, and the k inside
        // the frame list's own comprehension is not visible outside it.
        kittest::writeWithPillow(std::string(kFrames) + "[" + std::to_string(k) + "]\nk = " + std::to_string(k) +
                                     "\nimage.putpalette(" + kPaletteOfFrame + ")",
                                 single);
        merge.push_back(single);
    }
    std::string local = path("local.gif"), interlaced = path("interlaced.gif");
    // The output option goes after the three input files, once the loop has collected them.
    merge.insert(merge.end(), {"-o", local});
    ASSERT_EQ(0, orvtest::runTool("gifsicle", merge).exitCode);
    // This step reads the merged file, so it has to follow the merge.
    ASSERT_EQ(0, orvtest::runTool("gifsicle", {"--interlace", local, "-o", interlaced}).exitCode);
    // Makes sure that gifsicle really wrote interlaced images with local tables. Without this
    // check the loop below could pass on files that hold neither.
    orvtest::ToolResult info = orvtest::runTool("gifsicle", {"--info", interlaced});
    EXPECT_NE(std::string::npos, info.out.find("interlaced")) << info.out;
    EXPECT_NE(std::string::npos, info.out.find("local color table")) << info.out;
    for (const std::string& file : {animated, local, interlaced}) {
        SCOPED_TRACE(file);
        kpxtest::Scoped buffer(imgAlloc(1, 1, 1));
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(CVT_OK, cvtLoadImageEx(buffer, -1, file.c_str(), nullptr, 0, k, nullptr, 0));
            // Both sides are compared as colours through their own tables, so a different
            // numbering of the same colours does not matter.
            EXPECT_EQ(pillowFrame(file, k), shown(buffer)) << "frame " << k;
        }
        // Page -1 loads all the images as frames of one buffer, while a page from 0 up loads just
        // that image.
        ASSERT_EQ(CVT_OK, cvtLoadImageEx(buffer, -1, file.c_str(), nullptr, 0, -1, nullptr, 0));
        EXPECT_EQ(3, bmpGetFrameCount(buffer));
    }
}

TEST_F(Files, MemoryBlocksAreDecodedByPillowAndOpenJpeg)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    bmpCreate(image, 64, 48, 24, KPX_TYPE_RGB);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 48; ++y) {
        std::vector<uint8_t> row;
        // Over 64 × 48 pixels the three values reach 252, 235 and 110, so none wraps and the image
        // stays smooth enough for the 30 dB limit.
        for (int x = 0; x < 64; ++x)
            row.insert(row.end(), {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x + y)});
        // The last argument 1 says that the row is in R, G, B order, the order in which the
        // outside decoders return their pixels.
        bmpWriteRow(image, 0, y, 64, row.data(), 1);
        rgb.insert(rgb.end(), row.begin(), row.end());
    }
    // The flags choose the kind of block, and reader names the program that has to decode it.
    struct Block {
        const char* name;
        DWORD flags;
        const char* reader;
    };
    for (Block b : {Block{"jfif.jpg", CVT_MEM_FORCE24, "pillow"}, Block{"format5.jpg", CVT_MEM_FORMAT5, "pillow"},
                    Block{"stream.j2k", CVT_MEM_J2K, "opj"}}) {
        SCOPED_TRACE(b.name);
        HGLOBAL dib = bmpToDIB(image);
        HGLOBAL block = cvtCompressDIBtoMemory(dib, 90, b.flags);
        GlobalFree(dib);
        ASSERT_NE(nullptr, block);
        // The copy is made while the block is locked and takes its length from GlobalSize, because
        // the data contain zero bytes that would end a plain string.
        std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        std::string file = filetest::writeBytes(b.name, bytes);
        kittest::Pixels decoded;
        if (std::strcmp(b.reader, "opj") == 0) {
            std::string out = path(std::string(b.name) + ".ppm");
            // The name's ending matters here: opj_decompress picks the input format from .j2k, a
            // bare code stream, and the output format from .ppm.
            orvtest::ToolResult r = orvtest::runTool("opj_decompress", {"-i", file, "-o", out});
            ASSERT_EQ(0, r.exitCode) << r.err;
            decoded = kittest::readPnm(out);
        } else {
            decoded = kittest::decodeWith("pillow", file);
        }
        // The width is checked first, since a psnr of 0 for vectors of different size would not
        // say what went wrong.
        ASSERT_EQ(64, decoded.width);
        EXPECT_GT(kittest::psnr(rgb, decoded.rgb), 30.0);
    }
}

// Raw files written by numpy for each layout flag, read with a description.
TEST_F(Files, RawFilesFromNumpyForEachDescriptionFlag)
{
    // Each script must set f, the bytes of the file, and out, the pixels expected in the buffer.
    // Cases with a colour table also set t, which is used again to check the table.
    struct Case {
        const char* what;
        const char* numpy;  // writes the file sys.argv[1]; prints the expected buffer bytes
        DWORD flags, width, height, data, table;
    };
    // Gives 5 rows of 7 columns. The odd width makes padding visible: a row of 7 bytes becomes 8
    // under the even-rows flag.
    const char* kPrelude = "import sys\nimport numpy as np\ny, x = np.mgrid[0:5, 0:7]\n";
    // Where sizes are in the file, the description's fields are positions. In the little-endian
    // case the width takes 2 bytes at 0, the height 4 at 2 and the data offset 4 at 6, so that
    // offset is 10, where the pixels start. In the big-endian case the fields take 4, 2 and 2
    // bytes, and the offset is 8. With the table offset in the file, position 0 holds 2, the table
    // fills bytes 2 to 769 and the pixels start at 770.
    const Case cases[] = {
        {"8-bit grey", "p = (x * 30 + y).astype(np.uint8)\nf = p.tobytes()\nout = p", 0x4000, 7, 5, 0, 0},
        {"16-bit little-endian", "p = (x * 3000 + y).astype('<u2')\nf = p.tobytes()\nout = p", 0x20000, 7, 5, 0, 0},
        {"16-bit big-endian", "p = (x * 3000 + y).astype('>u2')\nf = p.tobytes()\nout = p.astype('<u2')", 0x20000 | 0x10, 7, 5, 0, 0},
        {"12-bit", "p = (x * 500 + y).astype('<u2')\nf = p.tobytes()\nout = p", 0x10000, 7, 5, 0, 0},
        {"24-bit", "p = np.dstack([x * 30, y * 40, x + y]).astype(np.uint8)\nf = p.tobytes()\nout = p[..., ::-1]", 0x40000, 7, 5, 0, 0},
        {"24-bit written as B, G, R", "p = np.dstack([x * 30, y * 40, x + y]).astype(np.uint8)\nf = p.tobytes()\nout = p", 0x40000 | 0x4000000, 7, 5, 0, 0},
        {"bottom-up rows", "p = (x * 30 + y).astype(np.uint8)\nf = p[::-1].tobytes()\nout = p", 0x4000 | 0x100, 7, 5, 0, 0},
        {"even rows", "p = (x * 30 + y).astype(np.uint8)\nf = np.hstack([p, np.zeros((5, 1), np.uint8)]).tobytes()\nout = p", 0x4000 | 0x40, 7, 5, 0, 0},
        {"1 bit", "p = ((x + y) % 2).astype(np.uint8)\nf = np.packbits(p, axis=1).tobytes()\nout = p * 255", 0x2000, 7, 5, 0, 0},
        {"sizes and offset in the file, 16 and 32 bits little-endian",
         "p = (x * 30 + y).astype(np.uint8)\nf = np.array([7], '<u2').tobytes() + np.array([5], '<u4').tobytes() + np.array([10], '<u4').tobytes() + p.tobytes()\nout = p",
         0x4000 | 0x1 | 0x2 | 0x1000 | 0x8, 0, 2, 6, 0},
        {"sizes and offset in the file, 32 and 16 bits big-endian",
         "p = (x * 30 + y).astype(np.uint8)\nf = np.array([7], '>u4').tobytes() + np.array([5], '>u2').tobytes() + np.array([8], '>u2').tobytes() + p.tobytes()\nout = p",
         0x4000 | 0x1 | 0x2 | 0x800 | 0x8 | 0x200 | 0x10, 0, 4, 6, 0},
        {"colour table R, G, B", "p = (x * 3 + y).astype(np.uint8)\nt = np.arange(768, dtype=np.uint32).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000, 7, 5, 768, 0},
        {"colour table R, G, B, x", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(1024) * 3).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x100000, 7, 5, 1024, 0},
        {"colour table B, G, R, x", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(1024) * 5).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x400000, 7, 5, 1024, 0},
        {"colour table B, G, R", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(768) * 11).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x800000, 7, 5, 768, 0},
        {"planar R, G, B table", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(768) * 13).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x20, 7, 5, 768, 0},
        {"planar B, G, R table", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(768) * 17).astype(np.uint8)\nf = t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x1000000, 7, 5, 768, 0},
        {"table offset in the file (16 bits)", "p = (x * 3 + y).astype(np.uint8)\nt = (np.arange(768) * 19).astype(np.uint8)\nf = np.array([2], '<u2').tobytes() + t.tobytes() + p.tobytes()\nout = p",
         0x8000 | 0x4 | 0x400, 7, 5, 770, 0},
    };
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = path("raw.dat");
        auto expected = python(std::string(kPrelude) + c.numpy +
                                   "\nopen(sys.argv[1], 'wb').write(f)\nsys.stdout.buffer.write(np.ascontiguousarray(out).tobytes())",
                               {file});
        tagCVT_USRDESC d{};
        d.flags = c.flags;
        d.width = c.width;
        d.height = c.height;
        d.dataOffset = c.data;
        d.colorTableOffset = c.table;
        ASSERT_EQ(CVT_OK, cvtLoadUSR(image, file.c_str(), &d));
        // Compares the buffer's raw bytes. 16-bit pixels are therefore expected low byte first
        // even when the file is big-endian, and 24-bit ones as B, G, R.
        EXPECT_EQ(expected, kpxtest::readImage(image));
        // The script runs a second time to rebuild t, and the lines added to it bring each layout
        // to 256 R, G, B triples. A planar table is three runs of 256 values, so it is reshaped to
        // 3 × 256 and transposed; the B, G, R layouts are reversed within each entry.
        if (c.flags & 0x8000) {
            // The table the file holds, as the description lays it out.
            auto table = python(std::string(kPrelude) + c.numpy +
                                     "\nflags = " + std::to_string(c.flags) +
                                     "\nn = 1024 if flags & 0x500000 else 768\nt = np.frombuffer(t.tobytes(), np.uint8)\n"
                                     "if flags & 0x100000: rgb = t.reshape(256, 4)[:, :3]\n"
                                     "elif flags & 0x800000: rgb = t.reshape(256, 3)[:, ::-1]\n"
                                     "elif flags & 0x400000: rgb = t.reshape(256, 4)[:, 2::-1]\n"
                                     "elif flags & 0x20: rgb = t.reshape(3, 256).T\n"
                                     "elif flags & 0x1000000: rgb = t.reshape(3, 256).T[:, ::-1]\n"
                                     "else: rgb = t.reshape(256, 3)\n"
                                     "sys.stdout.buffer.write(np.ascontiguousarray(rgb).tobytes())",
                                 {path("unused.dat")});
            EXPECT_EQ(table, lutOf(image));
            // None of these tables is a grey ramp, so the buffer must stay a palette image, unlike
            // the ramp in the codec tests, which becomes a grey one.
            EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(image));
        }
    }
}

// Files the tools write, loaded as the image types their pixels call for.
TEST_F(Files, FilesToolsWriteLoadAsTheImageTypesTheirPixelsCallFor)
{
    // image is the Python expression for the picture, and type and bytes are the kind of buffer
    // that loading it must produce.
    struct Case {
        const char* file;
        const char* image;
        int type, bytes;
    };
    // What counts is what the pixels show and not how the file stores them: an 8-bit BMP of grey
    // levels must load as grey, while a PNG with a colour palette stays a palette image. The
    // bilevel image is an array of true and false values.
    const Case cases[] = {
        {"palette.png", "Image.fromarray((np.arange(35 * 21).reshape(21, 35) % 200).astype(np.uint8), 'L').convert('RGB').convert('P')",
         KPX_TYPE_PALETTE, 1},
        {"bilevel.png", "Image.fromarray(np.indices((21, 35)).sum(axis=0) % 3 == 0)", KPX_TYPE_BINARY, 1},
        {"greypalette.bmp", "Image.fromarray((np.arange(35 * 21).reshape(21, 35) % 256).astype(np.uint8), 'L')",
         KPX_TYPE_MONO, 1},
        {"colour.png", "Image.fromarray((np.arange(35 * 21 * 3).reshape(21, 35, 3) % 256).astype(np.uint8), 'RGB')",
         KPX_TYPE_RGB, 3},
    };
    kpxtest::Scoped buffer(imgAlloc(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = path(c.file);
        kittest::writeWithPillow(c.image, file);
        ASSERT_EQ(CVT_OK, cvtLoadImage(buffer, file.c_str(), nullptr));
        EXPECT_EQ(c.type, bmpGetType(buffer));
        EXPECT_EQ(c.bytes, bmpGetDimension(buffer, nullptr, nullptr));
        // rgbOf brings palette, two-level, grey and colour buffers to the same form, so one
        // comparison with Pillow's reading covers all four cases.
        EXPECT_EQ(kittest::decodeWith("pillow", file).rgb, rgbOf(buffer));
    }
    // A Photo CD of ImageMagick: an RGB buffer at Base resolution unless
    // another one is asked for.
    std::string png = path("scene.png"), pcd = path("scene.pcd");
    kittest::writeWithPillow("Image.fromarray(np.zeros((512, 768, 3), np.uint8) + 90, 'RGB')", png);
    ASSERT_EQ(0, orvtest::runTool("convert", {png, pcd}).exitCode);
    ASSERT_EQ(CVT_OK, cvtLoadImage(buffer, pcd.c_str(), nullptr));
    WORD width = 0, height = 0;
    EXPECT_EQ(3, bmpGetDimension(buffer, &width, &height));
    EXPECT_EQ(768, width);  // 4Base (3) is not offered: Base (2) is the first offered in 3, 2, 4, 1, 0, 5
    // The third argument asks for a resolution by number; a null pointer leaves the choice to the
    // library. Number 1 gives 384 × 256, half of Base in each direction.
    WORD quarter = 1;
    ASSERT_EQ(CVT_OK, cvtLoadImage(buffer, pcd.c_str(), &quarter));
    bmpGetDimension(buffer, &width, &height);
    EXPECT_EQ(384, width);
    EXPECT_EQ(256, height);
}

// Loading into an existing buffer: it takes only a file of its own width,
// height and bytes per pixel; any other file is refused with 12 and the
// buffer keeps its pixels, kind and table.
TEST_F(Files, ExistingBuffersTakeOnlyFilesOfTheirSizeAndDepth)
{
    std::string grey = path("grey.png"), colour = path("colour.png"), deep = path("deep.tif");
    kittest::writeWithPillow("Image.fromarray((np.arange(35 * 21).reshape(21, 35) % 251).astype(np.uint8), 'L')", grey);
    kittest::writeWithPillow(
        "Image.fromarray((np.arange(35 * 21 * 3).reshape(21, 35, 3) % 253).astype(np.uint8), 'RGB')", colour);
    // The values are multiplied by 61, and 734 × 61 = 44774 still fits 16 bits while going far
    // beyond 8, so the file has two bytes a pixel.
    python("import sys\nimport numpy as np\nimport tifffile\n"
           "tifffile.imwrite(sys.argv[1], (np.arange(35 * 21).reshape(21, 35) * 61).astype(np.uint16))",
           {deep});
    struct Case {
        const char* name;
        // A reference to one of the strings above, which must live as long as the list of cases
        // does.
        const std::string& file;
        int width, height, type, bytes;  // the buffer's
        WORD expected;
    };
    // Each refused case differs from the file in one respect where it can: one column more, one
    // row less, or another number of bytes a pixel. The colour file is also tried on a palette
    // buffer, which has one byte a pixel like a grey one.
    const Case cases[] = {
        {"grey into grey", grey, 35, 21, KPX_TYPE_MONO, 1, CVT_OK},
        {"colour into colour", colour, 35, 21, KPX_TYPE_RGB, 3, CVT_OK},
        {"grey into colour", grey, 35, 21, KPX_TYPE_RGB, 3, CVT_UNSUITABLE_TARGET},
        {"colour into grey", colour, 35, 21, KPX_TYPE_MONO, 1, CVT_UNSUITABLE_TARGET},
        {"colour into palette", colour, 35, 21, KPX_TYPE_PALETTE, 1, CVT_UNSUITABLE_TARGET},
        {"16 bits into grey", deep, 35, 21, KPX_TYPE_MONO, 1, CVT_UNSUITABLE_TARGET},
        {"16 bits into colour", deep, 35, 21, KPX_TYPE_RGB, 3, CVT_UNSUITABLE_TARGET},
        {"grey into another width", grey, 36, 21, KPX_TYPE_MONO, 1, CVT_UNSUITABLE_TARGET},
        {"grey into another height", grey, 35, 20, KPX_TYPE_MONO, 1, CVT_UNSUITABLE_TARGET},
    };
    kpxtest::Scoped buffer(imgAlloc(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is refilled for each case, and its pixels and table are kept before the load.
        // A buffer changed by one case therefore cannot influence the next.
        const std::vector<uint8_t> pixels = kpxtest::makeImage(buffer, c.width, c.height, c.type, c.bytes, 7);
        const std::vector<uint8_t> table = lutOf(buffer);
        EXPECT_EQ(c.expected, cvtLoadImageEx(buffer, -1, c.file.c_str(), nullptr, 0, 0, nullptr,
                                             CVT_LOAD_INTO_EXISTING));
        // The type is checked for accepted files too, because a load into an existing buffer must
        // not turn it into another kind.
        EXPECT_EQ(c.type, bmpGetType(buffer));
        if (c.expected != CVT_OK) {
            // A refusal has to come before anything is written: both the pixels and the table must
            // equal the copies made before the call.
            EXPECT_EQ(pixels, kpxtest::readImage(buffer));
            EXPECT_EQ(table, lutOf(buffer));
            continue;
        }
        // Only accepted files get here, and their pixels must now be in the buffer in place of the
        // generated ones.
        EXPECT_EQ(kittest::decodeWith("pillow", c.file).rgb, rgbOf(buffer));
    }
}

}  // namespace
