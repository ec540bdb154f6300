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

bool everything(UINT) { return true; }

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override { hosa::resetHostState(); }
    void TearDown() override { hosa::resetHostState(); }
    HINSTANCE self = GetModuleHandle(nullptr);
};

std::vector<UINT> itemIds(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// The bar's menu with that title; null when it has none.
HMENU menuTitled(HMENU bar, const std::string& title) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (itemText(bar, i) == title) return GetSubMenu(bar, i);
    return nullptr;
}

TEST_F(MenuBar, TheHostsMenusAlone) {
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, {}, everything);
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Image", "&Process", "&Measure",
                                                        "&Database", "&Spectrum", "&Window", "&Help"}));
    // Image's mask and operand menus hold only what the modules fill in:
    // without them they go, and the separator after them with them.
    EXPECT_EQ(itemIds(menuTitled(bar, "&Image")),
              (std::vector<UINT>{122, 829, 119, 800, 0, 202, 203, 213, 0, ID_IMAGE_SAVE_SEQUENCE,
                                 ID_IMAGE_LOAD_MULTI_FRAME, 0, ID_IMAGE_NEW_IMAGE, ID_IMAGE_EDIT_PALETTE,
                                 ID_IMAGE_LOAD_PALETTE, ID_IMAGE_SELECT_COLOUR, 0, ID_IMAGE_COLOR_DEPTH,
                                 ID_IMAGE_ROW_DISPLAY, UINT(-1), UINT(-1), UINT(-1), UINT(-1), UINT(-1)}));
    EXPECT_EQ(itemIds(GetSubMenu(menuTitled(bar, "&Image"), 19)),
              (std::vector<UINT>{ID_IMAGE_ADJUST_CURVES, ID_IMAGE_ADJUST_HSI, ID_IMAGE_ADJUST_INTENSITY,
                                 ID_IMAGE_ADJUST_RGB}));
    EXPECT_EQ(itemIds(GetSubMenu(menuTitled(bar, "&Image"), 20)),
              (std::vector<UINT>{ID_IMAGE_RESIZE, ID_IMAGE_ZOOM_IMAGE, ID_IMAGE_TRANSFORM, ID_IMAGE_ROTATE,
                                 ID_IMAGE_SHEAR, ID_IMAGE_MIRROR_ROTATE, 0, ID_IMAGE_COPY_FITTED_TO_VIEW,
                                 ID_IMAGE_COPY_FITTED_TO_CLIPBOARD}));
    EXPECT_EQ(itemIds(GetSubMenu(menuTitled(bar, "&Image"), 21)),
              (std::vector<UINT>{ID_IMAGE_ADD_PARTICLES, ID_IMAGE_FILL_SHAPE, ID_IMAGE_CROP_TO_SHAPE,
                                 ID_IMAGE_SHAPE_MASK, 0, ID_IMAGE_SELECT_SHAPE, ID_IMAGE_INVERT_SHAPE,
                                 ID_IMAGE_COPY_SHAPE_PIXELS, ID_IMAGE_CROP_SHAPE, ID_IMAGE_DEFINE_BORDER,
                                 ID_IMAGE_DELETE_SHAPE}));
    // The image stacks in 3D.
    EXPECT_EQ(itemIds(GetSubMenu(menuTitled(bar, "&Image"), 22)),
              (std::vector<UINT>{ID_IMAGE_VISUALIZE_3D, ID_IMAGE_STACK_Z_POSITIONS, ID_IMAGE_RESIZE_3D, 0,
                                 ID_IMAGE_STACK_BLEND, ID_IMAGE_STACK_BLEND_SERIES, 0, ID_IMAGE_STACK_STEREO,
                                 ID_IMAGE_STACK_SHAKE_STEREO}));
    // Pattern search, alignment and object tracing.
    EXPECT_EQ(itemIds(GetSubMenu(menuTitled(bar, "&Image"), 23)),
              (std::vector<UINT>{ID_IMAGE_ALIGNMENT_SEARCH_PATTERN, ID_IMAGE_ALIGN_IMAGES, ID_IMAGE_TRACE_OBJECT}));
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(itemIds(file), (std::vector<UINT>{ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, 0,
                                                ID_FILE_DICOM_QUERY, ID_FILE_DICOM_SEND, ID_FILE_SEND, 0, ID_FILE_PRINT,
                                                ID_FILE_PRINT_SETUP, 0, ID_FILE_TWAIN_SELECT, ID_FILE_TWAIN_ACQUIRE,
                                                ID_FILE_MOVIE, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}));
    EXPECT_EQ(itemText(file, 0), "&Open...\tCtrl+O");
    EXPECT_TRUE(GetMenuState(file, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(itemIds(GetSubMenu(bar, 1)),
              (std::vector<UINT>{ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_DIAGRAM_PROPERTIES, ID_DIAGRAM_ARRANGE, 0,
                                 ID_TOOLS_OPTIONS}));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 0), UINT(ID_VIEW_FULLSCREEN));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 1), UINT(ID_VIEW_TOPMOST));
    EXPECT_EQ(GetMenuItemID(menuTitled(bar, "&Process"), 0), UINT(ID_PROCESS_THRESHOLD));
    EXPECT_EQ(GetMenuItemID(menuTitled(bar, "&Window"), 0), UINT(ID_WINDOW_CASCADE));
    DestroyMenu(bar);
    EXPECT_EQ(buildMenuBar(self, 999, {}, everything), nullptr);
}

