// Application properties and the repeat command.
#include <map>

#include "zylbase/properties.h"

namespace zylbase_properties {

// Keeps numbered property values in one map shared by the process, and the repeat command's id
// beside it. The map is never freed, so it outlives static destruction.
std::map<UINT, DWORD_PTR>& values() {
    static auto* v = new std::map<UINT, DWORD_PTR>;  // read by modules' exits too
    return *v;
}

UINT g_repeat = 0;

}  // namespace zylbase_properties

DWORD_PTR appGetProp(UINT id) {
    auto& v = zylbase_properties::values();
    // Looks up without inserting, so reading an unknown id adds no entry.
    auto it = v.find(id);
    return it == v.end() ? 0 : it->second;
}

DWORD_PTR appSetProp(UINT id, DWORD_PTR value) {
    DWORD_PTR& slot = zylbase_properties::values()[id];
    const DWORD_PTR previous = slot;
    slot = value;
    return previous;
}

void menuSetRepeatID(UINT id) { zylbase_properties::g_repeat = id; }

UINT menuGetRepeatID(void) { return zylbase_properties::g_repeat; }
