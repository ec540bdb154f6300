// A structured storage container from outside (a mailed or archived
// report): opened, its root's entries walked and each one extracted into
// a folder of the scratch folder, which is emptied again afterwards.
#include <filesystem>
#include <system_error>

#include "fuzz_support.h"
#include "zylutil/containers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("container.zrc", data, size);
    const std::filesystem::path target = std::filesystem::path(orvfuzz::scratchFolder()) / "unpacked";
    std::error_code error;
    std::filesystem::create_directories(target, error);
    if (HCONTAINER container = ctrOpen(path.c_str())) {
        WIN32_FIND_DATA entry;
        for (BOOL more = ctrGetFirst(container, &entry); more; more = ctrGetNext(container, &entry)) {
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ctrExtractTree(container, target.c_str(), entry.cFileName);
            else
                ctrExtractFile(container, target.c_str(), entry.cFileName);
        }
        ctrClose(container);
    }
    std::filesystem::remove_all(target, error);
    return 0;
}
