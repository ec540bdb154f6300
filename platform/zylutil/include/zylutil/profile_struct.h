#pragma once
// Binary records in the profiles, stored as Windows stores profile
// structures: the bytes in upper-case hex followed by a checksum byte (the
// sum of the bytes modulo 256).
#include "zylutil/profile.h"

extern "C" {

// Reads a record of exactly `size` bytes (1 to 4096); FALSE, and the record
// untouched, when the key is missing, holds another length, is not hex or
// its checksum does not match.
BOOL appGetProfileStruct(LPCSTR section, LPCSTR key, void* data, UINT size, LPCSTR profile, HINSTANCE reserved);
BOOL appWriteProfileStruct(LPCSTR section, LPCSTR key, const void* data, UINT size, LPCSTR profile,
                           HINSTANCE reserved);

}  // extern "C"

inline BOOL appGetProfileStruct(LPCSTR section, LPCSTR key, void* data, UINT size, int selector,
                                HINSTANCE reserved = nullptr) {
    return appGetProfileStruct(section, key, data, size, appProfileSelector(selector), reserved);
}
inline BOOL appWriteProfileStruct(LPCSTR section, LPCSTR key, const void* data, UINT size, int selector,
                                  HINSTANCE reserved = nullptr) {
    return appWriteProfileStruct(section, key, data, size, appProfileSelector(selector), reserved);
}
