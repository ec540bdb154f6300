#pragma once
// What the parts of the base library share among themselves.
#include <windows.h>

namespace zylbase {

// The application's name, also the main window's title.
inline constexpr const char* kProductName = "Orvantix";

// The base library's own module (its resources).
HINSTANCE baseInstance();

}  // namespace zylbase
