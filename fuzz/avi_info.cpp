// AVIFile's reading of an existing movie that INFO chunks are added to.
#include "fuzz_support.h"

#include <avifile.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("movie.avi", data, size);
    PAVIFILE file = nullptr;
    if (AVIFileOpen(&file, path.c_str(), OF_WRITE, nullptr) == AVIERR_OK) {
        const char text[] = "fuzz";
        AVIFileWriteData(file, mmioFOURCC('I', 'C', 'M', 'T'), text, sizeof text);
        AVIFileRelease(file);
    }
    return 0;
}
