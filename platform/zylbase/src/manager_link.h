#pragma once
// The image manager as the base library reaches it: by name in its library
// when that is loaded (the manager builds on the base library, not the
// other way round).
#include <windows.h>

namespace zylbase_image_events {

// The manager's function of that name, or null when the manager is not loaded.
template <class Proc>
Proc managerFunction(const char* name) {
    HMODULE manager = ::GetModuleHandle("zylgal.dll");
    return manager ? reinterpret_cast<Proc>(::GetProcAddress(manager, name)) : nullptr;
}

// The manager's current image (its item of role 4 on the images tab).
inline void setManagerCurrentImage(WORD buffer) {
    if (auto setItem = managerFunction<void (*)(WORD, WORD, WORD)>("tbSetItem")) setItem(1, 4, buffer);
}

// Makes the buffer the manager's current one and the displayed one.
void setActive(WORD buffer);

}  // namespace zylbase_image_events
