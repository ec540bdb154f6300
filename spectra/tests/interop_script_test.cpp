// The workbench end to end: a host script run by the built program opens an
// EMSA/MAS file, saves the spectrum in every format, builds the table of
// command 7522 and renders the main window. The files are read back (the
// native file by the module, the others with Python's csv, xlrd and
// Pillow) and the picture is checked on its pixels with Pillow.
#include "script_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "files.h"
#include "printer_folder.h"
#include "helpers.h"
#include "slots.h"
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

// The lines of a script run's output.
std::vector<std::string> outputLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The place of the window the render lines name with `marker` (the last
// line naming it: the render comes after the open).
Area windowArea(const std::vector<std::string>& lines, const std::string& marker) {
    Area area;
    for (const std::string& line : lines)
        if (line.find(marker) != std::string::npos) area = areaAtLineEnd(line);
    return area;
}

class ScriptRun : public SpectraScriptRun {
protected:

    // An EMSA/MAS file of 256 channels: a sine of period 20π channels
    // around 500 with amplitude 400, 4 eV a channel, CR LF line ends.
    void writeSample() {
        std::vector<double> values(256);
        for (int i = 0; i < 256; ++i) values[i] = value(i);
        writeEmsa("sample.msa", "Demo sine", 4.0, 0.0, values);
    }

    // A low-loss spectrum of 256 channels, 0.5 eV a channel from -20 eV: a
    // zero-loss peak at channel 40 (0 eV) and a plasmon at channel 110
    // (35 eV) on a flat floor, with a ripple of +-5 from channel to channel.
    static std::vector<double> lowLoss() {
        std::vector<double> values(256);
        for (int i = 0; i < 256; ++i) {
            const double zero = (i - 40) / 3.0, plasmon = (i - 110) / 15.0;
            values[i] = std::round((10 + (i % 2 ? -5 : 5) + 1000 * std::exp(-zero * zero / 2) + 150 * std::exp(-plasmon * plasmon / 2)) * 1e4) / 1e4;
        }
        return values;
    }

    void writeEmsa(const std::string& name, const std::string& title, double xStep, double offset,
                   const std::vector<double>& values) {
        char numbers[200];
        std::snprintf(numbers, sizeof numbers, "#NPOINTS    : %zu\r\n", values.size());
        std::string text = "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : " + title +
                           "\r\n#DATE        : 01-JAN-2024\r\n#TIME        : 12:00\r\n#OWNER      : test\r\n" + numbers +
                           "#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n";
        std::snprintf(numbers, sizeof numbers, "#XPERCHAN   : %.1f\r\n#OFFSET     : %.1f\r\n", xStep, offset);
        text += numbers;
        text += "#SPECTRUM   : Spectral Data Starts Here\r\n";
        for (double v : values) {
            char line[40];
            std::snprintf(line, sizeof line, "%.4f,\r\n", v);
            text += line;
        }
        text += "#ENDOFDATA   : End Of Data and File\r\n";
        orvtest::writeFile(dir / name, text);
    }

    static double value(int channel) { return std::round((500 + 400 * std::sin(channel / 20.0)) * 1e4) / 1e4; }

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
    const std::vector<std::string> lines = outputLines(r.out);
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
    // The cells' "Arial" (Liberation Sans, regular) leaves about 70 fully black pixels.
    EXPECT_GT(countColour(png, table, 0, 0, 0), 50) << "the cell texts";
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
    const std::vector<std::string> lines = outputLines(r.out);
    ASSERT_GE(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[1], "command 7555: carried out (result 1)");
    const Area diagram = windowArea(lines, "(type 3, diagram)");
    const Area spectrum = windowArea(lines, "(type 4, spectrum, part 1)");
    ASSERT_GT(diagram.width, 100) << r.out;
    ASSERT_GT(spectrum.width, 100) << r.out;
    const fs::path png = dir / "main.png";
    ASSERT_TRUE(fs::exists(png));
    // The spectrum window's tool bar and status bar take room from the graph.
    EXPECT_GT(countColour(png, spectrum, 255, 0, 0), 400) << "the spectrum's curve";
    EXPECT_GT(countColour(png, diagram, 0, 0, 0), 200) << "the diagram's axes and texts";
}

// The processing commands that need no dialog on the image manager's first
// operands: Fourier smoothing of the loaded slot into the next, the
// automatic deconvolution of the same source into the one after, and the
// result as a diagram. The results are saved and read back, the graph
// items listed and the picture checked on its pixels.
TEST_F(ScriptRun, ProcessesTheLoadedSlotIntoTheNextOnes) {
    const std::vector<double> original = lowLoss();
    writeEmsa("lowloss.msa", "Low loss", 0.5, -20.0, original);
    const auto r = runScript(
        "open lowloss.msa\n"
        "items\n"
        "command 7539\n"  // Fourier smoothing
        "save smoothed.ovs\n"
        "command 7579\n"  // deconvolution with the stored settings
        "save deconvolved.ovs\n"
        "command 7555\n"
        "command 57651\n"
        "items\n"
        "render main.png\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> lines = outputLines(r.out);
    ASSERT_GE(lines.size(), 15u) << r.out;
    // The program's size text (the module's string 1005, which this test
    // process does not load).
    const std::string channels = "\"256 channels\"";
    EXPECT_EQ(lines[1], "items: visible tab 2/4, 20 items, current 1") << "the graph tab shows";
    EXPECT_EQ(lines[2], "  1 \"Low loss\" " + channels + " selected");
    EXPECT_EQ(lines[3], "command 7539: carried out (result 1)");
    EXPECT_NE(lines[4].find("save smoothed.ovs: saved \"Low loss\""), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5], "command 7579: carried out (result 1)");
    EXPECT_EQ(lines[7], "command 7555: carried out (result 1)");
    EXPECT_EQ(lines[9], "items: visible tab 2/4, 20 items, current 3");
    EXPECT_EQ(lines[10], "  1 \"Low loss\" " + channels);
    EXPECT_EQ(lines[11], "  2 \"Low loss\" " + channels);
    EXPECT_NE(lines[12].find("  3 \"Low loss\" \""), std::string::npos) << lines[12];

    // Slot 2: the smoothing keeps the area and the plasmon, not the ripple.
    start();
    ASSERT_TRUE(load(vurReadNativeFile, (dir / "smoothed.ovs").string(), 1));
    const tagSPCSLOT& smoothed = slot(1);
    ASSERT_EQ(smoothed.header.channels, 256u);
    double before = 0, after = 0, rippleBefore = 0, rippleAfter = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        before += original[i], after += smoothed.values[i];
        rippleBefore += i % 2 ? -original[i] : original[i];
        rippleAfter += i % 2 ? -smoothed.values[i] : smoothed.values[i];
    }
    EXPECT_NEAR(after, before, before * 0.02) << "the area stays";
    EXPECT_LT(std::abs(rippleAfter), std::abs(rippleBefore) * 0.1) << "the ripple is gone";
    EXPECT_NEAR(smoothed.values[110], original[110], 10.0) << "the broad plasmon stays";

    // Slot 3: the single-scattering distribution peaks at the plasmon.
    ASSERT_TRUE(load(vurReadNativeFile, (dir / "deconvolved.ovs").string(), 2));
    const tagSPCSLOT& single = slot(2);
    ASSERT_GT(single.header.channels, 100u);
    DWORD peak = 0;
    vurArrayMax(single.values.data(), single.header.channels, &peak);
    EXPECT_NEAR(single.header.xStart + peak * single.header.xStep, 35.0, 3.0);

    // The picture: the result's curve in the spectrum window, the diagram
    // beside it.
    const Area diagram = windowArea(lines, "(type 3, diagram)");
    const Area spectrum = windowArea(lines, "(type 4, spectrum, part 3)");
    ASSERT_GT(diagram.width, 100) << r.out;
    ASSERT_GT(spectrum.width, 100) << r.out;
    const fs::path png = dir / "main.png";
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(countColour(png, spectrum, 255, 0, 0), 300) << "the result's curve";
    EXPECT_GT(countColour(png, diagram, 0, 0, 0), 200) << "the diagram's axes and texts";
}

