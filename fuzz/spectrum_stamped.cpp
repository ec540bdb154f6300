// Fuzz target: the stamped spectrum file reader (binary and text form) on any bytes.
#include "files.h"
#include "spectrum_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spectrum_fuzz::read(&vurReadStampedFile, data, size);
    return 0;
}
