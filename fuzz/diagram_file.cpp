// Fuzz target: the reader of diagram files.
#include <cstddef>
#include <cstdint>

#include "../diagram/src/file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dgm::DiagramFile file;
    dgm::readDiagramFile(data, size, file);
    return 0;
}
