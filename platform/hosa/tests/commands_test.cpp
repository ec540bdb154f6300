#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afx/string.h"
#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/module_calls.h"
#include "hosa/routing.h"

namespace {

std::vector<std::string> g_calls;
tagHOSACMD g_seen;

// Command 100: plain. Command 101: checked, and hands the host its result.
LRESULT CALLBACK onCommand(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return command->nID == 101 ? 5 : 1;
    g_calls.push_back("run " + std::to_string(command->nID));
    EXPECT_TRUE(HOSAGetOnCommandInfo(command->nID, &g_seen));
    if (command->nID == 101) HOSASetCommandReturnValue(101, 42, 1);
    return 1;
}

LRESULT CALLBACK texts(tagHOSASTRREQ* request) {
    auto copy = [](DWORD_PTR buffer, DWORD_PTR size, const char* text) {
        std::strncpy(reinterpret_cast<char*>(buffer), text, size);
        return 1;
    };
    switch (request->nRequest) {
    case HOSA_REQ_LABEL:  // only 101 has a label that changes; like some modules, 100 answers 1 all the same
        return request->nID == 101 ? copy(request->params[0], request->params[1], "&Tile View") : 1;
    case HOSA_REQ_TEXT:
        if (request->params[0] == 10005 && request->params[1] == 2)  // 101 has a description only
            return copy(request->params[2], request->params[3], "Shows the images side by side\nTile view");
        if (request->params[0] != 10000) return 0;
        return copy(request->params[2], request->params[3], request->params[1] == 0 ? "&Open...\tCtrl+O" : "Opens a file");
    default:
        return 0;
    }
}

const tagHOSAFUNC kTable[] = {
    {100, 44100, 0x1000, 10000, 0x7A01, onCommand},
    {101, 44101, 0x1000, 10005, 0x7A01, onCommand},
    {102, 44102, 0x28000, 10010, 0x7A01, nullptr},  // a window handles it
};

// A frame window: the host's command scope around its command handling.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND) return DefWindowProc(hwnd, message, wParam, lParam);
    CHOSAOnCommand scope(hwnd, wParam, lParam);
    g_calls.push_back("window " + std::to_string(LOWORD(wParam)));
    HOSASetCommandReturnValue(LOWORD(wParam), 9, 1);
    return 0;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        hosa::resetHostState();
        g_calls.clear();
        ASSERT_TRUE(HOSARegisterFuncs(texts, kTable, 3, 0));
    }
};

TEST_F(Commands, TableRowsAreKnownByTheirIds) {
    tagHOSAFUNC row{};
    ASSERT_TRUE(HOSAGetFuncInfo(101, &row));
    EXPECT_EQ(row.nHelpID, 44101);
    EXPECT_EQ(row.nStringID, 10005);
    EXPECT_EQ(row.pfnHandler, onCommand);
    EXPECT_FALSE(HOSAGetFuncInfo(103, &row));
    EXPECT_EQ(hosa::registeredCommands().size(), 3u);

    const tagHOSAFUNC again[] = {{101, 1, 0, 2, 3, nullptr}};  // a later module takes the id over
    ASSERT_TRUE(HOSARegisterFuncs(nullptr, again, 1, 0));
    ASSERT_TRUE(HOSAGetFuncInfo(101, &row));
    EXPECT_EQ(row.pfnHandler, nullptr);
    EXPECT_FALSE(HOSARegisterFuncs(texts, kTable, 0, 0));
    EXPECT_FALSE(HOSARegisterFuncs(texts, nullptr, 3, 0));
}

