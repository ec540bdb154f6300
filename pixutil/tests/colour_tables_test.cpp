// Colour tables of images and the exact palettes made from them, against
// numpy.unique.
#include "image_fixtures.h"

#include <pixutil/colour_tables.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 24-bit bitmap, pixel (x, y) = colour(x, y) as red | green << 8 |
// blue << 16, stored in `order`.
template <typename F>
KITBITMAP colourBitmap(int width, int height, F colour, int order = KIT_ORDER_BGR) {
    // Zeroed first so that kitCreateBitmap starts from an empty struct. The caller frees the
    // result with kitFreeBitmap.
    KITBITMAP bitmap{};
    EXPECT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, width, height, 24, order, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD c = colour(x, y);
            // Rows are bytesPerLine apart, which may be more than 3 * width, so the row start is
            // never worked out from the width.
            BYTE* p = bitmap.data + size_t(y) * bitmap.bytesPerLine + 3 * x;
            const BYTE red = BYTE(c), green = BYTE(c >> 8), blue = BYTE(c >> 16);
            p[0] = order == KIT_ORDER_BGR ? blue : red;
            p[1] = green;
            p[2] = order == KIT_ORDER_BGR ? red : blue;
        }
    return bitmap;
}

// The pixels without row padding, blue, green, red: the script's input.
std::string bgrBytes(const KITBITMAP& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const BYTE* p = bitmap.data + size_t(y) * bitmap.bytesPerLine + 3 * x;
            // The output has blue first for either stored order, so the script needs no order
            // argument and gives the same answer for both.
            const bool bgr = bitmap.order == KIT_ORDER_BGR;
            out += char(bgr ? p[0] : p[2]);
            out += char(p[1]);
            out += char(bgr ? p[2] : p[0]);
        }
    return out;
}

// The script's "colour:count" items, as entries.
std::vector<BMPX_COLOR_ENTRY> expectedEntries(const std::string& line) {
    // Items are separated by white space and the numbers are decimal. An empty line gives no
    // entries, and an item that does not start with a number makes std::stoul throw.
    std::vector<BMPX_COLOR_ENTRY> out;
    std::istringstream items(line);
    for (std::string item; items >> item;) {
        const size_t colon = item.find(':');
        out.push_back(BMPX_COLOR_ENTRY{DWORD(std::stoul(item.substr(0, colon))), DWORD(std::stoul(item.substr(colon + 1)))});
    }
    return out;
}

// Runs the script on the pixels and returns its output, one line per sort order: index 0 by
// colour, 1 by falling count, 2 by rising count. It reads three bytes per pixel, so it must be
// called before a bitmap is converted in place.
std::vector<std::string> referenceLines(const KITBITMAP& bitmap) {
    const orvtest::ToolResult run = orvtest::runTool(
        orvtest::kPython,
        {(orvtest::sourceDir() / "pixutil/tests/reference_images.py").string(), "unique",
         std::to_string(bitmap.width), std::to_string(bitmap.height)},
        bgrBytes(bitmap));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// Copies the table into a vector and frees it at once, so callers own no library memory. got tells
// a refused count, where the table is null, from an empty one, which the vector alone cannot.
std::vector<BMPX_COLOR_ENTRY> countColours(KITBITMAP& bitmap, int sortOrder, DWORD maxColours, bool& got) {
    // A value the images here do not produce, so it can be seen below that a refused count leaves
    // the variable alone.
    DWORD count = 12345;
    BMPX_COLOR_ENTRY* table =
        bmpxGetColorEntries(bitmap.width, bitmap.height, bitmap.order == KIT_ORDER_BGR, sortOrder, maxColours, &count,
                            bmpxGetRowProc, &bitmap, 0);
    got = table != nullptr;
    std::vector<BMPX_COLOR_ENTRY> out;
    if (table != nullptr) out.assign(table, table + count);
    // Must come after the copy above. Freeing also answers: 1 for a table, 0 for null.
    EXPECT_EQ(bmpxFreeColorEntries(table), got ? 1u : 0u);
    if (!got) {
        EXPECT_EQ(count, 12345u) << "no count without a table";
    }
    return out;
}

// A failed ASSERT leaves only this helper; the calling test goes on and still frees its bitmaps.
void expectSame(const std::vector<BMPX_COLOR_ENTRY>& actual, const std::vector<BMPX_COLOR_ENTRY>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].color, expected[i].color) << i;
        ASSERT_EQ(actual[i].count, expected[i].count) << i;
    }
}

