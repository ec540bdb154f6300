// Scaling a spectrum through the whole workbench: the scale dialog typed
// and confirmed, the stored view put back through the module's exports,
// the zoom and logarithm commands; each view saved as a native spectrum
// file whose view fields Python's struct reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "emsa_spectrum.h"
#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

// first, last, count, y minimum, y maximum and log mode of a native file's view.
const char* kReadView =
    "import struct, sys\n"
    "b = open(sys.argv[1], 'rb').read()\n"
    "first, last, count = struct.unpack_from('<iiI', b, 744)\n"
    "low, high = struct.unpack_from('<dd', b, 756)\n"
    "(log,) = struct.unpack_from('<H', b, 772)\n"
    "print(first, last, count, '%g' % low, '%g' % high, log)\n";

class SpectrumScalingScript : public hosttest::ScriptTest {
protected:
    std::string view(const std::string& file) const {
        const auto r = orvtest::runTool(orvtest::kPython, {"-c", kReadView, (dir / file).string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
};

}  // namespace

TEST_F(SpectrumScalingScript, ScaleDialogStoredViewAndZoomCommands) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");  // 64 channels of 10 eV
    const std::string d = dir.string() + "/";
    const auto r = run("open " + d + "copper.msa\n"
                       "command 7573\n"
                       "render " + d + "scale.png Scale\n"
                       "type 2200 100\n"
                       "type 2201 400\n"
                       "type 2203 10\n"
                       "type 2202 90\n"
                       "press 1\n"
                       "save " + d + "scaled.ovs\n"
                       "call Spectra vurStoreView 0\n"
                       "command 7507\n"
                       "command 7500\n"
                       "command 7509\n"
                       "save " + d + "zoomed.ovs\n"
                       "call Spectra vurRestoreView 0\n"
                       "save " + d + "restored.ovs\n"
                       "call Spectra vurResetView 0\n"
                       "call Spectra vurRestoreView 21\n"
                       "save " + d + "reset.ovs\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call vurStoreView = 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call vurRestoreView = 0"), std::string::npos) << "slot 21 is beyond the table\n" << r.out;
    EXPECT_EQ(view("scaled.ovs"), "10 40 31 10 90 0\n") << "the typed x range in channels, the y range";
    const std::string zoomed = view("zoomed.ovs");
    EXPECT_EQ(zoomed.substr(0, 8), "0 60 61 ") << "full view, then 5 % fewer channels";
    EXPECT_EQ(zoomed.substr(zoomed.size() - 2), "2\n") << "logarithmic y";
    EXPECT_EQ(view("restored.ovs"), "10 40 31 10 90 0\n") << "the stored view back, log mode with it";
    EXPECT_EQ(view("reset.ovs").substr(0, 8), "0 63 64 ") << "all channels";
    EXPECT_TRUE(std::filesystem::exists(dir / "scale.png"));
}
