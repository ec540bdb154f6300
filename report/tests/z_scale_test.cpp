// The Z scale of image frames: the Z data taken from image buffers and
// files, the label values and texts, and the legend metafile
// read back record by record in Python and converted by emf2svg-conv.
#include "z_scale.h"

#include "orvtest/orvtest.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/exceptions.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kPropZOffset = 4, kPropZFactor = 8, kPropZTitle = 13;

// A calibration table that is not a straight line, so that every label
// shows which entry it was taken from.
std::vector<double> curvedTable(int count)
{
    std::vector<double> table(size_t(count), 0.0);
    for (int i = 0; i < count; ++i)
        table[size_t(i)] = 0.25 * i + 1e-4 * double(i) * i - 7;
    return table;
}

// An image buffer freed when the test ends.
struct Buffer {
    WORD number;
    Buffer(int width, int height, int bytes) : number(imgAlloc(width, height, bytes)) {}
    ~Buffer() { imgFree(number); }
};

TEST(ZScale, SixteenBitBufferLabelledByItsTableOverTheDisplayedRange)
{
    Buffer buffer(4, 3, 2);
    ASSERT_NE(buffer.number, KPX_NO_BUFFER);
    const std::vector<double> table = curvedTable(4096);
    ASSERT_TRUE(imgSetGrayScaleTable(buffer.number, table.data(), 4096));
    ASSERT_TRUE(bmpSetDisplayMap(buffer.number, 1000, 2000, 0));
    ASSERT_TRUE(imgSetPropStr(buffer.number, kPropZTitle, "Height above the substrate"));
    ASSERT_TRUE(imgSetUnitZString(buffer.number, "nm"));
    std::vector<BYTE> lut(768);
    for (int i = 0; i < 768; ++i)
        lut[size_t(i)] = BYTE(i * 7 + 3);
    ASSERT_EQ(bmpWriteLUT(buffer.number, 0, 256, lut.data()), 256);

    ZScaleData data;
    ASSERT_EQ(TakeZScaleFromBuffer(buffer.number, &data), ZScaleSource::Taken);
    EXPECT_EQ(data.greyTable.size(), 1001u);
    EXPECT_EQ(data.greyTable.front(), table[1000]);
    EXPECT_EQ(data.greyTable.back(), table[2000]);
    EXPECT_EQ(data.displayLow, 0);
    EXPECT_EQ(data.displayHigh, 1000);
    EXPECT_EQ(data.title, "Height above the su");  // 20 bytes with the terminator
    EXPECT_EQ(data.unit, "nm");
    EXPECT_EQ(data.colourTable, lut);

    const std::vector<double> values = MakeZLabelValues(data, 9);
    ASSERT_EQ(values.size(), 9u);
    for (size_t k = 0; k < 9; ++k)
        EXPECT_EQ(values[k], table[1000 + 125 * k]) << k;
}