// Colours with uneven counts: value v = (x * x + 3 y) mod n, spread over
// the three channels.
DWORD unevenColour(int x, int y, int n) {
    // For x = 4, y = 2 and n = 150, v is 22, which gives red 814 & 255 = 46, green 242 and blue 7.
    // As 37 is odd, v * 37 takes a different low byte for each v below 256, so different values
    // never share a colour.
    const DWORD v = DWORD((x * x + 3 * y) % n);
    return (v * 37 & 0xFF) | (v * 11 & 0xFF) << 8 | (v / 3 & 0xFF) << 16;
}

class ColourTables : public pixtest::Buffers {};

TEST_F(ColourTables, CountsAndSortOrdersAgreeWithNumpyUnique) {
    for (const int order : {KIT_ORDER_BGR, KIT_ORDER_RGB}) {
        SCOPED_TRACE(order);
        KITBITMAP bitmap = colourBitmap(37, 23, [](int x, int y) { return unevenColour(x, y, 150); }, order);
        const std::vector<std::string> lines = referenceLines(bitmap);
        ASSERT_EQ(lines.size(), 3u);
        // In the order of the script's lines, because the loop uses one index for both.
        const int sortOrders[] = {0, 1, -1};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(sortOrders[i]);
            bool got = false;
            expectSame(countColours(bitmap, sortOrders[i], 256, got), expectedEntries(lines[size_t(i)]));
            EXPECT_TRUE(got);
        }
        kitFreeBitmap(&bitmap);
    }
}

TEST_F(ColourTables, TwoHundredFiftySixColoursFitAndOneMoreDoesNot) {
    for (const int colours : {256, 257}) {
        SCOPED_TRACE(colours);
        // Column x has the value x << 8: green runs from 0 to 255, and column 256 carries into
        // blue as 0x010000. So every column has its own colour, and 257 columns are one more than
        // the limit.
        KITBITMAP bitmap = colourBitmap(colours, 2, [](int x, int) { return DWORD(x) << 8; });
        bool got = false;
        const std::vector<BMPX_COLOR_ENTRY> entries = countColours(bitmap, 0, 256, got);
        EXPECT_EQ(got, colours == 256);
        if (got) {
            expectSame(entries, expectedEntries(referenceLines(bitmap)[0]));
        }
        KITBITMAP palette{};
        // The conversion has to draw the line at the same place as the count, since its 8-bit
        // indices reach only 256 entries.
        EXPECT_EQ(bmpxCvtRGBtoPaletteExact(&bitmap, &palette, 1), colours == 256 ? 1u : 0u);
        kitFreeBitmap(&palette);
        kitFreeBitmap(&bitmap);
    }
}

TEST_F(ColourTables, ExactPalettesAreLossless) {
    KITBITMAP bitmap = colourBitmap(31, 17, [](int x, int y) { return unevenColour(x, y, 256); });
    KITBITMAP original{};
    // The conversion below overwrites its input, so the true pixels are kept here for the
    // comparison at the end.
    ASSERT_EQ(kitCopyBitmap(&original, &bitmap), KIT_SUCCESS);
    const std::vector<BMPX_COLOR_ENTRY> byCount = expectedEntries(referenceLines(bitmap)[1]);
    ASSERT_EQ(bmpxCvtRGBtoPaletteExact(&bitmap, &bitmap, 1), 1u) << "in place";
    EXPECT_EQ(bitmap.bitsPerPixel, 8);
    for (size_t i = 0; i < byCount.size(); ++i) {
        // Entries are compared one by one, so colours with equal counts must also come in the
        // script's order.
        const RGBQUAD& c = bitmap.palette[i];
        ASSERT_EQ(DWORD(c.rgbRed) | DWORD(c.rgbGreen) << 8 | DWORD(c.rgbBlue) << 16, byCount[i].color)
            << "by decreasing count, entry " << i;
    }
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            // Each stored byte is an index; looked up in the palette, it must give back the
            // original colour.
            const RGBQUAD& c = bitmap.palette[bitmap.data[size_t(y) * bitmap.bytesPerLine + x]];
            const BYTE* p = original.data + size_t(y) * original.bytesPerLine + 3 * x;
            ASSERT_EQ(c.rgbBlue, p[0]) << x << "," << y;
            ASSERT_EQ(c.rgbGreen, p[1]) << x << "," << y;
            ASSERT_EQ(c.rgbRed, p[2]) << x << "," << y;
        }
    kitFreeBitmap(&original);
    kitFreeBitmap(&bitmap);
}

