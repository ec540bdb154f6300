// The scale-bar pictures among the report's resources: the ones drawn now,
// walked record by record in Python, converted by emf2svg-conv, and
// played stretched over bars of a page.
#include "orvtest/dib_canvas.h"
#include "orvtest/orvtest.h"
#include "report_module.h"
#include "scale_bar_pictures.h"

#include <win/metafile.h>
#include <win/resource.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The resource's bytes; empty when the module has none of that id.
std::string resourceBytes(int id) {
    HINSTANCE instance = repGetModule().GetResourceHandle();
    HRSRC resource = FindResource(instance, MAKEINTRESOURCE(id), "METAFILE");
    HGLOBAL block = resource ? LoadResource(instance, resource) : nullptr;
    const char* bytes = block ? static_cast<const char*>(LockResource(block)) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(instance, resource)) : std::string();
}

// What every picture holds: its size in device units, then its filled
// rectangles (colour, left, top, right, bottom, inclusive).
const std::pair<int, const char*> kShapes[] = {
    {134, "960x48 black 0 0 959 47"},
    {133, "48x960 black 0 0 47 959"},
    {154, "960x48 black 0 0 959 47 | white 240 6 479 41 | white 720 6 953 41"},
    {155, "48x960 black 0 0 47 959 | white 6 240 41 479 | white 6 720 41 953"},
    {156, "960x48 black 0 0 959 15 | black 0 0 11 47 | black 948 0 959 47"},
    {157, "960x48 black 0 32 959 47 | black 0 0 11 47 | black 948 0 959 47"},
    {158, "48x960 black 32 0 47 959 | black 0 0 47 11 | black 0 948 47 959"},
    {159, "48x960 black 0 0 15 959 | black 0 0 47 11 | black 0 948 47 959"},
};

// Writes every picture of the resources as "<id>.emf"; their names.
std::vector<std::string> writePictures() {
    std::vector<std::string> files;
    for (const auto& [id, shapes] : kShapes) {
        const std::string file = std::to_string(id) + ".emf";
        orvtest::writeFile(orvtest::tempDir() / file, resourceBytes(id));
        files.push_back(file);
    }
    return files;
}

std::string expectedLines(bool withSize) {
    std::string lines;
    for (const auto& [id, shapes] : kShapes) {
        const std::string s = shapes;
        lines += std::to_string(id) + ": " + (withSize ? s : s.substr(s.find(' ') + 1)) + "\n";
    }
    return lines;
}

// Reads each file record by record as the public EMF layout gives it: the
// header, every record's type and size, the brushes made and selected, and
// the filled polygons; checks the counts the header announces.
const char* kWalk = R"(
import struct, sys
colours = {0: 'black', 0xFFFFFF: 'white'}
stock = {0x80000000: 'white', 0x80000004: 'black', 0x80000005: 'none'}
for name in sys.argv[1:]:
    data = open(name, 'rb').read()
    kind, size = struct.unpack_from('<II', data, 0)
    assert kind == 1, 'header first'
    left, top, right, bottom = struct.unpack_from('<4i', data, 8)
    signature, version, total, records = struct.unpack_from('<4I', data, 40)
    assert signature == 0x464D4520 and total == len(data), (signature, total, len(data))
    at, count, objects, brush, shapes, ended = 0, 0, {}, 'none', [], False
    while at < len(data):
        kind, size = struct.unpack_from('<II', data, at)
        assert size >= 8 and size % 4 == 0 and at + size <= len(data), (name, at, size)
        count += 1
        if kind == 39:
            index, style, colour = struct.unpack_from('<3I', data, at + 8)
            objects[index] = colours.get(colour, hex(colour))
        elif kind == 37:
            index, = struct.unpack_from('<I', data, at + 8)
            if index in stock or index in objects:
                chosen = stock.get(index) or objects[index]
                if index not in (0x80000008, 0x80000007):
                    brush = chosen
        elif kind == 86:
            n, = struct.unpack_from('<I', data, at + 24)
            pts = struct.unpack_from('<%dh' % (2 * n), data, at + 28)
            xs, ys = pts[0::2], pts[1::2]
            shapes.append('%s %d %d %d %d' % (brush, min(xs), min(ys), max(xs), max(ys)))
        elif kind == 14:
            ended = True
            assert at + size == len(data), 'end of file last'
        at += size
    assert ended and count == records, (count, records)
    print('%s: %dx%d %s' % (name[:-4], right - left + 1, bottom - top + 1, ' | '.join(shapes)))
)";

