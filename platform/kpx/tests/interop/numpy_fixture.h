#pragma once
// Running numpy (Debian's Python) on an image's pixels.
#include "python_reference.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kpxtest {

// Writes the pixels to "in.bin", runs a numpy script on them and returns
// the bytes it wrote to "out.bin".
inline std::vector<uint8_t> numpy(const std::vector<uint8_t>& pixels, const std::string& script,
                                  const std::vector<std::string>& args)
{
    return pythonReference({{"in.bin", pixels}}, script, args);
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
