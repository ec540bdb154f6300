// Fuzz target: the current native spectrum file reader on any bytes.
#include "files.h"
#include "spectrum_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spectrum_fuzz::read(&vurReadNativeFile, data, size);
    return 0;
}