TEST_F(ColourTables, AllGreyColoursGiveAGreyBitmap) {
    // The factor 0x010101 copies the value into all three channels. The largest is 8 * 25 + 3 =
    // 203, so nothing carries from one channel into the next.
    KITBITMAP bitmap = colourBitmap(9, 4, [](int x, int y) { return DWORD(x * 25 + y) * 0x010101u; });
    KITBITMAP grey{};
    ASSERT_EQ(bmpxCvtRGBtoPaletteExact(&bitmap, &grey, 0), 1u);
    EXPECT_EQ(grey.bitsPerPixel, 8);
    EXPECT_EQ(grey.order, KIT_ORDER_GRAY);
    // The palette is the plain grey ramp, so a pixel's index is its grey value, as the last pixel
    // shows with 203.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(grey.palette[i].rgbRed, i);
    EXPECT_EQ(grey.data[size_t(3) * grey.bytesPerLine + 8], 203);
    kitFreeBitmap(&grey);
    kitFreeBitmap(&bitmap);
}

TEST_F(ColourTables, TwoByTwoAndTheOrdersOfItsCounts) {
    const DWORD a = 0x102030, b = 0x405060;
    KITBITMAP bitmap = colourBitmap(2, 2, [&](int x, int y) { return x == 1 && y == 0 ? b : a; });
    // a covers three pixels and b one. Order 1 puts the higher count first, -1 the lower, and 0
    // sorts by colour value. Orders 0 and 1 agree here only because the smaller colour is also the
    // more frequent.
    struct Case {
        int order;
        BMPX_COLOR_ENTRY first, second;
    } cases[] = {{1, {a, 3}, {b, 1}}, {-1, {b, 1}, {a, 3}}, {0, {a, 3}, {b, 1}}};
    for (const Case& c : cases) {
        bool got = false;
        expectSame(countColours(bitmap, c.order, 256, got), {c.first, c.second});
    }
    kitFreeBitmap(&bitmap);
}

// Returns 0 where bmpxGetRowProc returns 1 for a row it has delivered, so the count ends before
// the first row.
DWORD stopAtOnce(BYTE*, int, int, void*, LPARAM) { return 0; }

TEST_F(ColourTables, ACallbackThatStopsAtOnceGivesAnEmptyTable) {
    DWORD count = 99;
    BMPX_COLOR_ENTRY* table = bmpxGetColorEntries(5, 5, TRUE, 0, 256, &count, stopAtOnce, nullptr, 0);
    // An empty result is still a table that must be freed; null is kept for refused calls.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(bmpxFreeColorEntries(table), 1u);
}

