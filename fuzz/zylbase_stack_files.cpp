// The base library's image stack files: the input as a TIFF (a stack
// description in its first page, its pages' sizes) and as a TIFF image
// series header, classified and its first items loaded.
#include "fuzz_support.h"

#include <kpx/kpx.h>
#include <zylbase/multi_files.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void classifyAndLoad(const std::string& path)
{
    tagMUTLCLASSIFY record{};
    record.dwSize = sizeof record;
    if (mutlClassifyFile(path.c_str(), &record))
        mutlFreeDimensionInfos(record.pDimensions);
    WORD buffer = imgAlloc(1, 1, 1);
    for (int index = 0; index < 3; ++index)
        isfLoadImageStackItem(buffer, path.c_str(), index, 0);
    imgFree(buffer);
    DWORD pages = 0;
    const int stream = tifOpenReadFile(path.c_str(), &pages);
    if (stream >= 0) {
        tifIsValidFile(stream);
        tifCloseReadFile(stream);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool limited = (orvfuzz::limitImageBuffers(64), true);
    (void)limited;
    char folder[] = "/tmp/zylbase_stack_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 0;
    for (const char* name : {"/stack.tif", "/stack.tfs"}) {
        const std::string path = std::string(folder) + name;
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(data, 1, size, file) == size;
            std::fclose(file);
            if (written)
                classifyAndLoad(path);
        }
        std::remove(path.c_str());
    }
    rmdir(folder);
    return 0;
}
