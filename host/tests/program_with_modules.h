#pragma once
// A program folder of the test's own: the program and the given test
// modules as files, every other library as a link (modules are files, not
// links). Made once per test.
#include <filesystem>
#include <initializer_list>
#include <string>

#include <orvtest/orvtest.h>

inline std::filesystem::path programWithModules(std::initializer_list<const char*> modules) {
    namespace fs = std::filesystem;
    const fs::path folder = orvtest::tempDir() / "program";
    if (fs::exists(folder / "orvantix")) return folder;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(orvtest::binDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), folder / name);
    }
    fs::copy_file(orvtest::binDir() / "orvantix", folder / "orvantix");
    for (const char* module : modules) fs::copy_file(orvtest::binDir() / "testmodules" / module, folder / module);
    return folder;
}