TEST_F(MenuBar, RegisteredMenusJoinBeforeTheWindowMenu) {
    const tagHOSAMENU menus[] = {
        {200, -1, 300, 0},   // two popups; the first titled by string 300
        {201, 1, 0, 0},      // right after File
        {202, -1, 0, 5251},  // a context menu of the host
    };
    ASSERT_TRUE(HOSARegisterMenus(self, menus, 3));
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, hosa::registeredMenus(), everything);
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar),
              (std::vector<std::string>{"&File", "&Images", "&Edit", "&View", "&Image", "&Process", "&Measure",
                                        "&Database", "&Spectrum", "&Analysis", "&Tools", "&Window", "&Help"}));

    // Copies, deep: the registered menus can go and the bar stays whole.
    hosa::resetHostState();
    HMENU analysis = menuTitled(bar, "&Analysis");
    ASSERT_TRUE(analysis);
    EXPECT_EQ(GetMenuItemID(analysis, 0), 40010u);
    EXPECT_EQ(GetMenuItemID(analysis, 1), 0u);  // the separator
    HMENU areas = GetSubMenu(analysis, 2);
    ASSERT_TRUE(areas);
    EXPECT_EQ(itemText(analysis, 2), "&Areas");
    EXPECT_EQ(GetMenuItemID(areas, 0), 40011u);
    EXPECT_TRUE(GetMenuState(menuTitled(bar, "&Tools"), 40012, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 40030, MF_BYCOMMAND), UINT(-1));  // the context menu stays out
    DestroyMenu(bar);
}

