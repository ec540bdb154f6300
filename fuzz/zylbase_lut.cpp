// The base library's colour-table files (".lut").
#include "fuzz_support.h"

#include <zylbase/image_files.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>

// Writes the input to a temporary file and lets imgLoadRGBQuad fill a 256-entry table from it; a
// file not written whole is never loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/zylbase_lut_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    RGBQUAD table[256];
    if (written)
        imgLoadRGBQuad(path, table);
    unlink(path);
    return 0;
}