// The filled paths of emf2svg-conv's SVG of each file.
const char* kSvgShapes = R"(
import re, sys, xml.etree.ElementTree as ET
names = {'#000000': 'black', '#FFFFFF': 'white'}
for name in sys.argv[1:]:
    root = ET.parse(name[:-4] + '.svg').getroot()
    shapes = []
    for path in root.iter('{http://www.w3.org/2000/svg}path'):
        numbers = [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?', path.get('d'))]
        xs, ys = numbers[0::2], numbers[1::2]
        shapes.append('%s %d %d %d %d' % (names.get(path.get('fill'), path.get('fill')), min(xs), min(ys), max(xs), max(ys)))
    print('%s: %s' % (name[:-4], ' | '.join(shapes)))
)";

}  // namespace

TEST(ScaleBarPictures, ShippedPicturesAreTheOnesDrawnNow) {
    ASSERT_EQ(repScaleBarPictureIds().size(), std::size(kShapes));
    for (int id : repScaleBarPictureIds()) {
        HENHMETAFILE drawn = repDrawScaleBarPicture(id, nullptr);
        ASSERT_NE(drawn, nullptr) << id;
        std::string bytes(GetEnhMetaFileBits(drawn, 0, nullptr), '\0');
        GetEnhMetaFileBits(drawn, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
        DeleteEnhMetaFile(drawn);
        EXPECT_EQ(resourceBytes(id), bytes) << "run make_scale_bar_pictures report/res/pictures for " << id;
    }
    EXPECT_EQ(repDrawScaleBarPicture(135, nullptr), nullptr);
}

TEST(ScaleBarPictures, WalkedRecordByRecord) {
    std::vector<std::string> args{"-c", kWalk};
    for (const std::string& file : writePictures()) args.push_back(file);
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expectedLines(true));
}

TEST(ScaleBarPictures, ConvertedByEmf2svg) {
    std::vector<std::string> args{"-c", kSvgShapes};
    for (const std::string& file : writePictures()) {
        const std::string svg = file.substr(0, file.size() - 4) + ".svg";
        const orvtest::ToolResult c = orvtest::runTool("emf2svg-conv", {"-i", file, "-o", svg});
        EXPECT_EQ(c.exitCode, 0) << file << c.err;
        args.push_back(file);
    }
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expectedLines(false));
}

TEST(ScaleBarPictures, PlayedStretchedOverABar) {
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // A bracket below a picture (157) and one right of it (158), 200 by 12 pixels.
    for (int id : {157, 158}) {
        const bool across = id == 158;
        orvtest::DibCanvas canvas(across ? 12 : 200, across ? 200 : 12);
        const std::string bytes = resourceBytes(id);
        HENHMETAFILE picture = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
        ASSERT_NE(picture, nullptr);
        const RECT all{0, 0, canvas.width(), canvas.height()};
        EXPECT_TRUE(PlayEnhMetaFile(canvas.dc, picture, &all));
        DeleteEnhMetaFile(picture);
        // Along the band: x runs along the bar, y across it (towards the picture at 0).
        auto at = [&](int along, int acrossBand) { return across ? canvas.at(acrossBand, along) : canvas.at(along, acrossBand); };
        SCOPED_TRACE(id);
        EXPECT_EQ(at(100, 11), black) << "the band away from the picture";
        EXPECT_EQ(at(100, 1), white) << "open towards the picture";
        EXPECT_EQ(at(0, 1), black) << "the first end";
        EXPECT_EQ(at(199, 1), black) << "the last end";
    }
    // The plain bar fills its rectangle.
    orvtest::DibCanvas canvas(80, 6);
    const std::string bytes = resourceBytes(134);
    HENHMETAFILE plain = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
    const RECT all{0, 0, 80, 6};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc, plain, &all));
    DeleteEnhMetaFile(plain);
    EXPECT_EQ(canvas.inked(all), 80 * 6);
}
