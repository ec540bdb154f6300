// Fuzz target: the reader of table files (".zfs").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../platform/zylsheet/src/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zylsheet::TableFile table;
    zylsheet::readTableFile(std::string_view(reinterpret_cast<const char*>(data), size), table);
    return 0;
}
