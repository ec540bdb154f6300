// The module's registration with the host as the host sees it: the command
// table and its texts, the easy menu's list and the module record, keys,
// bars, help and option requests, the recent-database list and the easy
// menu switch in the user profile.
#include <algorithm>
#include <filesystem>
#include <set>

#include "archive_fixture.h"
#include "hosa/commands.h"
#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "hosa/host.h"
#include "hosa/option_events.h"
#include "hosa/ui.h"
#include "module.h"
#include "module_commands.h"
#include "registration_table.h"
#include "orvtest/orvtest.h"
#include "zylbase/application.h"
#include "zylbase/file_types.h"
#include "zylmain/app.h"
#include "zylmain/toolbar.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// The help event is written as a number, defined by the fixture with the others and called in the
// help test with a tagMHHELP record.
constexpr UINT kHelpEvent = 14013;
// SetUp defines each event listed here and TearDown removes it again. An event added to the list
// gets the answer 0 unless SetUp's condition names it too.
constexpr UINT kEvents[] = {MH_REGISTERFUNCS, MH_REGISTERUI, MH_REGISTERMENUS, MH_OPTIONSHEET,
                            MH_OPTIONCOMMAND, kHelpEvent,    MH_FILEOPENED};

// Default answers of the host's events. The three registration events end in 1; the others end in
// 0, so a 1 from an option request can only come from a hook of the module and a 0 means that no
// hook claimed it.
LRESULT CALLBACK answerDone(LPARAM) { return 1; }
LRESULT CALLBACK answerNone(LPARAM) { return 0; }

// Counts the rebuilds of the configuration that the module asks for. SetUp zeroes it after the
// module has started, so a test sees only the rebuilds it caused itself.
int g_reloads = 0;
BOOL reloadConfiguration() {
    ++g_reloads;
    return TRUE;
}

