/*
 * Keeps the files a fuzz run needs in one folder per process. The first call of scratchFolder,
 * direct or through writeScratchFile, creates it, sets ORVANTIX_HOME and registers the removal at
 * exit, so that call must precede code that relies on the variable. A separate helper splits
 * string lists.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace orvfuzz {

namespace {

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
}

std::string makeScratchFolder() {
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec)
                                 ? std::string("/dev/shm")
                                 : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/orvantix-fuzz-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    const std::string home = pattern + "/home";
    std::filesystem::create_directory(home);
    setenv("ORVANTIX_HOME", home.c_str(), 1);
    std::atexit(removeScratchFolder);
    return pattern;
}

}  // namespace

const std::string& scratchFolder() {
    // Never destroyed: the exit handler that removes the folder needs it.
    static const std::string* folder = new std::string(makeScratchFolder());
    return *folder;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so the check below also catches a late write error.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::vector<std::string> namesOfList(const char* list, size_t length, size_t most) {
    std::vector<std::string> names;
    // With "a\0b\0\0" and length 4, p starts at 0, then 2, and stops at 4; length bounds only
    // where a name starts, so the last one needs its own zero.
    for (const char* p = list; p < list + length && *p && names.size() < most; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

}  // namespace orvfuzz
