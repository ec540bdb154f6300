// The imaging kit's reader of packed DIBs (blocks from database records and
// the clipboard).
#include <imgkit/imgkit.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool limited = (kitSetMemoryLimit(SIZE_T(64) << 20), true);
    (void)limited;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr)
        return 0;
    if (size > 0)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    KITBITMAP bitmap{};
    kitChangeFromDIB(&bitmap, block);  // frees the block
    kitFreeBitmap(&bitmap);
    return 0;
}
