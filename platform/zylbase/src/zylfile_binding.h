#pragma once
// The image file library's exports, bound by name on first use (it links
// the base library, so the base library does not link it).
#include <windows.h>

namespace zylbase {

template <typename Function>
Function zylfileExport(LPCSTR name)
{
    static HMODULE module = LoadLibrary("zylfile.dll");
    return module != nullptr ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace zylbase
