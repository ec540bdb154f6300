#pragma once
// 32-bit little-endian words of the library's settings files, read and
// written through the utility library's file layer.
#include <zylutil/file_layer.h>

#include <cstdint>

#include "little_endian.h"

namespace pixutil {

// False (value untouched) for a short read.
inline bool readFileWord(int file, uint32_t* value)
{
    uint8_t bytes[4];
    if (file_hread(file, bytes, 4) != 4) return false;
    *value = uint32_t(littleEndian(bytes, 4));
    return true;
}

inline bool writeFileWord(int file, uint32_t value)
{
    uint8_t bytes[4];
    putLittleEndian(bytes, value, 4);
    return file_hwrite(file, bytes, 4) == 4;
}

}  // namespace pixutil
