#include "afx/module_state.h"

namespace {
HINSTANCE g_resourceHandle = nullptr;  // NULL: the program's own resources
}

HINSTANCE AfxGetResourceHandle() { return g_resourceHandle; }
void AfxSetResourceHandle(HINSTANCE instance) { g_resourceHandle = instance; }
