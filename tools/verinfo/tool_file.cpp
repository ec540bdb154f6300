// The system's tool files (".zxt") carry their version in a 44-byte header
// of their own instead of a version resource.
#include "le_bytes.h"
#include "verinfo.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 44;
constexpr size_t kMagicOffset = 2;              // "ZYL" and 0xFF
constexpr size_t kHeaderVersionOffset = 6;
constexpr size_t kVersionHighOffset = 32;       // first and second part
constexpr size_t kVersionLowOffset = 36;        // third and fourth part
constexpr WORD kMinimumHeaderVersion = 7;
const unsigned char kMagic[] = {'Z', 'Y', 'L', 0xFF};

bool isToolHeader(const unsigned char* header) {
    return std::memcmp(header + kMagicOffset, kMagic, sizeof kMagic) == 0 &&
           readWord(header + kHeaderVersionOffset) >= kMinimumHeaderVersion;
}

}  // namespace

BOOL PrintToolVersion(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return FALSE;
    unsigned char header[kHeaderSize];
    BOOL printed = FALSE;
    if (HasExtension(path, ".zxt") && std::fread(header, 1, kHeaderSize, file) == kHeaderSize &&
        isToolHeader(header)) {
        const DWORD high = readDword(header + kVersionHighOffset);
        const DWORD low = readDword(header + kVersionLowOffset);
        std::printf("ToolVersion: %u.%u.%u.%u\n", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
        printed = TRUE;
    }
    std::fclose(file);
    return printed;
}
