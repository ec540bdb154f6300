#pragma once
// The library's own module instance, for its resources.
#include <windows.h>

namespace pixutil {
HINSTANCE moduleInstance();
}
