#pragma once
// The fixed numbers and byte order of the compound file format, shared by
// its reader and writer. Every field is little-endian.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compound::format {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
constexpr uint32_t kSectorSize = 512;  // what the writer makes (version 3)
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr size_t kEntrySize = 128;
constexpr size_t kHeaderDifatCount = 109;
// Version 3 keeps a stream's size in 32 bits, of which readers take 31.
constexpr uint64_t kMaxStreamSize = 0x80000000;

// Sector numbers with a meaning of their own.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Offsets of the header's fields.
constexpr size_t kMinorVersion = 0x18, kMajorVersion = 0x1A, kByteOrder = 0x1C, kSectorShift = 0x1E,
                 kMiniSectorShift = 0x20, kDirectorySectorCount = 0x28, kFatSectorCount = 0x2C,
                 kFirstDirectorySector = 0x30, kMiniCutoff = 0x38, kFirstMiniFatSector = 0x3C,
                 kMiniFatSectorCount = 0x40, kFirstDifatSector = 0x44, kDifatSectorCount = 0x48,
                 kHeaderDifat = 0x4C;

// Offsets within a directory entry.
constexpr size_t kEntryName = 0, kEntryNameLength = 0x40, kEntryType = 0x42, kEntryColour = 0x43,
                 kEntryLeft = 0x44, kEntryRight = 0x48, kEntryChild = 0x4C, kEntryStart = 0x74,
                 kEntryStreamSize = 0x78;
constexpr size_t kMaxNameUnits = 31;  // UTF-16 units before the terminating zero

enum EntryType : uint8_t { kEmpty = 0, kStorage = 1, kStream = 2, kRootEntry = 5 };
enum Colour : uint8_t { kRed = 0, kBlack = 1 };

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
inline void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void Put64(uint8_t* p, uint64_t v) { Put32(p, uint32_t(v)), Put32(p + 4, uint32_t(v >> 32)); }

}  // namespace compound::format
