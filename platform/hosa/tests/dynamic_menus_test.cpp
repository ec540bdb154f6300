// Dynamic menus registered by modules (labels asked of their procedure)
// and command entries deleted from the registered menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosa/host.h"
#include "hosa/routing.h"
#include "hosa/ui.h"

namespace {

BOOL CALLBACK numberedLabel(UINT id, LPSTR buffer, UINT size, DWORD) {
    if (id == 3494) return FALSE;  // an entry without a file
    std::snprintf(buffer, size, "&%u archive%u.mdb", id - 3489, id);
    return TRUE;
}

BOOL CALLBACK overlongLabel(UINT, LPSTR buffer, UINT size, DWORD) {
    std::string(size, 'x').copy(buffer, size);  // no terminator
    return TRUE;
}

class DynamicMenus : public ::testing::Test {
protected:
    void SetUp() override { hosa::resetHostState(); }
    void TearDown() override { hosa::resetHostState(); }
};

TEST_F(DynamicMenus, LabelsComeFromTheProcedureOfTheMenuHoldingTheCommand) {
    const tagHOSADYNMENU menu{3490, 5, 0, &numberedLabel};
    ASSERT_TRUE(HOSARegisterDynMenus(&menu, 1));
    struct Case {
        UINT id;
        const char* label;
    };
    for (const Case& c : {Case{3490, "&1 archive3490.mdb"}, Case{3493, "&4 archive3493.mdb"}, Case{3494, ""},
                          Case{3489, ""}, Case{3495, ""}})
        EXPECT_EQ(hosa::dynamicMenuLabel(c.id), c.label) << c.id;
}

TEST_F(DynamicMenus, SameFirstIdReplacesAndBadRecordsAreRefused) {
    const tagHOSADYNMENU first{3490, 5, 0, &numberedLabel};
    const tagHOSADYNMENU again{3490, 2, 0, &numberedLabel};
    ASSERT_TRUE(HOSARegisterDynMenus(&first, 1));
    ASSERT_TRUE(HOSARegisterDynMenus(&again, 1));
    ASSERT_EQ(hosa::registeredDynMenus().size(), 1u);
    EXPECT_EQ(hosa::registeredDynMenus()[0].nCount, 2u);

    const tagHOSADYNMENU noCommands{4000, 0, 0, &numberedLabel};
    const tagHOSADYNMENU noProcedure{4000, 3, 0, nullptr};
    EXPECT_FALSE(HOSARegisterDynMenus(&noCommands, 1));
    EXPECT_FALSE(HOSARegisterDynMenus(&noProcedure, 1));
    EXPECT_FALSE(HOSARegisterDynMenus(nullptr, 1));
    EXPECT_FALSE(HOSARegisterDynMenus(&first, 0));
    EXPECT_EQ(hosa::registeredDynMenus().size(), 1u);
}

TEST_F(DynamicMenus, AnOverlongLabelIsCutInsideTheHostsBuffer) {
    const tagHOSADYNMENU menu{7000, 1, 0, &overlongLabel};
    ASSERT_TRUE(HOSARegisterDynMenus(&menu, 1));
    EXPECT_EQ(hosa::dynamicMenuLabel(7000), std::string(511, 'x'));
}

TEST_F(DynamicMenus, DeletingACommandRemovesItFromTheSubmenusOfRegisteredMenus) {
    const tagHOSAMENU context{300, -1, 0, 300};
    ASSERT_TRUE(HOSARegisterMenus(GetModuleHandle(nullptr), &context, 1));
    HMENU popup = GetSubMenu(hosa::registeredMenus()[0].menu, 0);
    ASSERT_EQ(GetMenuItemCount(popup), 5);

    EXPECT_TRUE(HOSADeleteMenuID(103));
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuState(popup, 103, MF_BYCOMMAND), UINT(-1));
    EXPECT_NE(GetMenuState(popup, 100, MF_BYCOMMAND), UINT(-1));
    EXPECT_FALSE(HOSADeleteMenuID(103));
    EXPECT_FALSE(HOSADeleteMenuID(999));
}

// The labels of a menu's items, in order.
std::vector<std::string> labels(HMENU menu) {
    std::vector<std::string> list;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        list.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
    return list;
}

int g_entries = 0;  // how many entries numberedEntries labels
BOOL CALLBACK numberedEntries(UINT id, LPSTR buffer, UINT size, DWORD) {
    if (id - 3490 >= UINT(g_entries)) return FALSE;
    std::snprintf(buffer, size, "&%u lab%u.oar", id - 3489, id - 3489);
    return TRUE;
}

TEST_F(DynamicMenus, APopupShowsTheEntriesThatHaveLabelsInPlaceOfTheFirst) {
    const tagHOSADYNMENU dynamic{3490, 5, 0, &numberedEntries};
    ASSERT_TRUE(HOSARegisterDynMenus(&dynamic, 1));
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 3461, "&Open Database...");
    AppendMenu(menu, MF_STRING, 3490, "&1 (none)");
    AppendMenu(menu, MF_STRING, 3456, "&Insert Active Image");
    struct Case {
        int entries;
        std::vector<std::string> shown;
    };
    // The list grows and shrinks again; without entries the first stays
    // with its text (no module gives it one here).
    for (const Case& c :
         {Case{2, {"3461 &Open Database...", "3490 &1 lab1.oar", "3491 &2 lab2.oar", "3456 &Insert Active Image"}},
          Case{3,
               {"3461 &Open Database...", "3490 &1 lab1.oar", "3491 &2 lab2.oar", "3492 &3 lab3.oar",
                "3456 &Insert Active Image"}},
          Case{0, {"3461 &Open Database...", "3490 ", "3456 &Insert Active Image"}},
          Case{1, {"3461 &Open Database...", "3490 &1 lab1.oar", "3456 &Insert Active Image"}}}) {
        g_entries = c.entries;
        HOSAInitMenuPopup(menu, nullptr);
        EXPECT_EQ(labels(menu), c.shown) << c.entries << " entries";
    }
    DestroyMenu(menu);
}

}  // namespace
