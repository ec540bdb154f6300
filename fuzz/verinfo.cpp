// The version tool on a file: the version resource of an ELF or PE file
// through the system's version functions, the LE header of a virtual device
// driver (".vxd") or the header of a tool file (".zxt"). The first byte
// chooses the file's extension; the rest is the file. The report goes to
// /dev/null.
#include "verinfo.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kExtensions[] = {".dll", ".vxd", ".zxt", ".so"};
    if (size < 1) return 0;
    const std::string name = std::string("input") + kExtensions[data[0] % 4];
    std::string path = orvfuzz::writeScratchFile(name, data + 1, size - 1);
    char program[] = "verinfo";
    char verbose[] = "/Verbose";
    char* argv[] = {program, path.data(), verbose, nullptr};
    verinfoMain(3, argv);
    std::fflush(stdout);
    return 0;
}