// Display ranges and calibrations as a table: label values, and what is
// left of the calibration table.
TEST(ZScale, LabelValuesCases)
{
    const struct {
        const char* name;
        int bytes;
        int low, high;  // display map of two-byte images (-1: none set)
        int tableCount;
        double offset, factor;
        int labels;
        size_t keptEntries;
        std::vector<double> expected;  // empty: the table entries noted in `entries`
        std::vector<int> entries;
    } cases[] = {
        {"8-bit, no table", 1, -1, -1, 0, 0, 1, 9, 0,
         {0, 31.875, 63.75, 95.625, 127.5, 159.375, 191.25, 223.125, 255}, {}},
        {"8-bit, offset and factor", 1, -1, -1, 0, 10, 2, 3, 0, {20, 2 * (127.5 + 10), 2 * (255 + 10)}, {}},
        {"fewer than 2 labels count as 2", 1, -1, -1, 0, 0, 1, 1, 0, {0, 255}, {}},
        {"8-bit with a table", 1, -1, -1, 256, 0, 1, 4, 256, {}, {0, 85, 170, 255}},
        {"16-bit, no table", 2, 100, 900, 0, 0, 0.5, 5, 0, {50, 150, 250, 350, 450}, {}},
        {"16-bit, map not above its low: the full range", 2, 500, 500, 0, 0, 1, 2, 0, {0, 65535}, {}},
        // The displayed range runs past the table's end: the labels there
        // repeat its last entry instead of reading beyond it.
        {"16-bit, table shorter than the range", 2, 1000, 2000, 1500, 0, 1, 5, 500, {}, {1000, 1250, 1499, 1499, 1499}},
        // No entry lies in the range: the table is dropped and the range kept.
        {"16-bit, range past the table", 2, 3000, 3100, 1500, 0, 1, 2, 0, {3000, 3100}, {}},
    };
    for (const auto& c : cases) {
        Buffer buffer(5, 2, c.bytes);
        ASSERT_NE(buffer.number, KPX_NO_BUFFER) << c.name;
        const std::vector<double> table = curvedTable(c.tableCount);
        if (c.tableCount > 0) {
            ASSERT_TRUE(imgSetGrayScaleTable(buffer.number, table.data(), c.tableCount)) << c.name;
        }
        if (c.low >= 0) {
            ASSERT_TRUE(bmpSetDisplayMap(buffer.number, WORD(c.low), WORD(c.high), 0)) << c.name;
        }
        ASSERT_TRUE(imgSetPropDouble(buffer.number, kPropZOffset, c.offset)) << c.name;
        ASSERT_TRUE(imgSetPropDouble(buffer.number, kPropZFactor, c.factor)) << c.name;
        ZScaleData data;
        ASSERT_EQ(TakeZScaleFromBuffer(buffer.number, &data), ZScaleSource::Taken) << c.name;
        EXPECT_EQ(data.greyTable.size(), c.keptEntries) << c.name;
        std::vector<double> expected = c.expected;
        for (int entry : c.entries)
            expected.push_back(table[size_t(entry)]);
        EXPECT_EQ(MakeZLabelValues(data, c.labels), expected) << c.name;
    }
}

TEST(ZScale, ColourImagesAndNoBufferHaveNone)
{
    for (int bytes : {3, 4}) {
        Buffer buffer(3, 3, bytes);
        ZScaleData data;
        data.title = "kept";
        EXPECT_EQ(TakeZScaleFromBuffer(buffer.number, &data), ZScaleSource::None) << bytes;
        EXPECT_EQ(data.title, "kept");
        EXPECT_TRUE(data.colourTable.empty());
    }
    Buffer binary(3, 3, 1);
    ASSERT_NE(bmpSetType(binary.number, KPX_TYPE_BINARY), 0);
    ZScaleData data;
    EXPECT_EQ(TakeZScaleFromBuffer(binary.number, &data), ZScaleSource::None);
    EXPECT_EQ(TakeZScaleFromBuffer(KPX_NO_BUFFER, &data), ZScaleSource::None);
    Buffer empty(3, 3, 1);
    ASSERT_TRUE(bmpFree(empty.number));
    EXPECT_EQ(TakeZScaleFromBuffer(empty.number, &data), ZScaleSource::None);
}

TEST(ZScale, ReadFromImageFiles)
{
    Buffer buffer(6, 4, 1);
    ASSERT_TRUE(imgSetPropDouble(buffer.number, kPropZOffset, 2));
    ASSERT_TRUE(imgSetPropDouble(buffer.number, kPropZFactor, 3));
    const std::string path = (orvtest::tempDir() / "grey.tif").string();
    ASSERT_TRUE(imgSave(buffer.number, path.c_str(), 0));

    ZScaleData data;
    ASSERT_EQ(ReadZScaleFromFile(path.c_str(), 0, &data), ZScaleSource::Taken);
    EXPECT_EQ(MakeZLabelValues(data, 2), (std::vector<double>{6, 3 * (255 + 2)}));
    EXPECT_EQ(data.colourTable.size(), 768u);

    const std::string garbage = (orvtest::tempDir() / "garbage.tif").string();
    orvtest::writeFile(garbage, "not an image at all");
    data = ZScaleData{};
    EXPECT_EQ(ReadZScaleFromFile(garbage.c_str(), 0, &data), ZScaleSource::None);  // not "applies" without colours
    EXPECT_TRUE(data.colourTable.empty());
    EXPECT_EQ(ReadZScaleFromFile((orvtest::tempDir() / "missing.tif").string().c_str(), 0, &data),
              ZScaleSource::None);
    EXPECT_EQ(ReadZScaleFromFile(orvtest::tempDir().string().c_str(), 0, &data), ZScaleSource::None);
    EXPECT_EQ(ReadZScaleFromFile(nullptr, 0, &data), ZScaleSource::None);
}

