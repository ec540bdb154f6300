#pragma once
// Running numpy (Debian's Python) on an image's pixels.
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kpxtest {

// Writes the pixels to "in.bin", runs a numpy script on them and returns
// the bytes it wrote to "out.bin".
inline std::vector<uint8_t> numpy(const std::vector<uint8_t>& pixels, const std::string& script,
                                  const std::vector<std::string>& args)
{
    orvtest::writeFile(orvtest::tempDir() / "in.bin", std::string(pixels.begin(), pixels.end()));
    std::vector<std::string> all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    auto result = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(0, result.exitCode) << result.err;
    std::string out = orvtest::readFile(orvtest::tempDir() / "out.bin");
    return std::vector<uint8_t>(out.begin(), out.end());
}

// The image of in.bin as numpy sees it: (height, width) for grey, with a
// channel axis (B, G, R) for colour. argv: width height dtype channels.
inline constexpr const char* kLoad = R"(
import sys, numpy as np
w, h, dtype, ch = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
a = np.fromfile('in.bin', dtype=np.dtype(dtype).newbyteorder('<'))
a = a.reshape((h, w, ch)) if ch > 1 else a.reshape((h, w))
)";

}  // namespace kpxtest
