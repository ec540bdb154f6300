// Pictures, metafiles and pattern fills: resampling, replacement
// variables, JPEG blips read by Pillow, the pattern pictures checked by
// pngcheck and their recoloured palettes by Pillow.
#include "rtf_test_support.h"

#include "rtf_pattern.h"

#include <windows.h>

#include <filesystem>

using namespace rtftest;
namespace fs = std::filesystem;

namespace {

// Finds the document variable of the picture with this number and gives the one character of its
// value. A document without the variable gives an empty string, which equals neither "0" nor "1",
// so the comparison in the test fails instead of passing by chance.
std::string replaceVariable(const std::string& document, const char* number)
{
    const std::string mark = std::string("{\\*\\docvar {ReplaceImage") + number + "}{";
    const size_t at = document.find(mark);
    return at == std::string::npos ? std::string() : document.substr(at + mark.size(), 1);
}

// Runs Python with Pillow on the file; its output.
std::string pillow(const std::string& script, const fs::path& file)
{
    // With -c, Python puts the script's own arguments from sys.argv[1] on, so that is where each
    // script finds the file's path.
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", script, file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

}  // namespace

// The byte count shows the size the picture was really stored at: a 40-byte header plus rows of
// three bytes a pixel, padded to a multiple of four. 50 x 50 gives rows of 150 bytes padded to
// 152, so 40 + 152 * 50 = 7640.
TEST(RtfPictures, PicturesShrinkOnlyBelowTheirSize)
{
    const struct {
        int width, height;
        BOOL unscaled;
        UINT bytes;
    } cases[] = {
        {50, 50, FALSE, 40 + 152 * 50},    {200, 200, TRUE, 40 + 300 * 100}, {100, 100, TRUE, 40 + 300 * 100},
        {0, 0, TRUE, 40 + 300 * 100},      {100, 0, TRUE, 40 + 300 * 100},   {150, 50, FALSE, 40 + 452 * 50},
    };
    // A target of 200 x 200, or of 0 on a side, leaves the 100 x 100 source as it is. One smaller
    // side is enough to resample, and then the larger side is followed too: 150 x 50 gives rows of
    // 450 bytes padded to 452, and 50 of them.
    for (const auto& c : cases) {
        CRtfPictureShape picture;
        picture.SetDIB(gradientDIB(100, 100), c.width, c.height, TRUE);
        EXPECT_EQ(picture.IsUnscaled(), c.unscaled) << c.width << " x " << c.height;
        EXPECT_EQ(picture.GetByteCount(), c.bytes) << c.width << " x " << c.height;
    }
    // A picture that holds bytes takes no other; a null handle changes nothing.
    CRtfPictureShape picture;
    picture.SetDIB(nullptr, 0, 0, TRUE);
    EXPECT_FALSE(picture.HasData());
    picture.SetDIB(gradientDIB(10, 10), 0, 0, TRUE);
    HGLOBAL other = gradientDIB(20, 20);
    // Passed with FALSE, the block stays the test's own, which is why it is freed below. The
    // blocks passed with TRUE are not freed here.
    picture.SetDIB(other, 0, 0, FALSE);
    // Still the 10 x 10 picture: rows of 30 bytes padded to 32, so 360 bytes. The refused 20 x 20
    // one would have given 40 + 60 * 20 = 1240.
    EXPECT_EQ(picture.GetByteCount(), 40u + 32 * 10);
    GlobalFree(other);
}

// The variable is "1" when the bytes in the document differ from the source picture: scaled down
// to 50, stored as JPEG, or written while the writer reduces pictures. Targets of 100 and 200
// leave the 100 x 100 source alone and give "0". The last case has all three reasons at once, and
// the shape's no-replacement flag still forces "0".
TEST(RtfPictures, ReplacementVariableFollowsScalingJpegAndReducedPictures)
{
    const struct {
        int target;
        int quality;
        BOOL reduced;
        BOOL noReplacement;
        const char* value;
    } cases[] = {
        {50, 0, FALSE, FALSE, "1"},  {100, 0, FALSE, FALSE, "0"}, {200, 0, FALSE, FALSE, "0"},
        {0, 0, TRUE, FALSE, "1"},    {0, 80, FALSE, FALSE, "1"},  {50, 80, TRUE, TRUE, "0"},
    };
    for (const auto& c : cases) {
        const std::string text = document(
            [&](CRtfWriter& writer) {
                CRtfPictureShape picture;
                // The id becomes the number in the variable's name, ReplaceImage7, by which
                // replaceVariable finds it.
                picture.SetId("7");
                picture.SetDIB(gradientDIB(100, 100), c.target, c.target, TRUE);
                picture.SetJpegQuality(c.quality, 0);
                picture.SetNoReplacement(c.noReplacement);
                writer.WriteShape(picture);
            },
            c.reduced);
        EXPECT_EQ(replaceVariable(text, "7"), c.value) << c.target << " " << c.quality << " " << c.reduced;
    }
}

// Unlike the range-checked setters of the shapes, which drop a bad value, this one moves it to the
// nearer end of 0 to 100.
TEST(RtfPictures, JpegQualityIsClamped)
{
    CRtfPictureShape picture;
    picture.SetJpegQuality(150, 0);
    EXPECT_EQ(picture.GetJpegQuality(), 100);
    picture.SetJpegQuality(-5, 0);
    EXPECT_EQ(picture.GetJpegQuality(), 0);
}

// Takes the blips back out of a finished document and has an independent decoder read them, so
// that both the byte counts after \bin and the pixels are checked.
TEST(RtfPictures, DibAndJpegBlipsAreReadByPillow)
{
    const std::string text = document([](CRtfWriter& writer) {
        CRtfPictureShape dib;
        dib.SetId("1");
        dib.SetRect(0, 0, 1440, 1440, 1);
        dib.SetDIB(gradientDIB(64, 48), 0, 0, TRUE);
        // Crops are fractions of the picture in 65536ths: a quarter off the left is 16384, an
        // eighth off the bottom 8192.
        dib.SetCrop(65536 / 4, 0, 0, 65536 / 8);
        writer.WriteShape(dib);
        CRtfPictureShape jpeg;
        jpeg.SetId("2");
        jpeg.SetDIB(gradientDIB(100, 100), 50, 40, TRUE);
        jpeg.SetJpegQuality(90, 0);
        writer.WriteShape(jpeg);
    });
    // The crop stands twice in the record, as shape properties and as \piccrop keywords within the
    // picture, and both must carry the same values.
    EXPECT_NE(text.find("{\\sp{\\sn pibFlags}{\\sv 0}}\r\n{\\sp{\\sn cropFromLeft}{\\sv 16384}}\r\n"
                        "{\\sp{\\sn cropFromTop}{\\sv 0}}\r\n{\\sp{\\sn cropFromRight}{\\sv 0}}\r\n"
                        "{\\sp{\\sn cropFromBottom}{\\sv 8192}}\r\n"
                        "{\\sp{\\sn pib}{\\sv {\\pict\\piccropl16384\\piccropt0\\piccropr0\\piccropb8192\\dibitmap0\\bin"),
              std::string::npos)
        << text.substr(0, 2000);
    // The DIB as a BMP file, the JPEG as it is.
    const std::string dib = binaryAfter(text, "dibitmap0");
    const std::string jpeg = binaryAfter(text, "jpegblip");
    // 64 pixels of three bytes make rows of 192, already a multiple of four, so no padding is
    // added. The count also shows that cropping leaves the stored pixels whole.
    ASSERT_EQ(dib.size(), 40u + 192 * 48);
    ASSERT_FALSE(jpeg.empty());
    // A DIB lacks the 14-byte header of a BMP file, so it is put in front: the mark "BM", the
    // file's size, four reserved zero bytes, and the offset of the pixels, 14 + 40 = 54.
    std::string bmp = "BM";
    // The three numbers go out low byte first. The size is 14 + 40 + 192 * 48 = 9270, or hex 2436,
    // written as 36 24 00 00.
    for (uint32_t v : {uint32_t(14 + dib.size()), 0u, 54u})
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    orvtest::writeFile(orvtest::tempDir() / "blip.bmp", bmp + dib);
    orvtest::writeFile(orvtest::tempDir() / "blip.jpg", jpeg);
    const char script[] = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
print(im.format, im.size[0], im.size[1], im.mode, im.getpixel((im.size[0] - 1, 0)))
)";
    // The rows of a DIB run from the bottom up, so the top right pixel is x = 63, y = 47 of the
    // gradient: blue 63 * 255 / 64 = 251, green 47 * 255 / 48 = 249, red 128. Pillow gives them in
    // the order red, green, blue.
    EXPECT_EQ(pillow(script, orvtest::tempDir() / "blip.bmp"), "BMP 64 48 RGB (128, 249, 251)\n");
    const std::string decoded = pillow(script, orvtest::tempDir() / "blip.jpg");
    // JPEG is lossy, so the pixel's colour is left out of the comparison; the format, the mode and
    // the resampled size of 50 x 40 must match.
    EXPECT_EQ(decoded.rfind("JPEG 50 40 RGB", 0), 0u) << decoded;
    // The picture's record closes right after the bytes.
    const size_t after = text.find(jpeg) + jpeg.size();
    // The three braces close the \pict, \sv and \sp groups, and the next group starts at once. A
    // \bin count that is off by even one byte would shift this text.
    EXPECT_EQ(text.substr(after, 5), "}}}{\\");
}

