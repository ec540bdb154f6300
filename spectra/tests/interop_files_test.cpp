// The spectrum files against independent readers and writers: fixtures
// written from the layout tables by Python's struct module, EMSA/MAS
// through HyperSpy, the text table through Python's csv module, the
// worksheet through xlrd, the metafiles through wmf2svg, emf2svg-conv and
// Pillow.
#include "spectra_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "blocks.h"
#include "dialog_driver.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

// Base for tests that set the module's readers and writers against outside tools. fixtures() has a
// script write the input files and returns the values it put into them, fixture() names one of
// those files, and python() runs a short program whose printed output the tests compare.
class Interop : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
    }

    // The fixtures and what the script says they hold.
    std::map<std::string, std::string> fixtures() {
        const auto script = orvtest::sourceDir() / "spectra/tests/data/spectrum_fixtures.py";
        // The script gets the target folder as its argument and prints its facts to standard
        // output. A failed run is only recorded here, because a fatal ASSERT cannot be used in a
        // method that returns a value; parsing goes on with whatever was printed.
        const auto result = orvtest::runTool(orvtest::kPython, {script.string(), path("fixtures")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::map<std::string, std::string> facts;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            // The split is at the first '=', so a value may hold further ones. Lines without '='
            // are passed over.
            const size_t eq = line.find('=');
            if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return facts;
    }

    // The name is only put together here; the file exists once fixtures() has run in the same
    // test.
    std::string fixture(const std::string& name) { return path("fixtures/" + name); }

    // Runs Python on a program with the file as its argument; its output.
    std::string python(const std::string& program, const std::string& file) {
        // After -c the second parameter arrives as sys.argv[1]. It need not be a single file:
        // callers also hand over a folder or a list joined with commas.
        const auto result = orvtest::runTool(orvtest::kPython, {"-c", program, file});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
};

}  // namespace

// Loads the script's native file into slot 1, checks it field by field, and then writes the
// untouched slot out again. The byte comparison at the end also covers stored parts that have no
// check of their own.
TEST_F(Interop, NativeFixtureLoadsAndSavesBackByteForByte) {
    auto facts = fixtures();
    const std::string file = fixture("native.ovs");
    ASSERT_TRUE(load(vurReadNativeFile, file, 1));
    const tagSPCSLOT& s = slot(1);
    EXPECT_EQ(std::to_string(s.header.channels), facts["native.channels"]);
    // A fact the script did not print is an empty string here, and std::stoi throws on that, so a
    // missing fact fails the test instead of counting as 0.
    EXPECT_EQ(s.first, std::stoi(facts["native.first"]));
    EXPECT_EQ(s.last, std::stoi(facts["native.last"]));
    EXPECT_EQ(s.logMode, SPCLOG_Y) << "the zoomed log-y view";
    EXPECT_EQ(s.yMinimum, 90);
    EXPECT_EQ(s.yMaximum, 250);
    EXPECT_DOUBLE_EQ(s.values[20], std::stod(facts["native.value20"]));
    EXPECT_STREQ(s.header.title, "Boron K edge");
    EXPECT_STREQ(s.comment, "a thin area");
    EXPECT_EQ(s.history, "smooth(5);\r\nderive(1);\r\n");
    ASSERT_EQ(s.labels.size(), 3u);
    EXPECT_EQ(s.labels[0].id, 1u);
    EXPECT_EQ(s.labels[2].id, 3u);
    EXPECT_STREQ(s.labels[2].text, "edge");
    ASSERT_EQ(s.markers.size(), 2u);
    EXPECT_EQ(s.markers[1].x, 130);
    EXPECT_EQ(s.markers[1].channel, 60);
    EXPECT_EQ(s.markers[1].factor, 5.0);
    EXPECT_EQ(vurGetInfoSize(1, "OtherModule"), 7u);
    // The buffer has the block's full size. The text at 306 takes the last 40 bytes, and the
    // double read below lies at 192 + 8 * 12 = 288, which is index 12 of a run of doubles starting
    // at 192.
    BYTE micro[346];
    ASSERT_TRUE(vurGetInfo(1, "MicroscopeInfo", micro, sizeof micro));
    EXPECT_STREQ(reinterpret_cast<char*>(micro + 306), "Serial");
    EXPECT_EQ(vurBlockDouble(micro, 192 + 8 * 12), 12.0);
    BYTE tad[1180];
    ASSERT_TRUE(vurGetInfo(1, "AcquisitionInfo", tad, sizeof tad));
    EXPECT_STREQ(reinterpret_cast<char*>(tad + 1072), "text");
    EXPECT_EQ(tad[1172], 0) << "the numbers at 1172 copied as they are";
    EXPECT_EQ(tad[1179], 7);
    const std::string again = path("again.ovs");
    // Nothing may change the slot between load and save, or the byte comparison below loses its
    // meaning.
    ASSERT_TRUE(save(vurWriteNativeFile, again, 1));
    EXPECT_EQ(read(again), read(file)) << "saved back byte for byte";

    // The same reader also takes the earlier revision, which brings no history; the slot then has
    // an empty one. Slot 2 is used, so slot 1 stays as loaded.
    ASSERT_TRUE(load(vurReadNativeFile, fixture("earlier.ovs"), 2));
    EXPECT_TRUE(slot(2).history.empty());
    EXPECT_EQ(slot(2).header.channels, 64u);
    EXPECT_EQ(slot(2).first, 8);
}

// Three further readers, each loading into a slot of its own. The values come from the script
// where it prints them and are written out here otherwise.
TEST_F(Interop, OlderStampedAndDatedFixtures) {
    auto facts = fixtures();
    ASSERT_TRUE(load(vurReadOldNativeFile, fixture("older.ovo"), 1));
    const tagSPCSLOT& old = slot(1);
    EXPECT_EQ(old.header.title, facts["older.title"]) << "Windows-1252 on disk, UTF-8 in memory";
    EXPECT_STREQ(old.comment, "old comment");
    ASSERT_EQ(std::to_string(old.labels.size()), facts["older.labels"]);
    EXPECT_EQ(old.labels[0].anchor, 5);
    EXPECT_EQ(old.labels[0].yPosition, 700);
    // The two labels are placed in different ways: the first is checked by its anchor and
    // yPosition, the second carries the absolute flag and is checked by absoluteX and absoluteY.
    EXPECT_TRUE(old.labels[1].flags & SPCLABEL_ABSOLUTE);
    EXPECT_EQ(old.labels[1].absoluteX, 10000);
    EXPECT_EQ(old.labels[1].absoluteY, 0);
    EXPECT_EQ(vurGetInfoSize(1, "OtherModule"), 4u);
    BYTE micro[346];
    // The older file's data arrives under the same block name and in the same 346 bytes as the
    // native file's, so code that uses the block need not know which reader filled it.
    ASSERT_TRUE(vurGetInfo(1, "MicroscopeInfo", micro, sizeof micro));
    EXPECT_STREQ(reinterpret_cast<char*>(micro), "Microscope A");
    EXPECT_EQ(old.values[19], 361);

    ASSERT_TRUE(load(vurReadStampedFile, fixture("stamped.ovt"), 2));
    const tagSPCSLOT& st = slot(2);
    EXPECT_EQ(st.header.channels, 32u);
    EXPECT_STREQ(st.header.title, "Stamped");
    EXPECT_STREQ(st.comment, "stamp note");
    EXPECT_STREQ(st.header.xUnit, "eV");
    BYTE eftem[392];
    ASSERT_TRUE(vurGetInfo(2, "EnergyFilterInfo", eftem, sizeof eftem));
    EXPECT_STREQ(reinterpret_cast<char*>(eftem), "Spectrometer") << "module string 1250 plus the stored mode 1";
    EXPECT_EQ(vurBlockDouble(eftem, 336), 200);
    EXPECT_EQ(vurBlockDouble(eftem, 344), 1500);
    BYTE stage[40];
    ASSERT_TRUE(vurGetInfo(2, "StageInfo", stage, sizeof stage));
    EXPECT_EQ(vurBlockDouble(stage, 32), 5);

    // The text form holds two spectra: the dialog asks, the second is taken.
    spectratest::pressWhenShown(IDOK, [](HWND dialog) { SendDlgItemMessage(dialog, 1000, LB_SETCURSEL, 1, 0); });
    // The key press above has to be set up before this call, because the dialog opens during the
    // load. List entries count from 0, so index 1 is the second spectrum, the one with five
    // values.
    ASSERT_TRUE(load(vurReadStampedFile, fixture("stamped_text.ovt"), 3));
    const tagSPCSLOT& text = slot(3);
    EXPECT_EQ(text.values, (std::vector<double>{9, 8, 7, 6, 5}));
    EXPECT_EQ(text.header.xStart, 0);
    EXPECT_EQ(text.header.xStep, 0.5);
    // The title comes out as the file's name without folder and extension.
    EXPECT_STREQ(text.header.title, "stamped_text");

    ASSERT_TRUE(load(vurReadDatedFile, fixture("dated.dtx"), 4));
    const tagSPCSLOT& dated = slot(4);
    EXPECT_EQ(dated.header.date, facts["dated.date"]) << "1904 seconds as Python's datetime counts them";
    EXPECT_EQ(dated.header.time, facts["dated.time"]);
    EXPECT_EQ(dated.header.xStart, 10) << "minus the channel offset times the step";
    EXPECT_STREQ(dated.header.further1, "Energy");
    EXPECT_EQ(dated.values.size(), 6u);
}

// Fills a slot, saves it as EMSA and has HyperSpy print what it understood in four lines, which
// are then compared in that order: values, axis, general data, instrument data.
TEST_F(Interop, HyperSpyReadsOurEmsaFiles) {
    std::vector<double> v(200);
    // Channel 0 is exactly 1000.125, but the exponential gives later channels more digits than the
    // file keeps. That is why the comparison below goes through rounded values.
    for (size_t i = 0; i < v.size(); ++i) v[i] = 1000 * std::exp(-static_cast<double>(i) / 50) + 0.125;
    fill(1, v, 284.5, 0.25, "Carbon edge");
    std::strcpy(slot(1).header.xUnit, "eV");
    std::strcpy(slot(1).header.yUnit, "counts");
    std::strcpy(slot(1).header.further1, "Energy loss");
    std::strcpy(slot(1).header.readoutKey, "EELS");
    // The slot holds day, month, year, and HyperSpy has to answer 1998-12-03. Both parts are below
    // 13, so a swap would still be a valid date and only the comparison shows it.
    std::strcpy(slot(1).header.date, "03.12.1998");
    std::strcpy(slot(1).header.time, "14:35:00");
    BYTE mas[262] = {};
    vurSetBlockDouble(mas, 0, 200.0);
    // Offsets in this block as HyperSpy's answer confirms them: 0 is the beam energy, 122 the
    // collection angle and 130 the detector text.
    vurSetBlockDouble(mas, 122, 12.5);
    std::strcpy(reinterpret_cast<char*>(mas + 130), "PARALL");
    // The block must be in the slot before the save, since the writer takes these instrument
    // values from there.
    ASSERT_TRUE(vurSetInfo(1, "EmsaMasInfo", mas, sizeof mas));
    const std::string file = path("ours.msa");
    ASSERT_TRUE(save(vurWriteEmsaFile, file, 1));
    const std::string out = python(
        "import os, sys; os.environ.setdefault('MPLBACKEND', 'Agg')\n"
        "import logging; logging.disable(logging.WARNING)\n"
        "import hyperspy.api as hs\n"
        "s = hs.load(sys.argv[1])\n"
        "a = s.axes_manager[0]\n"
        "o = s.original_metadata\n"
        "print(s.data.size, repr(float(s.data[0])), repr(float(s.data[199])))\n"
        "print(repr(a.scale), repr(a.offset), a.units, a.name)\n"
        "print(s.metadata.General.title, s.metadata.General.date, s.metadata.General.time, s.metadata.Signal.signal_type)\n"
        "print(repr(s.metadata.Acquisition_instrument.TEM.beam_energy), repr(o.COLLANGLE), o.ELSDET, o.YUNITS)\n",
        file);
    std::ostringstream expected;
    char first[40], last[40];
    // Rounds to eight significant digits, as the writer does, and the text is parsed back below.
    // Comparing with v[199] itself would fail on the digits lost in the file.
    std::snprintf(first, sizeof first, "%.8G", v[0]);
    std::snprintf(last, sizeof last, "%.8G", v[199]);
    expected << "200 " << std::stod(first) << " ";
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    std::istringstream numbers(line);
    double size = 0, d0 = 0, d199 = 0;
    numbers >> size >> d0 >> d199;
    EXPECT_EQ(size, 200);
    EXPECT_DOUBLE_EQ(d0, std::stod(first)) << "values as written, 8 significant digits";
    EXPECT_DOUBLE_EQ(d199, std::stod(last));
    std::getline(lines, line);
    // In order these are xStep, xStart, xUnit and further1, so the slot's first further text
    // serves as the axis name.
    EXPECT_EQ(line, "0.25 284.5 eV Energy loss");
    std::getline(lines, line);
    // The last word is the slot's readoutKey, which HyperSpy takes as the signal type.
    EXPECT_EQ(line, "Carbon edge 1998-12-03 14:35:00 EELS");
    std::getline(lines, line);
    EXPECT_EQ(line, "200.0 12.5 PARALL counts");
}

// The opposite direction: HyperSpy builds and saves a spectrum, and the module's reader has to
// find the same values, calibration and instrument data.
TEST_F(Interop, WeReadEmsaFilesHyperSpyWrites) {
    const std::string file = path("theirs.msa");
    const std::string out = python(
        "import os, sys; os.environ.setdefault('MPLBACKEND', 'Agg')\n"
        "import logging; logging.disable(logging.WARNING)\n"
        "import numpy as np, hyperspy.api as hs\n"
        "s = hs.signals.EELSSpectrum(np.linspace(10.0, 20.0, 41) ** 2)\n"
        "a = s.axes_manager[0]\n"
        "a.scale, a.offset, a.units, a.name = 0.2, -3.5, 'eV', 'Energy loss'\n"
        "s.metadata.General.title = 'From HyperSpy'\n"
        "s.set_microscope_parameters(beam_energy=300, collection_angle=20.5)\n"
        "s.save(sys.argv[1], overwrite=True)\n"
        "print('saved')\n",
        file);
    // Stops here if the Python program did not get to its end, so that a missing file is not
    // mistaken for a reader fault.
    ASSERT_EQ(out, "saved\n");
    ASSERT_TRUE(load(vurReadEmsaFile, file, 1));
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.header.channels, 41u);
    // 41 points from 10 to 20 lie 0.25 apart, so channel 4 must be 11 squared, 121. The tolerance
    // allows for rounding in the text file.
    for (DWORD i = 0; i < 41; ++i) EXPECT_NEAR(s.values[i], std::pow(10 + 0.25 * i, 2), 1e-6) << i;
    EXPECT_DOUBLE_EQ(s.header.xStep, 0.2);
    EXPECT_DOUBLE_EQ(s.header.xStart, -3.5);
    EXPECT_STREQ(s.header.xUnit, "eV");
    EXPECT_STREQ(s.header.further1, "Energy loss");
    EXPECT_STREQ(s.header.readoutKey, "EELS");
    BYTE mas[262];
    ASSERT_TRUE(vurGetInfo(1, "EmsaMasInfo", mas, sizeof mas));
    // The same offsets, 0 and 122, that the test of our own writer fills, so reading and writing
    // agree on the block.
    EXPECT_EQ(vurBlockDouble(mas, 0), 300);
    EXPECT_EQ(vurBlockDouble(mas, 122), 20.5);
}

