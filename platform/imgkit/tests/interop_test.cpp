// The kit's files read by independent readers, and files those tools
// write read by the kit.
#include "interop_support.h"
#include "kit_images.h"

#include <orvtest/orvtest.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using kittest::Kind;

struct Reader {
    int format;
    const char* extension;
    const char* reader;
    double minimumPsnr;  // 0: equal pixels
    const char* binaryReader = nullptr;  // another reader for 1-bit files
    int cell = 1;                        // pixels a pattern step
};

const Reader kReaders[] = {
    {KIT_FMT_BMP, "bmp", "pillow", 0},     {KIT_FMT_TGA, "tga", "pillow", 0},
    {KIT_FMT_PCX, "pcx", "pillow", 0},     {KIT_FMT_PSD, "psd", "pillow", 0, "magick"},
    {KIT_FMT_RAS, "ras", "pillow", 0},     {KIT_FMT_SGI, "sgi", "pillow", 0},
    {KIT_FMT_PNG, "png", "pillow", 0},     {KIT_FMT_TIFF, "tif", "pillow", 0},
    {KIT_FMT_TIFF_LZW, "tif", "pillow", 0}, {KIT_FMT_TIFF_PACKBITS, "tif", "pillow", 0},
    {KIT_FMT_JPEG, "jpg", "pillow", 30},   {KIT_FMT_CMP, "cmp", "pillow", 30},
    {KIT_FMT_JP2, "jp2", "pillow", 30},    {KIT_FMT_J2K, "j2k", "pillow", 30},
    {KIT_FMT_CMW, "jp2", "pillow", 0},
    {KIT_FMT_XWD, "xwd", "magick", 0},     {KIT_FMT_PCT, "pct", "magick", 0},
    {KIT_FMT_WPG, "wpg", "magick", 0},     {KIT_FMT_WMF, "wmf", "wmf2gd", 0, nullptr, 8},
    {KIT_FMT_EMF, "emf", "emf2svg", 0},    {KIT_FMT_EPS, "eps", "ghostscript", 0},
};

// The pixels at the centres of the cells of a pattern of `columns` ×
// `rows` cells.
std::vector<uint8_t> centres(const std::vector<uint8_t>& rgb, int columns, int rows, int cell)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            size_t at = (size_t(y * cell + cell / 2) * size_t(columns * cell) + size_t(x * cell + cell / 2)) * 3;
            out.insert(out.end(), rgb.begin() + long(at), rgb.begin() + long(at) + 3);
        }
    return out;
}

// wmf2gd draws a metafile's bitmap resampled with smoothing, so its pixels
// differ at the edges of the pattern's steps: it gets a coarse pattern, and
// the centres of the pattern's cells are compared.
// PSD bitmaps store 1 for black; ImageMagick reads them so (Pillow reads
// them inverted), but refuses indexed files without layers: so ImageMagick
// reads the 1-bit PSD files, Pillow the others.
TEST(KitInterop, EverySaveFormatIsReadByAnIndependentReader)
{
    for (const Reader& r : kReaders)
        for (Kind kind : {Kind::Binary, Kind::Gray, Kind::Palette, Kind::Color}) {
            const char* names[] = {"binary", "grey", "palette", "colour"};
            std::string name = std::string(names[int(kind)]) + "." + r.extension;
            const char* reader = kind == Kind::Binary && r.binaryReader != nullptr ? r.binaryReader : r.reader;
            SCOPED_TRACE(std::string(reader) + " reading format " + std::to_string(r.format) + " " + name);
            if (r.format == KIT_FMT_WPG && kind == Kind::Color)
                continue;  // 256 colours at most
            kittest::BitmapOwner source;
            source.bitmap = kittest::makeBitmap(kind, 37 * r.cell, 23 * r.cell, r.cell);
            auto path = orvtest::tempDir() / (std::to_string(r.format) + name);
            ASSERT_EQ(KIT_SUCCESS, kitSaveFile(path.c_str(), &source.bitmap, r.format, source.bitmap.bitsPerPixel,
                                               r.minimumPsnr > 0 ? 20 : 2, nullptr));
            kittest::Pixels decoded = kittest::decodeWith(reader, path, {source.bitmap.xResolution, 37 * r.cell, 23 * r.cell});
            ASSERT_EQ(37 * r.cell, decoded.width);
            ASSERT_EQ(23 * r.cell, decoded.height);
            auto expected = kittest::rgbOf(source.bitmap);
            if (r.cell > 1) {
                auto a = centres(expected, 37, 23, r.cell), b = centres(decoded.rgb, 37, 23, r.cell);
                int most = 0;
                for (size_t i = 0; i < a.size(); ++i)
                    most = std::max(most, std::abs(a[i] - b[i]));
                EXPECT_LE(most, 3);
            } else if (r.minimumPsnr == 0)
                EXPECT_EQ(expected, decoded.rgb);
            else
                EXPECT_GE(kittest::psnr(expected, decoded.rgb), r.minimumPsnr);
        }
}

