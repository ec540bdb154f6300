/*
 * Keeps the module's instance and resolves its resource instance afresh on each request, using the
 * process's own executable until an instance is set.
 */
#include "texts.h"

#include <afx/module_state.h>

#include "zylutil/resources.h"

namespace arc {
namespace {
HINSTANCE g_moduleInstance = nullptr;
}

HINSTANCE resourceInstance() { return g_moduleInstance ? locGetInst(g_moduleInstance) : GetModuleHandle(nullptr); }

void setModuleInstance(HINSTANCE instance) { g_moduleInstance = instance; }

ResourceScope::ResourceScope() : CAfxResourceScope(resourceInstance()) {}

}  // namespace arc
