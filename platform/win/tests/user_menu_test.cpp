// Menus from binary templates, item states, owner-drawn items, popup menus
// answered by a chooser, and accelerators.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user_template_writer.h"

namespace {

// Writes a standard menu template. After the two header words each item is a flags word, an id
// word and its text, but a popup has no id: its text follows the flags and its children follow the
// text. MF_END marks the last item of a level, so it appears on "E&xit", on "&Edit" for the bar
// itself and on "&Copy". Leaving one out would make a loader read on past that level.
std::vector<uint8_t> standardMenu() {
    TemplateWriter t;
    t.word(0);
    t.word(0);
    t.word(MF_POPUP);
    t.text("&File");
    t.word(0);
    t.word(100);
    t.text("&Open...\tCtrl+O");
    t.word(0);
    t.word(0);
    t.text("");  // separator
    t.word(MF_GRAYED | MF_END);
    t.word(101);
    t.text("E&xit");
    t.word(MF_POPUP | MF_END);
    t.text("&Edit");
    t.word(MF_CHECKED | MF_END);
    t.word(200);
    t.text("&Copy");
    return t.bytes;
}

// Writes an extended template, where type, state and id are dwords and a flags word precedes the
// text. Text has variable length, so align() must run before the next dword field. A popup also
// carries a help id dword between its text and its first child.
std::vector<uint8_t> extendedMenu() {
    TemplateWriter t;
    t.word(1);
    // Offset to the first item, counted from the end of this word; the 4 bytes skipped are the
    // help id dword below.
    t.word(4);
    t.dword(0);
    // a popup with two items
    t.dword(MFT_STRING);
    t.dword(0);
    t.dword(0);
    t.word(0x81);  // popup, last
    t.text("&View");
    t.align();
    t.dword(0);  // help id
    t.dword(MFT_STRING);
    t.dword(MFS_CHECKED);
    t.dword(300);
    t.word(0);
    t.text("&Grid");
    t.align();
    t.dword(MFT_RADIOCHECK);
    t.dword(MFS_GRAYED);
    t.dword(301);
    // 0x80 marks the last item of its level; without the 0x01 bit it is a plain item, not a popup.
    t.word(0x80);
    t.text("&Ruler");
    return t.bytes;
}

TEST(UserMenu, StandardTemplateAndItemStates) {
    auto bytes = standardMenu();
    HMENU menu = LoadMenuIndirect(bytes.data());
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // Lookup by command searches submenus too, so the bar's handle finds an item inside the File
    // popup.
    EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    char text[64];
    GetMenuString(menu, 100, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    GetMenuString(menu, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&File");

    // The return value is the previous state, not the new one, and -1 when no item has the id.
    // MF_BYCOMMAND is zero, so leaving it out still means lookup by id.
    EXPECT_EQ(EnableMenuItem(menu, 101, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 100, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu, 200, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), 0xFFFFFFFFu);

    // With MF_OWNERDRAW the last argument is stored as the item's data and is not read as a
    // string, which is why a bare number can be passed.
    EXPECT_TRUE(ModifyMenu(menu, 100, MF_BYCOMMAND | MF_OWNERDRAW, 100, reinterpret_cast<LPCSTR>(0x1234)));
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfo(menu, 100, FALSE, &info));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(info.dwItemData, 0x1234u);
    EXPECT_TRUE(DeleteMenu(file, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(file), 2);
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 99, "&New"));
    EXPECT_EQ(GetMenuItemID(file, 0), 99u);
    // Destroying a menu destroys its submenus as well, so the file handle is dead afterwards.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file));
}

TEST(UserMenu, ExtendedTemplate) {
    auto bytes = extendedMenu();
    HMENU menu = LoadMenuIndirect(bytes.data());
    ASSERT_TRUE(menu);
    HMENU view = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(view), 2);
    EXPECT_EQ(GetMenuItemID(view, 1), 301u);
    EXPECT_TRUE(GetMenuState(view, 300, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(view, 301, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

// Log of the messages ownerProc receives, compared in exact order. Clear it before each step to be
// checked.
std::vector<std::string> g_seen;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITMENU: g_seen.push_back("INITMENU"); break;
        case WM_INITMENUPOPUP: g_seen.push_back("INITMENUPOPUP " + std::to_string(GetMenuItemCount(reinterpret_cast<HMENU>(wParam)))); break;
        case WM_MENUSELECT:
            // A high word of 0xFFFF reports the menu closing, not a selection, so it is left out
            // of the log.
            if (HIWORD(wParam) != 0xFFFF) g_seen.push_back("MENUSELECT " + std::to_string(LOWORD(wParam)));
            break;
        case WM_MEASUREITEM: {
            auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            mi->itemWidth = 80;
            mi->itemHeight = 18;
            g_seen.push_back("MEASUREITEM " + std::to_string(mi->itemID) + " " + std::to_string(mi->itemData));
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_MENU));
            g_seen.push_back("DRAWITEM " + std::to_string(di->itemID) + " " + std::to_string(di->rcItem.bottom));
            return TRUE;
        }
        case WM_COMMAND: g_seen.push_back("COMMAND " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam))); break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Reads the choice through the context pointer at each call, so the test steers the next popup
// just by assigning pick.
UINT CALLBACK chooseCopy(HMENU, void* context) { return *static_cast<UINT*>(context); }