// Writes R, G, B pixels as a binary PPM, the reference ImageMagick's
// compare measures our files against.
void writePpm(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

// ImageMagick names each saved file's format and size (identify), and
// measures its pixels against the source (compare): no differing pixel
// where the format is lossless, a PSNR bound where it is lossy. Metafiles
// and EPS have their own readers above (ImageMagick reads them only
// through delegates Debian's policy turns off).
TEST(KitInterop, ImageMagickIdentifiesAndComparesEverySavedFile)
{
    struct Case {
        int format;
        const char* extension;
        const char* magickFormat;
        double minimumPsnr;  // 0: equal pixels
    };
    const Case cases[] = {
        {KIT_FMT_BMP, "bmp", "BMP3", 0},     {KIT_FMT_TGA, "tga", "TGA", 0},     {KIT_FMT_PCX, "pcx", "PCX", 0},
        {KIT_FMT_PSD, "psd", "PSD", 0},      {KIT_FMT_RAS, "ras", "SUN", 0},     {KIT_FMT_SGI, "sgi", "SGI", 0},
        {KIT_FMT_PNG, "png", "PNG", 0},      {KIT_FMT_TIFF, "tif", "TIFF", 0},   {KIT_FMT_TIFF_LZW, "tif", "TIFF", 0},
        {KIT_FMT_TIFF_PACKBITS, "tif", "TIFF", 0}, {KIT_FMT_XWD, "xwd", "XWD", 0}, {KIT_FMT_PCT, "pct", "PICT", 0},
        {KIT_FMT_WPG, "wpg", "WPG", 0},      {KIT_FMT_JPEG, "jpg", "JPEG", 30},  {KIT_FMT_CMP, "cmp", "JPEG", 30},
        {KIT_FMT_JP2, "jp2", "JP2", 30},     {KIT_FMT_J2K, "j2k", "J2K", 30},    {KIT_FMT_CMW, "jp2", "JP2", 0},
    };
    const char* names[] = {"binary", "grey", "palette", "colour"};
    for (const Case& c : cases)
        for (Kind kind : {Kind::Binary, Kind::Gray, Kind::Palette, Kind::Color}) {
            if (c.format == KIT_FMT_WPG && kind == Kind::Color)
                continue;  // 256 colours at most
            // ImageMagick reads the set bits of 1-bit PCX as black, whatever
            // the header's palette (Pillow reads them as white, as the
            // format has them), and refuses indexed PSD files without
            // layers (even its own): Pillow reads both above.
            if ((c.format == KIT_FMT_PCX && kind == Kind::Binary) || (c.format == KIT_FMT_PSD && kind == Kind::Palette))
                continue;
            std::string name = std::to_string(c.format) + "magick-" + names[int(kind)] + "." + c.extension;
            SCOPED_TRACE(name);
            kittest::BitmapOwner source;
            source.bitmap = kittest::makeBitmap(kind, 37, 23);
            auto path = orvtest::tempDir() / name;
            ASSERT_EQ(KIT_SUCCESS, kitSaveFile(path.c_str(), &source.bitmap, c.format, source.bitmap.bitsPerPixel,
                                               c.minimumPsnr > 0 ? 20 : 2, nullptr));
            orvtest::ToolResult identified = orvtest::runTool("identify", {"-format", "%m %w %h", path.string()});
            ASSERT_EQ(0, identified.exitCode) << identified.err;
            std::string magickFormat = c.magickFormat;
            if (magickFormat == "BMP3" && identified.out.rfind("BMP", 0) == 0)
                magickFormat = identified.out.substr(0, identified.out.find(' '));  // BMP or BMP3 by header size
            EXPECT_EQ(magickFormat + " 37 23", identified.out);
            auto reference = orvtest::tempDir() / (name + ".reference.ppm");
            writePpm(reference, 37, 23, kittest::rgbOf(source.bitmap));
            // compare writes its measure on standard error; exit code 1
            // only says the images differ.
            orvtest::ToolResult compared = orvtest::runTool(
                "compare", {"-metric", c.minimumPsnr > 0 ? "PSNR" : "AE", path.string(), reference.string(), "null:"});
            ASSERT_TRUE(compared.exitCode == 0 || compared.exitCode == 1) << compared.err;
            double measure = std::atof(compared.err.c_str());
            if (c.minimumPsnr == 0) {
                EXPECT_EQ("0", compared.err);
            } else if (compared.err.rfind("inf", 0) != 0) {  // inf: equal pixels
                EXPECT_GE(measure, c.minimumPsnr) << compared.err;
            }
        }
}

}  // namespace

