// Option files of the pattern search (".pat") as the search reads them. A
// refused file leaves the record as it was; a file that is read holds
// values within the dialog's ranges and writes back to the same bytes (but
// for the load flag, and the regions when the file does not keep them).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pattern_search_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tagBMPX_SEARCHOPTIONS options;
    bmpxInitSearchPatternOptions(&options);
    options.rcReference = RECT{1, 2, 3, 4};
    const tagBMPX_SEARCHOPTIONS before = options;
    if (pixutil::decodeSearchOptionsFile(data, size, &options) < 0) {
        if (std::memcmp(&before, &options, sizeof options) != 0) std::abort();
        return 0;
    }
    if (options.nStep < 1 || options.nStep > 7 || !(options.dZoom > 0 && options.dZoom <= 1) ||
        !(options.dCut >= -1 && options.dCut <= 1))
        std::abort();
    uint8_t written[BMPX_SEARCHOPT_FILE_BYTES], expected[BMPX_SEARCHOPT_FILE_BYTES];
    pixutil::encodeSearchOptionsFile(options, written);
    std::memcpy(expected, data, sizeof expected);
    expected[5] &= uint8_t(~(BMPX_SEARCH_LOADFILE >> 8));
    if (!(options.dwFlags & BMPX_SEARCH_ROIS)) std::memset(expected + 28, 0, 32);
    if (std::memcmp(written, expected, sizeof written) != 0) std::abort();
    return 0;
}