TEST_F(Commands, StatesJoinTheHandlersAnswerWithTheHostsSwitches) {
    struct Case {
        const char* name;
        void (*change)();
        DWORD s100, s101, s102, s200;
    };
    const Case cases[] = {
        {"as registered", [] {}, 1, 5, 0, 0},
        {"disabled", [] { HOSAEnableCommand(100, 0), HOSAEnableCommand(101, 0), HOSAEnableCommand(200, 0); }, 2, 6, 0, 2},
        {"enabled again", [] { HOSAEnableCommand(100, 0), HOSAEnableCommand(100, 1); }, 1, 5, 0, 0},
        {"checked", [] { HOSACheckCommand(100, 1), HOSACheckCommand(102, 0), HOSACheckCommand(200, 1); }, 5, 5, 8, 4},
        {"not configured", [] { hosa::setModuleState(100, 0), hosa::setModuleState(102, 0); }, 2, 5, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.change();
        EXPECT_EQ(hosa::commandState(100), c.s100);
        EXPECT_EQ(hosa::commandState(101), c.s101);
        EXPECT_EQ(hosa::commandState(102), c.s102);
        EXPECT_EQ(hosa::commandState(200), c.s200);  // a command nobody registered
        EXPECT_EQ(HOSAIsCommandEnabled(100, 0), (c.s100 & HOSASTATE_DISABLED) ? FALSE : TRUE);
    }
}

TEST_F(Commands, ModuleStatesAreOnUnlessConfigured) {
    EXPECT_EQ(HOSAGetModuleState(128), 1u);
    hosa::setModuleState(128, 0);
    EXPECT_EQ(HOSAGetModuleState(128), 0u);
    EXPECT_EQ(HOSAGetModuleState(129), 1u);
}

TEST_F(Commands, SendCommandReachesTheHandler) {
    tagHOSASENDCMD send{};
    send.nSize = 44;
    send.nID = 100;
    send.nFlags = 0x90;
    send.lArgument = 77;
    EXPECT_EQ(HOSASendCommand(&send), 1);
    EXPECT_EQ(g_seen.nID, 100u);
    EXPECT_EQ(g_seen.nFlags, 0x90u);
    EXPECT_EQ(g_seen.lArgument, 77);
    send.nID = 101;
    EXPECT_EQ(HOSASendCommand(&send), 42);  // the value the handler handed over
    EXPECT_EQ(g_calls, (std::vector<std::string>{"run 100", "run 101"}));

    // Nothing runs outside a call.
    EXPECT_FALSE(HOSAGetOnCommandInfo(100, nullptr));
    EXPECT_FALSE(HOSASetCommandReturnValue(100, 1, 1));

    // A disabled command does not run.
    HOSAEnableCommand(100, 0);
    send.nID = 100;
    EXPECT_EQ(HOSASendCommand(&send), 0);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(HOSASendCommand(nullptr), 0);
}

namespace {

// A frame window of frameProc.
HWND createFrame() {
    WNDCLASS wc{};
    wc.lpfnWndProc = frameProc;
    wc.lpszClassName = "HosaFrame";
    RegisterClass(&wc);
    return CreateWindowEx(0, "HosaFrame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                          nullptr);
}

}  // namespace

TEST_F(Commands, SendCommandWithoutHandlerGoesToTheWindow) {
    HWND frame = createFrame();
    ASSERT_TRUE(frame);
    tagHOSASENDCMD send{};
    send.nID = 102;
    EXPECT_EQ(HOSASendCommand(&send), 0);  // no window to go to
    hosa::setMainWindow(frame);
    EXPECT_EQ(HOSASendCommand(&send), 9);  // the result the window handed over
    send.nID = 3464;                       // a command nobody registered goes to the window too
    EXPECT_EQ(HOSASendCommand(&send), 9);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"window 102", "window 3464"}));
    DestroyWindow(frame);
}

namespace {
UINT g_menuChoice = 0;
std::vector<std::string> g_offered;  // the items of the menu tracked last
UINT chooseItem(HMENU menu, void*) {
    g_offered.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "-";
        if (!(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR))
            GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        g_offered.push_back(text);
    }
    return g_menuChoice;
}
}  // namespace

