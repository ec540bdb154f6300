#pragma once
// libtiff over memory: reading a TIFF held in memory and writing one into a
// growing buffer, with libtiff's messages kept quiet (callers report the
// failure) and its single allocations bounded by the kit's memory limit.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct tiff TIFF;

namespace imgkit {

// Opens `data` for reading; null when libtiff does not accept it. The data
// must outlive the handle.
TIFF* tiffOpenMemory(const uint8_t* data, size_t size);
// Opens a new TIFF that writes into `out` (which must outlive the handle);
// `bigEndian` chooses the byte order.
TIFF* tiffCreateMemory(std::vector<uint8_t>& out, bool bigEndian = false);
// Closes a handle of tiffOpenMemory or tiffCreateMemory (the written data
// are complete in `out` after it).
void tiffCloseMemory(TIFF* tiff);
// Opens a file with the same quiet handlers and limits ("r", "w", "a").
TIFF* tiffOpenFile(const char* path, const char* mode);

}  // namespace imgkit
