// The host's bars as modules reach them: bars found by id and by name, the
// registered buttons handed to a bar, buttons changed in the registration,
// the rectangle of the button that sent a command, labels the host gives
// commands, and named host commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hosa/bars.h"
#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/module_calls.h"
#include "hosa/ui.h"

namespace {

struct SetButtonsCall {
    CToolBar* bar;
    UINT barID;
    std::vector<tagHOSABUTTON> buttons;
};
std::vector<SetButtonsCall> g_setButtons;

BOOL recordSetButtons(CToolBar* bar, UINT barID, const tagHOSABUTTON* buttons, UINT count) {
    g_setButtons.push_back({bar, barID, std::vector<tagHOSABUTTON>(buttons, buttons + count)});
    return TRUE;
}

class HostBars : public ::testing::Test {
protected:
    void SetUp() override {
        hosa::resetHostState();
        g_setButtons.clear();
        hosa::BarHandlers handlers{};
        handlers.setButtons = &recordSetButtons;
        hosa::setBarHandlers(handlers);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        hosa::resetHostState();
    }
    HWND window = nullptr;
};

TEST_F(HostBars, BarsFoundByIdAndName) {
    tagHOSABUTTON buttons[] = {{120, 1, 101}, {0, 0, 0}, {120, 2, 102}};
    const tagHOSABAR bar{7210, 0, HOSABAR_SHOWN, 4810, 3, buttons};
    ASSERT_TRUE(HOSARegisterBars(nullptr, &bar, 1));
    window = CreateWindowEx(0, TOOLBARCLASSNAME, "Standard", WS_POPUP | WS_VISIBLE, 0, 0, 100, 30, nullptr, nullptr,
                            nullptr, nullptr);
    hosa::setBarWindow(7210, window);
    tagHOSABARINFO info{};
    info.nSize = sizeof info;
    info.nBarID = 7210;
    ASSERT_TRUE(HOSAGetBarInfo(&info));
    EXPECT_EQ(info.hWnd, window);
    EXPECT_EQ(info.nCommand, 4810u);
    EXPECT_EQ(info.nFlags, DWORD_PTR(HOSABAR_SHOWN));
    tagHOSABARINFO byName{};
    byName.pszName = "standard";
    ASSERT_TRUE(HOSAGetBarInfo(&byName));
    EXPECT_EQ(byName.nBarID, 7210u);
    tagHOSABARINFO unknown{};
    unknown.nBarID = 4711;
    EXPECT_FALSE(HOSAGetBarInfo(&unknown));
    unknown.nBarID = 0;
    unknown.pszName = "nothing";
    EXPECT_FALSE(HOSAGetBarInfo(&unknown));
    // The registered buttons go to the bar through the host.
    auto* fake = reinterpret_cast<CToolBar*>(0x1000);
    EXPECT_TRUE(HOSASetButtons(fake, 7210));
    ASSERT_EQ(g_setButtons.size(), 1u);
    EXPECT_EQ(g_setButtons[0].bar, fake);
    EXPECT_EQ(g_setButtons[0].buttons.size(), 3u);
    EXPECT_FALSE(HOSASetButtons(fake, 4711));
    // A changed button changes the registration and the bars of the id.
    const tagHOSABUTTON from{0, 0, 102}, to{0x5325, 1, 102};
    EXPECT_TRUE(HOSAModifyButton(&from, &to));
    ASSERT_EQ(g_setButtons.size(), 2u);
    EXPECT_EQ(g_setButtons[1].bar, nullptr);
    EXPECT_EQ(g_setButtons[1].buttons[2].nBitmapID, 0x5325u);
    EXPECT_EQ(hosa::registeredBars()[0].buttons[2].nImage, 1u);
    const tagHOSABUTTON none{120, 9, 999};
    EXPECT_FALSE(HOSAModifyButton(&none, &to));
    // Without handlers the calls answer 0.
    hosa::setBarHandlers({});
    EXPECT_FALSE(HOSASetButtons(fake, 7210));
    EXPECT_FALSE(HOSAUpdateBarSize(nullptr, 3));
    EXPECT_EQ(HOSABarCallback(1, fake, 0), 0u);
}

TEST_F(HostBars, TheRectangleOfTheButtonThatSentACommand) {
    window = CreateWindowEx(0, TOOLBARCLASSNAME, "bar", WS_POPUP | WS_VISIBLE, 50, 60, 200, 30, nullptr, nullptr,
                            nullptr, nullptr);
    TBBUTTON buttons[2] = {{0, 301, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1},
                           {1, 302, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1}};
    SendMessage(window, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    RECT item{};
    SendMessage(window, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&item), 2);
    const tagHOSABUTTONREF button{window, 1};
    RECT rect{};
    HWND bar = nullptr;
    ASSERT_TRUE(HOSAGetButtonRectOfCommand(&button, &rect, &bar));
    EXPECT_EQ(bar, window);
    EXPECT_TRUE(EqualRect(&rect, &item));
    const tagHOSABUTTONREF past{window, 5};
    EXPECT_FALSE(HOSAGetButtonRectOfCommand(&past, &rect, nullptr));
    const tagHOSABUTTONREF gone{nullptr, 0};
    EXPECT_FALSE(HOSAGetButtonRectOfCommand(&gone, &rect, nullptr));
}

TEST_F(HostBars, LabelsTheHostGivesAndNamedCommands) {
    hosa::setCommandLabel(129, "Hi&de 'Größe'\tF9");
    char label[16];
    // Cut to the buffer on a whole character: "Hide 'Gr" then "ö" would not fit.
    EXPECT_EQ(HOSAGetMenuLabel(129, label, 10, HOSALABEL_NOMNEMONIC | HOSALABEL_NOSHORTCUT, 0), 8);
    EXPECT_STREQ(label, "Hide 'Gr");
    char whole[64];
    HOSAGetMenuLabel(129, whole, sizeof whole, HOSALABEL_NOSHORTCUT, 0);
    EXPECT_STREQ(whole, "Hi&de 'Größe'");
    hosa::setCommandLabel(129, "");
    EXPECT_EQ(HOSAGetMenuLabel(129, whole, sizeof whole, 0, 0), 0);
    hosa::setNamedCommand(40001, "TopMost", 4242);
    EXPECT_EQ(hosa::namedCommand(40001, "TopMost"), 4242u);
    EXPECT_EQ(hosa::namedCommand(40001, "topmost"), 0u);
    hosa::setNamedCommand(40001, "TopMost", 0);
    EXPECT_EQ(hosa::namedCommand(40001, "TopMost"), 0u);
}

}  // namespace
