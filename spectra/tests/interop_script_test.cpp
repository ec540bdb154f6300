// The workbench end to end: a host script run by the built program opens an
// EMSA/MAS file, saves the spectrum in every format, builds the table of
// command 7522 and renders the main window. The files are read back (the
// native file by the module, the others with Python's csv, xlrd and
// Pillow) and the picture is checked on its pixels with Pillow.
#include "spectra_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "files.h"
#include "spectra/spectra.h"

namespace {

namespace fs = std::filesystem;

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// "... at X,Y size WxH" at the end of a line of the render command.
Area areaAtLineEnd(const std::string& line) {
    Area a;
    const size_t at = line.rfind(" at ");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, " at %d,%d size %dx%d", &a.x, &a.y, &a.width, &a.height) != 4)
        return {};
    return a;
}

class ScriptRun : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        const std::string suppressions = (orvtest::sourceDir() / "scripts/lsan.supp").string();
        setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(), 0);
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        // The spectrum window starts shown, not minimised.
        fs::create_directories(orvtest::homeDir());
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
    }

    // An EMSA/MAS file of 256 channels: a sine of period 20π channels
    // around 500 with amplitude 400, 4 eV a channel, CR LF line ends.
    void writeSample() {
        std::string text =
            "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : Demo sine\r\n"
            "#DATE        : 01-JAN-2024\r\n#TIME        : 12:00\r\n#OWNER      : test\r\n#NPOINTS    : 256\r\n"
            "#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n"
            "#XPERCHAN   : 4.0\r\n#OFFSET     : 0.0\r\n#SPECTRUM   : Spectral Data Starts Here\r\n";
        for (int i = 0; i < 256; ++i) {
            char line[40];
            std::snprintf(line, sizeof line, "%.4f,\r\n", value(i));
            text += line;
        }
        text += "#ENDOFDATA   : End Of Data and File\r\n";
        orvtest::writeFile(dir / "sample.msa", text);
    }

    static double value(int channel) { return std::round((500 + 400 * std::sin(channel / 20.0)) * 1e4) / 1e4; }

    orvtest::ToolResult runScript(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    std::string python(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"-c", program};
        all.insert(all.end(), args.begin(), args.end());
        const auto result = orvtest::runTool(orvtest::kPython, all);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    // Pixels of an area of the picture that have the given colour.
    int countColour(const fs::path& png, const Area& a, int r, int g, int b) {
        const std::string code =
            "import sys\nfrom PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "x, y, w, h, r, g, b = map(int, sys.argv[2:9])\n"
            "print(sum(1 for i in range(x, x + w) for j in range(y, y + h) if im.getpixel((i, j)) == (r, g, b)))\n";
        return std::atoi(python(code, {png.string(), std::to_string(a.x), std::to_string(a.y), std::to_string(a.width),
                                       std::to_string(a.height), std::to_string(r), std::to_string(g),
                                       std::to_string(b)})
                             .c_str());
    }

    fs::path dir;
};

}  // namespace

