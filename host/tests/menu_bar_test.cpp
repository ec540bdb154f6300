// The host's menu bar and short-cut keys with what modules registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/frame.h"
#include "hosa/ui.h"
#include "menu_bar.h"
#include "resource.h"

namespace {

using namespace host;

std::string itemText(HMENU menu, int position) {
    char text[128] = "";
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

std::vector<std::string> barTitles(HMENU bar) {
    std::vector<std::string> titles;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) titles.push_back(itemText(bar, i));
    return titles;
}

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override { hosa::resetHostState(); }
    void TearDown() override { hosa::resetHostState(); }
    HINSTANCE self = GetModuleHandle(nullptr);
};

TEST_F(MenuBar, TheHostsMenusAlone) {
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, {});
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Window", "&Help"}));
    HMENU file = GetSubMenu(bar, 0);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(file); ++i) ids.push_back(GetMenuItemID(file, i));
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, 0, ID_FILE_PRINT,
                                      ID_FILE_PRINT_SETUP, 0, ID_FILE_MOVIE, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}));
    EXPECT_EQ(itemText(file, 0), "&Open...\tCtrl+O");
    HMENU edit = GetSubMenu(bar, 1);
    ids.clear();
    for (int i = 0; i < GetMenuItemCount(edit); ++i) ids.push_back(GetMenuItemID(edit, i));
    EXPECT_EQ(ids, (std::vector<UINT>{ID_EDIT_COPY, 0, ID_DIAGRAM_PROPERTIES, 0, ID_TOOLS_OPTIONS}));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 0), UINT(ID_VIEW_FULLSCREEN));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 1), UINT(ID_VIEW_TOPMOST));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 3), 0), UINT(ID_WINDOW_CASCADE));
    DestroyMenu(bar);
    EXPECT_EQ(buildMenuBar(self, 999, {}), nullptr);
}

TEST_F(MenuBar, RegisteredMenusJoinBeforeTheWindowMenu) {
    const tagHOSAMENU menus[] = {
        {200, -1, 300, 0},   // two popups; the first titled by string 300
        {201, 1, 0, 0},      // right after File
        {202, -1, 0, 5251},  // a context menu of the host
    };
    ASSERT_TRUE(HOSARegisterMenus(self, menus, 3));
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, hosa::registeredMenus());
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar),
              (std::vector<std::string>{"&File", "&Images", "&Edit", "&View", "&Analysis", "&Tools", "&Window",
                                        "&Help"}));

    // Copies, deep: the registered menus can go and the bar stays whole.
    hosa::resetHostState();
    HMENU analysis = GetSubMenu(bar, 4);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(GetMenuItemID(analysis, 0), 40010u);
    EXPECT_EQ(GetMenuItemID(analysis, 1), 0u);  // the separator
    HMENU areas = GetSubMenu(analysis, 2);
    ASSERT_TRUE(areas);
    EXPECT_EQ(itemText(analysis, 2), "&Areas");
    EXPECT_EQ(GetMenuItemID(areas, 0), 40011u);
    EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 5), 40012, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(bar);
}

TEST_F(MenuBar, ShortCutKeysOfHostAndModules) {
    const tagHOSAACCEL accels[] = {{40010, 'O', HOSAACCEL_CTRL}, {40011, 'M', HOSAACCEL_CTRL | HOSAACCEL_SHIFT}};
    ASSERT_TRUE(HOSARegisterAccels(accels, 2));
    HACCEL table = buildAccelerators(self, IDR_MAINFRAME, hosa::acceleratorTable());
    ASSERT_TRUE(table);
    std::vector<ACCEL> entries(size_t(CopyAcceleratorTable(table, nullptr, 0)));
    CopyAcceleratorTable(table, entries.data(), int(entries.size()));
    ASSERT_EQ(entries.size(), 7u);
    auto commandOf = [&](WORD key, BYTE modifiers) -> int {
        for (const ACCEL& e : entries)
            if (e.key == key && (e.fVirt & (FCONTROL | FSHIFT | FALT)) == modifiers) return e.cmd;
        return -1;
    };
    EXPECT_EQ(commandOf('O', FCONTROL), ID_FILE_OPEN);  // the host's key stays the host's
    EXPECT_EQ(commandOf('S', FCONTROL), ID_FILE_SAVE);
    EXPECT_EQ(commandOf('P', FCONTROL), ID_FILE_PRINT);
    EXPECT_EQ(commandOf(VK_F1, FSHIFT), ID_CONTEXT_HELP);
    EXPECT_EQ(commandOf(VK_F11, 0), ID_VIEW_FULLSCREEN);
    EXPECT_EQ(commandOf('M', FCONTROL | FSHIFT), 40011);
    DestroyAcceleratorTable(table);
}

}  // namespace
