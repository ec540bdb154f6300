// The threshold sheet's profile record, read back by crudini and decoded in
// Python.
#include "sheet_settings.h"

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Saves a settings record through the C++ code and has crudini and Python read it back, so the
// stored bytes are checked without the C++ loader. The Python snippet wants 15 bytes of hex: 14 of
// little-endian fields, then their sum modulo 256.
const char* kDecode = R"(
import struct, sys
text = sys.stdin.read().strip()
data = bytes.fromhex(text)
assert len(data) == 15, len(data)
assert sum(data[:14]) % 256 == data[14], 'checksum'
print(*struct.unpack('<hhhhbBBBBB', data[:14]))
)";

TEST(SheetSettings, DefaultsAndTheStoredRecord)
{
    // Expects the defaults, so no record may be stored before this load.
    imgproc::MULTTHR_SETTINGS s = imgproc::loadSheetSettings();
    EXPECT_EQ(s.left, 32766);
    EXPECT_EQ(s.verticalScale, 10000);
    EXPECT_EQ(s.displayMode, 1);
    EXPECT_EQ(s.zoom, 0);

    s.left = -12;
    s.top = 300;
    s.horizontal = 2500;
    s.firstPage = -1;
    s.zoom = 2;
    s.phase = 3;
    s.histogramMode = 1;
    s.smoothing = 5;
    ASSERT_TRUE(imgproc::saveSheetSettings(s));
    std::string profile = appGetUserProfile();
    orvtest::ToolResult hex = orvtest::runTool("crudini", {"--get", profile, "Dialog-Settings", "Mult-Threshold"});
    ASSERT_EQ(hex.exitCode, 0) << hex.err;
    orvtest::ToolResult decoded = orvtest::runTool(orvtest::kPython, {"-c", kDecode}, hex.out);
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    // The untouched vertical scale stays 10000. These fields' bytes add up to 1071, so the
    // checksum byte is 47.
    EXPECT_EQ(decoded.out, "-12 300 10000 2500 -1 2 3 1 1 5\n");
    imgproc::MULTTHR_SETTINGS back = imgproc::loadSheetSettings();
    EXPECT_EQ(back.left, -12);
    EXPECT_EQ(back.smoothing, 5);
}

}  // namespace
