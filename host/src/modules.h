#pragma once
// The plug-in modules beside the program: libraries in the program's own
// folder that export OnUpdateConfiguration or RequiredResourceDllVersion.
// Nothing is loaded from anywhere else.
#include <windows.h>

#include <string>
#include <vector>

namespace host {

struct Module {
    std::string name;  // the module name LoadLibrary takes ("Archive" for libArchive.so)
    HMODULE handle = nullptr;
};

// The module names of the plug-in modules in `folder`: regular files named
// lib<name>.so (no links) other than the application core, found by their
// exports without loading them. Sorted by name.
std::vector<std::string> findModules(const std::string& folder);

// Loads the modules and checks the version each says its resources need
// (RequiredResourceDllVersion, high word major, low word minor) against the
// module's own version. A module that does not load or fails the check is
// left out (freed) with a line in `problems`.
std::vector<Module> loadModules(const std::vector<std::string>& names, std::vector<std::string>& problems);

// After registration: each module hands the host its module record
// (OnUpdateConfiguration) when it exports that function.
void updateModuleConfigurations(const std::vector<Module>& modules);

}  // namespace host
