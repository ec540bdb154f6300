// Fuzz target: the EMSA/MAS spectrum file reader on any bytes.
#include "files.h"
#include "spectrum_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spectrum_fuzz::read(&vurReadEmsaFile, data, size);
    return 0;
}
