#pragma once
// Movies read back by the outside movie tools: ffprobe's view of the
// stream and format, and ffmpeg's decoded frames.
#include <orvtest/orvtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace avitest {

// ffprobe's key=value lines of the first video stream and of the format
// (tags as "TAG:name").
inline std::map<std::string, std::string> probe(const std::string& path) {
    std::map<std::string, std::string> values;
    const orvtest::ToolResult r =
        orvtest::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_streams",
                                     "-show_format", "-of", "default=noprint_wrappers=1", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t start = 0;
    while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        if (end == std::string::npos) end = r.out.size();
        const std::string line = r.out.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

// The decoded frames as rows of pixels, top row first, in `pixelFormat`
// ("gray" or "bgr24").
inline std::vector<unsigned char> decode(const std::string& path, const std::string& pixelFormat) {
    const orvtest::ToolResult r = orvtest::runTool(
        "ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", pixelFormat, "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return std::vector<unsigned char>(r.out.begin(), r.out.end());
}

// Grey frames (through their colour table): one byte a pixel.
inline std::vector<unsigned char> decodeGrey(const std::string& path) {
    const std::vector<unsigned char> colour = decode(path, "bgr24");
    std::vector<unsigned char> grey;
    for (size_t i = 0; i + 2 < colour.size(); i += 3) grey.push_back(colour[i]);
    return grey;
}

// Peak signal-to-noise ratio of two equal-length byte sequences.
inline double psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

}  // namespace avitest
