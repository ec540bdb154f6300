// The report's picture functions on picture blocks as page files and
// other programs may hand them over: the block is the input bytes. Turning
// and mirroring refuse damaged pictures with a report error; reducing,
// 8-bit copies and drawing give nothing for them; nothing is read beyond
// the block.
#include "picture_blocks.h"
#include "report_errors.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

void drawn(HGLOBAL block)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT destination{0, 0, 15, 15};
    const RECT shown{-8, -8, 15, 15};
    repDrawDIB(block, dc, &destination, TRUE, &shown);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) return 0;
    if (size > 0) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
    for (int step = 0; step < 3; ++step) {
        try {
            HGLOBAL made = step == 0 ? repRotateDIB(block, 900) : step == 1 ? repRotateDIB(block, 1800) : repMirrorDIB(block, TRUE);
            GlobalFree(made);
        } catch (CZylException* e) {
            e->Delete();
        }
    }
    GlobalFree(repReduceDIB(block));
    BOOL isNew = FALSE;
    HGLOBAL eight = repDIBTo8Bit(block, 8, 8, FALSE, &isNew);
    if (isNew) GlobalFree(eight);
    drawn(block);
    GlobalFree(block);
    return 0;
}
