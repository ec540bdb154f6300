#pragma once
// The image manager's functions, found in its library when it is loaded.
#include <windows.h>

namespace zylbase {

template <class Proc>
Proc managerFunction(const char* name) {
    HMODULE manager = ::GetModuleHandle("zylgal.dll");
    return manager ? reinterpret_cast<Proc>(::GetProcAddress(manager, name)) : nullptr;
}

// The manager's current image (its item of role 4 on the images tab).
inline void setManagerCurrentImage(WORD buffer) {
    if (auto setItem = managerFunction<void (*)(WORD, WORD, WORD)>("tbSetItem")) setItem(1, 4, buffer);
}

}  // namespace zylbase
