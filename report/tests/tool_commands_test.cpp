// The tool exports and the tool commands of the report bars and menus: the
// command each export sends to the page controller's window, the errors
// without a report, and when each tool command is offered and checked.
#include "controller_page.h"
#include "exports_tools.h"
#include "report_shell.h"
#include "shell_command.h"

#include <hosa/host.h>
#include <hosa/records.h>
#include <win/user.h>

#include <functional>
#include <map>
#include <vector>

using namespace reptest;

namespace {

// The page's window that keeps the commands it receives to itself.
struct CommandWindow : kittest::ControllerWindow {
    // Command ids in the order received. The tests compare the whole list, so a command sent twice
    // fails as surely as a wrong one.
    std::vector<UINT> commands;
    // Records a command and ends it there, so the controller's window does not act on it and no
    // tool is really switched on. Other messages take their normal way. The id is in the low word
    // of wParam; the high word holds the notification code.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return ControllerWindow::WindowProc(message, wParam, lParam);
    }
};
using CommandPage = PageInWindow<CommandWindow>;

// Expected for the select exports and for each object kind that has no tool of its own.
constexpr UINT kSelect = 44525;

// Counts the message boxes shown and answers each with its default.
struct CountedBoxes {
    CountedBoxes() { winSetMessageBoxHandler(&count, this); }
    ~CountedBoxes() { winSetMessageBoxHandler(nullptr, nullptr); }
    // Static because the handler is a plain function; the object comes back through the last
    // argument. Returning the default answer keeps a box from waiting for a user.
    static int count(HWND, LPCSTR, LPCSTR, UINT type, void* self) {
        ++static_cast<CountedBoxes*>(self)->shown;
        return winMessageBoxDefaultAnswer(type);
    }
    int shown = 0;
};

}  // namespace

TEST(ToolExports, EachKindSendsItsToolCommandAndEveryOtherKindTheSelectCommand) {
    // The kinds 0, 5, 6, 7, 20, 21 and 25 are left out on purpose and must fall back to the select
    // command. Kind 18 is listed although its command is that same one.
    const std::map<UINT, UINT> tools = {
        {1, 44524},  {2, 1606},   {3, 1602},   {4, 1617},   {8, 44512},  {9, 44513},  {10, 44514},
        {11, 44515}, {12, 44516}, {13, 44519}, {14, 44520}, {15, 44521}, {16, 44522}, {17, 44523},
        {18, 44525}, {19, 44527}, {22, 1607},  {23, 1608},  {24, 1609},
    };
    CommandPage page;
    for (UINT kind = 0; kind <= 25; ++kind) {
        // One page serves all kinds, so the list is emptied first and then holds just what this
        // call sent.
        page.window.commands.clear();
        EXPECT_EQ(rtInsertObjectI(kind), 0) << kind;
        const auto tool = tools.find(kind);
        EXPECT_EQ(page.window.commands, std::vector<UINT>{tool == tools.end() ? kSelect : tool->second}) << kind;
    }
    page.window.commands.clear();
    EXPECT_EQ(rtInsertObjectI(1000), 0);
    EXPECT_EQ(page.window.commands, std::vector<UINT>{kSelect});
}

TEST(ToolExports, TheComponentToolsSendTheirCommandsAndSelectingSetsThePanOffer) {
    struct Case {
        const char* name;
        std::function<LONG()> call;
        UINT command;
        // Whether panning is still offered after the call, which starts with the offer on. Only
        // rtSelectI takes it back; rtAllowPanI sends the same command and leaves it on.
        BOOL panAfter;
    };
    const Case cases[] = {
        {"auto text", [] { return rtInsertAutoTextI("ignored"); }, 1605, TRUE},
        {"image", [] { return rtInsertImageI(7); }, 1602, TRUE},
        {"record", [] { return rtInsertRecordI(); }, 1603, TRUE},
        {"field", [] { return rtInsertFieldI(); }, 1604, TRUE},
        {"detail zoom", [] { return rtInsertDetailzoomI(); }, 1610, TRUE},
        {"select", [] { return rtSelectI(); }, kSelect, FALSE},
        {"allow pan", [] { return rtAllowPanI(); }, kSelect, TRUE},
    };
    for (const Case& c : cases) {
        CommandPage page;
        // Only the select exports change the offer to pan.
        page.controller->SetPanOffer(TRUE);
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_EQ(page.window.commands, std::vector<UINT>{c.command}) << c.name;
        EXPECT_EQ(page.controller->IsPanOffered(), c.panAfter) << c.name;
    }
}

