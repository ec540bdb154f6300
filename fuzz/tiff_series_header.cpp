// The TIFF image series writer's look at an existing header file: the
// fuzzer's bytes as "series.tfs" beside a frame file "series1.tif". Opening
// the series must remove both exactly when the bytes begin with the header
// line, and otherwise leave both as they were and refuse.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "mfh_writer.h"
#include "tiff_series_writer.h"

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string header = orvfuzz::writeScratchFile("series.tfs", data, size);
    const uint8_t frameBytes[] = {'f', 'r', 'a', 'm', 'e'};
    const std::string frame = orvfuzz::writeScratchFile("series1.tif", frameBytes, sizeof frameBytes);
    // Without the library's texts every input would be refused untested.
    require(tfsHeaderLine().size() == 26);
    const bool isSeries = tfsBeginsWithHeaderLine(reinterpret_cast<const char*>(data), size);

    const std::unique_ptr<CMfhWriter> writer(mfhNewTiffSeriesWriter());
    const BOOL opened = writer->Open(header.c_str(), 0, 0, 0, 0);
    require(bool(opened) == isSeries);
    if (isSeries) {
        require(!std::filesystem::exists(frame) && contentOf(header) == tfsHeaderLine());
    } else {
        require(contentOf(frame) == "frame");
        require(contentOf(header) == std::string(reinterpret_cast<const char*>(data), size));
    }
    writer->Finish();
    std::filesystem::remove(header);
    std::filesystem::remove(frame);
    return 0;
}
