// The RIFF palette decoder.
#include <pixutil/palette_files.h>

#include <cstring>

#include "little_endian.h"

namespace palette_decode_local {

constexpr int kEntries = 256;
constexpr int kSmallest = 1048, kLargest = 1050;
constexpr int kFirstEntry = 24;
constexpr WORD kVersion = 0x0300;

bool tagAt(const BYTE* data, int offset, const char* tag) { return std::memcmp(data + offset, tag, 4) == 0; }

}  // namespace palette_decode_local

extern "C" int palDecodeFile(const BYTE* data, int size, RGBQUAD* table) {
    using namespace palette_decode_local;
    using pixutil::littleEndian;
    if (!data || !table || size < kSmallest || size > kLargest) return 0;
    // Only a palette may fill the table: a file of the right length with
    // another header is some other file.
    if (!tagAt(data, 0, "RIFF") || !tagAt(data, 8, "PAL ") || !tagAt(data, 12, "data") ||
        littleEndian(data + 20, 2) != kVersion || littleEndian(data + 22, 2) != kEntries)
        return 0;
    for (int i = 0; i < kEntries; ++i) {
        const BYTE* entry = data + kFirstEntry + 4 * i;
        table[i] = RGBQUAD{entry[2], entry[1], entry[0], 0};
    }
    return 1;
}
