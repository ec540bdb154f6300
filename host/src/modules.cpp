/*
 * Finds plug-in modules by the functions their files export, loads them and later lets them report
 * their configuration. The names from findModules go to loadModules, whose handles
 * updateModuleConfigurations then uses. Handles of accepted modules stay loaded; only a module
 * refused by the version check is freed here.
 */
#include "modules.h"

#include <algorithm>
#include <filesystem>

#include "elf_exports.h"
#include "version_check.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char kConfigurationExport[] = "OnUpdateConfiguration";
constexpr const char kVersionExport[] = "RequiredResourceDllVersion";

using RequiredVersionProc = DWORD (*)();
using UpdateConfigurationProc = LRESULT (*)(LPARAM);

// "Archive" for "libArchive.so"; empty for any other file name.
std::string moduleName(const std::string& fileName) {
    const std::string prefix = "lib", suffix = ".so";
    // The length test comes first, so "lib.so" with nothing between prefix and suffix is refused.
    // "libArchive.so" has 13 characters, and the 7 from position 3 are the name.
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
}

}  // namespace

std::vector<std::string> findModules(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        // is_regular_file follows links, so links need the second test to be kept out.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        const std::string name = moduleName(entry.path().filename().string());
        if (name.empty() || name == "zylmain") continue;
        const std::string path = entry.path().string();
        if (elfExportsFunction(path, kConfigurationExport) || elfExportsFunction(path, kVersionExport))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting fixes the order in which the modules load and are
    // called.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Module> loadModules(const std::vector<std::string>& names, std::vector<std::string>& problems) {
    std::vector<Module> modules;
    for (const std::string& name : names) {
        HMODULE handle = LoadLibrary(name.c_str());
        if (!handle) {
            problems.push_back("the module " + name + " does not load");
            continue;
        }
        // A module without this export states no requirement and is accepted unchecked.
        if (auto required = reinterpret_cast<RequiredVersionProc>(GetProcAddress(handle, kVersionExport))) {
            DWORD version = required();
            char reason[256];
            if (!checkDllVersion(name.c_str(), &version, handle, reason, sizeof reason)) {
                problems.push_back("the module " + name + " is left out: " + reason);
                FreeLibrary(handle);
                continue;
            }
        }
        modules.push_back({name, handle});
    }
    return modules;
}

void updateModuleConfigurations(const std::vector<Module>& modules) {
    for (const Module& module : modules)
        if (auto update = reinterpret_cast<UpdateConfigurationProc>(GetProcAddress(module.handle, kConfigurationExport)))
            update(0);
}

}  // namespace host
