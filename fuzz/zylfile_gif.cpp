// zylfile's own GIF reader, over a memory image: the first image, and all
// images as frames.
#include <kpx/kpx.h>
#include <zylfile.h>
#include <zylutil/file_layer.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fileEnableMessages(FALSE), true);
    (void)quiet;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size + 1);
    if (memory == nullptr)
        return 0;
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    WORD buffer = imgAlloc(1, 1, 1);
    for (int page : {0, -1})
        cvtLoadImageEx(buffer, -1, "fuzz.gif", memory, DWORD(size), page, nullptr, 0);
    imgFree(buffer);
    GlobalFree(memory);
    return 0;
}
