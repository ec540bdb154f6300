// VerQueryValue on version blocks as files hold them, in both layouts (the
// wide one of 32-bit files, the narrow one of 16-bit files and of the blocks
// GetFileVersionInfo hands out), with any query path. The input is the path,
// a zero byte, and the block; the block is given at least the size its root
// names, as the function's callers guarantee.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!zero || data + size - zero < 3) return 0;
    const std::string path(reinterpret_cast<const char*>(data), size_t(zero - data));
    std::vector<uint8_t> block(zero + 1, data + size);
    const size_t rootLength = size_t(block[0] | (block[1] << 8));
    block.resize(std::max(block.size(), rootLength));

    for (const char* query : {path.c_str(), "\\", "\\VarFileInfo\\Translation", "\\StringFileInfo"}) {
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValue(block.data(), query, &value, &length) && length > 0) {
            // The answer lies inside the block, or is a text of the given length.
            volatile uint8_t last = static_cast<const uint8_t*>(value)[length - 1];
            (void)last;
        }
    }
    return 0;
}
