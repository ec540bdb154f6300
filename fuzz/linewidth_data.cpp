// Line-width data files as the line-width library reads them: the profile
// of the data section (with the calibration's unit), and the rewrite of the
// file that stores a result in one of its sections.
#include <pfw/pfw.h>
#include <win/kernel.h>

#include "fuzz_support.h"

#include <cstdint>
#include <string>

namespace linewidth_data_fuzz {

void freeArray(double* values) {
    if (!values) return;
    HGLOBAL handle = GlobalHandle(values);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

void readProfile(const std::string& path) {
    double* x = nullptr;
    double* y = nullptr;
    uint32_t count = 0;
    int32_t unit = 0, line = 0;
    if (pfwGetData(path.c_str(), &x, &y, &count, &unit, &line) == 0) {
        freeArray(x);
        freeArray(y);
    }
}

}  // namespace linewidth_data_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace linewidth_data_fuzz;
    const std::string path = orvfuzz::writeScratchFile("profile.dat", data, size);
    readProfile(path);
    pfwPrintResult(path.c_str(), "Result", "Width", "12.5");
    pfwPrintResult(path.c_str(), "Data", "Width", "7");
    readProfile(path);
    return 0;
}