TEST_F(Interop, HyperSpyFilesOfBothDataTypesAndOurFilesBack) {
    // HyperSpy tells of each file of the folder given: its title,
    // calibration, values and the user keyword OPERATOR (None without one).
    const std::string show =
        "import os, sys; os.environ.setdefault('MPLBACKEND', 'Agg')\n"
        "import logging; logging.disable(logging.WARNING)\n"
        "import numpy as np, hyperspy.api as hs\n"
        "def show(name):\n"
        "    t = hs.load(os.path.join(sys.argv[1], name))\n"
        "    a = t.axes_manager[0]\n"
        "    print(t.metadata.General.title)\n"
        "    print(repr(a.scale), repr(a.offset), a.units)\n"
        "    print(' '.join(repr(float(v)) for v in t.data))\n"
        "    print(t.original_metadata.get_item('OPERATOR'))\n";
    // The title holds a '#', the character that also starts a keyword line in this format, so the
    // reader must not cut or split a value there. Each file is shown right after it is saved,
    // which puts all lines for Y before those for XY.
    const std::string writeAndShow = show +
                                     "for f in ('Y', 'XY'):\n"
                                     "    s = hs.signals.Signal1D(np.arange(41) ** 2 / 4.0)\n"
                                     "    a = s.axes_manager[0]\n"
                                     "    a.scale, a.offset, a.units = 0.2, -3.5, 'eV'\n"
                                     "    s.metadata.General.title = 'Sample #3'\n"
                                     "    name = 'theirs_' + f + '.msa'\n"
                                     "    s.save(os.path.join(sys.argv[1], name), format=f, overwrite=True)\n"
                                     "    show(name)\n";
    // An empty name gives the test's folder, and show() joins its file names to it. The stream
    // then holds four lines for each file, and the loop below uses them up in step.
    std::istringstream told(python(writeAndShow, path("")));
    std::string expectedOurs;
    for (const std::string format : {"Y", "XY"}) {
        const std::string file = path("theirs_" + format + ".msa");
        // Makes sure HyperSpy wrote the data type asked for; otherwise both rounds could test the
        // same one unnoticed.
        ASSERT_NE(read(file).find("#DATATYPE    : " + format + "\r\n"), std::string::npos) << format;
        ASSERT_TRUE(load(vurReadEmsaFile, file, 1)) << format;
        const tagSPCSLOT& s = slot(1);
        ASSERT_EQ(s.header.channels, 41u) << format;
        // Quarters of whole numbers up to 400 are exact in binary and short in decimal, so
        // equality is asked for without a tolerance.
        for (DWORD i = 0; i < 41; ++i) EXPECT_EQ(s.values[i], i * i / 4.0) << format << " channel " << i;
        EXPECT_EQ(s.header.xStep, 0.2) << format;
        EXPECT_EQ(s.header.xStart, -3.5) << format;
        EXPECT_STREQ(s.header.xUnit, "eV") << format;
        EXPECT_STREQ(s.header.title, "Sample #3") << format;
        // What HyperSpy wrote is what we read.
        std::string title, calibration, values, user;
        // The four reads must keep the order of the print calls in show(), or every later
        // comparison is shifted by a line.
        std::getline(told, title);
        std::getline(told, calibration);
        std::getline(told, values);
        std::getline(told, user);
        EXPECT_EQ(title, s.header.title) << format;
        EXPECT_EQ(calibration, "0.2 -3.5 eV") << format;
        std::istringstream numbers(values);
        std::vector<double> theirValues{std::istream_iterator<double>(numbers), std::istream_iterator<double>()};
        EXPECT_EQ(theirValues, s.values) << format;
        EXPECT_EQ(user, "None") << format;
        // Saved by us with a user keyword, it is the same spectrum to HyperSpy.
        BYTE operatorLine[200] = {};
        // The block takes the whole keyword line as text, with the name padded to ten characters
        // and the line end included. The value has a '#' for the same reason as the title.
        std::strcpy(reinterpret_cast<char*>(operatorLine), "OPERATOR  : shift #2\r\n");
        ASSERT_TRUE(vurSetInfo(1, vurInfoName(SPCINFO_MASOPT).c_str(), operatorLine, sizeof operatorLine));
        ASSERT_TRUE(save(vurWriteEmsaFile, path("ours_" + format + ".msa"), 1)) << format;
        // What HyperSpy said of its own file is what it must say of ours; only the last line
        // differs, the keyword's value in place of None.
        expectedOurs += title + "\n" + calibration + "\n" + values + "\nshift #2\n";
    }
    // One Python run shows both files, in the order in which the loop added their expected lines.
    EXPECT_EQ(python(show + "show('ours_Y.msa')\nshow('ours_XY.msa')\n", path("")), expectedOurs);
}

