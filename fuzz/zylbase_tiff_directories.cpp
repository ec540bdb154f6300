// The base library's TIFF directory records, raw tag entries and private
// items, read from a file of the fuzzer's bytes.
#include "fuzz_support.h"

#include <zylbase/multi_files.h>
#include <zylbase/tiff_directories.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("directories.tif", data, size);
    DWORD count = 0;
    tagMTIFIFD* directories = mtifGetIFDList(path.c_str(), &count);
    if (!directories) return 0;
    DWORD pages = 0;
    const int stream = tifOpenReadFile(path.c_str(), &pages);
    if (stream >= 0) {
        for (DWORD d = 0; d < count && d < 4; ++d) {
            BYTE* entries = tifGetTagList(stream, pages, &directories[d]);
            if (!entries) continue;
            for (DWORD i = 0; i < directories[d].dwTagCount; ++i) {
                DWORD items = 0;
                mtifFreeItems(mtifGetTagItems(stream, entries + 12 * i, &items));
            }
            mtifFreeTagList(entries);
        }
        tifCloseReadFile(stream);
    }
    mtifFreeIFDList(directories);
    return 0;
}