// The command chosen in a tracked menu runs as the host runs it: by its
// handler, else as a command of the main window; with TPM_RETURNCMD it is
// only returned.
TEST_F(Commands, CommandChosenInATrackedMenuRuns) {
    HWND frame = createFrame();
    hosa::setMainWindow(frame);
    const tagHOSAMENU menu[] = {{300, -1, 0, 5251}};
    ASSERT_TRUE(HOSARegisterMenus(winModuleFromAddress(reinterpret_cast<const void*>(&chooseItem)), menu, 1));
    winSetPopupMenuChooser(&chooseItem, nullptr);
    g_menuChoice = 100;
    EXPECT_EQ(HOSATrackMenu(300, nullptr, 10, 10, 0, 0, 0x4000), 100u);
    g_menuChoice = 102;
    EXPECT_EQ(HOSATrackMenu(300, nullptr, 10, 10, 0, 0, 0x4000), 102u);
    g_menuChoice = 100;
    EXPECT_EQ(HOSATrackMenu(300, nullptr, 10, 10, 0, 0, 0x4000 | TPM_RETURNCMD), 100u);
    g_menuChoice = 0;
    EXPECT_EQ(HOSATrackMenu(300, nullptr, 10, 10, 0, 0, 0x4000), 0u) << "dismissed";
    EXPECT_EQ(HOSATrackMenu(301, nullptr, 10, 10, 0, 0, 0x4000), 0u) << "nobody registered it";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"run 100", "window 102"}));
    EXPECT_EQ(hosa::lastTrackedMenu(), 300u);

    // Hidden commands are not offered, nor the separators around them.
    const std::vector<std::string> all = {"&Open", "-", "&Window's", "-", "&Close"};
    EXPECT_EQ(g_offered, all);
    struct Case {
        std::vector<UINT> hidden;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {{102}, {"&Open", "-", "&Close"}},
        {{100}, {"&Window's", "-", "&Close"}},
        {{100, 102}, {"&Close"}},
        {{103}, {"&Open", "-", "&Window's"}},
        {{}, all},
    };
    for (const Case& c : cases) {
        hosa::setHiddenMenuItems(300, c.hidden);
        HOSATrackMenu(300, nullptr, 10, 10, 0, 0, 0x4000);
        EXPECT_EQ(g_offered, c.offered);
    }
    winSetPopupMenuChooser(nullptr, nullptr);
    DestroyWindow(frame);
}

TEST_F(Commands, MenuLabels) {
    char label[256];
    struct Case {
        UINT id;
        DWORD options;
        int size;
        const char* text;
    };
    const Case cases[] = {
        {100, 0, 256, "&Open...\tCtrl+O"},                                     // the menu string
        {100, HOSALABEL_NOMNEMONIC | HOSALABEL_NOSHORTCUT, 256, "Open..."},
        {100, 0, 5, "&Ope"},                                                   // cut to the buffer
        {101, HOSALABEL_NOMNEMONIC, 256, "Tile View"},                         // the module's current label
        {102, 0, 256, ""},                                                     // the module has no text for it
        {200, 0, 256, ""},                                                     // unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::memset(label, 'x', sizeof label);
        EXPECT_EQ(HOSAGetMenuLabel(c.id, label, c.size, c.options, 0), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(label, c.text);
    }
    EXPECT_EQ(hosa::commandText(100, 2), "Opens a file");
    EXPECT_EQ(HOSAGetMenuLabel(100, nullptr, 256, 0, 0), 0);
}

TEST_F(Commands, MessageStringsAreTheDescriptions) {
    struct Case {
        UINT id;
        BOOL known;
        const char* text;
    };
    const Case cases[] = {
        {100, TRUE, "Opens a file"},
        {101, TRUE, "Shows the images side by side"},  // without the tool tip after "\n"
        {102, FALSE, "kept"},                          // the module has no text for it
        {0xE101, FALSE, "kept"},                       // not registered: the framework's own text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CString text("kept");
        EXPECT_EQ(HOSAGetMessageString(c.id, &text, nullptr), c.known);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(HOSAGetMessageString(100, nullptr, nullptr));
}

TEST_F(Commands, LabelKinds) {
    const UINT ids[] = {1598, 1618};
    EXPECT_TRUE(HOSAStoreLabels(ids, 2, HOSALABEL_NOTOFFERED, 0));
    EXPECT_EQ(hosa::labelKind(1618), static_cast<UINT>(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(1500), 0u);
}

}  // namespace
