// Dynamic menus (entries whose labels change at run time) and the deletion
// of command entries from the registered menus.
#include <algorithm>
#include <array>

#include "hosa/host.h"
#include "hosa/ui.h"
#include "host_state.h"

using namespace hosa::detail;

BOOL HOSARegisterDynMenus(const tagHOSADYNMENU* menus, UINT count) {
    if (!menus || count == 0) return FALSE;
    if (std::any_of(menus, menus + count, [](const tagHOSADYNMENU& m) { return m.nCount == 0 || !m.pfnLabel; }))
        return FALSE;
    auto& list = state().dynMenus;
    for (UINT i = 0; i < count; ++i) {
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const tagHOSADYNMENU& r) { return r.nFirstID == menus[i].nFirstID; });
        if (same != list.end())
            *same = menus[i];
        else
            list.push_back(menus[i]);
    }
    return TRUE;
}

BOOL HOSADeleteMenuID(UINT id) {
    BOOL deleted = FALSE;
    for (const hosa::RegisteredMenu& m : state().menus)
        while (DeleteMenu(m.menu, id, MF_BYCOMMAND))
            deleted = TRUE;
    return deleted;
}

namespace hosa {

std::string dynamicMenuLabel(UINT id) {
    for (const tagHOSADYNMENU& m : state().dynMenus) {
        if (id < m.nFirstID || id - m.nFirstID >= m.nCount) continue;
        std::array<char, 512> buffer{};
        if (!m.pfnLabel(id, buffer.data(), static_cast<UINT>(buffer.size()), 0)) return {};
        buffer.back() = '\0'; // a procedure that fills the whole buffer still ends here
        return buffer.data();
    }
    return {};
}

} // namespace hosa