// The module started as the host starts it, with the host's events defined.
class Registration : public ArchiveTest {
protected:
    // The order matters: the events are defined and the easy menu is switched off in the profile
    // before arcModuleInit runs, and the reload callback is set last.
    void SetUp() override {
        ArchiveTest::SetUp();
        for (UINT id : kEvents)
            menuInitHook(id, id == MH_REGISTERFUNCS || id == MH_REGISTERUI || id == MH_REGISTERMENUS ? &answerDone
                                                                                                     : &answerNone);
        // Written explicitly so that each test starts with the full menu. The test that switches
        // the easy menu relies on it: its first command must write 1 and its second 0.
        appWriteProfileInt("Database", "EasyMenu", 0, 1);
        ASSERT_EQ(arcModuleInit(GetModuleHandle(nullptr)), 1u);
        g_reloads = 0;
        appSetReloadConfigProc(&reloadConfiguration);
    }
    // Undoes SetUp from the end: the callback goes first, so that nothing calls the counter during
    // shutdown, and the module exits while the host's events are still defined.
    void TearDown() override {
        appSetReloadConfigProc(nullptr);
        arcModuleExit();
        // The application core forgets the button bitmaps at its end.
        CZylToolBar::UnRegisterAllBitmaps();
        for (UINT id : kEvents) menuExitHook(id);
        hosa::resetHostState();
        ArchiveTest::TearDown();
    }
    // Functions are registered before the user interface. A failed ASSERT leaves only this helper,
    // not the test that called it, so later failures in such a test may be mere consequences.
    static void registerAll() {
        ASSERT_EQ(menuCallFirstHook(MH_REGISTERFUNCS, 0), 1);
        ASSERT_EQ(menuCallFirstHook(MH_REGISTERUI, 0), 1);
    }
    // A missing command is reported but does not stop the test; the caller then compares against a
    // zeroed row.
    static tagHOSAFUNC row(UINT id) {
        tagHOSAFUNC found{};
        EXPECT_TRUE(HOSAGetFuncInfo(id, &found)) << id;
        return found;
    }
    // Copies the ids out of the record's table, whose length is given only by nFuncs, so that
    // tests can search and count them.
    static std::vector<UINT> ids(const tagHOSAMERGE& record) {
        std::vector<UINT> list;
        for (UINT i = 0; i < record.nFuncs; ++i) list.push_back(record.pFuncs[i].nID);
        return list;
    }
    static DWORD stateOf(UINT id) { return hosa::commandState(id); }
    // Announces an opened file as the host does. The record and the path it points to live only
    // for the length of this call.
    static LRESULT fileOpened(const std::string& path) {
        tagMHFILEOPENED record{nullptr, path.c_str(), 0};
        return menuCallFirstHook(MH_FILEOPENED, reinterpret_cast<LPARAM>(&record));
    }
    // Reads the profile with an outside tool, so that the file on disk is checked and not the
    // program's own view of it. The arguments are section and key: Database and EasyMenu give
    // "crudini --get <home>/orvantix.ini Database EasyMenu". A failed lookup shows as a nonzero
    // exit code.
    static std::string crudini(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--get", (orvtest::homeDir() / "orvantix.ini").string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto r = orvtest::runTool("crudini", all);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string out = r.out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
};

TEST_F(Registration, TheHostGetsTheCommandTableWithItsTexts) {
    registerAll();
    // A set, so the 58 are distinct ids; a command registered twice would not raise the number.
    std::set<UINT> registered;
    for (const hosa::RegisteredCommand& c : hosa::registeredCommands()) registered.insert(c.row.nID);
    EXPECT_EQ(registered.size(), 58u);
    // Rows from every part of the table: id, help id, flags, menu string.
    const struct {
        UINT id, help;
        DWORD flags;
        UINT text;
        bool routed;
    } rows[] = {
        {3450, 32050, 0x0, 10000, true},         {3456, 32056, 0x5010, 10030, false},
        {3510, 32113, 0x10001000, 10300, false}, {3509, 32112, 0x10004012, 10295, true},
        {3471, 32071, 0xc200, 10035, false},     {3461, 32061, 0x10, 10055, false},
        {3480, 32080, 0x0, 10135, false},        {3490, 0, 0x1200, 10145, false},
        {3494, 0, 0x1380, 10145, false},         {3489, 32089, 0x0, 10235, true},
        {3502, 32105, 0x0, 10260, true},         {3501, 32092, 0x1000c000, 10255, false},
        {3505, 32108, 0x1000c010, 10275, false}, {3513, 32203, 0x0, 10315, false},
        {3515, 32223, 0x80, 10320, false},
    };
    // A routed row is one without a handler function of its own, so pfnHandler must be null
    // exactly where routed is true.
    for (const auto& expected : rows) {
        const tagHOSAFUNC r = row(expected.id);
        EXPECT_EQ(r.nHelpID, expected.help) << expected.id;
        EXPECT_EQ(r.nFlags, expected.flags) << expected.id;
        EXPECT_EQ(r.nStringID, expected.text) << expected.id;
        EXPECT_EQ(r.pfnHandler == nullptr, expected.routed) << expected.id;
    }
    // The texts: menu text and description, from the string after the menu
    // string's kind; the two commands of the core say what they do.
    EXPECT_EQ(hosa::commandText(3480, 0), "Activate Last Archi&ve");
    EXPECT_EQ(hosa::commandText(3513, 2), "Shows only the everyday commands of the image database");
    EXPECT_NE(hosa::commandText(3501, 2).find("Moves the files"), std::string::npos);
    EXPECT_NE(hosa::commandText(3505, 2).find("Deletes the whole archive"), std::string::npos);
    // Every command of the module is offered.
    for (UINT id : registered) EXPECT_EQ(hosa::labelKind(id), 0u) << id;
}

TEST_F(Registration, TheModuleRecordCarriesTheEasyListOnlyWhenSwitchedOnAfterRegistration) {
    // The eleven commands the easy menu leaves out: 58 in the full table less 11 gives the 47
    // expected below.
    const std::vector<UINT> leftOut = {3510, 3509, 3462, 3463, 3508, 3474, 3476, 3500, 3501, 3505, 3506};
    const struct {
        bool easyMenu, registered;
        DWORD flags;
        UINT count;
    } cases[] = {
        {false, false, 0x401C2, 58},
        {true, false, 0x401C2, 58},  // before 14005 the list is not built
        {false, true, 0x401C2, 58},
        {true, true, 0x101C2, 47},
    };
    // The order of the cases is needed. Registration is not undone between them, so both
    // unregistered cases must come before the first registered one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "easy menu " << c.easyMenu << ", registered " << c.registered);
        appWriteProfileInt("Database", "EasyMenu", c.easyMenu ? 1 : 0, 1);
        if (c.registered) registerAll();
        const tagHOSAMERGE record = arcModuleRecord();
        EXPECT_EQ(record.dwFlags, c.flags);
        EXPECT_STREQ(record.pszModuleName, "Archive.dlx");
        EXPECT_EQ(record.nMergeRows, 4u);
        ASSERT_EQ(record.nFuncs, c.count);
        const std::vector<UINT> list = ids(record);
        // A command that may be left out appears exactly once in the full list and not at all in
        // the easy one, so a doubled entry fails as well.
        for (UINT id : leftOut) EXPECT_EQ(std::count(list.begin(), list.end(), id), c.count == 58 ? 1 : 0) << id;
        // The easy list keeps the table's order.
        EXPECT_EQ(list.front(), 3450u);
        EXPECT_EQ(list.back(), 3515u);
        // Updating the configuration must hand the host the same kind of record: the last merged
        // module carries the flags just checked.
        EXPECT_EQ(OnUpdateConfiguration(0), 1);
        EXPECT_EQ(hosa::mergedModules().back().dwFlags, c.flags);
    }
}

