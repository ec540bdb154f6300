// Palettes of BMP colour tables: files made by ImageMagick, read by us and
// by Pillow, must give the same colours.
#include <windows.h>
#include <zylpal/palette.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstring>
#include <sstream>

namespace {

// Compares the palette that palCreatePaletteFromDIB builds from a BMP with the one Pillow reads
// from the same file. For each case ImageMagick writes the picture, the test may overwrite the
// colour count in its header, and both readers then give their colours as text, or "none" without
// a palette, so that plain strings can be compared.
struct BmpCase {
    const char* name;
    std::vector<std::string> convertArgs;  // the picture and its kind
    int coloursUsed;                       // -1: as ImageMagick wrote it, else patched in
    bool hasPalette;
};

// In a BMP header a count of 0 stands for the full table of 16 or 256 entries, while 5 and 40 lie
// below the 12 and 200 colours asked for.
const BmpCase kCases[] = {
    {"4 bits as written", {"-size", "16x16", "plasma:fractal", "-colors", "12", "-type", "Palette"}, -1, true},
    {"4 bits, no count", {"-size", "16x16", "plasma:fractal", "-colors", "12", "-type", "Palette"}, 0, true},
    {"4 bits, count 5", {"-size", "16x16", "plasma:fractal", "-colors", "12", "-type", "Palette"}, 5, true},
    {"8 bits as written", {"-size", "64x64", "plasma:fractal", "-colors", "200", "-type", "Palette"}, -1, true},
    {"8 bits, no count", {"-size", "64x64", "plasma:fractal", "-colors", "200", "-type", "Palette"}, 0, true},
    {"8 bits, count 40", {"-size", "64x64", "plasma:fractal", "-colors", "200", "-type", "Palette"}, 40, true},
    {"24 bits", {"-size", "8x8", "plasma:fractal", "-type", "TrueColor"}, -1, false},
};

const char* kPillowPalette = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
if im.mode != 'P':
    print('none')
else:
    p = im.getpalette()
    print(' '.join('%d,%d,%d' % tuple(p[i:i + 3]) for i in range(0, len(p), 3)))
)";

std::string ourPalette(const std::string& file) {
    // The header and table behind the file header, on a boundary of 4 as in memory.
    std::vector<DWORD> info((file.size() - 14 + 3) / 4);
    // Skips the 14-byte file header. The vector's size is rounded up to whole DWORDs: 65 remaining
    // bytes take 17.
    std::memcpy(info.data(), file.data() + 14, file.size() - 14);
    HPALETTE palette = palCreatePaletteFromDIB(reinterpret_cast<const BITMAPINFO*>(info.data()));
    if (palette == nullptr) return "none";
    // A call without a buffer returns the number of entries; the next one fetches them.
    std::vector<PALETTEENTRY> e(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(e.size()), e.data());
    DeleteObject(palette);
    std::ostringstream out;
    for (size_t i = 0; i < e.size(); ++i)
        out << (i ? " " : "") << int(e[i].peRed) << ',' << int(e[i].peGreen) << ',' << int(e[i].peBlue);
    return out.str();
}

}  // namespace

TEST(DibPaletteInterop, ColourTablesAgreeWithPillow) {
    const auto dir = orvtest::tempDir();
    orvtest::writeFile(dir / "pillow_palette.py", kPillowPalette);
    for (const BmpCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.convertArgs;
        // The BMP3 prefix asks for the 40-byte info header.
        args.push_back("BMP3:" + (dir / "picture.bmp").string());
        ASSERT_EQ(orvtest::runTool("convert", args).exitCode, 0);
        std::string file = orvtest::readFile(dir / "picture.bmp");
        ASSERT_GT(file.size(), 54u);
        if (c.coloursUsed >= 0) {
            DWORD used = DWORD(c.coloursUsed);
            // Offset 46 is 14 for the file header plus 32 within the info header. The file is
            // written back so that Pillow sees the same count.
            std::memcpy(file.data() + 46, &used, 4);  // biClrUsed
            orvtest::writeFile(dir / "picture.bmp", file);
        }
        orvtest::ToolResult pillow =
            orvtest::runTool(orvtest::kPython, {(dir / "pillow_palette.py").string(), (dir / "picture.bmp").string()});
        ASSERT_EQ(pillow.exitCode, 0) << pillow.err;
        // For empty output npos + 1 wraps to 0, giving an empty string.
        std::string theirs = pillow.out.substr(0, pillow.out.find_last_not_of("\n") + 1);
        std::string ours = ourPalette(file);
        EXPECT_EQ(ours, theirs);
        // Keeps a case from passing because both readers found no palette where there should be
        // one.
        EXPECT_EQ(ours != "none", c.hasPalette);
    }
}
