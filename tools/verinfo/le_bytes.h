#pragma once
// Little-endian fields of file headers, read byte by byte.
#include "win/types.h"

inline WORD readWord(const unsigned char* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD readDword(const unsigned char* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
