// The mount tables the file chooser reads its volumes from and the drive
// type reads mounts from: any bytes must read without fault, and every
// volume kept has an absolute mount point free of NULs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "afx/file_places.h"
#include "win/mount_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string table(reinterpret_cast<const char*>(data), size);
    for (const AfxMountEntry& e : AfxParseMountTable(table)) {
        if (e.mountPoint.empty() || e.mountPoint[0] != '/' || e.mountPoint.find('\0') != std::string::npos) std::abort();
        AfxIsFileVolume(e);
    }
    orv_win_detail::parseMountInfo(table);
    return 0;
}