TEST_F(Registration, KeysBarsAndMenusAreRegisteredWithTheUserInterface) {
    registerAll();
    const std::vector<tagHOSAACCEL> keys = hosa::registeredAccels();
    EXPECT_EQ(keys.size(), 22u);
    // Key and modifiers must both match exactly, so Ctrl+Home does not stand in for
    // Ctrl+Shift+Home, although both lead to 3482. An unregistered combination gives 0, which is
    // no command in the table below.
    const auto command = [&](WORD key, WORD modifiers) {
        for (const tagHOSAACCEL& k : keys)
            if (k.nKey == key && k.nModifiers == modifiers) return k.nCommand;
        return 0u;
    };
    const struct {
        WORD key, modifiers;
        UINT command;
    } table[] = {{VK_HOME, HOSAACCEL_CTRL, 3482},
                 {VK_NEXT, HOSAACCEL_CTRL, 3483},
                 {VK_HOME, HOSAACCEL_CTRL | HOSAACCEL_SHIFT, 3482},
                 {VK_LEFT, HOSAACCEL_SHIFT, 3453},
                 {VK_RETURN, HOSAACCEL_ALT, 3484},
                 {VK_RETURN, 0, 3455},
                 {VK_SPACE, 0, 3489},
                 {VK_DELETE, 0, 3471},
                 {'A', HOSAACCEL_CTRL, 3481},
                 {VK_F5, 0, 3504}};
    for (const auto& k : table) EXPECT_EQ(command(k.key, k.modifiers), k.command) << k.key << "+" << k.modifiers;

    const std::vector<hosa::RegisteredBar> bars = hosa::registeredBars();
    // ASSERT rather than EXPECT, because the lines that follow index into the bars and would read
    // past the end of a shorter list.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].barID, 3460u);
    EXPECT_EQ(bars[0].titleID, 500u);
    EXPECT_EQ(bars[0].command, 3460u);
    ASSERT_EQ(bars[0].buttons.size(), 19u);
    EXPECT_EQ(bars[0].buttons[0].nBitmapID, 21300u);
    EXPECT_EQ(bars[0].buttons[16].nCommand, 3512u);
    EXPECT_EQ(bars[1].barID, 1002u);
    ASSERT_EQ(bars[1].buttons.size(), 1u);
    EXPECT_EQ(bars[1].buttons[0].nCommand, 3473u);
    EXPECT_EQ(hosa::registeredBitmaps(), std::vector<UINT>{21300});

    std::vector<UINT> menus;
    for (const hosa::RegisteredMenu& m : hosa::registeredMenus()) menus.push_back(m.record.nMenuID);
    // Compared as a list, so the order of registration counts and not only the two ids.
    EXPECT_EQ(menus, (std::vector<UINT>{20100, 19999}));
    const std::vector<tagHOSADYNMENU> dynamic = hosa::registeredDynMenus();
    ASSERT_EQ(dynamic.size(), 1u);
    // First id and count together reserve 3490 to 3494, the commands behind the recent-database
    // entries.
    EXPECT_EQ(dynamic[0].nFirstID, 3490u);
    EXPECT_EQ(dynamic[0].nCount, 5u);
}

TEST_F(Registration, HelpAndOptionRequestsInTheModulesRangesAreAnswered) {
    // The entries sit on both sides of each limit. With kind 1 the help ids 32050 to 32229 are
    // answered, and so are command ids 3450 to 3539 with 0x10000 added; the same command id with
    // 0x20000 added is not, nor is an id inside the range with kind 2.
    const struct {
        DWORD id, kind;
        bool answered;
    } help[] = {{32049, 1, false},         {32050, 1, true},           {32229, 1, true},
                {32230, 1, false},         {32060, 2, false},          {0x10000 + 3450, 1, true},
                {0x10000 + 3539, 1, true}, {0x10000 + 3540, 1, false}, {0x20000 + 3450, 1, false}};
    // The event's return value is not looked at. An answer shows in the record itself: the module
    // replaces the help file's name, and a request it leaves alone keeps "host.hlp".
    for (const auto& h : help) {
        tagMHHELP record{h.id, h.kind, "host.hlp"};
        menuCallFirstHook(kHelpEvent, reinterpret_cast<LPARAM>(&record));
        const std::string file = record.szHelpFile;
        EXPECT_EQ(file != "host.hlp", h.answered) << h.id << " kind " << h.kind;
        if (h.answered) EXPECT_EQ(fs::path(file).filename(), "database.hlp");
    }
    const struct {
        DWORD id;
        LRESULT answer;
    } options[] = {{899, 0}, {900, 1}, {999, 1}, {1000, 0}};
    // The ids 900 to 999 are claimed with 1, while 899 and 1000 fall through to the default 0. The
    // value behind the record's pointer stays 7 in either case, so claiming a request does not
    // write to it.
    for (const auto& o : options) {
        WORD value = 7;
        tagMHOPTIONCOMMAND record{o.id, 0, &value};
        EXPECT_EQ(menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&record)), o.answer) << o.id;
        EXPECT_EQ(value, 7) << o.id;
    }
}

