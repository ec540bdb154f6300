// Compiled resources (the .res layout our modules carry in their ".rsrc"
// section) as the window system and the framework load them: strings,
// menus, dialogs, accelerators, tool bars, bitmaps, icons and cursors. The
// input becomes the program's resources; every resource in it is then
// loaded the way its kind is loaded.
#include <afx/afx.h>
#include <afx/bars.h>
#include <afx/frame.h>
#include <afx/module_state.h>
#include <windows.h>

#include "resources/module_resources.h"
#include "resources/text_convert.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace resources_fuzz {

constexpr size_t kMostEntries = 64;

CFrameWnd* toolBarParent() {
    static CFrameWnd* frame = [] {
        auto* made = new CFrameWnd;
        if (!made->Create(nullptr, "Fuzz")) std::abort();
        return made;
    }();
    return frame;
}

INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void loadStrings(HINSTANCE instance, WORD block) {
    char text[300];
    char tiny[2];
    for (UINT i = 0; i < 16; ++i) {
        const UINT id = (UINT(block) - 1) * 16 + i;
        LoadString(instance, id, text, sizeof text);
        LoadString(instance, id, tiny, sizeof tiny);
    }
}

void loadToolBar(HINSTANCE instance, LPCSTR name) {
    CToolBar bar;
    if (!bar.Create(toolBarParent())) std::abort();
    AfxSetResourceHandle(instance);
    bar.LoadToolBar(name);
    bar.DestroyWindow();
}

void load(HINSTANCE instance, const orv_win_res::ResourceEntry& entry) {
    if (entry.type.named) return;
    // The name as a caller passes it: a number, or text.
    const std::string text = orv_win_res::utf8FromUtf16(entry.name.text);
    LPCSTR name = entry.name.named ? text.c_str() : MAKEINTRESOURCE(entry.name.number);
    if (entry.name.named && text.find('\0') != std::string::npos) return;
    switch (entry.type.number) {
        case 1:  // a cursor image
        case 3:  // an icon image
            DestroyIcon(CreateIconFromResourceEx(entry.data.data(), DWORD(entry.data.size()),
                                                 entry.type.number == 3, 0x30000, 0, 0, LR_DEFAULTCOLOR));
            break;
        case 2:
            DeleteObject(LoadBitmap(instance, name));
            break;
        case 4:
            if (HMENU menu = LoadMenu(instance, name)) {
                GetMenuItemCount(menu);
                DestroyMenu(menu);
            }
            break;
        case 5:
            if (HWND dialog = CreateDialogParam(instance, name, nullptr, quietDialog, 0)) DestroyWindow(dialog);
            break;
        case 6:
            if (!entry.name.named) loadStrings(instance, entry.name.number);
            break;
        case 9:
            DestroyAcceleratorTable(LoadAccelerators(instance, name));
            break;
        case 12:
            LoadCursor(instance, name);
            break;
        case 14:
            LoadIcon(instance, name);
            break;
        case 241:
            loadToolBar(instance, name);
            break;
    }
}

}  // namespace resources_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    resources_fuzz::toolBarParent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace resources_fuzz;
    HINSTANCE program = GetModuleHandle(nullptr);
    orv_win_res::replaceModuleResources(program, std::vector<uint8_t>(data, data + size));
    const orv_win_res::ResourceList* list = orv_win_res::moduleResources(program);
    if (!list) return 0;
    const size_t count = std::min(list->size(), kMostEntries);
    for (size_t i = 0; i < count; ++i) load(program, (*list)[i]);
    return 0;
}