TEST_F(MenuBar, MenusMergeIntoTheMenuTheirTargetNames) {
    const tagHOSAMENU menus[] = {
        {201, 1, 0, 0},                      // "Images", a menu of its own
        {203, -1, 0, IDM_IMAGE_MASK},        // into the host's Mask submenu
        {204, 2, 0, IDM_PROCESS},            // into Process, before its third item
        {205, 0, 0, 201},                    // into the registered menu 201
        {206, -1, 0, 206},                   // names itself: a context menu
    };
    ASSERT_TRUE(HOSARegisterMenus(self, menus, UINT(std::size(menus))));
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, hosa::registeredMenus(), everything);
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"&File", "&Images", "&Edit", "&View", "&Image", "&Process",
                                                        "&Measure", "&Database", "&Spectrum", "&Window", "&Help"}));
    // The Mask submenu keeps its title and takes the new command alone: Open
    // is in the bar already, and the separators around it go.
    HMENU image = menuTitled(bar, "&Image");
    ASSERT_TRUE(image);
    ASSERT_EQ(GetMenuItemCount(image), 26);  // Operands stayed empty; the separator, the image commands
    EXPECT_EQ(itemText(image, 0), "&Mask");
    EXPECT_EQ(GetMenuItemID(image, 1), 0u);
    EXPECT_EQ(itemIds(GetSubMenu(image, 0)), (std::vector<UINT>{40040}));
    // Process: the merged items after a separator, at the position given.
    EXPECT_EQ(itemIds(menuTitled(bar, "&Process")),
              (std::vector<UINT>{ID_PROCESS_THRESHOLD, ID_PROCESS_AUTO_THRESHOLD, 0, 40050,
                                 ID_PROCESS_COLOUR_THRESHOLD, 0, ID_PROCESS_RANK_FILTER, ID_PROCESS_SIGMA_FILTER,
                                 ID_PROCESS_DCE_FILTER, ID_PROCESS_SEPARATOR, ID_PROCESS_SEPARATION_LINES, 0,
                                 ID_PROCESS_GAMMA, 0, ID_PROCESS_APPLY_FILTERS, ID_PROCESS_GAUSSIAN_BLUR,
                                 ID_PROCESS_REMOVE_SPIKES}));
    EXPECT_EQ(itemIds(menuTitled(bar, "&Images")), (std::vector<UINT>{40020, 0, 40060}));
    EXPECT_EQ(GetMenuState(bar, 40070, MF_BYCOMMAND), UINT(-1));
    DestroyMenu(bar);
}

TEST_F(MenuBar, CommandsNotOfferedGoAndTheirMenusWithThem) {
    const tagHOSAMENU mask{203, -1, 0, IDM_IMAGE_MASK};
    ASSERT_TRUE(HOSARegisterMenus(self, &mask, 1));
    // No spectrum module, no image manager (its commands are below 1000),
    // no image utility library (nor its measurements and image sequences,
    // 32880 to 32939) and
    // nothing carries out the mask command:
    // the Spectrum menu and Image go; in Edit the separator before Options
    // goes with the diagram commands.
    const auto offered = [](UINT id) {
        return id >= 1000 && id != 40040 && (id < 7500 || id > 7600) && id != ID_DIAGRAM_PROPERTIES &&
               id != ID_DIAGRAM_ARRANGE && (id < ID_IMAGE_COLOR_DEPTH || id > ID_IMAGE_COPY_FITTED_TO_CLIPBOARD) &&
               (id < 32880 || id > 32939);
    };
    HMENU bar = buildMenuBar(self, IDR_MAINFRAME, hosa::registeredMenus(), offered);
    ASSERT_TRUE(bar);
    EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Process", "&Database",
                                                        "&Window", "&Help"}));
    EXPECT_EQ(itemIds(menuTitled(bar, "&Edit")), (std::vector<UINT>{ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_TOOLS_OPTIONS}));
    DestroyMenu(bar);
}

TEST_F(MenuBar, ShortCutKeysOfHostAndModules) {
    const tagHOSAACCEL accels[] = {{40010, 'O', HOSAACCEL_CTRL}, {40011, 'M', HOSAACCEL_CTRL | HOSAACCEL_SHIFT}};
    ASSERT_TRUE(HOSARegisterAccels(accels, 2));
    HACCEL table = buildAccelerators(self, IDR_MAINFRAME, hosa::acceleratorTable());
    ASSERT_TRUE(table);
    std::vector<ACCEL> entries(size_t(CopyAcceleratorTable(table, nullptr, 0)));
    CopyAcceleratorTable(table, entries.data(), int(entries.size()));
    ASSERT_EQ(entries.size(), 8u);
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
