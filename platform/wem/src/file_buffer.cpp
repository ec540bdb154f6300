// A whole file read into a storage block.
#include <cstdio>
#include <memory>

#include "wem_storage.h"

// The old storage is released before anything can fail, so a failure past the null check leaves
// the block empty rather than with stale bytes.
extern "C" DWORD WEM_LoadFileToBuffer(LPCSTR path, DWORD /*flags*/, WEM_STORAGE* block) {
    if (block == nullptr) return WEM_FILE_ERROR;
    WEM_FreeStorage(block);
    if (path == nullptr) return WEM_FILE_ERROR;
    // The deleter closes the file on each of the returns below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return WEM_FILE_ERROR;
    const long length = std::ftell(file.get());
    if (length < 0 || (unsigned long long)(length) > 0xFFFFFFFEull || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return WEM_FILE_ERROR;
    // An empty file also gets storage: `data` is then not null and `used` is 0.
    if (WEM_GetStorage(block, DWORD(length), 1, 0) != WEM_OK) return WEM_NO_MEMORY;
    if (length > 0 && std::fread(block->data, 1, size_t(length), file.get()) != size_t(length)) {
        WEM_FreeStorage(block);
        return WEM_FILE_ERROR;
    }
    // Set last, because WEM_GetStorage leaves `used` at 0.
    block->used = DWORD(length);
    return WEM_OK;
}