TEST(ToolExports, WithoutAReportEachReportsError1001OnceAndReturnsIt) {
    // No page is created in this test, so there is no current report for the exports to work on.
    // The arguments do not matter, not even the null text.
    const std::function<LONG()> exports[] = {
        [] { return rtInsertObjectI(3); }, [] { return rtSelectI(); },          [] { return rtAllowPanI(); },
        [] { return rtInsertAutoTextI(nullptr); }, [] { return rtInsertImageI(0); }, [] { return rtInsertRecordI(); },
        [] { return rtInsertFieldI(); },   [] { return rtInsertDetailzoomI(); },
    };
    for (const auto& call : exports) {
        // A new counter for each export, so a count of 1 means one message box for this very call.
        CountedBoxes boxes;
        EXPECT_EQ(call(), 1001);
        EXPECT_EQ(boxes.shown, 1);
    }
}

// The state word of each tool command: bit 0 enabled, 1 disabled, 2
// checked, 3 not checked.
TEST(ToolCommands, AreOfferedOnAChangeablePageAndCheckedWhileTheirToolIsOn) {
    // What the loop below sets up before asking for the state: no current report, a changeable
    // page, a read-only page, a read-only page with the model's edit flag set, and a page while
    // module 7543 is off.
    enum Page { NoReport, Open, Locked, LockedWithEditFlag, NoGraphs };
    struct Case {
        const char* name;
        Page page;
        UINT id;
        int controllerState;
        BOOL panOffer;
        LRESULT state;
    };
    // The state is a sum of the bits above: 9 is enabled and not checked (1 + 8), 5 enabled and
    // checked (1 + 4), 10 disabled and not checked (2 + 8), 6 disabled but checked (2 + 4). A
    // plain 2 has no check bit at all and stands for no report or no graphs. A locked page
    // disables a tool and still shows whether it is on; the edit flag lifts the lock.
    const Case cases[] = {
        {"image without a report", NoReport, 1570, 0, FALSE, 2},
        {"select without a report", NoReport, 1536, 0, FALSE, 2},
        {"image", Open, 1570, 0, FALSE, 9},
        {"image on", Open, 1570, 0x32, FALSE, 5},
        {"text on", Open, 1569, 0x36, FALSE, 5},
        {"report line on", Open, 1562, 0x49, FALSE, 5},
        {"table on", Open, 1597, 0x37, FALSE, 5},
        {"diagram on", Open, 1600, 0x38, FALSE, 5},
        {"graph on", Open, 1598, 0x39, FALSE, 5},
        {"kit rectangle on", Open, 1563, 0x12, FALSE, 5},
        {"kit curve on", Open, 1568, 0x1E, FALSE, 5},
        {"text while the image tool is on", Open, 1569, 0x32, FALSE, 9},
        {"image on a locked page", Locked, 1570, 0, FALSE, 10},
        {"table on a locked page", Locked, 1597, 0, FALSE, 10},
        {"diagram on a locked page, on", Locked, 1600, 0x38, FALSE, 6},
        {"image with the edit flag", LockedWithEditFlag, 1570, 0x32, FALSE, 5},
        {"graph without graphs", NoGraphs, 1598, 0, FALSE, 2},
        {"table without graphs", NoGraphs, 1597, 0, FALSE, 9},
        {"select while idle", Open, 1536, 0, FALSE, 5},
        {"select while panning", Open, 1536, 0x44, FALSE, 5},
        {"select offering to pan", Open, 1536, 0, TRUE, 9},
        {"select while a tool is on", Open, 1536, 0x32, FALSE, 9},
    };
    for (const Case& c : cases) {
        CommandPage page;
        // Creating the page gives the module a current report, so it has to be taken away again
        // for this case. The page and its controller stay alive.
        if (c.page == NoReport) repGetModule().SetCurrentDoc(nullptr);
        if (c.page == Locked || c.page == LockedWithEditFlag) page.model.GetEditProperties()->SetReadOnly(TRUE);
        page.model.SetEditFlag(c.page == LockedWithEditFlag);
        // Set on every turn, because the state belongs to the host and not to the page. Only the
        // graph command depends on it; the table command stays enabled.
        hosa::setModuleState(7543, c.page == NoGraphs ? 0 : 1);
        page.controller->SetState(c.controllerState);
        page.controller->SetPanOffer(c.panOffer);
        // The select command has a handler of its own; every other id in the table goes through
        // repCmdTool, which tells the tools apart by id.
        HOSACMDPROC handler = c.id == 1536 ? &repCmdSelectTool : &repCmdTool;
        // The last argument true asks only for the state of the command; false, as in the next
        // test, carries it out.
        EXPECT_EQ(runShellCommand(handler, c.id, true), c.state) << c.name;
        page.controller->SetState(0);
        // The module state outlives this page, so it is switched on again for the tests that
        // follow.
        hosa::setModuleState(7543, 1);
    }
}

