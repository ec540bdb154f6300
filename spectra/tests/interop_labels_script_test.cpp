// Labels, energy positions and overlays through the workbench: a host
// script opens an EMSA/MAS file, copies it into a second slot, adds a label by macro arguments and one
// in the label dialog, confirms a new energy position, overlays the second
// spectrum in the overlay dialog and saves; the native file is read back by
// the module and the dialogs' pictures are checked with Pillow.
#include "spectra_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "files.h"
#include "slots.h"

namespace {

namespace fs = std::filesystem;

class LabelsScript : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        fs::create_directories(orvtest::homeDir());
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
    }

    // 128 channels of 2 eV with a Gaussian peak at the channel, by numpy.
    void writeEmsa(const std::string& name, const std::string& title, int peak) {
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys, numpy as np\n"
             "c = np.round(10 + 500 * np.exp(-((np.arange(128) - int(sys.argv[3])) / 5.0) ** 2), 2)\n"
             "head = ['#FORMAT      : EMSA/MAS Spectral Data File', '#VERSION     : 1.0',\n"
             "        '#TITLE      : ' + sys.argv[2], '#NPOINTS    : 128', '#NCOLUMNS   : 1',\n"
             "        '#XUNITS     : eV', '#YUNITS     : counts', '#DATATYPE   : Y', '#XPERCHAN   : 2.0',\n"
             "        '#OFFSET     : 0.0', '#SPECTRUM   : Spectral Data Starts Here']\n"
             "lines = head + ['%.2f,' % v for v in c] + ['#ENDOFDATA   : End Of Data and File']\n"
             "open(sys.argv[1], 'w', newline='').write('\\r\\n'.join(lines) + '\\r\\n')\n",
             (dir / name).string(), title, std::to_string(peak)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    orvtest::ToolResult runScript(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    fs::path dir;
};

}  // namespace

TEST_F(LabelsScript, LabelsMarkersAndAnOverlayReachTheFile) {
    writeEmsa("first.msa", "First", 30);
    const auto r = runScript(
        "open first.msa\n"
        // A second spectrum to overlay: a copy in slot 2.
        "call Spectra vurCopySpectrum 1 2\n"
        // An anchored, centred label with a line at channel 30, 1000 above the curve.
        "command 7521 \"Cu L3\" 0 1 1 0 1000 30\n"
        // A label typed in the dialog.
        "command 7521\n"
        "type 200 \"typed here\"\n"
        "render new_label.png \"New Label\"\n"
        "press 1\n"
        "answer ok\n"
        "command 7575\n"
        "command 7526\n"
        "render overlays.png \"Overlays\"\n"
        "press 1202\n"
        "press 1\n"
        "save labelled.ovs\n"
        "answer no\n"  // the copy in slot 2 is not kept
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 7526: carried out (result 1)"), std::string::npos) << r.out;

    start();
    ASSERT_TRUE(load(vurReadNativeFile, (dir / "labelled.ovs").string(), 1)) << r.out;
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.labels.size(), 2u) << r.out;
    EXPECT_STREQ(s.labels[0].text, "Cu L3");
    EXPECT_EQ(s.labels[0].flags, SPCLABEL_CENTRED | SPCLABEL_LINE);
    EXPECT_EQ(s.labels[0].anchor, 30);
    EXPECT_EQ(s.labels[0].yPosition, 1000);
    EXPECT_STREQ(s.labels[1].text, "typed here");
    EXPECT_EQ(s.labels[1].flags, SPCLABEL_ABSOLUTE | SPCLABEL_CENTRED);
    ASSERT_EQ(s.markers.size(), 1u);
    EXPECT_EQ(s.markers[0].channel, 63) << "the middle of channels 0 to 127";
    EXPECT_EQ(s.markers[0].x, 126.0);
    EXPECT_EQ(s.markers[0].factor, 2.0);

    // The dialogs as shown: the typed text in the label dialog's field, the
    // overlay dialog listing the copy as its candidate.
    for (const char* png : {"new_label.png", "overlays.png"}) {
        const auto seen = orvtest::runTool(orvtest::kPython, {"-c",
                                                              "import sys\nfrom PIL import Image\n"
                                                              "im = Image.open(sys.argv[1]).convert('L')\n"
                                                              "print(im.size[0] > 200, min(im.getdata()) < 60)\n",
                                                              (dir / png).string()});
        EXPECT_EQ(seen.out, "True True\n") << png << seen.err;
    }
}
