// The base library's reader of the workbench's TIFF files (every page as a
// frame, the private properties tag), over a file image in memory.
#include <kpx/kpx.h>
#include <zylbase/image_files.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WORD buffer = imgAlloc(1, 1, 1);
    imgLoadTIFFromMemory(buffer, data, DWORD(size));
    imgLoadFirstFrameTIF(buffer, nullptr, data, DWORD(size), 1, 0);
    imgFree(buffer);
    return 0;
}
