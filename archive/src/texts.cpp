#include "texts.h"

#include <afx/module_state.h>

namespace arc {
namespace {
HINSTANCE g_resourceInstance = nullptr;
}

HINSTANCE resourceInstance() { return g_resourceInstance ? g_resourceInstance : GetModuleHandle(nullptr); }

void setResourceInstance(HINSTANCE instance) { g_resourceInstance = instance; }

ResourceScope::ResourceScope() : CAfxResourceScope(resourceInstance()) {}

}  // namespace arc