TEST(ToolCommands, CarryingOutSwitchesTheControllersTool) {
    struct Case {
        UINT id;
        UINT command;
    };
    // Pairs the id of a bar or menu command with the command that reaches the page's window. They
    // are the same window commands the exports send, so both ways lead to the same tools.
    const Case cases[] = {
        {1562, 1617},  {1563, 44522}, {1564, 44521}, {1565, 44524}, {1566, 44520}, {1567, 44514},
        {1568, 44516}, {1569, 1606},  {1570, 1602},  {1597, 1607},  {1600, 1608},  {1598, 1609},
    };
    for (const Case& c : cases) {
        CommandPage page;
        // The handler returns 1 when it has carried out the command and 0 for an id it does not
        // know, as 1599 shows below, although 1598 and 1600 on either side of it are tools.
        EXPECT_EQ(runShellCommand(&repCmdTool, c.id, false), 1) << c.id;
        EXPECT_EQ(page.window.commands, std::vector<UINT>{c.command}) << c.id;
    }
    CommandPage page;
    page.controller->SetPanOffer(TRUE);
    EXPECT_EQ(runShellCommand(&repCmdSelectTool, 1536, false), 1);
    EXPECT_EQ(page.window.commands, std::vector<UINT>{kSelect});
    // The select command takes back the offer to pan, as rtSelectI does.
    EXPECT_FALSE(page.controller->IsPanOffered());
    EXPECT_EQ(runShellCommand(&repCmdTool, 1599, false), 0) << "no tool of that id";
}

// A report opened read-only offers no tool.
TEST(ToolCommands, AReadOnlyReportOffersNoTool) {
    CommandPage page;
    const std::string path = openNewDocument(page.model, "read_only_tools");
    // The same report while it can still be written. It shows that the refusals below come from
    // opening it read-only.
    EXPECT_EQ(runShellCommand(&repCmdTool, 1570, true), 9);
    page.model.CloseDatabase();
    // Has to be set before Open, and is put back to -1 right after it because the module object is
    // shared with the other tests.
    repGetModule().m_readOnlyRequest = 1;
    page.model.GetDatabase().Open(path.c_str(), 1);
    repGetModule().m_readOnlyRequest = -1;
    ASSERT_TRUE(page.model.GetDatabase().IsReadOnly());
    // A read-only report gives 2, disabled without a check bit, just as if there were no report; a
    // locked page in a writable report gives 10.
    for (const UINT id : {1562u, 1569u, 1570u, 1597u, 1598u, 1600u})
        EXPECT_EQ(runShellCommand(&repCmdTool, id, true), 2) << id;
    page.model.CloseDatabase();
}
