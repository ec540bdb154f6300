// zyltwain's conversion of the DIBs that TWAIN sources deliver into image
// buffers. The first byte chooses whether rows are taken as padded to 4
// bytes; the rest is the DIB.
#include "fuzz_support.h"

#include <kpx/kpx.h>
#include <zyltwain.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class QuietTwain : public CZylTwain {
public:
    int Warning(HWND, UINT, UINT) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool limited = (orvfuzz::limitImageBuffers(64), true);
    (void)limited;
    if (size < 1)
        return 0;
    static QuietTwain* twain = new QuietTwain;  // one connection for the whole run
    // The DIB as a source hands it over: a block of its own size.
    std::vector<uint8_t> dib(data + 1, data + size);
    dib.resize(std::max(dib.size(), sizeof(BITMAPINFOHEADER)));
    WORD buffer = imgAlloc(1, 1, 1);
    twain->DIBtoFB(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), size - 1, buffer, "fuzz",
                   (data[0] & 1) != 0);
    imgFree(buffer);
    return 0;
}
