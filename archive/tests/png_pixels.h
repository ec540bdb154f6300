#pragma once
// Pixels of a PNG file read back with Pillow.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace arctest {

// The colours at the points, as 0x00BBGGRR like a COLORREF.
inline std::vector<COLORREF> pngPixels(const std::string& png, const std::vector<POINT>& at) {
    std::string script = "from PIL import Image\nimage = Image.open('" + png + "').convert('RGB')\n";
    for (const POINT& p : at)
        script += "r, g, b = image.getpixel((" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                  "))\nprint(r | g << 8 | b << 16)\n";
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", script});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<COLORREF> colours;
    for (COLORREF c; lines >> c;) colours.push_back(c);
    return colours;
}

}  // namespace arctest