// Multi-page files made by tifffile: the page asked for is the one read (a
// colour first page has no Z scale, the grey second page has one).
TEST(ZScale, ReadFromAPageOfAMultiPageFile)
{
    const std::string path = (orvtest::tempDir() / "pages.tif").string();
    const orvtest::ToolResult made = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys, numpy as np, tifffile\n"
                           "with tifffile.TiffWriter(sys.argv[1]) as tif:\n"
                           "    tif.write(np.full((4, 5, 3), 90, np.uint8), photometric='rgb')\n"
                           "    tif.write(np.arange(20, dtype=np.uint8).reshape(4, 5), photometric='minisblack')\n",
                           path});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ZScaleData data;
    EXPECT_EQ(ReadZScaleFromFile(path.c_str(), 0, &data), ZScaleSource::None);
    ASSERT_EQ(ReadZScaleFromFile(path.c_str(), 1, &data), ZScaleSource::Taken);
    EXPECT_EQ(MakeZLabelValues(data, 2), (std::vector<double>{0, 255}));
    EXPECT_EQ(data.colourTable.size(), 768u);
}

// The user's decimal separator for one test.
struct Separator {
    explicit Separator(const char* separator) { appWriteProfileString("System", "DecimalSeparator", separator, 1); }
    ~Separator() { appWriteProfileString("System", "DecimalSeparator", nullptr, 1); }
};

// Label texts: every label carries the unit; fixed decimals under the
// user's separator; automatic decimals keep at least five significant
// digits. A frame's texts read back show the decimals they were made with.
TEST(ZScale, LabelTexts)
{
    ZScaleData data;
    data.greyTable = {0.0123456, 343, 1250.5};
    data.displayHigh = 2;
    data.unit = "nm";
    EXPECT_EQ(MakeZLabelTexts(data, 3, 2), (std::vector<std::string>{"0.01nm", "343.00nm", "1250.50nm"}));
    EXPECT_EQ(MakeZLabelTexts(data, 3, -1), (std::vector<std::string>{"0.012346nm", "343.000nm", "1250.500nm"}));
    {
        Separator german(",");
        // At least one significant digit: the smallest value gets a decimal more.
        EXPECT_EQ(MakeZLabelTexts(data, 3, 1), (std::vector<std::string>{"0,01nm", "343,0nm", "1250,5nm"}));
    }
    data.greyTable = {343, 1250.5};
    data.displayHigh = 1;
    EXPECT_FALSE(ZLabelsNeedRefresh(MakeZLabelTexts(data, 9, 4), 4, '.', "nm"));
    EXPECT_TRUE(ZLabelsNeedRefresh(MakeZLabelTexts(data, 9, 4), 2, '.', "nm"));
    Separator german(",");
    EXPECT_FALSE(ZLabelsNeedRefresh(MakeZLabelTexts(data, 9, 1), 1, ',', "nm"));
}