// Without bytes a picture turns into a link: pibFlags is 14 instead of 0, and pibName takes the
// place of the picture data. With no path set either, the record is still written, with an empty
// name.
TEST(RtfPictures, PicturesWithoutDataAreLinks)
{
    const std::string text = document([](CRtfWriter& writer) {
        CRtfPictureShape empty;
        writer.WriteShape(empty);
        CRtfPictureShape linked;
        linked.SetLinkPath("/a b");
        writer.WriteShape(linked);
    });
    EXPECT_NE(text.find("{\\sp{\\sn shapeType}{\\sv 75}}\r\n{\\sp{\\sn pibFlags}{\\sv 14}}\r\n"
                        "{\\sp{\\sn pibName}{\\sv }}\r\n{\\sp{\\sn fLine}{\\sv 0}}\r\n"),
              std::string::npos)
        << text;
    // Each byte of the path is written as a hex escape, even plain letters, so "/a b" becomes 2f,
    // 61, 20, 62.
    EXPECT_NE(text.find("{\\sp{\\sn pibName}{\\sv \\'2f\\'61\\'20\\'62}}\r\n"), std::string::npos) << text;
}

// As a fill, the picture appears as the value of fillBlip, with none of its own shape record
// around it. 4 x 2 pixels take two rows of 12 bytes, so with the header 64 bytes.
TEST(RtfPictures, AFillPictureIsWrittenAsItsBlip)
{
    const std::string text = written([](CFile& f) {
        CRtfPictureShape picture;
        picture.SetDIB(gradientDIB(4, 2), 0, 0, TRUE);
        CRtfTextBoxShape box;
        box.SetFillPicture(picture);
        box.SetOutline(FALSE);
        box.WriteCommonProperties(f);
    });
    const std::string dib = "{\\sp{\\sn fLine}{\\sv 0}}\r\n{\\sp{\\sn fillType}{\\sv 3}}\r\n"
                            "{\\sp{\\sn fillBlip}{\\sv {\\pict\\dibitmap0\\bin64 ";
    ASSERT_EQ(text.rfind(dib, 0), 0u) << text;
    // The exact length proves that nothing follows the blip but its closing braces and line end,
    // five bytes in all.
    EXPECT_EQ(text.size(), dib.size() + 64 + 5);
    EXPECT_EQ(text.substr(text.size() - 5), "}}}\r\n");
}

