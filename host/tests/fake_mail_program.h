#pragma once
// A stand-in for the user's mail program (xdg-email), for the tests of
// File > Send Files: it keeps its arguments, one a line, in
// dir/arguments.txt and copies the attached files into dir/mailed.
#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"

namespace hosttest {

// Writes the stand-in into dir/bin; that folder, to go first on PATH.
inline std::filesystem::path fakeMailProgram(const std::filesystem::path& dir) {
    const std::filesystem::path bin = dir / "bin", mailed = dir / "mailed";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(mailed);
    orvtest::writeFile(bin / "xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "arguments.txt").string() +
                                              "'\nwhile [ $# -gt 1 ]; do [ \"$1\" = --attach ] && cp \"$2\" '" +
                                              mailed.string() + "'; shift; done\n");
    std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
    return bin;
}

}  // namespace hosttest
