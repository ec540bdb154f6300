// text/uri-list from drag and drop: any bytes must read without fault, and
// every path taken must be absolute and free of NULs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/uri_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string list(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : winLocalPathsOfUriList(list))
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) std::abort();
    return 0;
}
