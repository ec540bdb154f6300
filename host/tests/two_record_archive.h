#pragma once
// An image database for the tests of the archive window: "lab.oar" in a
// folder, made by the workbench off screen with two images that Pillow
// wrote filed as its records "Grey ramp" (a 160 x 120 grey ramp) and "Red
// square" (90 x 90).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive_by_script.h"
#include "orvtest/orvtest.h"

namespace hosttest {

inline void makeTwoRecordArchive(const std::filesystem::path& dir) {
    // New archives take their image directory as it is given.
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    const auto pictures =
        orvtest::runTool(orvtest::kPython,
                         {"-c",
                          "import sys\nfrom PIL import Image\n"
                          "Image.linear_gradient('L').resize((160, 120)).save(sys.argv[1] + '/ramp.tif')\n"
                          "Image.new('RGB', (90, 90), (220, 30, 30)).save(sys.argv[1] + '/red.png')\n",
                          dir.string()});
    ASSERT_EQ(pictures.exitCode, 0) << pictures.err;
    makeArchive(dir,
                archiveScript("lab", dir.string(), (dir / "images").string(),
                              {{"ramp.tif", "Grey ramp"}, {"red.png", "Red square"}}),
                dir / "lab.oar");
}

}  // namespace hosttest