namespace {

kittest::Pixels loadWithKit(const std::filesystem::path& path, int page, KITFILEINFO* info, int bits = 24)
{
    KITLOADOPTIONS options{page};
    kittest::BitmapOwner loaded;
    EXPECT_EQ(KIT_SUCCESS, kitLoadFile(path.c_str(), &loaded.bitmap, bits, KIT_ORDER_BGR, &options, info));
    kittest::Pixels p{loaded.bitmap.width, loaded.bitmap.height, kittest::rgbOf(loaded.bitmap)};
    return p;
}

// Files Pillow writes, each with what the kit must report and load.
TEST(KitInterop, FilesPillowWritesAreLoaded)
{
    struct Case {
        const char* file;
        const char* image;  // a Python expression over np and Image
        const char* saveArguments;
        int bits;
        const char* compression;
    };
    const Case cases[] = {
        {"palette.png", "Image.fromarray((np.arange(35 * 21).reshape(21, 35) % 200).astype(np.uint8), 'L').convert('P')",
         "", 8, "Deflate"},
        {"bilevel.png", "Image.fromarray(np.indices((21, 35)).sum(axis=0) % 3 == 0)", "", 1, "Deflate"},
        {"grey16.tif", "Image.fromarray((np.arange(35 * 21).reshape(21, 35) * 80).astype(np.uint16))", "", 16,
         "Uncompressed"},
        {"greypalette.bmp", "Image.fromarray((np.arange(35 * 21).reshape(21, 35) % 256).astype(np.uint8), 'L')", "",
         8, "Uncompressed"},
        {"lzw.tif", "Image.fromarray((np.arange(35 * 21 * 3).reshape(21, 35, 3) % 256).astype(np.uint8), 'RGB')",
         "compression='tiff_lzw'", 24, "LZW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto path = orvtest::tempDir() / c.file;
        kittest::writeWithPillow(c.image, path, c.saveArguments);
        KITFILEINFO info{};
        kittest::Pixels ours = loadWithKit(path, 1, &info);
        EXPECT_EQ(35, info.width);
        EXPECT_EQ(21, info.height);
        EXPECT_EQ(c.bits, info.bitsPerPixel);
        EXPECT_STREQ(c.compression, info.compression);
        // 16-bit samples: the kit keeps the high byte, ImageMagick rounds.
        kittest::Pixels theirs = kittest::decodeWith(c.bits == 16 ? "magick" : "pillow", path);
        ASSERT_EQ(theirs.rgb.size(), ours.rgb.size());
        for (size_t i = 0; i < ours.rgb.size(); ++i)
            ASSERT_LE(std::abs(theirs.rgb[i] - ours.rgb[i]), c.bits == 16 ? 1 : 0) << "at " << i;
    }
}

TEST(KitInterop, MultiPageTiffPagesAreCountedAndLoaded)
{
    auto path = orvtest::tempDir() / "pages.tif";
    kittest::writeWithPillow("[Image.fromarray(np.full((9, 11), v, np.uint8), 'L') for v in (10, 120, 230)][0]", path,
                             "save_all=True, append_images=[Image.fromarray(np.full((9, 11), v, np.uint8), 'L') "
                             "for v in (120, 230)]");
    KITFILEINFO info{};
    KITLOADOPTIONS first{1};
    ASSERT_EQ(KIT_SUCCESS, kitFileInfo(path.c_str(), &info, KIT_FILEINFO_TOTALPAGES, &first));
    EXPECT_EQ(3, info.totalPages);
    for (int page = 1; page <= 3; ++page) {
        kittest::Pixels p = loadWithKit(path, page, nullptr, 8);
        ASSERT_FALSE(p.rgb.empty());
        EXPECT_EQ(page == 1 ? 10 : page == 2 ? 120 : 230, p.rgb[0]);
    }
    KITLOADOPTIONS fourth{4};
    kittest::BitmapOwner none;
    EXPECT_EQ(KIT_ERR_NO_PAGE, kitLoadFile(path.c_str(), &none.bitmap, 8, KIT_ORDER_BGR, &fourth, nullptr));
}

// Pearson correlation of one channel of two RGB buffers.
double correlation(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channel)
{
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = size_t(channel); i < a.size() && i < b.size(); i += 3) {
        double x = a[i], y = b[i];
        n += 1, sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
    }
    return (n * sab - sa * sb) / std::sqrt((n * saa - sa * sa) * (n * sbb - sb * sb));
}

// ImageMagick writes Photo CD image packs; the kit reads their uncompressed
// resolutions. The kit converts Photo YCC to RGB by the standard formula,
// ImageMagick through a display table of its own, so the two agree in
// geometry and tone order (correlation), not in values.
TEST(KitInterop, PhotoCdFilesAreLoadedAtTheirUncompressedResolutions)
{
    auto source = orvtest::tempDir() / "scene.png";
    kittest::writeWithPillow(
        "Image.fromarray(np.dstack([np.tile(np.linspace(0, 255, 768), (512, 1)), "
        "np.tile(np.linspace(0, 255, 512), (768, 1)).T, np.full((512, 768), 128)]).astype(np.uint8), 'RGB')",
        source);
    auto pcd = orvtest::tempDir() / "scene.pcd";
    orvtest::ToolResult made = orvtest::runTool("convert", {source.string(), pcd.string()});
    ASSERT_EQ(0, made.exitCode) << made.err;
    BOOL offered[6] = {};
    ASSERT_EQ(KIT_SUCCESS, kitGetPCDResolution(pcd.c_str(), offered));
    EXPECT_TRUE(offered[0] && offered[1] && offered[2]);
    EXPECT_FALSE(offered[3] || offered[4] || offered[5]);
    const int widths[3] = {192, 384, 768};
    kittest::Pixels theirs = kittest::decodeWith("magick", pcd);
    for (int level = 0; level < 3; ++level) {
        ASSERT_EQ(KIT_SUCCESS, kitSetPCDResolution(level));
        KITFILEINFO info{};
        kittest::Pixels ours = loadWithKit(pcd, 1, &info);
        EXPECT_EQ(widths[level], info.width);
        EXPECT_EQ(widths[level] * 2 / 3, info.height);
        if (level == 2) {
            ASSERT_EQ(theirs.rgb.size(), ours.rgb.size());
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_GT(correlation(theirs.rgb, ours.rgb, channel), 0.95) << "channel " << channel;
        }
    }
    kitSetPCDResolution(3);
}

}  // namespace