TEST(UserMenu, PopupMenusAcceleratorsAndSystemMenu) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "MenuOwner";
    RegisterClass(&wc);
    auto bytes = standardMenu();
    HMENU bar = LoadMenuIndirect(bytes.data());
    HWND hwnd = CreateWindowEx(0, "MenuOwner", "Menus", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr,
                               nullptr);
    EXPECT_EQ(GetMenu(hwnd), bar);
    RECT client;
    GetClientRect(hwnd, &client);
    // Works backwards: growing the client rectangle by the borders, caption and one menu row must
    // give the window's height of 200 again.
    RECT frame{0, 0, client.right, client.bottom};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_EQ(frame.bottom - frame.top, 200);  // the menu bar is part of the frame

    UINT pick = 200;
    winSetPopupMenuChooser(chooseCopy, &pick);
    g_seen.clear();
    // TPM_RETURNCMD hands the chosen id back as the result instead of sending a command, so the
    // expected log has no COMMAND entry.
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 1), TPM_RETURNCMD, 10, 10, 0, hwnd, nullptr), 200);
    std::vector<std::string> popup = {"INITMENU", "INITMENUPOPUP 1", "MENUSELECT 200"};
    EXPECT_EQ(g_seen, popup);
    g_seen.clear();
    pick = 101;  // grayed: cannot be chosen
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 10, 10, 0, hwnd, nullptr), 0);
    pick = 100;
    EXPECT_TRUE(TrackPopupMenu(GetSubMenu(bar, 0), 0, 10, 10, 0, hwnd, nullptr));
    // Without TPM_RETURNCMD the command is posted, not sent. Clearing here drops the menu's
    // opening messages, and the loop below then delivers the WM_COMMAND.
    g_seen.clear();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EXPECT_EQ(g_seen, std::vector<std::string>{"COMMAND 100/0"});

    // Owner-drawn items are measured and drawn by the owner.
    HMENU popupMenu = CreatePopupMenu();
    AppendMenu(popupMenu, MF_OWNERDRAW, 700, reinterpret_cast<LPCSTR>(7));
    AppendMenu(popupMenu, MF_OWNERDRAW, 701, reinterpret_cast<LPCSTR>(8));
    g_seen.clear();
    pick = 701;
    // TPM_NONOTIFY suppresses the INITMENU and MENUSELECT messages, leaving only measuring and
    // drawing.
    EXPECT_EQ(TrackPopupMenu(popupMenu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, hwnd, nullptr), 701);
    // Each item is measured 18 high, so the first ends at 18 and the second at 18 + 18 = 36. The
    // trailing 7 and 8 are the item data given to AppendMenu.
    std::vector<std::string> ownerDrawn = {"MEASUREITEM 700 7", "MEASUREITEM 701 8", "DRAWITEM 700 18", "DRAWITEM 701 36"};
    EXPECT_EQ(g_seen, ownerDrawn);
    DestroyMenu(popupMenu);
    // The chooser's context points at the local pick, so it is removed before that variable goes
    // out of scope.
    winSetPopupMenuChooser(nullptr, nullptr);

    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'O', 100}, {FVIRTKEY, VK_F5, 500}, {FVIRTKEY | FCONTROL, 'X', 101}};
    HACCEL accel = CreateAcceleratorTable(table, 3);
    EnableMenuItem(bar, 101, MF_GRAYED);
    winSetKeyDown(VK_CONTROL, true);
    g_seen.clear();
    MSG key{hwnd, WM_KEYDOWN, 'O', 0, 0, {}};
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &key), 1);
    key.wParam = 'X';
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &key), 1);  // eaten, but the command is disabled
    key.wParam = VK_F5;
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &key), 0);  // Ctrl is down, the entry wants none
    winSetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &key), 1);
    // Ctrl+O gives the first three entries, with 3 being the File popup's item count. Ctrl+X gives
    // the next two and no COMMAND because 101 is grayed. F5 gives only the last, since 500 is in
    // no menu. The /1 marks a command from an accelerator, where a menu choice gives /0.
    std::vector<std::string> accelerators = {"INITMENU", "INITMENUPOPUP 3", "COMMAND 100/1", "INITMENU",
                                             "INITMENUPOPUP 3", "COMMAND 500/1"};
    EXPECT_EQ(g_seen, accelerators);
    // A window that a modal dialog disabled takes no accelerator: the key goes on.
    EnableWindow(hwnd, FALSE);
    g_seen.clear();
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &key), 0);
    EXPECT_TRUE(g_seen.empty());
    EnableWindow(hwnd, TRUE);
    ACCEL copy[3];
    EXPECT_EQ(CopyAcceleratorTable(accel, copy, 3), 3);
    EXPECT_EQ(copy[1].cmd, 500);
    DestroyAcceleratorTable(accel);

    const uint8_t resource[] = {0x09, 0, 'S', 0, 0x10, 0x02, 0, 0, 0x81, 0, VK_F1, 0, 0x11, 0x02, 0, 0};
    HACCEL fromResource = winCreateAcceleratorsFromResource(resource, sizeof(resource));
    ACCEL entries[2];
    // Stops the test unless both entries were copied, as the checks below would otherwise read
    // uninitialised elements.
    ASSERT_EQ(CopyAcceleratorTable(fromResource, entries, 2), 2);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[1].cmd, 0x211);
    DestroyAcceleratorTable(fromResource);

    HMENU system = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(system);
    EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_GRAYED), MF_ENABLED);
    // Passing TRUE restores the default system menu and returns null, so the system handle must
    // not be used after this.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(bar));  // a window's menu goes with it
}

}  // namespace
