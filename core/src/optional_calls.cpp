#include "optional_calls.h"

namespace zylmain {
namespace {

template <class Proc>
Proc function(const char* module, const char* name) {
    HMODULE library = ::GetModuleHandle(module);
    return library ? reinterpret_cast<Proc>(::GetProcAddress(library, name)) : nullptr;
}

}  // namespace

void notifyViewportsMoved() {
    if (auto notify = function<void (*)()>("multiview", "mvpNotifyMove")) notify();
}

void setCommandLabel(UINT id, const char* text, UINT bitmap, UINT image) {
    using ModifyProc = BOOL (*)(UINT, UINT, UINT, const char*, UINT, UINT, DWORD, DWORD, DWORD, DWORD);
    if (auto modify = function<ModifyProc>("zylbase", "macModify")) modify(id, id, 3, text, bitmap, image, 0, 0, 0, 0);
}

UINT commandOfMenuName(UINT menuId, const char* name) {
    using MenuIdProc = UINT (*)(UINT, const char*, DWORD);
    auto lookup = function<MenuIdProc>("zylbase", "mapiID2MenuID");
    return lookup ? lookup(menuId, name, 0) : 0;
}

void showStatusGripper(BOOL show) {
    if (auto gripper = function<void (*)(BOOL)>("zylbase", "statusShowGripper")) gripper(show);
}

}  // namespace zylmain
