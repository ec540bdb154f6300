// The filters' and the gamma correction's parameter-file readers, and their
// execute entries on what was read (records from files are untrusted). The
// first byte chooses the kind (rank, sigma, DCE, separator, grey gamma,
// colour gamma), the rest is the file's text.
#include <imgproc/filters.h>
#include <kpx/kpx.h>

#include "fuzz_support.h"

#include <cstdint>
#include <string>

namespace {

// A small grey and a small colour image, made once.
WORD testImage(int bytes)
{
    WORD image = imgAlloc(9, 7, bytes);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            bmpWritePixel(image, x, y, DWORD((x * 37 + y * 91) * 0x010203), 1);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const WORD grey = testImage(1);
    static const WORD colour = testImage(3);
    static const WORD out = imgAlloc(9, 7, 1);
    const int kind = data[0] % 6;
    static const char* const kNames[] = {"set.RNK", "set.SIG", "set.DCE", "set.Sep", "set.Ga1", "set.Ga3"};
    std::string path = orvfuzz::writeScratchFile(kNames[kind], data + 1, size - 1);
    if (kind == 4) {
        gamma_Execute(grey, out, path.c_str(), 0);
        return 0;
    }
    if (kind == 5) {
        gamma_ExecuteRGB(colour, colour, path.c_str(), 0);
        return 0;
    }
    static void (*const kSet[])(MILLFN_DESC*) = {millfnSetRank, millfnSetSigma, millfnSetDCE, millfnSetSeparator};
    MILLFN_DESC desc;
    kSet[kind](&desc);
    void* record = desc.load(path.c_str());
    if (record != nullptr)
        desc.execute(grey, out, record, 0);
    desc.free(&record);
    return 0;
}
