#pragma once
// Binding a loaded library's exported functions by name.
#include <windows.h>

#include <string>

namespace host {

// Binds `fn` to the export `name` of `module`; a missing one (or a null
// module) leaves `fn` null and is added to the list in `missing`.
template <class Fn>
void bindExport(HMODULE module, const char* name, Fn& fn, std::string& missing) {
    fn = module ? reinterpret_cast<Fn>(GetProcAddress(module, name)) : nullptr;
    if (!fn) missing += missing.empty() ? name : std::string(", ") + name;
}

}  // namespace host