TEST_F(ScriptRun, ShowsASpectrumWithLabelsMarkersOverlayLogAxisAndPrintsIt) {
    writeSample();
    // A peak on a floor of 20: on a logarithmic axis the factor step at 800 eV stands out.
    std::vector<double> peak(256);
    for (int i = 0; i < 256; ++i) peak[i] = std::round((20 + 150 * std::exp(-std::pow((i - 128) / 12.0, 2))) * 1e4) / 1e4;
    writeEmsa("peak.msa", "Peak on floor", 4.0, 0.0, peak);
    PrinterFolder printer;
    const auto r = runScript(
        "open sample.msa\n"
        "command 7539\n"  // a smoothed copy into slot 2
        "answer no\n"
        "open peak.msa\n"  // replaces it
        "command 7521 \"Peak\" 0 1 1 0 -3000 128\n"  // anchored, centred, with a line, 3000 below the curve
        "command 7521 \"Note\" 1 0 0 3000 9000\n"     // absolute
        "command 7575\n"
        "type 2408 800\n"
        "press 1\n"
        "command 7526\n"
        "pick 1201 #0\n"
        "press 1202\n"
        "press 1\n"
        "command 7509\n"
        "command 7500\n"
        "render main.png\n"
        "save view.ovs\n"
        "command 107\n"
        "press 1803\n"  // graph, information and records
        "press 1\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* done : {"command 7521 \"Peak\" 0 1 1 0 -3000 128: carried out (result 1)",
                             "command 7521 \"Note\" 1 0 0 3000 9000: carried out (result 1)",
                             "command 7575: carried out (result 1)", "command 7526: carried out (result 1)",
                             "command 7509: carried out (result 1)", "command 107: carried out (result 1)"})
        EXPECT_NE(r.out.find(done), std::string::npos) << done << "\n" << r.out;

    // The saved spectrum keeps its labels, its marker and its overlay's view.
    start();
    ASSERT_TRUE(load(vurReadNativeFile, (dir / "view.ovs").string(), 1));
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.labels.size(), 2u);
    EXPECT_STREQ(s.labels[0].text, "Peak");
    EXPECT_STREQ(s.labels[1].text, "Note");
    ASSERT_EQ(s.markers.size(), 1u);
    EXPECT_EQ(s.markers[0].channel, 200);
    EXPECT_DOUBLE_EQ(s.markers[0].factor, 2.0);

    // The window: the red curve and the green overlay.
    Area spectrum = windowArea(outputLines(r.out), "peak.msa at ");
    // Kept to the picture of the main frame ("main frame WxH").
    int frameWidth = 0, frameHeight = 0;
    const size_t frame = r.out.find("main frame ");
    ASSERT_NE(frame, std::string::npos);
    ASSERT_EQ(std::sscanf(r.out.c_str() + frame, "main frame %dx%d", &frameWidth, &frameHeight), 2);
    spectrum.width = std::min(spectrum.width, frameWidth - spectrum.x);
    spectrum.height = std::min(spectrum.height, frameHeight - spectrum.y);
    ASSERT_GT(spectrum.width, 200) << r.out;
    const fs::path png = dir / "main.png";
    EXPECT_GT(countColour(png, spectrum, 255, 0, 0), spectrum.width / 2) << "the curve";
    EXPECT_GT(countColour(png, spectrum, 0, 255, 0), 50) << "the overlaid spectrum";

    // The printed page: the graph's texts and the information block of mode 2.
    const fs::path pdf = orvtest::tempDir() / "Peak on floor.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const auto text = orvtest::runTool("pdftotext", {"-layout", pdf.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (const char* wanted : {"Peak on floor", "Note", "Peak", "counts", "eV", "First x:"})
        EXPECT_NE(text.out.find(wanted), std::string::npos) << wanted << "\n" << text.out;
    EXPECT_TRUE(text.out.find("2 x") != std::string::npos || text.out.find("2x") != std::string::npos)
        << "the factor step's text";
}
