// The resource compiler's script reader: the preprocessor, the statements
// of every resource kind and the .res writer. The input is the script, and
// after its first zero byte the content of the data file "data" that the
// script may name (as a bitmap, icon, cursor or raw data); the fixtures'
// bitmap, icon and cursor files lie beside it too.
#include "parser.h"
#include "res_writer.h"
#include "source.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder = orvfuzz::scratchFolder();
    for (const char* name : {"tiny.bmp", "two.ico", "arrow.cur"})
        std::filesystem::copy_file(std::filesystem::path(ORVFUZZ_RC_DATA_DIR) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t scriptSize = zero ? size_t(zero - data) : size;
    const std::string script = orvfuzz::writeScratchFile("script.rc", data, scriptSize);
    orvfuzz::writeScratchFile("data", zero ? zero + 1 : data + size, zero ? size - scriptSize - 1 : 0);

    const std::vector<std::string> includeDirs = {orvfuzz::scratchFolder(), ORVFUZZ_RC_INCLUDE_DIR};
    try {
        orvrc::Source source(includeDirs);
        source.define("RC_INVOKED", "1");
        orvrc::Parser parser(source.read(script), includeDirs);
        orvrc::writeRes(parser.compile());
    } catch (const std::runtime_error&) {
        // A script with a fault: the compiler names it and stops.
    }
    return 0;
}
