// Pictures of diagrams read by independent tools: the BMP export (ImageMagick,
// Pillow; ticks where the values, range and plot rectangle put them), the
// WMF export (libwmf), the clipboard's enhanced metafile (emf2svg) and
// bitmap (Pillow), and the window as drawn on the screen.
#include <cmath>
#include <fstream>
#include <sstream>

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include "diagram_fixture.h"
#include "record.h"

namespace {

namespace fs = std::filesystem;

// Dark runs along one row (or column) of an image, as their centres.
const char* kRuns =
    "import sys\nfrom PIL import Image\n"
    "im = Image.open(sys.argv[1]).convert('RGB')\n"
    "axis, at, lo, hi = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])\n"
    "px = [im.getpixel((i, at) if axis == 'row' else (at, i)) for i in range(lo, hi)]\n"
    "dark = [lo + i for i, p in enumerate(px) if sum(p) < 200]\n"
    "runs = []\n"
    "for d in dark:\n"
    "    if runs and d - runs[-1][-1] <= 1: runs[-1].append(d)\n"
    "    else: runs.append([d])\n"
    "print(' '.join('%.1f' % (sum(r) / len(r)) for r in runs))\n";

std::vector<double> darkRuns(const fs::path& image, const char* axis, int at, int lo, int hi) {
    const auto r = orvtest::runTool(orvtest::kPython,
                                    {"-c", kRuns, image.string(), axis, std::to_string(at), std::to_string(lo),
                                     std::to_string(hi)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::vector<double> runs;
    for (double v; in >> v;) runs.push_back(v);
    return runs;
}

// A BMP file of a packed DIB: the file header, then the DIB.
std::string bmpFile(const std::string& packedDib) {
    std::string file = "BM";
    const uint32_t fileSize = uint32_t(14 + packedDib.size()), offset = 14 + 40;
    file.append(reinterpret_cast<const char*>(&fileSize), 4);
    file.append(4, '\0');
    file.append(reinterpret_cast<const char*>(&offset), 4);
    return file + packedDib;
}

void expectNear(const std::vector<double>& found, const std::vector<double>& expected) {
    ASSERT_EQ(found.size(), expected.size()) << ::testing::PrintToString(found);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(found[i], expected[i], 2.0) << i;
}

class DiagramPictures : public DiagramFixture {
protected:
    // An x/y chart of 8 points in red (colour index 9) with titles.
    HWND xyChart() {
        HWND window = newDiagram(1, 8);
        setRow({0, 10, 20, 30, 40, 50, 60, 100});
        dgmSetColor(9);
        dgmSetTitle("Counts per channel");
        dgmSetXTitle("Channel");
        dgmSetYTitle("Counts");
        EXPECT_EQ(dgmShow(), 1);
        return window;
    }
    fs::path file(const char* name) { return orvtest::tempDir() / name; }
};

// Page units to the 1200 x 800 pixels of the bitmap export.
double pixels(double pageUnits) { return pageUnits * 0.8; }

TEST_F(DiagramPictures, BitmapExportHasTheTicksAndTheDataColour) {
    HWND window = xyChart();
    const fs::path bmp = file("xy.bmp");
    ASSERT_EQ(dgmSaveFile(window, bmp.c_str()), 1u);
    EXPECT_EQ(orvtest::runTool("identify", {"-format", "%m %w %h", bmp.string()}).out, "BMP3 1200 800");
    // x ticks 0, 2, 4, 6 on 0..7 over the plot 250..1250; major ticks reach
    // 20 units below the plot (page y 200..180), minor ones only 10.
    std::vector<double> expected;
    for (double v : {0.0, 2.0, 4.0, 6.0}) expected.push_back(pixels(250 + v * 1000 / 7));
    expectNear(darkRuns(bmp, "row", int(pixels(1000 - 185)), int(pixels(240)), int(pixels(1260))), expected);
    // y ticks 0, 50, 100 on 0..100 over the plot 200..800, left of x 250.
    expected.clear();
    for (double v : {100.0, 50.0, 0.0}) expected.push_back(pixels(1000 - (200 + v * 600 / 100)));
    expectNear(darkRuns(bmp, "column", int(pixels(235)), int(pixels(150)), int(pixels(850))), expected);
    // The data in red: the curve passes through (3, 30).
    const auto red = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
         "x, y = int(sys.argv[2]), int(sys.argv[3])\n"
         "print(any(im.getpixel((x + dx, y + dy)) == (255, 0, 0) for dx in range(-3, 4) for dy in range(-3, 4)))",
         bmp.string(), std::to_string(int(pixels(250 + 3 * 1000.0 / 7))),
         std::to_string(int(pixels(1000 - (200 + 30 * 600.0 / 100))))});
    EXPECT_EQ(red.out, "True\n") << red.err;
}

TEST_F(DiagramPictures, BarTicksLieUnderTheBars) {
    HWND window = newDiagram(1, 5);
    setRow({4, 8, 6, 2, 5});
    dgmSetType(1);
    dgmSetColor(12);  // blue bars
    ASSERT_EQ(dgmShow(), 1);
    const fs::path bmp = file("bars.bmp");
    ASSERT_EQ(dgmSaveFile(window, bmp.c_str()), 1u);
    // Range 0..4 (R 4), bar width w = 0.8 (at most 0.2 R): the axis is
    // compressed to L' = 1000 (R - w) / R and the ticks sit 0.6 w further.
    const double w = 0.8, compressed = 1000 * (4 - w) / 4;
    std::vector<double> expected;
    for (double v : {0.0, 1.0, 2.0, 3.0, 4.0}) expected.push_back(pixels(250 + v * compressed / 4 + 0.6 * w * compressed / 4));
    expectNear(darkRuns(bmp, "row", int(pixels(1000 - 185)), int(pixels(240)), int(pixels(1260))), expected);
    // Just above the axis each tick's column is blue: the bar stands on it.
    const auto blue = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
         "y = int(sys.argv[2])\nprint(all(im.getpixel((int(float(x)), y)) == (0, 0, 255) for x in sys.argv[3:]))",
         bmp.string(), std::to_string(int(pixels(1000 - 215))), std::to_string(expected[0]),
         std::to_string(expected[2]), std::to_string(expected[4])});
    EXPECT_EQ(blue.out, "True\n") << blue.err;
}