TEST(ZScale, ShownDecimals)
{
    const struct {
        const char* text;
        char separator;
        const char* unit;
        int decimals;
    } cases[] = {
        {"12.50nm", '.', "nm", 2}, {"12,5µm", ',', "µm", 1}, {"12nm", '.', "nm", 0},     {"12.345", '.', "", 3},
        {"1.5m.m", '.', "m.m", 1}, {"7,25", '.', "", 0},       {"", '.', "nm", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZShownDecimals(c.text, c.separator, c.unit), c.decimals) << c.text;

    const std::vector<std::string> labels{"1.50nm", "2.25nm", "3.00nm"};
    EXPECT_FALSE(ZLabelsNeedRefresh(labels, 2, '.', "nm"));
    EXPECT_TRUE(ZLabelsNeedRefresh(labels, 1, '.', "nm"));
    EXPECT_TRUE(ZLabelsNeedRefresh(labels, -1, '.', "nm"));  // automatic decimals rebuild every time
    EXPECT_TRUE(ZLabelsNeedRefresh({"1.50nm", "2.2nm"}, 2, '.', "nm"));
}

// ---- the legend ----

// A colour table whose 256 entries all differ.
std::vector<BYTE> distinctColours()
{
    std::vector<BYTE> table(768);
    for (int i = 0; i < 256; ++i) {
        table[size_t(3 * i)] = BYTE(i);
        table[size_t(3 * i + 1)] = BYTE(255 - i);
        table[size_t(3 * i + 2)] = BYTE((i * 37) & 0xFF);
    }
    return table;
}

// Those colours written into a 16-bit buffer displayed from 1000 to 2000
// with a 4096-entry grey table, and taken back as the frame takes them.
std::vector<BYTE> legendColoursOfABuffer()
{
    Buffer buffer(8, 8, 2);
    const std::vector<double> grey = curvedTable(4096);
    imgSetGrayScaleTable(buffer.number, grey.data(), 4096);
    bmpSetDisplayMap(buffer.number, 1000, 2000, 0);
    const std::vector<BYTE> written = distinctColours();
    bmpWriteLUT(buffer.number, 0, 256, written.data());
    ZScaleData data;
    EXPECT_EQ(TakeZScaleFromBuffer(buffer.number, &data), ZScaleSource::Taken);
    EXPECT_EQ(data.colourTable, written);
    return data.colourTable;
}

std::string hexColour(const std::vector<BYTE>& table, int entry)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", table[size_t(3 * entry)], table[size_t(3 * entry + 1)],
                  table[size_t(3 * entry + 2)]);
    return text;
}

std::string writeMetafile(HENHMETAFILE metafile, const std::string& name)
{
    std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(metafile, UINT(bytes.size()), bytes.data()), bytes.size());
    const std::string path = (orvtest::tempDir() / name).string();
    orvtest::writeFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// Walks the records: the header's frame and description, then each band as
// the recorder writes a rectangle: a filled polygon in the brush selected at
// the time (its corners' extent is the band) and its outline in the pen,
// which must be of the same colour. Every record must lie inside the file.
const char* kWalkRecords = R"py(
import struct, sys
data = open(sys.argv[1], 'rb').read()
objects, brush, pen, at, colour = {}, None, None, 0, None
rgb = lambda c: '%02x%02x%02x' % (c & 255, (c >> 8) & 255, (c >> 16) & 255)
def points(body):
    count, = struct.unpack_from('<I', body, 16)
    xy = struct.unpack_from('<%dh' % (2 * count), body, 20)
    return xy[0::2], xy[1::2]
while at < len(data):
    kind, size = struct.unpack_from('<II', data, at)
    if size < 8 or size % 4 or at + size > len(data):
        sys.exit('bad record at %d' % at)
    body = data[at + 8:at + size]
    if kind == 1:
        frame = struct.unpack_from('<4i', body, 16)
        signature, version, total, records, handles, _, chars, offset = struct.unpack_from('<IIIIHHII', body, 32)
        assert signature == 0x464D4520 and total == len(data)
        text = data[at + offset:at + offset + 2 * chars].decode('utf-16-le').split('\0')[0]
        print('header', *frame, text)
    elif kind == 39:
        handle, style, value = struct.unpack_from('<III', body)
        assert style == 0
        objects[handle] = ('brush', value)
    elif kind == 38:
        handle, style, width, _, value = struct.unpack_from('<IIiiI', body)
        assert style == 0 and width <= 1
        objects[handle] = ('pen', value)
    elif kind == 37:
        handle, = struct.unpack_from('<I', body)
        if handle & 0x80000000:
            stock = handle & 0x7FFFFFFF
            if stock <= 5: brush = None
            else: pen = None
        elif objects[handle][0] == 'brush':
            brush = objects[handle][1]
        else:
            pen = objects[handle][1]
    elif kind == 40:
        objects.pop(struct.unpack_from('<I', body)[0])
    elif kind == 86:
        assert brush is not None
        xs, ys = points(body)
        colour = brush
        print('band', rgb(brush), min(xs), min(ys), max(xs), max(ys))
    elif kind == 87:
        assert pen == colour, 'outline in another colour'
    elif kind == 14:
        print('eof', len(objects))
    at += size
)py";

struct Band {
    std::string colour;
    RECT rect;
};

struct WalkedLegend {
    RECT frame{};
    std::string description;
    std::vector<Band> bands;
    int objectsLeft = -1;
};

