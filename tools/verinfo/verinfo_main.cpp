#include "verinfo.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kFailed = -1;

// The program's own file, whose version heads every report. Programs carry
// no extension on this system, so the path is taken as it is.
std::string ownPath() {
    char path[4096] = "";
    GetModuleFileName(nullptr, path, sizeof path);
    return path;
}

// The argument as an absolute, normalised path; the argument itself when it
// cannot be made one (it then fails to open).
std::string fullPathOf(const char* argument) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(argument, ignored);
    return full.empty() ? std::string(argument) : full.lexically_normal().string();
}

}  // namespace

int verinfoMain(int argc, char** argv) {
    const std::string own = ownPath();
    if (argc < 2) {
        std::printf("Usage: %s <filename> [/Verbose]\n", own.c_str());
        return 0;
    }
    const char* argument = argv[1];
    const std::string full = fullPathOf(argument);

    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT)
            std::printf("File '%s' does not exist.\n", argument);
        else
            std::printf("Cannot access file '%s'.\n", argument);
        return kFailed;
    }
    if (std::fclose(file) != 0) {
        std::printf("Cannot close file '%s'.\n", argument);
        return kFailed;
    }

    if (PrintToolVersion(full.c_str())) return 0;
    const bool verbose = argc > 2;
    return PrintVersionReport(own, full, argument, verbose) ? 0 : kFailed;
}
