// The mount table the file chooser reads its volumes from: any bytes must
// read without fault, and every entry kept has an absolute mount point
// free of NULs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "afx/file_places.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string table(reinterpret_cast<const char*>(data), size);
    for (const AfxMountEntry& e : AfxParseMountTable(table)) {
        if (e.mountPoint.empty() || e.mountPoint[0] != '/' || e.mountPoint.find('\0') != std::string::npos) std::abort();
        AfxIsFileVolume(e);
    }
    return 0;
}