TEST_F(Registration, ArchiveFilesAreAFileTypeOfTheirOwn) {
    const tagSYSFILETYPEINFO* archive = sysGetFileTypeInfo(300, 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->wKind, 12);
    EXPECT_STREQ(archive->pszExtension, ".oar");
    EXPECT_EQ(sysGetFileType("/data/Lab.oar"), 300);
    EXPECT_EQ(sysGetFileType("/data/cells.tif"), 14);
    // Leaving the module must take its file type back out of the system's table.
    arcModuleExit();
    EXPECT_EQ(sysGetFileTypeInfo(300, 0), nullptr);
    // Started again so that TearDown finds a running module to end.
    ASSERT_EQ(arcModuleInit(GetModuleHandle(nullptr)), 1u);
}

TEST_F(Registration, OpenedArchivesGoOntoTheRecentListAndReopenFromIt) {
    // Archives made or opened without a window are announced by whoever
    // opened them: the host, here the test.
    registerAll();
    const std::string first = createArchive("First");
    const std::string second = createArchive("Second");
    const std::string image = ArchiveTest::folder("cells.tif");
    orvtest::writeFile(image, "not read");
    // Every opened file is passed on (the host's answer here is 0); only
    // image databases are listed.
    EXPECT_EQ(fileOpened(first), 0);
    // Opened between the two archives on purpose: were the image listed, First.oar would stand
    // third and not second.
    EXPECT_EQ(fileOpened(image), 0);
    EXPECT_EQ(fileOpened(second), 0);
    // The newest archive comes first. The label holds the position as access key and only the file
    // name; the full path is in the description, checked below.
    EXPECT_EQ(hosa::dynamicMenuLabel(3490), "&1 Second.oar");
    EXPECT_EQ(hosa::dynamicMenuLabel(3491), "&2 First.oar");
    // A place without an archive keeps its command id but has an empty label and is disabled.
    EXPECT_EQ(hosa::dynamicMenuLabel(3492), "");
    EXPECT_EQ(hosa::commandText(3491, 2), first);
    EXPECT_EQ(stateOf(3491), DWORD(HOSASTATE_ENABLED));
    EXPECT_EQ(stateOf(3492), DWORD(HOSASTATE_DISABLED));
    // The profile keeps the full paths in the same order, File1 being the newest.
    EXPECT_EQ(crudini({"DataBaseList", "File1"}), second);
    EXPECT_EQ(crudini({"DataBaseList", "File2"}), first);
}

TEST_F(Registration, EasyMenuSwitchesInTheProfileAndRebuildsTheConfiguration) {
    registerAll();
    EXPECT_EQ(stateOf(3513), DWORD(HOSASTATE_ENABLED | HOSASTATE_UNCHECKED));
    // The same command is sent twice: from the 0 written by SetUp it switches to 1, then back to
    // 0. After each step the profile, the check mark and the module record must agree.
    for (const char* expected : {"1", "0"}) {
        tagHOSASENDCMD send{};
        send.nSize = sizeof send;
        send.nID = 3513;
        EXPECT_EQ(HOSASendCommand(&send), 1);
        EXPECT_EQ(crudini({"Database", "EasyMenu"}), expected);
        const bool on = std::string(expected) == "1";
        EXPECT_EQ(stateOf(3513), DWORD(HOSASTATE_ENABLED | (on ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED)));
        // The same flags as in the test of the module record: 0x101C2 with the easy list, 0x401C2
        // with the full table.
        EXPECT_EQ(arcModuleRecord().dwFlags, on ? 0x101C2u : 0x401C2u);
    }
    // One rebuild for each of the two switches.
    EXPECT_EQ(g_reloads, 2);
}

TEST_F(Registration, TheLastArchiveWindowIsActivatedOnlyWhileOneIsOpen) {
    registerAll();
    // No archive window: the command is disabled and activates nothing.
    EXPECT_EQ(stateOf(3480), DWORD(HOSASTATE_DISABLED));
    // Called directly, past the disabled state, the command must still cope with there being no
    // window, and answers 0.
    EXPECT_EQ(runCommand(&arcCmdActivateLastArchive, {}), 0);
}

}  // namespace
