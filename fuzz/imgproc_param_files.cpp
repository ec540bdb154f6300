// The threshold library's parameter-file readers: grey and colour threshold
// sets and automatic-threshold sets. The first byte chooses the kind, the
// rest is the file's text.
#include <imgproc/auto_thresholds.h>
#include <imgproc/thresholds.h>
#include <zylutil/param_files.h>

#include "fuzz_support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    static const char* const kNames[] = {"set.TH1", "set.TH3", "set.ATH"};
    std::string path = orvfuzz::writeScratchFile(kNames[kind], data + 1, size - 1);
    if (kind == 2) {
        ATHR_PARAM* p = athrLoad(path.c_str(), 0);
        athrDestroy(&p);
        return 0;
    }
    UINT channels = kind == 0 ? 1 : 3;
    HTHRESHOLD h = cthrLoad(path.c_str(), channels, 0, nullptr);
    if (h != nullptr) {
        // What was read can be written again and applied.
        cthrSave(h, path.c_str(), 0, nullptr);
        char name[32];
        double low[3], high[3];
        UINT phases = 0;
        cthrGetInfo(h, &phases, nullptr, name, sizeof name, nullptr, nullptr);
        for (UINT p = 0; p < phases && p < 4; ++p)
            cthrGetPhase(h, p, low, high, channels, nullptr, name, sizeof name);
    }
    cthrDestroy(&h);
    return 0;
}