TEST_F(DiagramPictures, MetafileExportKeepsTitlesAndLabelsAsText) {
    HWND window = xyChart();
    const fs::path wmf = file("xy.wmf"), svg = file("xy.svg");
    ASSERT_EQ(dgmSaveFile(window, wmf.c_str()), 1u);
    const auto converted = orvtest::runTool("wmf2svg", {"-o", svg.string(), wmf.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const std::string text = orvtest::readFile(svg);
    for (const char* s : {">Counts per channel<", ">Channel<", ">Counts<", ">6<", ">50<", ">100<"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST_F(DiagramPictures, ClipboardHoldsAnEnhancedMetafileOrABitmap) {
    xyChart();
    appWriteProfileInt("System", "DgmClip", 2, 0);
    ASSERT_EQ(dgmClipCpy(), 1u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    auto enhanced = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_TRUE(enhanced);
    const fs::path emf = file("clip.emf"), svg = file("clip.svg");
    HENHMETAFILE written = CopyEnhMetaFile(enhanced, emf.c_str());
    CloseClipboard();
    ASSERT_TRUE(written);
    DeleteEnhMetaFile(written);
    const auto converted = orvtest::runTool("emf2svg-conv", {"-i", emf.string(), "-o", svg.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const std::string text = orvtest::readFile(svg);
    for (const char* s : {"[Counts per channel]", "[Channel]", "[50]"}) EXPECT_NE(text.find(s), std::string::npos) << s;

    appWriteProfileInt("System", "DgmClip", 1, 0);
    ASSERT_EQ(dgmClipCpy(), 1u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    auto dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    ASSERT_TRUE(dib);
    const auto* bytes = static_cast<const char*>(GlobalLock(dib));
    const std::string packed(bytes, GlobalSize(dib));
    GlobalUnlock(dib);
    CloseClipboard();
    orvtest::writeFile(file("clip.bmp"), bmpFile(packed));
    const auto read = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                           "print(im.size, (255, 0, 0) in set(im.getdata()))",
                           file("clip.bmp").string()});
    EXPECT_EQ(read.out, "(1200, 800) True\n") << read.err;
}

TEST_F(DiagramPictures, WindowShowsTheTicksWhereItsSizeGivesThem) {
    HWND window = xyChart();
    HWND graph = dgm::recordOf(window)->graphWindow;
    RECT client{};
    GetClientRect(graph, &client);
    const int width = client.right, height = client.bottom;
    ASSERT_GT(width, 300);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessage(graph, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
    GdiFlush();
    // The window's picture as a BMP file for Pillow.
    const size_t imageSize = size_t((width * 3 + 3) & ~3) * size_t(height);
    const std::string bmp = bmpFile(std::string(reinterpret_cast<const char*>(&info.bmiHeader), 40) +
                                    std::string(static_cast<const char*>(bits), imageSize));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    const fs::path picture = file("window.bmp");
    orvtest::writeFile(picture, bmp);
    const double sx = width / 1500.0, sy = height / 1000.0;
    std::vector<double> expected;
    for (double v : {0.0, 2.0, 4.0, 6.0}) expected.push_back((250 + v * 1000 / 7) * sx);
    expectNear(darkRuns(picture, "row", int((1000 - 184) * sy), int(240 * sx), int(1260 * sx)), expected);
}

}  // namespace