// The recolouring relies on the form of these files: one bit a pixel and a palette of two entries,
// black lines first and white ground second. The script draws palette index 0 as "#", so the rows
// can be compared as text.
TEST(RtfPictures, PatternPicturesPassPngcheckAndShowTheirLines)
{
    const fs::path folder = orvtest::sourceDir() / "report" / "res" / "pictures";
    const char script[] = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.mode, im.size[0], im.info.get('transparency'), im.getpalette()[:6] if im.getpalette() else None)
print('\n'.join(''.join('#' if im.getpixel((c, r)) == 0 else '.' for c in range(im.size[0])) for r in range(im.size[1])))
)";
    const struct {
        int resource;
        const char* rows;
    } cases[] = {
        {142, "##########\n#....#....\n"}, {143, "#....#....\n#....#....\n"}, {144, "....#....#\n...#....#.\n"},
        {145, "##########\n..........\n"}, {146, "#....#....\n.#....#...\n"}, {147, "#....#\n.#..#.\n"},
    };
    for (const auto& c : cases) {
        const fs::path png = folder / ("pattern_" + std::to_string(c.resource) + ".png");
        const orvtest::ToolResult check = orvtest::runTool("pngcheck", {"-v", png.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out;
        EXPECT_NE(check.out.find("1-bit palette, non-interlaced"), std::string::npos) << check.out;
        // The signature takes 8 bytes and the IHDR chunk 25. The palette's length field follows at
        // 33, so its type stands at 37, hex 25, directly after IHDR.
        EXPECT_NE(check.out.find("chunk PLTE at offset 0x00025, length 6: 2 palette entries"), std::string::npos) << check.out;
        const std::string shown = pillow(script, png);
        const int size = c.resource == 147 ? 6 : 10;
        EXPECT_EQ(shown.rfind("P " + std::to_string(size) + " None [0, 0, 0, 255, 255, 255]\n", 0), 0u) << shown;
        // The first two rows as the table gives them.
        const size_t first = shown.find('\n') + 1;
        // Each row ends in a line break, so two rows are 2 * (10 + 1) = 22 characters, or 14 for
        // the picture that is 6 wide.
        const std::string rows = shown.substr(first, 2 * size_t(size + 1));
        EXPECT_EQ(rows, c.rows) << c.resource << "\n" << shown;
    }
}

// A pattern fill writes its PNG with the palette replaced: entry 0, the lines, takes the fill
// colour, and entry 1, the ground, the pattern's back colour. Both colours must reach the file
// although the property list names just the fill colour, 10 + 20 * 256 + 30 * 65536 = 1971210.
TEST(RtfPictures, PatternFillsCarryTheRecolouredPicture)
{
    for (int pattern = 1; pattern <= 6; ++pattern) {
        CRtfFreeformShape shape;
        shape.SetShapeType(CRtfFreeformShape::kRectangle);
        shape.SetFillColor(RGB(10, 20, 30));
        shape.SetPatternBackColor(RGB(200, 100, 50));
        shape.SetFillPattern(pattern);
        shape.SetFillOpacity(pattern % 2);
        const std::string text = written([&](CFile& f) { shape.WriteCommonProperties(f); });
        const std::string head = "{\\sp{\\sn fLine}{\\sv 0}}\r\n{\\sp{\\sn fillColor}{\\sv 1971210}}\r\n"
                                 "{\\sp{\\sn fillOpacity}{\\sv " + std::to_string(pattern % 2) +
                                 "}}\r\n{\\sp{\\sn fillType}{\\sv 2}}\r\n{\\sp{\\sn pibFlags}{\\sv 0}}\r\n"
                                 "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip\\bin";
        ASSERT_EQ(text.rfind(head, 0), 0u) << text;
        const std::string png = binaryAfter(text, "pngblip");
        EXPECT_EQ(text.substr(text.find(png) + png.size()), "}}}\r\n");
        const fs::path file = orvtest::tempDir() / "pattern.png";
        orvtest::writeFile(file, png);
        // The palette's bytes have changed, so its chunk needs a new CRC; a stale one would make
        // both pngcheck and Pillow's verify fail.
        const orvtest::ToolResult check = orvtest::runTool("pngcheck", {file.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out;
        // Pillow checks every chunk's CRC when asked to verify.
        const char script[] = R"(
import sys, zlib
from PIL import Image
Image.open(sys.argv[1]).verify()
im = Image.open(sys.argv[1])
print(im.getpalette()[:6], im.size[0])
)";
        const std::string width = std::to_string(rtfPatternResource(pattern) == 147 ? 6 : 10);
        // The script opens the file a second time because Pillow cannot go on using an image after
        // verify.
        EXPECT_EQ(pillow(script, file), "[10, 20, 30, 200, 100, 50] " + width + "\n") << pattern;
    }
}

// The smallest input is the PNG signature with an empty IEND chunk: well formed, but with no
// palette to rewrite, so the function reports FALSE.
TEST(RtfPictures, PaletteRewriteNeedsAPaletteChunk)
{
    const BYTE noPalette[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::vector<BYTE> png(std::begin(noPalette), std::end(noPalette));
    EXPECT_FALSE(rtfRecolourPalette(png, 0, 0));
    std::vector<BYTE> cut(std::begin(noPalette), std::end(noPalette) - 2);
    // Chunk lengths are stored high byte first at offset 8, so index 11 is the low byte. The walk
    // over the chunks must stop there, as 200 bytes do not fit into the 18 that are left.
    cut[11] = 200;  // a length past the end
    EXPECT_FALSE(rtfRecolourPalette(cut, 0, 0));
    // A chunk's CRC covers its type and data. IEND has no data, so the four letters alone give the
    // last four bytes of the array above.
    EXPECT_EQ(rtfPngCrc(reinterpret_cast<const BYTE*>("IEND"), 4), 0xAE426082u);
    EXPECT_EQ(rtfPatternResource(0), 0u);
    EXPECT_EQ(rtfPatternResource(7), 0u);
}

TEST(RtfPictures, MetafilesFromHandlesAndResources)
{
    // Without a file name the metafile is recorded in memory, and without a reference device it is
    // measured against the display.
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    Rectangle(dc, 10, 10, 200, 100);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    // The first call, with no buffer, just asks for the size; the second fetches the bytes that
    // the record is compared with.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::string bits(size, '\0');
    GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bits.data()));

    const std::string text = written([&](CFile& f) {
        CRtfWriter writer;
        CRtfMetafileShape fromHandle;
        fromHandle.SetRect(0, 0, 2880, 1440, 0);
        fromHandle.SetMetafile(metafile);
        EXPECT_EQ(fromHandle.GetByteCount(), size);
        fromHandle.SetData(reinterpret_cast<const BYTE*>("x"), 1);  // bytes held already
        fromHandle.Write(f, writer, nullptr);
        CRtfMetafileShape fromResource;
        // A name of "#" and a decimal number stands for the resource with that id.
        fromResource.SetResourceName("#133");
        fromResource.Write(f, writer, nullptr);
        CRtfMetafileShape missing;
        missing.SetResourceName("#9999");
        missing.Write(f, writer, nullptr);
        CRtfMetafileShape nothing;
        nothing.Write(f, writer, nullptr);
    });
    DeleteEnhMetaFile(metafile);
    const std::string pib = "{\\sp{\\sn shapeType}{\\sv 1}}\r\n"
                            "{\\sp{\\sn pib}{\\sv {\\pict\\picwgoal2880\\pichgoal1440\\emfblip\\bin" +
                            std::to_string(size) + " " + bits + "}}}\r\n{\\sp{\\sn fLine}{\\sv 0}}\r\n";
    EXPECT_NE(text.find(pib), std::string::npos);
    EXPECT_NE(text.find("{\\sp{\\sn shapeType}{\\sv 75}}\r\n{\\sp{\\sn pibFlags}{\\sv 0}}\r\n"
                        "{\\sp{\\sn pib}{\\sv {\\pict\\picwgoal0\\pichgoal0\\emfblip\\bin"),
              std::string::npos);
    // This shape was given no rectangle, so its goal size is 0, which tells its blip from the
    // first one's, where the goal height is 1440.
    const std::string resource = binaryAfter(text, "pichgoal0\\emfblip");
    ASSERT_GE(resource.size(), 44u);
    // An enhanced metafile's header carries this signature at offset 40; the size check above
    // keeps substr within the data.
    EXPECT_EQ(resource.substr(40, 4), " EMF");
    // Two records, each closed.
    size_t records = 0;
    // Four shapes were written but two had nothing to show, the unknown resource and the one with
    // no source, and these must leave no record at all.
    for (size_t at = text.find("{\\shp{"); at != std::string::npos; at = text.find("{\\shp{", at + 1))
        ++records;
    EXPECT_EQ(records, 2u);
}