TEST_F(ScriptRun, OpensAnEmsaFileSavesEveryFormatBuildsTheTableAndRenders) {
    writeSample();
    const auto r = runScript(
        "# a spectrum through the workbench\n"
        "open sample.msa\n"
        "save sample.ovs\n"
        "save sample.csv\n"
        "save sample.xls\n"
        "save sample.wmf\n"
        "save sample.emf\n"
        "command 7522\n"
        "command 57651\n"  // the window menu's tiling: the table above the spectrum
        "render main.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // The viewport window, open from the start, is listed last.
    ASSERT_EQ(lines.size(), 13u) << r.out;
    EXPECT_EQ(lines[0], "open sample.msa: opened \"Demo sine\" (type 4, spectrum, part 1) " + (dir / "sample.msa").string());
    for (size_t i = 1; i <= 5; ++i) EXPECT_NE(lines[i].find(": saved \"Demo sine\" (type 4"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[6], "command 7522: carried out (result 1)");
    // The render names the table and the spectrum window with their places.
    EXPECT_NE(lines[9].find("\"Table1 - Spectrum 1: Demo sine\" (type 2, sheet) at "), std::string::npos) << lines[9];
    EXPECT_NE(lines[10].find("\"Demo sine\" (type 4, spectrum, part 1)"), std::string::npos) << lines[10];
    EXPECT_NE(lines[11].find("(type 0, viewport window, part 1)"), std::string::npos) << lines[11];
    EXPECT_EQ(lines[12], "quit: the application quit");

    // The native file, read by the module: the values, calibration and units.
    start();
    ASSERT_TRUE(load(vurReadNativeFile, (dir / "sample.ovs").string(), 1));
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.header.channels, 256u);
    EXPECT_DOUBLE_EQ(s.header.xStep, 4.0);
    EXPECT_STREQ(s.header.title, "Demo sine");
    for (int i : {0, 31, 255}) EXPECT_DOUBLE_EQ(s.values[i], value(i)) << i;

    // The text table and the worksheet.
    EXPECT_EQ(python("import csv, sys\n"
                     "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
                     "print(len(rows), rows[1], rows[2 + 31])\n",
                     {(dir / "sample.csv").string()}),
              "258 ['eV', 'counts'] ['124.00000', '" + [] {
                  char text[40];
                  std::snprintf(text, sizeof text, "%.5f", value(31));
                  return std::string(text);
              }() + "']\n");
    EXPECT_EQ(python("import os, sys, xlrd\n"
                     "s = xlrd.open_workbook(sys.argv[1], logfile=open(os.devnull, 'w')).sheet_by_index(0)\n"
                     "print(s.nrows, s.cell_value(1, 0), s.cell_value(1, 1), s.cell_value(257, 0))\n",
                     {(dir / "sample.xls").string()}),
              "258 eV counts 1020.0\n");
    // Both metafiles have headers Pillow accepts.
    EXPECT_EQ(python("import sys\nfrom PIL import Image\n"
                     "for f in sys.argv[1:]:\n"
                     "    im = Image.open(f)\n"
                     "    print(im.format, im.size[0] > 100, im.size[1] > 100)\n",
                     {(dir / "sample.wmf").string(), (dir / "sample.emf").string()}),
              "WMF True True\nWMF True True\n");

    // The picture: the table with its grey header row and the black texts of
    // its cells, the spectrum window with the red curve.
    const fs::path png = dir / "main.png";
    ASSERT_TRUE(fs::exists(png));
    const Area table = areaAtLineEnd(lines[9]), spectrum = areaAtLineEnd(lines[10]);
    ASSERT_GT(table.width, 200);
    ASSERT_GT(spectrum.width, 200);
    EXPECT_LE(table.y + table.height, spectrum.y + 1) << "tiled: the table above the spectrum";
    EXPECT_GT(countColour(png, table, 224, 224, 224), 2000) << "the header row and row labels";
    EXPECT_GT(countColour(png, table, 0, 0, 0), 300) << "the cell texts";
    EXPECT_EQ(countColour(png, table, 255, 0, 0), 0);
    // The sine crosses the plot, which takes most of the window's width (the
    // window's size depends on how many windows share the tiling).
    EXPECT_GT(countColour(png, spectrum, 255, 0, 0), spectrum.width / 2) << "the curve, window width " << spectrum.width;
    EXPECT_GT(countColour(png, spectrum, 0, 0, 0), 500) << "the axes, ticks and texts";
}

TEST_F(ScriptRun, ExportsTheSpectrumToADiagramAndRendersBoth) {
    writeSample();
    const auto r = runScript(
        "open sample.msa\n"
        "command 7555\n"   // the active spectrum as a diagram
        "command 57651\n"  // tiled: both windows in view
        "render main.png\n"
        "answer no\n"     // the new diagram is not saved
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[1], "command 7555: carried out (result 1)");
    Area diagram, spectrum;
    for (const std::string& line : lines) {
        if (line.find("(type 3, diagram)") != std::string::npos) diagram = areaAtLineEnd(line);
        if (line.find("(type 4, spectrum, part 1)") != std::string::npos) spectrum = areaAtLineEnd(line);
    }
    ASSERT_GT(diagram.width, 100) << r.out;
    ASSERT_GT(spectrum.width, 100) << r.out;
    const fs::path png = dir / "main.png";
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(countColour(png, spectrum, 255, 0, 0), 500) << "the spectrum's curve";
    EXPECT_GT(countColour(png, diagram, 0, 0, 0), 200) << "the diagram's axes and texts";
}