TEST_F(ColourTables, AddingKeepsTheOrderAndCountsRepeats) {
    WEM_STORAGE table{};
    ASSERT_EQ(WEM_GetStorage(&table, 1024, 1, 0xFFFF0000), DWORD(WEM_OK));
    // The steps in turn: 50 goes in at 0 and is found there, 10 goes in before it, 90 at the end,
    // and 70 at 2, which pushes 90 to 3. Then 50 is found at 1, white goes to the end at 4 and
    // black to the front. The index is the position right after the step, not the final one.
    struct Case {
        DWORD colour;
        DWORD answer;
        DWORD index;
    } cases[] = {{50, BMPX_COLOR_ADDED, 0}, {50, BMPX_COLOR_FOUND, 0}, {10, BMPX_COLOR_ADDED, 0},
                 {90, BMPX_COLOR_ADDED, 2}, {70, BMPX_COLOR_ADDED, 2},  {50, BMPX_COLOR_FOUND, 1},
                 {0xFFFFFF, BMPX_COLOR_ADDED, 4}, {0, BMPX_COLOR_ADDED, 0}};
    for (const Case& c : cases) {
        const BMPX_COLOR_ENTRY entry{c.colour, 2};
        DWORD index = 99;
        EXPECT_EQ(bmpxAddColorEntry(&table, sizeof entry, &entry, &index), c.answer) << c.colour;
        EXPECT_EQ(index, c.index) << c.colour;
    }
    const auto* entries = reinterpret_cast<const BMPX_COLOR_ENTRY*>(table.data);
    // used counts bytes, so it is divided by the size of an entry. Eight calls left six entries
    // because 50 came three times.
    ASSERT_EQ(table.used / sizeof(BMPX_COLOR_ENTRY), 6u);
    const DWORD colours[] = {0, 10, 50, 70, 90, 0xFFFFFF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entries[i].color, colours[i]);
    // Each call brought a count of 2, and 50 was added three times.
    EXPECT_EQ(entries[2].count, 6u);

    WEM_STORAGE other{};
    ASSERT_EQ(WEM_GetStorage(&other, 64, 1, 0), DWORD(WEM_OK));
    const BMPX_COLOR_ENTRY more[] = {{70, 1}, {80, 4}};
    for (const BMPX_COLOR_ENTRY& e : more) bmpxAddColorEntry(&other, sizeof e, &e, nullptr);
    ASSERT_EQ(bmpxMergeColorEntries(&table, &other), 1u);
    // Fetched again because adding an entry can move the storage, which would leave the old
    // pointer dangling.
    entries = reinterpret_cast<const BMPX_COLOR_ENTRY*>(table.data);
    // 70 was in both tables, so its counts add up to 2 + 1. 80 was new and is sorted in before 90.
    EXPECT_EQ(entries[3].count, 3u);
    EXPECT_EQ(entries[4].color, 80u);
    EXPECT_EQ(entries[4].count, 4u);

    const BMPX_COLOR_ENTRY entry{1, 1};
    EXPECT_EQ(bmpxAddColorEntry(nullptr, 8, &entry, nullptr), DWORD(BMPX_COLOR_NO_ROOM));
    EXPECT_EQ(bmpxAddColorEntry(&table, 8, nullptr, nullptr), DWORD(BMPX_COLOR_NO_ROOM));
    // Four bytes are less than an entry of two DWORDs, and the call answers with the same code as
    // for a missing table or entry.
    EXPECT_EQ(bmpxAddColorEntry(&table, 4, &entry, nullptr), DWORD(BMPX_COLOR_NO_ROOM));
    EXPECT_EQ(bmpxMergeColorEntries(nullptr, &other), 0u);
    WEM_FreeStorage(&other);
    WEM_FreeStorage(&table);
}

TEST_F(ColourTables, PalettesAndLookupTablesFromATable) {
    const BMPX_COLOR_ENTRY table[] = {{0x0A0B0C, 5}, {0x302010, 1}, {0xFFFFFF, 2}};
    RGBQUAD palette[4];
    // Filled with a value that is not zero, so that the unused entry 3 must have been cleared by
    // the call.
    std::fill(palette, palette + 4, RGBQUAD{9, 9, 9, 9});
    ASSERT_EQ(bmpxCvtColorEntriesToRGBQUAD(table, 3, 4, palette), 1u);
    // An entry keeps red in its low byte and an RGBQUAD starts with blue, so 0x0A0B0C becomes blue
    // 0A, green 0B, red 0C.
    EXPECT_EQ(palette[0].rgbBlue, 0x0A);
    EXPECT_EQ(palette[0].rgbGreen, 0x0B);
    EXPECT_EQ(palette[0].rgbRed, 0x0C);
    EXPECT_EQ(palette[1].rgbRed, 0x10);
    EXPECT_EQ(palette[3].rgbBlue, 0);
    EXPECT_EQ(palette[3].rgbReserved, 0);
    // More entries than the palette holds: only as many as fit are written.
    RGBQUAD two[3] = {{}, {}, {7, 7, 7, 7}};
    // The array has one element more than the call is told, and its 7s show a write past the end.
    ASSERT_EQ(bmpxCvtColorEntriesToRGBQUAD(table, 3, 2, two), 1u);
    EXPECT_EQ(two[2].rgbBlue, 7);
    BYTE lut[5 * 3];
    std::fill(lut, lut + 15, BYTE(9));
    ASSERT_EQ(bmpxCvtColorEntriesToRGBLUT(table, 3, 5, lut), 1u);
    // The lookup table has red first, the reverse of the palette above. Byte 8 is the blue of the
    // third entry, and byte 14 the end of the cleared fifth.
    EXPECT_EQ(lut[0], 0x0C);
    EXPECT_EQ(lut[1], 0x0B);
    EXPECT_EQ(lut[2], 0x0A);
    EXPECT_EQ(lut[8], 0xFF);
    EXPECT_EQ(lut[14], 0);
    EXPECT_EQ(bmpxCvtColorEntriesToRGBQUAD(nullptr, 3, 4, palette), 0u);
    EXPECT_EQ(bmpxCvtColorEntriesToRGBLUT(table, 3, 5, nullptr), 0u);
}

