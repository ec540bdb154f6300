#pragma once
// Whether a shared library exports a function, read from its dynamic symbol
// table without loading it (so none of its code runs).
#include <string>

namespace host {

// True when the file is a 64-bit little-endian ELF shared object whose
// dynamic symbol table defines a global function of that name. False for
// anything else, a damaged file included.
bool elfExportsFunction(const std::string& path, const std::string& name);

}  // namespace host