WalkedLegend walkLegend(const std::string& path)
{
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kWalkRecords, path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    WalkedLegend legend;
    std::istringstream lines(r.out);
    std::string word;
    while (lines >> word) {
        if (word == "header") {
            lines >> legend.frame.left >> legend.frame.top >> legend.frame.right >> legend.frame.bottom;
            std::getline(lines, legend.description);
            legend.description.erase(0, 1);
        } else if (word == "band") {
            Band band;
            lines >> band.colour >> band.rect.left >> band.rect.top >> band.rect.right >> band.rect.bottom;
            legend.bands.push_back(band);
        } else if (word == "eof") {
            lines >> legend.objectsLeft;
        }
    }
    return legend;
}

// The desktop's extent of a length in 0.01 mm at the resolution metafiles
// are recorded in, as the legend measures it.
int desktopExtent(int pixelsPerInchIndex, LONG hundredths)
{
    HDC dc = GetDC(GetDesktopWindow());
    const int extent = int(GetDeviceCaps(dc, pixelsPerInchIndex) / 25.4 * hundredths) / 100;
    ReleaseDC(GetDesktopWindow(), dc);
    return extent;
}

TEST(ZScaleLegend, RecordsWalkedInPythonForEveryRotation)
{
    const std::vector<BYTE> table = legendColoursOfABuffer();
    for (int rotation : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(rotation);
        const bool across = rotation == 900 || rotation == 2700;
        HENHMETAFILE metafile = CreateZScaleMetafile(table.data(), rotation);
        ASSERT_TRUE(metafile);
        const WalkedLegend legend = walkLegend(writeMetafile(metafile, "legend.emf"));
        DeleteEnhMetaFile(metafile);

        const RECT frame = across ? RECT{0, 0, 256000, 800} : RECT{0, 0, 800, 256000};
        EXPECT_EQ(legend.frame.right, frame.right);
        EXPECT_EQ(legend.frame.bottom, frame.bottom);
        EXPECT_EQ(legend.description, "Report Z-Scalebar");
        const int width = desktopExtent(LOGPIXELSX, frame.right);
        const int height = desktopExtent(LOGPIXELSY, frame.bottom);
        EXPECT_EQ(legend.objectsLeft, 0);  // every brush and pen deleted

        // Entry 255 first, each band in its own colour, the bands following
        // each other along the strip without gaps, each as wide as the others
        // (to a pixel), the whole strip covered.
        ASSERT_EQ(legend.bands.size(), 256u);
        const int length = across ? width : height;
        const bool fromFarEnd = rotation == 900 || rotation == 1800;
        int previousEnd = fromFarEnd ? length : 0;
        for (int k = 0; k < 256; ++k) {
            const Band& band = legend.bands[size_t(k)];
            EXPECT_EQ(band.colour, hexColour(table, 255 - k)) << k;
            const int low = across ? band.rect.left : band.rect.top;
            const int high = across ? band.rect.right : band.rect.bottom;
            EXPECT_EQ(across ? band.rect.top : band.rect.left, 0) << k;
            EXPECT_EQ(across ? band.rect.bottom : band.rect.right, across ? height : width) << k;
            EXPECT_LE(low, high) << k;
            EXPECT_NEAR(high - low, double(length) / 256, 1.5) << k;  // start cut, end rounded
            EXPECT_LE(std::abs((fromFarEnd ? high : low) - previousEnd), 1) << k;
            previousEnd = fromFarEnd ? low : high;
        }
        EXPECT_EQ(previousEnd, fromFarEnd ? 0 : length);
    }
}