TEST_F(ColourTables, MappingLeavesColoursThePaletteLacks) {
    const DWORD x = 0x0000FF, a = 0x00FF00, b = 0xFF0000;
    const DWORD pixels[2][3] = {{x, b, a}, {a, x, x}};
    KITBITMAP source = colourBitmap(3, 2, [&](int px, int py) { return pixels[py][px]; });
    const RGBQUAD palette[2] = {{0, 255, 0, 0}, {255, 0, 0, 0}};  // a, b
    KITBITMAP mapped{};
    ASSERT_EQ(bmpxMapBitmapExact(&source, &mapped, palette, 2), 1u);
    // Index 0 is a and 1 is b. In the second row x, which the palette lacks, shows the index of
    // the pixel above it: 1 below b and 0 below a. In the first row, with nothing above, it shows
    // 0.
    const BYTE expected[2][3] = {{0, 1, 0}, {0, 1, 0}};
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 3; ++px)
            EXPECT_EQ(mapped.data[size_t(py) * mapped.bytesPerLine + px], expected[py][px]) << px << "," << py;
    EXPECT_EQ(bmpxMapBitmapExact(&source, &source, palette, 2), 0u) << "not onto itself";
    // The refused call must leave the source as it was, still with 24 bits.
    EXPECT_EQ(source.bitsPerPixel, 24);
    kitFreeBitmap(&mapped);
    kitFreeBitmap(&source);
}

TEST_F(ColourTables, BadInputIsRefused) {
    KITBITMAP grey{};
    ASSERT_EQ(kitCreateBitmap(&grey, KIT_MEMORY_CONVENTIONAL, 3, 3, 0, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    KITBITMAP destination{};
    EXPECT_EQ(bmpxCvtRGBtoPaletteExact(&grey, &destination, 1), 0u) << "not 24 bits";
    EXPECT_EQ(bmpxCvtRGBtoPaletteExact(nullptr, &destination, 1), 0u);
    EXPECT_EQ(bmpxCvtRGBtoPaletteExact(&grey, nullptr, 1), 0u);
    // After three refusals no bitmap may have been made in the destination, which is why the test
    // does not free it.
    EXPECT_EQ(destination.flags, 0u);
    EXPECT_EQ(bmpxMapBitmapExact(&grey, &destination, grey.palette, 256), 0u);
    EXPECT_EQ(bmpxGetColorEntries(0, 3, TRUE, 0, 256, nullptr, bmpxGetRowProc, &grey, 0), nullptr);
    EXPECT_EQ(bmpxGetColorEntries(3, 3, TRUE, 0, 256, nullptr, nullptr, &grey, 0), nullptr);
    BYTE row[12];
    EXPECT_EQ(bmpxGetRowProc(row, 0, 3, nullptr, 0), 0u);
    // The bitmap has rows 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(bmpxGetRowProc(row, 3, 3, &grey, 0), 0u) << "no such row";
    EXPECT_EQ(bmpxGetRowProc(row, 0, 3, &grey, 0), 1u);
    EXPECT_EQ(bmpxFreeColorEntries(nullptr), 0u);
    kitFreeBitmap(&grey);
}

}  // namespace
