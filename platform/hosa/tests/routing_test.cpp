/*
 * Sends keys and WM_COMMAND messages through a frame window and checks which stage took each one.
 * The window procedure and the command handlers append a line to g_routed, and the tests compare
 * that list, order included. A key goes through HOSATranslateAccelerator, which turns it into a
 * command for the frame; menu commands are sent to the frame directly. Host state, g_routed and
 * the simulated key states are shared by the tests, so the fixture sets them up anew around each
 * one. Other tests check menu states and the resource lists the host keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/routing.h"
#include "hosa/ui.h"

namespace {

std::vector<std::string> g_routed;

// A state query must return before the log line, or asking about a command would look like running
// it. The " key" suffix records that the host passed on where the command came from.
LRESULT CALLBACK onRoutedCommand(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    g_routed.push_back("handler " + std::to_string(command->nID) +
                     (command->nFlags & HOSACMD_KEYBOARD ? " key" : ""));
    return 1;
}

// A frame as the core builds it: the host's command scope, the host's
// short-cut stage, then its own routing, the host's last stage at the end.
LRESULT CALLBACK routingFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) g_routed.push_back("key " + std::to_string(wParam));
    if (message != WM_COMMAND) return DefWindowProc(hwnd, message, wParam, lParam);
    // The two host calls below get only the id and code 0. That a command came from a key, high
    // word 1 of wParam, reaches them through this scope, which must therefore live until both have
    // returned.
    CHOSAOnCommand scope(hwnd, wParam, lParam);
    const UINT id = LOWORD(wParam);
    // TRUE here ends the routing before a handler can run. FALSE from HOSASetStatusString means
    // the host has no handler, so the command is left to the window.
    if (HOSADisableShortCuts(nullptr, id, 0, nullptr, nullptr))
        g_routed.push_back("swallowed " + std::to_string(id));
    else if (!HOSASetStatusString(nullptr, id, 0, nullptr, nullptr))
        g_routed.push_back("window " + std::to_string(id));
    return 0;
}

class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        hosa::resetHostState();
        g_routed.clear();
        // Only 1571 gets a handler. 300 has a key below but no handler, so it ends as "window
        // 300".
        static const tagHOSAFUNC table[] = {{1571, 0, 0x1000, 10355, 0x7A02, onRoutedCommand}};
        ASSERT_TRUE(HOSARegisterFuncs(nullptr, table, 1, 0));
        const tagHOSAACCEL accels[] = {{1571, VK_RETURN, HOSAACCEL_ALT}, {300, 'O', HOSAACCEL_CTRL}};
        ASSERT_TRUE(HOSARegisterAccels(accels, 2));
        WNDCLASS wc{};
        wc.lpfnWndProc = routingFrameProc;
        wc.lpszClassName = "HosaRoutingFrame";
        // Win32 refuses a second class of the same name, so later tests in one process use the
        // class registered first. The check on the window below catches a real failure.
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "HosaRoutingFrame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame);
    }
    // Key states are not tied to the window; a modifier left down would change which short cuts
    // match in the next test.
    void TearDown() override {
        DestroyWindow(frame);
        winSetKeyDown(VK_MENU, false);
        winSetKeyDown(VK_CONTROL, false);
    }
    // The message carries no modifiers; they come from winSetKeyDown. It is not dispatched here,
    // so whatever reaches the log was sent by the translator itself.
    BOOL press(WPARAM key) {
        MSG msg{frame, WM_KEYDOWN, key, 0, 0, {}};
        return HOSATranslateAccelerator(frame, &msg);
    }
    HWND frame = nullptr;
};

TEST_F(Routing, ShortCutKeysBecomeCommands) {
    winSetKeyDown(VK_MENU, true);
    EXPECT_TRUE(press(VK_RETURN));
    EXPECT_FALSE(press('O'));  // Ctrl+O, not Alt+O
    winSetKeyDown(VK_MENU, false);
    winSetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(press('O'));
    // Two entries for three presses: the refused Alt+O left no trace.
    EXPECT_EQ(g_routed, (std::vector<std::string>{"handler 1571 key", "window 300"}));

    // A key registered again takes the new command.
    const tagHOSAACCEL again[] = {{301, 'O', HOSAACCEL_CTRL}};
    HOSARegisterAccels(again, 1);
    EXPECT_EQ(hosa::registeredAccels().size(), 2u);
    g_routed.clear();
    EXPECT_TRUE(press('O'));
    EXPECT_EQ(g_routed, (std::vector<std::string>{"window 301"}));
}

// A command that is carried out only in some windows: its handler answers
// a key's state query with disabled elsewhere.
bool g_keyWindow = false;
// Only a key's query is answered with disabled; a query without HOSACMD_KEYBOARD gets enabled
// whatever g_keyWindow says.
LRESULT CALLBACK onKeyInItsWindow(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return (command->nFlags & HOSACMD_KEYBOARD) && !g_keyWindow ? HOSASTATE_DISABLED : HOSASTATE_ENABLED;
    g_routed.push_back("handler " + std::to_string(command->nID));
    return 1;
}

TEST_F(Routing, AKeyWhoseCommandIsNotCarriedOutHereStaysTheWindowsKey) {
    static const tagHOSAFUNC table[] = {{1600, 0, 0, 10360, 0x7A02, onKeyInItsWindow}};
    ASSERT_TRUE(HOSARegisterFuncs(nullptr, table, 1, 0));
    const tagHOSAACCEL del{1600, VK_DELETE, 0};
    ASSERT_TRUE(HOSARegisterAccels(&del, 1));
    for (bool inItsWindow : {false, true}) {
        g_keyWindow = inItsWindow;
        g_routed.clear();
        // TRUE in both passes, since the translator has dealt with the key either way. With
        // g_keyWindow false it hands the frame the plain key, VK_DELETE being 46; with true it
        // sends command 1600.
        EXPECT_TRUE(press(VK_DELETE));
        EXPECT_EQ(g_routed, std::vector<std::string>{inItsWindow ? "handler 1600" : "key 46"}) << inItsWindow;
    }
    EXPECT_FALSE(press(VK_INSERT));  // no registered key: the frame's own table may have it
}

TEST_F(Routing, ShortCutsSwitchedOff) {
    hosa::enableShortCuts(false);
    winSetKeyDown(VK_MENU, true);
    EXPECT_FALSE(press(VK_RETURN));
    // A key command that comes anyway is swallowed; the menu's is not.
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(1571, 1), 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(1571, 0), 0);
    hosa::enableShortCuts(true);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(1571, 1), 0);
    // The refused key press added nothing, so the first entry comes from the first message sent
    // with high word 1.
    EXPECT_EQ(g_routed, (std::vector<std::string>{"swallowed 1571", "handler 1571", "handler 1571 key"}));
}

TEST_F(Routing, DisabledCommandsAreSwallowedFromAnySource) {
    // One command with a handler and one without: disabling must work before the host looks for a
    // handler.
    HOSAEnableCommand(1571, 0);
    HOSAEnableCommand(300, 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(1571, 0), 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(300, 0), 0);
    EXPECT_EQ(g_routed, (std::vector<std::string>{"swallowed 1571", "swallowed 300"}));
    // Update requests (code -1) are not commands.
    EXPECT_FALSE(HOSADisableShortCuts(nullptr, 1571, -1, nullptr, nullptr));
}

TEST_F(Routing, AskingForAHandlerRunsNothing) {
    // What menu and bar updates ask: is there a handler? The command does not run.
    void* handlerInfo = &g_routed;
    // A non-null last argument makes the call only answer; the same call with null there, further
    // down, runs the handler.
    EXPECT_TRUE(HOSASetStatusString(nullptr, 1571, 0, nullptr, handlerInfo));
    EXPECT_FALSE(HOSASetStatusString(nullptr, 300, 0, nullptr, handlerInfo));  // no handler of the host's
    EXPECT_TRUE(g_routed.empty());
    EXPECT_TRUE(HOSASetStatusString(nullptr, 1571, 0, nullptr, nullptr));
    EXPECT_EQ(g_routed, std::vector<std::string>{"handler 1571"});
}

TEST_F(Routing, MenusOpenWithTheCommandsStates) {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1571, "&Properties");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_GRAYED, 129, "Top-most");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 999, "Framework's own");
    HOSAEnableCommand(1571, 0);
    // 129 gets a check state but no enabled state, and 999 gets neither, so the popup call must
    // treat the two states separately and leave unknown items as they are.
    HOSACheckCommand(129, 1);
    HOSAInitMenuPopup(menu, nullptr);
    EXPECT_TRUE(GetMenuState(menu, 1571, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 129, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 129, MF_BYCOMMAND) & MF_GRAYED);  // its enabling is not the host's
    EXPECT_TRUE(GetMenuState(menu, 999, MF_BYCOMMAND) & MF_GRAYED);
    HOSAEnableCommand(1571, 1);
    // The second call must clear MF_GRAYED on 1571, not merely set it for disabled commands.
    HOSAInitMenuPopup(menu, nullptr);
    EXPECT_FALSE(GetMenuState(menu, 1571, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

TEST_F(Routing, BarsBitmapsMenusAndTitlesAreKeptForTheHost) {
    tagHOSABUTTON buttons[] = {{21500, 18, 1536}, {0, 0, 0}, {0, 0, 1577}};
    const tagHOSABAR bars[] = {{1517, 211, HOSABAR_SHOWN, 1517, 3, buttons}, {1537, 212, 0, 1537, 0, nullptr}};
    ASSERT_TRUE(HOSARegisterBars(nullptr, bars, 2));
    buttons[0].nImage = 99;  // the host keeps its own copy
    // Bar 1537 comes again with title 219 in place of 212. It replaces the kept bar in its old
    // position, so the count stays 2 and kept[1] shows the new title.
    const tagHOSABAR renamed[] = {{1537, 219, 0, 1537, 1, buttons}};
    ASSERT_TRUE(HOSARegisterBars(nullptr, renamed, 1));
    const auto kept = hosa::registeredBars();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].buttons.size(), 3u);
    EXPECT_EQ(kept[0].buttons[0].nImage, 18u);
    EXPECT_EQ(kept[0].buttons[2].nCommand, 1577u);
    EXPECT_EQ(kept[1].titleID, 219u);

    const tagHOSABITMAP bitmaps[] = {{21500, 0}, {21310, 0}, {21500, 0}};
    ASSERT_TRUE(HOSARegisterBitmaps(bitmaps, 3));
    // 21500 is given twice but kept once, at its first position.
    EXPECT_EQ(hosa::registeredBitmaps(), (std::vector<UINT>{21500, 21310}));

    HOSARegisterToolTips(0, 19999);
    HOSARegisterToolTips(0, 19999);
    // Registering the same pair twice leaves one entry.
    EXPECT_EQ(hosa::registeredToolTips().size(), 1u);
    HOSASetMenuResourceIDs(20010, 10200, 0);
    HOSASetBarNameResourceID(4821, 10198);
    EXPECT_EQ(hosa::menuTitleID(20010), 10200u);
    EXPECT_EQ(hosa::barTitleID(4821), 10198u);

    // A menu the module's resources lack is not kept.
    const tagHOSAMENU menus[] = {{19999, -1, 0, 103}};
    EXPECT_FALSE(HOSARegisterMenus(GetModuleHandle(nullptr), menus, 1));
    EXPECT_TRUE(hosa::registeredMenus().empty());
}

}  // namespace

namespace {

// Needs no fixture, as neither call is given a window. FALSE tells the caller that the item is
// still its own to draw or measure.
TEST(RoutingOwnerDraw, TheHostDrawsNoItemsOfItsOwn) {
    DRAWITEMSTRUCT draw{};
    MEASUREITEMSTRUCT measure{};
    EXPECT_FALSE(HOSAOnDrawItem(nullptr, 0xE801, &draw));
    EXPECT_FALSE(HOSAOnMeasureItem(nullptr, 0, &measure));
}

}  // namespace
