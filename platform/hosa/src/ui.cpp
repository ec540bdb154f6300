// Menus, tool tips, bars, button bitmaps and short-cut keys of the modules.
#include <algorithm>

#include "host_state.h"
#include "hosa/ui.h"

using namespace hosa::detail;

namespace {

BYTE virtualKeyFlags(WORD modifiers) {
    BYTE flags = FVIRTKEY;
    if (modifiers & HOSAACCEL_CTRL) flags |= FCONTROL;
    if (modifiers & HOSAACCEL_SHIFT) flags |= FSHIFT;
    if (modifiers & HOSAACCEL_ALT) flags |= FALT;
    return flags;
}

void rebuildAcceleratorTable() {
    State& s = state();
    if (s.accelTable) DestroyAcceleratorTable(s.accelTable);
    std::vector<ACCEL> entries;
    for (const tagHOSAACCEL& a : s.accels)
        entries.push_back({virtualKeyFlags(a.nModifiers), a.nKey, static_cast<WORD>(a.nCommand)});
    s.accelTable = entries.empty() ? nullptr : CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

}  // namespace

BOOL HOSARegisterMenus(HINSTANCE instance, const tagHOSAMENU* menus, UINT count) {
    if (!menus) return FALSE;
    BOOL all = TRUE;
    auto& list = state().menus;
    for (UINT i = 0; i < count; ++i) {
        HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(menus[i].nMenuID));
        if (!menu) {
            all = FALSE;
            continue;
        }
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const hosa::RegisteredMenu& m) {
                                     return m.instance == instance && m.record.nMenuID == menus[i].nMenuID;
                                 });
        if (same != list.end()) {
            DestroyMenu(same->menu);
            *same = {instance, menus[i], menu};
        } else {
            list.push_back({instance, menus[i], menu});
        }
    }
    return all;
}

BOOL HOSARegisterToolTips(UINT menuID, UINT stringID) {
    auto& list = state().toolTips;
    const std::pair<UINT, UINT> entry{menuID, stringID};
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
    return TRUE;
}

BOOL HOSASetMenuResourceIDs(UINT menuID, UINT titleID, DWORD) {
    state().menuTitles[menuID] = titleID;
    return TRUE;
}

BOOL HOSASetBarNameResourceID(UINT barID, UINT titleID) {
    state().barTitles[barID] = titleID;
    return TRUE;
}

BOOL HOSARegisterBars(HINSTANCE instance, const tagHOSABAR* bars, UINT count) {
    if (!bars || count == 0) return FALSE;
    auto& list = state().bars;
    for (UINT i = 0; i < count; ++i) {
        const tagHOSABAR& b = bars[i];
        hosa::RegisteredBar bar{instance, b.nBarID, b.nTitleID, b.nFlags, b.nCommand, {}};
        if (b.pButtons) bar.buttons.assign(b.pButtons, b.pButtons + b.nButtons);
        auto same = std::find_if(list.begin(), list.end(), [&](const hosa::RegisteredBar& r) { return r.barID == b.nBarID; });
        if (same != list.end())
            *same = std::move(bar);
        else
            list.push_back(std::move(bar));
    }
    return TRUE;
}

BOOL HOSARegisterBitmaps(const tagHOSABITMAP* bitmaps, UINT count) {
    if (!bitmaps || count == 0) return FALSE;
    auto& list = state().bitmaps;
    for (UINT i = 0; i < count; ++i)
        if (std::find(list.begin(), list.end(), bitmaps[i].nBitmapID) == list.end()) list.push_back(bitmaps[i].nBitmapID);
    return TRUE;
}

BOOL HOSARegisterAccels(const tagHOSAACCEL* accels, UINT count) {
    if (!accels || count == 0) return FALSE;
    auto& list = state().accels;
    for (UINT i = 0; i < count; ++i) {
        const tagHOSAACCEL& a = accels[i];
        auto same = std::find_if(list.begin(), list.end(), [&](const tagHOSAACCEL& r) {
            return r.nKey == a.nKey && r.nModifiers == a.nModifiers;
        });
        if (same != list.end())
            *same = a;
        else
            list.push_back(a);
    }
    rebuildAcceleratorTable();
    return TRUE;
}

// The records without handles keep their sizes.
static_assert(sizeof(tagHOSAMENU) == 16);
static_assert(sizeof(tagHOSAACCEL) == 8);
static_assert(sizeof(tagHOSABITMAP) == 8);
static_assert(sizeof(tagHOSABUTTON) == 12);