TEST_F(Interop, TextTableThroughPythonCsv) {
    fill(1, {1.5, -2.25, 3}, 100, 0.5);
    // The semicolon is also the column separator and the next text holds quotes, so both must be
    // quoted in the file for a CSV reader to get them back whole.
    std::strcpy(slot(1).header.further1, "Energy; loss");
    std::strcpy(slot(1).header.further2, "Intensity \"raw\"");
    const std::string file = path("table.csv");
    ASSERT_TRUE(save(vurExportCsv, file, 1));
    EXPECT_EQ(slot(1).path, std::string()) << "an export leaves the slot's path";
    const std::string out = python(
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='cp1252'), delimiter=';'))\n"
        "print(len(rows)); [print('|'.join(r)) for r in rows]\n",
        file);
    // Five rows: names, units and one for each of the three channels. The first column is the
    // start plus the channel times the step, 100, 100.5 and 101, with five decimals.
    EXPECT_EQ(out, "5\nEnergy; loss|Intensity \"raw\"\neV|counts\n100.00000|1.50000\n100.50000|-2.25000\n101.00000|3.00000\n");
}

TEST_F(Interop, WorksheetThroughXlrd) {
    std::vector<double> v = {1.25, 2.5, 1e6, -3};
    fill(1, v, 10, 0.1);
    std::strcpy(slot(1).header.further1, "Energy loss");
    // The empty second name and the empty y unit must still give cells, which show up as '' in the
    // second column.
    slot(1).header.further2[0] = 0;
    std::strcpy(slot(1).header.yUnit, "");
    const std::string file = path("sheet.xls");
    ASSERT_TRUE(save(vurExportXls, file, 1));
    const std::string out = python(
        "import os, sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=open(os.devnull, 'w'))\n"
        "s = b.sheet_by_index(0)\n"
        "print(s.nrows, s.ncols)\n"
        "for r in range(s.nrows):\n"
        "    print(' | '.join(repr(s.cell_value(r, c)) for c in range(s.ncols)))\n"
        "c = s.cell(2, 1)\n"
        "print(b.format_map[b.xf_list[c.xf_index].format_key].format_str)\n",
        file);
    // Two heading rows and four channels make six rows. The last line is the number format of the
    // cell in row 2, column 1, counted from 0, which is the first value.
    EXPECT_EQ(out,
              "6 2\n'Energy loss' | ''\n'eV' | ''\n10.0 | 1.25\n10.1 | 2.5\n10.2 | 1000000.0\n"
              "10.3 | -3.0\n0.00\n");
    std::vector<double> big(65534, 1.0);
    // 65,534 channels are one more than the 65,533 named in the message, so this is the smallest
    // spectrum the export must refuse. The one answer closes its message box.
    fill(2, big);
    answers = {IDOK};
    EXPECT_FALSE(save(vurExportXls, path("big.xls"), 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("65,533"), std::string::npos);
}

TEST_F(Interop, MetafilesThroughTheConverters) {
    std::vector<double> v(300);
    // A sine between 100 and 900 over 300 channels gives a curve with enough points to be told
    // apart from frames and ticks in the converted pictures.
    for (size_t i = 0; i < v.size(); ++i) v[i] = 500 + 400 * std::sin(static_cast<double>(i) / 30);
    fill(1, v, 0, 1, "Sine");
    const std::string wmf = path("graph.wmf"), emf = path("graph.emf");
    ASSERT_TRUE(save(vurExportWmf, wmf, 1));
    ASSERT_TRUE(save(vurExportEmf, emf, 1));
    // The placeable header: magic, 1000 units per inch, the checksum.
    const std::string header = read(wmf);
    // The copy below reads 22 bytes, so a short or empty file has to stop the test first. 40 bytes
    // are the 22 of the placeable header plus the 18 of the standard header behind it.
    ASSERT_GT(header.size(), 40u);
    uint16_t words[11];
    std::memcpy(words, header.data(), 22);
    uint16_t sum = 0;
    // The checksum is the exclusive or of the first ten 16-bit words, and the eleventh word stores
    // it.
    for (int i = 0; i < 10; ++i) sum ^= words[i];
    EXPECT_EQ(sum, words[10]);
    EXPECT_EQ(words[7], 1000);
    const auto wmfSvg = orvtest::runTool("wmf2svg", {"-o", path("graph_wmf.svg"), wmf});
    EXPECT_EQ(wmfSvg.exitCode, 0) << wmfSvg.err;
    const auto emfSvg = orvtest::runTool("emf2svg-conv", {"-i", emf, "-o", path("graph_emf.svg")});
    EXPECT_EQ(emfSvg.exitCode, 0) << emfSvg.err;
    // Each picture holds the curve (a red line with many points) and the
    // title (converters may write a text a character at a time).
    const std::string program =
        "import re, sys\n"
        "svg = open(sys.argv[1]).read()\n"
        "red = re.findall(r'<(?:polyline|path)[^>]*(?:#[fF][fF]0000|stroke:red|rgb\\(255, ?0, ?0\\))[^>]*>', svg)\n"
        "points = max((len(re.findall(r'[-\\d.]+[ ,][-\\d.]+', e)) for e in red), default=0)\n"
        "svg = re.sub(r'<!\\[CDATA\\[(.*?)\\]\\]>', r'\\1', svg)\n"
        "text = ''.join(re.findall(r'>([^<]*)</text>', svg))\n"
        "print(len(red) > 0, points >= 250, 'Sine' in text)\n";
    // The program takes the red element with the most number pairs and asks for at least 250,
    // below the 300 channels, so a converter may merge some points and still pass.
    EXPECT_EQ(python(program, path("graph_wmf.svg")), "True True True\n");
    EXPECT_EQ(python(program, path("graph_emf.svg")), "True True True\n");
    const std::string pillow =
        "import sys\nfrom PIL import Image\n"
        "for f in sys.argv[1].split(','):\n"
        "    im = Image.open(f)\n"
        "    print(im.format, im.size[0] > 100, im.size[1] > 100)\n";
    // Both names go in as one argument and are split at the comma. Pillow names the format WMF for
    // either kind of metafile.
    EXPECT_EQ(python(pillow, wmf + "," + emf), "WMF True True\nWMF True True\n");
}

// Damaged copies of the fixtures: every offset, length and count past its
// field or the file, truncations, wrong magic numbers and versions. Each is
// refused with one file message and leaves the slot empty (the sanitizers
// watch for reads outside the buffers).
TEST_F(Interop, DamagedFilesAreRefused) {
    // Called only to have the files written; the facts are not needed here.
    fixtures();
    recordMessages();
    struct Damage {
        const char* fixture;
        BOOL (*reader)(CFile&, WORD);
        const char* what;
        std::function<void(std::string&)> change;
        // Stays at -1 for files that load without asking. Otherwise it is the list index, counted
        // from 0, that is selected before OK is pressed.
        int pick = -1;  // the entry to pick when the file asks which spectrum to load
    };
    // Returns a change that overwrites four bytes at a fixed offset. memcpy is used because fields
    // such as those at 782 and 802 do not lie on multiples of four.
    auto put32 = [](size_t at, uint32_t v) {
        return [at, v](std::string& b) { std::memcpy(b.data() + at, &v, 4); };
    };
    auto put16 = [](size_t at, uint16_t v) {
        return [at, v](std::string& b) { std::memcpy(b.data() + at, &v, 2); };
    };
    // Reads an offset field, so that a change can follow it and damage the block it points to
    // instead of the header.
    auto at32 = [](const std::string& b, size_t at) {
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    // Keeps the first bytes only. The minimum prevents resize from lengthening a shorter file with
    // zeros; cutBy counts from the end instead.
    auto cut = [](size_t keep) { return [keep](std::string& b) { b.resize(std::min(keep, b.size())); }; };
    auto cutBy = [](size_t less) { return [less](std::string& b) { b.resize(b.size() - less); }; };
    auto replace = [](const std::string& from, const std::string& to) {
        return [from, to](std::string& b) {
            const size_t at = b.find(from);
            // ASSERT leaves only this change, not the test. If the text is not found, the case
            // goes on with an undamaged file, but the failure is already recorded.
            ASSERT_NE(at, std::string::npos) << from;
            b.replace(at, from.size(), to);
        };
    };
    // Native header fields: channels at 56; comment offset and length at 776
    // and 780; labels 782 and 786; information blocks 788 and 792; markers
    // 796 and 800; values 802; history 806 and 810.
    const auto far = 0xFFFFFFF0u;
    // The high offset 0xFFFFFFF0 wraps to 0 in 32 bits once 16 is added, so a bounds check on a
    // wrapped sum would let it through. Texts have two bytes a character: the comment "a thin
    // area" ends after 11, so its closing zero is at 22, and the history's 24 characters put it at
    // 48; an 'x' there removes it. The earlier file cut to 805 bytes lacks the last byte of the
    // offset field at 802.
    const Damage cases[] = {
        {"native.ovs", vurReadNativeFile, "wrong magic", [](std::string& b) { b[0] = 'X'; }},
        {"native.ovs", vurReadNativeFile, "unknown version", put32(4, 0x12345678)},
        {"native.ovs", vurReadNativeFile, "channels beyond the file", put32(56, 0x10000000)},
        {"native.ovs", vurReadNativeFile, "channels one more than the values", put32(56, 65)},
        {"native.ovs", vurReadNativeFile, "comment past the file", put32(776, far)},
        {"native.ovs", vurReadNativeFile, "comment longer than the file", put16(780, 0xFFFF)},
        {"native.ovs", vurReadNativeFile, "labels past the file", put32(782, far)},
        {"native.ovs", vurReadNativeFile, "label count past the file", put16(786, 0xFFFF)},
        {"native.ovs", vurReadNativeFile, "blocks past the file", put32(788, far)},
        {"native.ovs", vurReadNativeFile, "block count past the file", put32(792, 0x7FFFFFFF)},
        {"native.ovs", vurReadNativeFile, "markers past the file", put32(796, far)},
        {"native.ovs", vurReadNativeFile, "marker count past the file", put16(800, 0xFFFF)},
        {"native.ovs", vurReadNativeFile, "values past the file", put32(802, far)},
        {"native.ovs", vurReadNativeFile, "values running over the end",
         [&](std::string& b) { put32(802, uint32_t(b.size() - 8))(b); }},
        {"native.ovs", vurReadNativeFile, "history past the file", put32(806, far)},
        {"native.ovs", vurReadNativeFile, "history longer than the file", put16(810, 0xFFFF)},
        {"native.ovs", vurReadNativeFile, "block size past the file",
         [&](std::string& b) { put32(at32(b, 788), far)(b); }},
        {"native.ovs", vurReadNativeFile, "block name without its end",
         [&](std::string& b) { b.replace(at32(b, 788) + 4, 32, std::string(32, 'A')); }},
        {"native.ovs", vurReadNativeFile, "comment without its end",
         [&](std::string& b) { b.replace(at32(b, 776) + 2 * 11, 2, "x\0", 2); }},
        {"native.ovs", vurReadNativeFile, "history without its end",
         [&](std::string& b) { b.replace(at32(b, 806) + 2 * 24, 2, "x\0", 2); }},
        {"native.ovs", vurReadNativeFile, "header cut", cut(400)},
        {"native.ovs", vurReadNativeFile, "one byte missing", cutBy(1)},
        {"earlier.ovs", vurReadNativeFile, "earlier revision cut", cut(805)},
        // Older native: channels at 52; comment 402 and 406; labels 408 and
        // 412; storage block 414 and 418; values 422.
        {"older.ovo", vurReadOldNativeFile, "wrong magic", put32(0, 0x12345678)},
        {"older.ovo", vurReadOldNativeFile, "channels beyond the file", put32(52, 0x10000000)},
        {"older.ovo", vurReadOldNativeFile, "comment past the file", put32(402, far)},
        {"older.ovo", vurReadOldNativeFile, "comment longer than the file", put16(406, 0xFFFF)},
        {"older.ovo", vurReadOldNativeFile, "labels past the file", put32(408, far)},
        {"older.ovo", vurReadOldNativeFile, "label count past the file", put16(412, 0xFFFF)},
        {"older.ovo", vurReadOldNativeFile, "storage block past the file", put32(414, far)},
        {"older.ovo", vurReadOldNativeFile, "storage block longer than the file", put32(418, 0x7FFFFFFF)},
        {"older.ovo", vurReadOldNativeFile, "element size past its block",
         [&](std::string& b) { put32(at32(b, 414), 0x00FFFFFF)(b); }},
        {"older.ovo", vurReadOldNativeFile, "values past the file", put32(422, far)},
        {"older.ovo", vurReadOldNativeFile, "header cut", cut(300)},
        {"older.ovo", vurReadOldNativeFile, "one byte missing", cutBy(1)},
        // Stamped: channels at 52; the note at 496 and 500; values at 948.
        {"stamped.ovt", vurReadStampedFile, "wrong magic", put32(0, 0x12345678)},
        {"stamped.ovt", vurReadStampedFile, "channels beyond the file", put16(52, 0xFFFF)},
        {"stamped.ovt", vurReadStampedFile, "note past the file", put32(496, far)},
        {"stamped.ovt", vurReadStampedFile, "note longer than the file", put16(500, 0xFFFF)},
        {"stamped.ovt", vurReadStampedFile, "values past the file", put32(948, far)},
        {"stamped.ovt", vurReadStampedFile, "header cut", cut(900)},
        {"stamped.ovt", vurReadStampedFile, "one byte missing", cutBy(1)},
        {"stamped_text.ovt", vurReadStampedFile, "more values than lines", replace("0 4 0 1 0", "0 400 0 1 0"), 1},
        {"stamped_text.ovt", vurReadStampedFile, "text cut", cut(40)},
        // Dated text: the length fields and the data count.
        {"dated.dtx", vurReadDatedFile, "text longer than the file", replace("DtxComment s 9", "DtxComment s 99999")},
        {"dated.dtx", vurReadDatedFile, "huge length", replace("DtxComment s 9", "DtxComment s 4294967295")},
        {"dated.dtx", vurReadDatedFile, "more data than given", replace("DtxData f 6", "DtxData f 60000")},
        {"dated.dtx", vurReadDatedFile, "data cut", cutBy(6)},
    };
    for (const Damage& c : cases) {
        const std::string label = std::string(c.fixture) + ": " + c.what;
        // Each case starts from a fresh copy of its fixture, so the changes do not add up.
        std::string bytes = read(fixture(c.fixture));
        ASSERT_FALSE(bytes.empty()) << label;
        c.change(bytes);
        const std::string file = path("damaged");
        write(file, bytes);
        // Cleared for each case, because exactly one message is expected below.
        messages.clear();
        // The dialog is answered only where a case names an entry. Its damage sits in the second
        // spectrum, so that one has to be chosen for the reader to meet it.
        if (c.pick >= 0)
            spectratest::pressWhenShown(IDOK, [&c](HWND dialog) {
                SendDlgItemMessage(dialog, 1000, LB_SETCURSEL, WPARAM(c.pick), 0);
            });
        EXPECT_FALSE(load(c.reader, file, 1)) << label;
        EXPECT_EQ(slot(1).inUse, 0u) << label;
        // A wrong count ends the whole test, since messages[0] is read next; the EXPECT checks
        // around it let the remaining cases run.
        ASSERT_EQ(messages.size(), 1u) << label;
        // Either text will do, as damage may show as data that ends too early or as contents that
        // make no sense.
        const bool fileMessage = messages[0] == "The file '" + file + "' could not be read completely." ||
                                 messages[0] == "The file '" + file + "' is not a spectrum file of this type, or it is damaged.";
        EXPECT_TRUE(fileMessage) << label << ": " << messages[0];
        // Empties the slot even when a damaged file was wrongly accepted, so one failure does not
        // upset the next case's check of inUse.
        vurDelete(1);
    }
}
