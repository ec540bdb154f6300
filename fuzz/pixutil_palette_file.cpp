// The RIFF palette decoder on whole files: a refused file leaves the
// table as it was, a taken one has every reserved byte 0.
#include <pixutil/palette_files.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The exact bytes in a block of their own, so that reading past them is seen.
    const std::vector<uint8_t> file(data, data + size);
    RGBQUAD table[256];
    std::memset(table, 0xA5, sizeof table);
    const int decoded = palDecodeFile(file.data(), size > INT_MAX ? -1 : int(size), table);
    for (const RGBQUAD& entry : table) {
        if (!decoded && (entry.rgbBlue != 0xA5 || entry.rgbReserved != 0xA5)) std::abort();
        if (decoded && entry.rgbReserved != 0) std::abort();
    }
    return 0;
}
