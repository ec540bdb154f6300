// Packed DIBs (from the clipboard, files, other programs) read into an image
// buffer, and what the engine makes of them again.
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <win/kernel.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
    if (dib == nullptr)
        return 0;
    if (size > 0)
        std::memcpy(GlobalLock(dib), data, size);
    GlobalUnlock(dib);
    BYTE lut[768];
    dibGetLUT(dib, lut);
    if (HGLOBAL grey = dibConvertToGrayScale(dib))
        GlobalFree(grey);
    if (bmpFromDIB(1, dib, 2)) {
        if (HGLOBAL back = bmpToDIB(1))
            GlobalFree(back);
    }
    GlobalFree(dib);
    imgFree(1);
    return 0;
}