// emf2svg-conv's reading: 256 filled shapes in the table's colours, entry
// 255 at the top of an upright legend and at the right of one turned by 900.
const char* kSvgShapes = R"py(
import re, sys
svg = open(sys.argv[1]).read()
for m in re.finditer(r'<(?:\w+:)?(rect|path|polygon)\b[^>]*>', svg):
    tag = m.group(0)
    fill = re.search(r'fill="#([0-9A-Fa-f]{6})"', tag)
    if not fill:
        continue
    numbers = [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?(?:e-?\d+)?',
               re.sub(r'(fill|stroke)[-\w]*="[^"]*"', '', tag))]
    xs, ys = numbers[0::2], numbers[1::2]
    if m.group(1) == 'rect':
        attrs = dict(re.findall(r'\b(x|y|width|height)="([-\d.e]+)"', tag))
        x, y = float(attrs.get('x', 0)), float(attrs.get('y', 0))
        xs, ys = [x, x + float(attrs['width'])], [y, y + float(attrs['height'])]
    print(fill.group(1).lower(), (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
)py";

TEST(ZScaleLegend, ConvertedByEmf2svg)
{
    const std::vector<BYTE> table = legendColoursOfABuffer();
    for (int rotation : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(rotation);
        HENHMETAFILE metafile = CreateZScaleMetafile(table.data(), rotation);
        ASSERT_TRUE(metafile);
        const std::string emf = writeMetafile(metafile, "legend.emf");
        DeleteEnhMetaFile(metafile);
        const std::string svg = (orvtest::tempDir() / "legend.svg").string();
        const orvtest::ToolResult converted = orvtest::runTool("emf2svg-conv", {"-i", emf, "-o", svg});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kSvgShapes, svg});
        ASSERT_EQ(r.exitCode, 0) << r.err;

        std::vector<std::string> colours;
        std::vector<double> centres;
        std::istringstream lines(r.out);
        std::string colour;
        double x = 0, y = 0;
        while (lines >> colour >> x >> y) {
            colours.push_back(colour);
            centres.push_back(rotation == 900 || rotation == 2700 ? x : y);
        }
        ASSERT_EQ(colours.size(), 256u);
        for (int k = 0; k < 256; ++k)
            EXPECT_EQ(colours[size_t(k)], hexColour(table, 255 - k)) << k;
        // Entry 255 comes first: at the top (0), at the right (900), at the
        // bottom (1800), at the left (2700); the bands run on from there.
        const bool increasing = rotation == 0 || rotation == 2700;
        for (int k = 1; k < 256; ++k)
            EXPECT_TRUE(increasing ? centres[size_t(k)] > centres[size_t(k - 1)]
                                  : centres[size_t(k)] < centres[size_t(k - 1)])
                << k;
    }
}

// Played into a bitmap, an upright legend shows entry 255 at the top and
// entry 0 at the bottom, each band as tall as the others; turned by 900,
// entry 255 at the right.
TEST(ZScaleLegend, PlayedBackOnThePixels)
{
    const std::vector<BYTE> table = legendColoursOfABuffer();
    const auto colourOf = [&](int entry) {
        return RGB(table[size_t(3 * entry)], table[size_t(3 * entry + 1)], table[size_t(3 * entry + 2)]);
    };
    const struct {
        int rotation;
        int width, height;
        POINT first, last;  // where entries 255 and 0 show
    } cases[] = {
        {0, 16, 1024, {8, 1}, {8, 1022}},
        {1800, 16, 1024, {8, 1022}, {8, 1}},
        {900, 1024, 16, {1022, 8}, {1, 8}},
        {2700, 1024, 16, {1, 8}, {1022, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        HENHMETAFILE metafile = CreateZScaleMetafile(table.data(), c.rotation);
        ASSERT_TRUE(metafile);
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, c.width, c.height);
        DeleteDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT target{0, 0, c.width, c.height};
        EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, &target));
        EXPECT_EQ(GetPixel(dc, c.first.x, c.first.y), colourOf(255));
        EXPECT_EQ(GetPixel(dc, c.last.x, c.last.y), colourOf(0));
        // Along the strip every entry shows in 4 pixels (1024 / 256), give or
        // take the rounding of the band edges.
        int entryShown = 0;
        for (int at = 0; at < 1024; ++at) {
            const bool across = c.width > c.height;
            entryShown += GetPixel(dc, across ? at : 8, across ? 8 : at) == colourOf(128);
        }
        EXPECT_GE(entryShown, 3);
        EXPECT_LE(entryShown, 5);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteEnhMetaFile(metafile);
    }
}

TEST(ZScaleLegend, NoColourTableIsRefused)
{
    bool raised = false;
    try {
        DeleteEnhMetaFile(CreateZScaleMetafile(nullptr, 0));
    } catch (CZylException* e) {
        raised = true;
        EXPECT_EQ(e->GetErrorCode(), 0xE12C0000u + 1001);
        EXPECT_EQ(e->GetErrorLocation(), 5060501);
        e->Delete();
    }
    EXPECT_TRUE(raised);
}

}  // namespace
