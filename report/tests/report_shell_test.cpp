// The module in the host as the host sees it: the module record, what the
// registration events register, a start that fails, the command handlers'
// states and what they carry out, and deleting report files.
#include "report_fixture.h"

#include <algorithm>

#include "command_table.h"
#include "options_page.h"
#include "report_format_page.h"
#include "record_component.h"
#include "rep_delete_file_dialog.h"
#include "rep_doc_template.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"
#include "report_module.h"
#include "report_options.h"
#include "report_shell.h"

#include <afx/commdlg.h>
#include <afx/doctemplate.h>
#include <afx/frame.h>
#include <afx/propsheet.h>
#include <afx/winapp.h>
#include <hosa/arguments.h>
#include <hosa/commands.h>
#include <hosa/hooks.h>
#include <hosa/host.h>
#include <hosa/module_calls.h>
#include <hosa/option_events.h>
#include <win/codepage.h>
#include <win/modal_answers.h>
#include <zylbase/file_types.h>
#include <zylmain/app.h>
#include <zylmain/bar_states.h>
#include <zylmain/toolbar.h>
#include <zylutil/macro_recording.h>
#include <zylutil/messages.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace reg = report_registration;
using reptest::shippedTemplate;

// SetUp creates these events before a test can start the module, since joining an event that does
// not exist makes the start fail. joined() counts over the same list, so an event missing here
// would also be missing from the expected sums.
constexpr UINT kHostEvents[] = {14005, 14006, 14014, 14019, 14024, 14056, 14057};

// Stands in for the host's own handler of an event and reports it as handled. It does not count as
// joined: after a failed start the sum is 0 although it is still attached.
LRESULT CALLBACK answerDone(LPARAM) { return 1; }

// Asks for the module that contains an exported function, which gives the report library even
// though the caller is the test program. The export test takes the library's path from this
// handle.
HINSTANCE reportModule() { return winModuleFromAddress(reinterpret_cast<const void*>(&OnUpdateConfiguration)); }

// One expected line of the command table, compared field by field with the record that the module
// hands to the host. A row marked 'w' must have a null handler pointer, any other row a non-null
// one.
struct Row {
    UINT id, help, flags, text;
    char handler;  // 'w' a window handles it, else its own
};

// The command table in its order.
const Row kRows[] = {
    {1500, 44002, 0x1008, 10000, 'o'},  {1585, 44090, 0x9010, 10425, 'o'},  {1586, 44091, 0x1010, 10430, 'o'},
    {1536, 44038, 0x1000, 10180, 'o'},  {1601, 44106, 0x1000, 10505, 'o'},  {1512, 44014, 0x9000, 10060, 'o'},
    {1517, 44019, 0x1000, 10100, 'o'},  {1578, 44083, 0x9000, 10385, 'o'},  {1518, 44020, 0x28000, 10095, 'w'},
    {1577, 44082, 0x28000, 10390, 'w'}, {1516, 44018, 0x1008, 10090, 'o'},  {1531, 44033, 0x9000, 10155, 'o'},
    {1532, 44034, 0x9000, 10160, 'o'},  {1533, 44035, 0x9000, 10165, 'o'},  {1534, 44036, 0x9000, 10170, 'o'},
    {1535, 44037, 0x1000, 10175, 'o'},  {1583, 44088, 0x1000, 10415, 'o'},  {1537, 44039, 0x1000, 10185, 'o'},
    {1538, 44040, 0x1000, 10190, 'o'},  {1539, 44041, 0x1000, 10195, 'o'},  {1540, 44042, 0x1000, 10200, 'o'},
    {1541, 44043, 0x1000, 10205, 'o'},  {1542, 44044, 0x1000, 10210, 'o'},  {1543, 44045, 0x1000, 10215, 'o'},
    {1546, 44048, 0x1000, 10230, 'o'},  {1547, 44049, 0x1000, 10235, 'o'},  {1548, 44050, 0x1000, 10240, 'o'},
    {1549, 44051, 0x1000, 10245, 'o'},  {1550, 44052, 0x1000, 10250, 'o'},  {1551, 44053, 0x1000, 10255, 'o'},
    {1552, 44054, 0x1000, 10260, 'o'},  {1553, 44055, 0x1000, 10265, 'o'},  {1554, 44056, 0x1000, 10270, 'o'},
    {1555, 44057, 0x1000, 10275, 'o'},  {1556, 44058, 0x1000, 10280, 'o'},  {1557, 44059, 0x1000, 10285, 'o'},
    {1558, 44060, 0x1000, 10290, 'o'},  {1559, 44061, 0x1000, 10295, 'o'},  {1560, 44062, 0x1000, 10300, 'o'},
    {1561, 44063, 0x1000, 10305, 'o'},  {1562, 44064, 0x1000, 10310, 'o'},  {1563, 44065, 0x1000, 10315, 'o'},
    {1564, 44066, 0x1000, 10320, 'o'},  {1565, 44067, 0x1000, 10325, 'o'},  {1566, 44068, 0x1000, 10330, 'o'},
    {1567, 44069, 0x1000, 10335, 'o'},  {1568, 44070, 0x1000, 10340, 'o'},  {1569, 44071, 0x1000, 10345, 'o'},
    {1584, 44089, 0x1000, 10420, 'o'},  {1597, 44097, 0x1000, 10485, 'o'},  {1600, 44105, 0x1000, 10490, 'o'},
    {1598, 44098, 0x1000, 10495, 'o'},  {1599, 44099, 0x1000, 10500, 'o'},  {1615, 44124, 0x1000, 10515, 'o'},
    {1616, 44125, 0x1000, 10520, 'o'},  {1618, 44136, 0x1000, 10525, 'o'},  {1570, 44072, 0x1000, 10350, 'o'},
    {1571, 44073, 0x1000, 10355, 'o'},  {1511, 44007, 0x1000, 10025, 'o'},  {1576, 44079, 0x1000, 10380, 'o'},
    {1572, 44074, 0x1000, 10360, 'o'},  {1573, 44075, 0x1000, 10365, 'o'},  {1574, 44076, 0x9000, 10370, 'o'},
    {1575, 44077, 0x9000, 10375, 'o'},  {1591, 44100, 0x1000, 10455, 'o'},  {1592, 44101, 0x1000, 10460, 'o'},
    {1593, 44102, 0x1000, 10465, 'o'},  {1594, 44103, 0x1000, 10470, 'o'},  {1595, 44104, 0x1000, 10475, 'o'},
    {1579, 44084, 0x9008, 10395, 'o'},  {1580, 44085, 0x1008, 10400, 'o'},  {1620, 44138, 0x1008, 10535, 'o'},
    {1581, 44086, 0x1000, 10405, 'o'},  {1582, 44087, 0x1008, 10410, 'o'},  {1590, 44095, 0x1000, 10450, 'o'},
    {1596, 44096, 0x1000, 10480, 'o'},  {1612, 44120, 0x1000, 10510, 'o'},  {1613, 44121, 0x20200, 10035, 'w'},
    {1614, 44122, 0x28000, 10040, 'w'}, {1621, 44139, 0x1000, 10540, 'o'},  {1622, 44142, 0x1000, 10545, 'o'},
    {1623, 44143, 0x1000, 10550, 'o'},  {1624, 44146, 0x1080, 10555, 'o'},
};

// Gives each test a fresh host with its events and an application object, but does not start the
// module. Tests that need it running call start(); the others check what works without it or start
// it themselves.
class ReportShell : public ::testing::Test {
protected:
    void SetUp() override {
        hosa::resetHostState();
        for (UINT e : kHostEvents) menuInitHook(e, &answerDone);
        app = new CWinApp("ReportShellTest");
        // With warnings off, questions are answered with OK and no dialog comes up. Tests that
        // want to decline a question turn them on first.
        utlEnableWarnings(FALSE);
    }
    void TearDown() override {
        // A test that ends the module itself sets started back to false, so that the module is not
        // ended a second time here.
        if (started) repEndModule();
        // The module object outlives the single test, so a running print command or a current
        // report left in it would change the states that the next test reads.
        repGetModule().m_printCommandRunning = FALSE;
        repGetModule().SetCurrentDoc(nullptr);
        delete app;
        CZylToolBar::UnRegisterAllBitmaps();
        for (UINT e : kHostEvents) menuExitHook(e);
        hosa::resetHostState();
        utlEnableWarnings(TRUE);
        recEnable(FALSE);
    }
    void start() {
        // A failing ASSERT leaves only this helper, not the test that called it. started then
        // stays false and TearDown does not end a module that never ran.
        ASSERT_TRUE(repStartModule(reportModule(), repFindCheckDllVersion()));
        started = true;
    }
    // Sums the handlers joined to the host's events. A started module gives 6, the second menu
    // stage makes it 7, and after the end or a failed start it must be 0.
    static size_t joined() {
        size_t n = 0;
        for (UINT e : kHostEvents) n += hosa::joinedHandlers(e);
        return n;
    }
    // GetNextDocTemplate moves the position on by itself, so the loop only has to count until it
    // becomes null.
    static size_t templates(CWinApp* app) {
        size_t n = 0;
        for (POSITION p = app->GetFirstDocTemplatePosition(); p; app->GetNextDocTemplate(p)) ++n;
        return n;
    }

    CWinApp* app = nullptr;
    bool started = false;
};

// The buttons of a bar: "command:image", "|" for a separator, "c<command>"
// for a window control, "s<command>" for the host's save image.
std::vector<std::string> buttons(const tagHOSABUTTON* b, UINT count) {
    std::vector<std::string> out;
    for (UINT i = 0; i < count; ++i) {
        // The order of the checks matters: a separator has no command, and a window control has a
        // command but no bitmap, so both must be sorted out before the bitmap is compared. Command
        // 1531 with image 13 of the module's bitmap becomes "1531:13". A button from an unexpected
        // bitmap becomes "?" and so fails the comparison.
        if (b[i].nCommand == 0)
            out.push_back("|");
        else if (b[i].nBitmapID == 0)
            out.push_back("c" + std::to_string(b[i].nCommand));
        else if (b[i].nBitmapID == 110 && b[i].nImage == 1)
            out.push_back("s" + std::to_string(b[i].nCommand));
        else if (b[i].nBitmapID == reg::kButtons)
            out.push_back(std::to_string(b[i].nCommand) + ":" + std::to_string(b[i].nImage));
        else
            out.push_back("?");
    }
    return out;
}

// OnUpdateConfiguration is called without start(), so the record must be complete before the
// module runs. Order counts as well as content, as row i of the record is compared with row i of
// the expected table.
TEST_F(ReportShell, ModuleRecordHoldsTheCommandTableInOrder) {
    EXPECT_EQ(RequiredResourceDllVersion(), 0x10003u);
    ASSERT_TRUE(OnUpdateConfiguration(0));
    const std::vector<tagHOSAMERGE> merged = hosa::mergedModules();
    ASSERT_EQ(merged.size(), 1u);
    const tagHOSAMERGE& record = merged[0];
    EXPECT_STREQ(record.pszModuleName, "Report.dlx");
    EXPECT_EQ(record.dwFlags, 0x401C2u);
    // The loop below reads the record's rows by the index of the expected table, so a shorter
    // record has to stop the test here.
    ASSERT_EQ(record.nFuncs, std::size(kRows));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& want = kRows[i];
        const tagHOSAFUNC& row = record.pFuncs[i];
        SCOPED_TRACE("row " + std::to_string(i) + ", command " + std::to_string(want.id));
        EXPECT_EQ(row.nID, want.id);
        EXPECT_EQ(row.nHelpID, want.help);
        EXPECT_EQ(row.nFlags, want.flags);
        EXPECT_EQ(row.nStringID, want.text);
        EXPECT_EQ(row.nTag, reg::kTag);
        // Both sides are yes-or-no values: the pointer must be null exactly where the expected row
        // is marked 'w'.
        EXPECT_EQ(row.pfnHandler == nullptr, want.handler == 'w');
    }
    const auto* merge = static_cast<const tagHOSAMENU*>(record.pMergeTable);
    ASSERT_EQ(record.nMergeRows, 3u);
    // The positions -2 and -1 are written as UINT to fit the table of unsigned numbers; the
    // comparison below casts the record's signed position in the same way.
    const UINT expected[3][4] = {{20002, UINT(-2), 0, 20002}, {20027, UINT(-1), 0, 4715}, {20028, UINT(-1), 0, 4716}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(merge[r].nMenuID, expected[r][0]);
        EXPECT_EQ(UINT(merge[r].nPosition), expected[r][1]);
        EXPECT_EQ(merge[r].nTitleID, expected[r][2]);
        EXPECT_EQ(merge[r].nTargetID, expected[r][3]);
    }
}

// Other modules and the host bind the module's functions by name: binutils'
// nm reads them from the library's file as defined code.
TEST_F(ReportShell, TheModulesExportsAreDefinedByName) {
    // The -D option reads the dynamic symbols, the ones other libraries can bind to. A C++
    // function exported with a mangled name would not be found under the plain names listed below.
    const auto nm = orvtest::runTool("nm", {"-D", "--defined-only", winModulePath(reportModule())});
    ASSERT_EQ(nm.exitCode, 0) << nm.err;
    std::map<std::string, std::string> types;
    std::istringstream lines(nm.out);
    // Each line of nm's output is an address, a type letter and a name. The letter T marks code; a
    // name that is not listed yields an empty string from the map and fails the comparison with T.
    for (std::string address, type, name; lines >> address >> type >> name;) types[name] = type;
    for (const char* name : {"RequiredResourceDllVersion", "OnUpdateConfiguration", "repNewDocument",
                             "repDeleteDocument", "repReleasePrinterDC", "repSaveRecord", "repLoadRecord",
                             "repSetSheetCell", "repInsertTableFromSheet", "repInsertTableFromSheetArea",
                             "repInsertDiagram", "repInsertGraph"})
        EXPECT_EQ(types[name], "T") << name;
}

// Raises the host's events in turn: commands, keys and bars, labels, and finally document
// templates. The host's registers fill up along the way, so later checks rely on the earlier
// events having run.
TEST_F(ReportShell, RegistrationEventsRegisterCommandsKeyBitmapsBarsMenusAndLabels) {
    start();
    EXPECT_EQ(joined(), 6u);  // five events and the send event
    ASSERT_TRUE(menuCallFirstHook(MH_REGISTERFUNCS, 0));
    // The table's 83 commands and, beside it, the commands that fill or
    // make components by name, with their status-bar hints.
    struct OwnCommand {
        UINT id, stringId;
        decltype(tagHOSAFUNC::pfnHandler) handler;
        const char* hint;
    };
    const OwnCommand componentCommands[] = {
        {1625, 10560, &repCmdInsertFrameImage,
         "Fills an image frame of the page with the active image or a database record."},
        {1627, 2731, &repCmdLoadRecordTemplate,
         "Puts a new record made from a record template of the report onto the page."},
        {1628, 2766, &repCmdSetTableCell, "Sets the text of a cell of a named table of the page."},
        {1629, 2767, &repCmdInsertTableFromSheet,
         "Fills a named table of the page from the visible cells or an area of a spreadsheet."},
        {1630, 2770, &repCmdInsertDiagram,
         "Puts the picture of a diagram into a diagram component of the page."},
        {1631, 2774, &repCmdInsertGraph,
         "Puts the picture of a spectrum graph into a graph component of the page."},
        {1632, 2790, &repCmdSetText, "Sets the text of a named text of the page, also inside a group."}};
    const std::vector<hosa::RegisteredCommand> registered = hosa::registeredCommands();
    size_t ours = 0;
    for (const hosa::RegisteredCommand& c : registered) ours += c.row.nTag == reg::kTag;
    // The expected sum is 83 + 7 = 90. Commands are told apart by the module's tag, so entries of
    // other owners in the host's list would not disturb the count.
    EXPECT_EQ(ours, reg::kCommandCount + std::size(componentCommands));
    for (const OwnCommand& o : componentCommands) {
        SCOPED_TRACE(o.id);
        // The count must be exactly 1, so a command registered twice fails just as a missing one
        // does. Id, text and handler have to match in the same row.
        EXPECT_EQ(std::count_if(registered.begin(), registered.end(),
                                [&](const hosa::RegisteredCommand& c) {
                                    return c.row.nID == o.id && c.row.nStringID == o.stringId &&
                                           c.row.pfnHandler == o.handler;
                                }),
                  1);
        EXPECT_EQ(hosa::commandText(o.id, 2), o.hint);
    }
    ASSERT_TRUE(menuCallFirstHook(MH_REGISTERUI, 0));
    const std::vector<tagHOSAACCEL> keys = hosa::registeredAccels();
    // One key is expected: Alt+Enter for command 1571.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].nCommand, 1571u);
    EXPECT_EQ(keys[0].nKey, VK_RETURN);
    EXPECT_EQ(keys[0].nModifiers, HOSAACCEL_ALT);
    EXPECT_EQ(hosa::registeredBitmaps(), std::vector<UINT>{21500});

    const std::vector<hosa::RegisteredBar> bars = hosa::registeredBars();
    // Indexes into both lists follow, so the number of bars is settled first. The bars must come
    // in the order in which they are listed here.
    ASSERT_EQ(bars.size(), 7u);
    const struct {
        UINT id, title, flags;
        std::vector<std::string> buttons;
    } expectedBars[] = {
        {1517, 211, 0x04000000, {"1536:18", "1601:72", "1571:55", "1612:73", "1562:46", "1563:47", "1564:48",
                                 "1565:49", "1566:50", "1567:51", "1568:52", "1569:53", "1584:58", "1570:54",
                                 "1599:70", "1615:74", "1616:2", "1576:10", "1511:0", "1597:69", "1600:71",
                                 "1598:68"}},
        {1538, 213, 0x04000000, {"1552:19", "1553:20", "1554:21", "1555:22", "1556:23", "1557:24"}},
        {1539, 214, 0x04000000, {"1546:30", "1547:31", "1548:32", "1549:33", "1550:34", "1551:35", "|", "1591:61",
                                 "1592:62", "1593:64", "1594:63", "1595:65"}},
        {1537, 212, 0, {"1542:26", "1543:27"}},
        {1540, 215, 0x04000000, {"1558:36", "1559:37", "1560:38", "1561:39"}},
        {1512, 210, 0, {"1531:13", "1532:14", "c1577", "1533:15", "1534:16", "1535:17", "1583:57", "|", "c1518", "|",
                        "1572:40", "1573:41", "|", "s1613", "|", "1596:67", "1590:60", "1580:9", "1620:1", "|",
                        "1581:12", "1582:66"}},
        {1578, 216, 0, {"1572:40", "1573:41", "|", "c1518", "|", "s1613", "|", "1596:67", "1579:11", "1580:9",
                        "1620:1", "|", "1581:12", "1582:66"}},
    };
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(expectedBars[i].id));
        EXPECT_EQ(bars[i].barID, expectedBars[i].id);
        EXPECT_EQ(bars[i].titleID, expectedBars[i].title);
        EXPECT_EQ(bars[i].flags, expectedBars[i].flags);
        // A bar and the command that shows or hides it share one number, so the bar's id is
        // expected here as well.
        EXPECT_EQ(bars[i].command, expectedBars[i].id);
        EXPECT_EQ(buttons(bars[i].buttons.data(), UINT(bars[i].buttons.size())), expectedBars[i].buttons);
    }
    const std::vector<hosa::RegisteredMenu> menus = hosa::registeredMenus();
    ASSERT_EQ(menus.size(), 2u);
    const tagHOSAMENU wanted[] = {{104, -1, 0, 104}, {19999, -1, 0, 103}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(menus[i].record.nMenuID, wanted[i].nMenuID);
        EXPECT_EQ(menus[i].record.nPosition, wanted[i].nPosition);
        EXPECT_EQ(menus[i].record.nTitleID, wanted[i].nTitleID);
        EXPECT_EQ(menus[i].record.nTargetID, wanted[i].nTargetID);
    }
    EXPECT_EQ(hosa::registeredToolTips(), (std::vector<std::pair<UINT, UINT>>{{0, 19999}}));
    EXPECT_EQ(joined(), 7u);  // the second menu stage joined

    // The second menu stage registers its menu again for this module only.
    struct {
        // The event passes a record with a module handle and a flag. The three records differ from
        // each other in one of the two: a foreign module with the flag set, this module with the
        // flag off, and this module with the flag on.
        HINSTANCE instance;
        DWORD_PTR flag;
    } other{nullptr, 1}, off{reportModule(), 0}, own{reportModule(), 1};
    // The menu handle is kept because the new registration looks the same in its numbers. Only a
    // changed handle shows that the menu was made again, and the unchanged count of 2 shows that
    // it took the old one's place.
    const HMENU contextMenu = hosa::registeredMenus()[1].menu;
    for (auto* stage : {&other, &off}) menuCallFirstHook(MH_REGISTERMENUS, reinterpret_cast<LPARAM>(stage));
    EXPECT_EQ(hosa::registeredMenus()[1].menu, contextMenu);
    menuCallFirstHook(MH_REGISTERMENUS, reinterpret_cast<LPARAM>(&own));
    ASSERT_EQ(hosa::registeredMenus().size(), 2u);
    EXPECT_NE(hosa::registeredMenus()[1].menu, contextMenu);  // registered anew
    EXPECT_EQ(hosa::registeredMenus()[0].record.nMenuID, 104u);

    // Without the spectrum module the graph tool is not offered either.
    ASSERT_TRUE(menuCallFirstHook(MH_STORELABELS, 0));
    EXPECT_EQ(hosa::labelKind(1598), UINT(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(1618), UINT(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(1617), 0u);

    // The host's texts come through the string callback.
    EXPECT_EQ(hosa::commandText(1531, 0), "&First Page");
    EXPECT_EQ(hosa::commandText(1531, 2), "First page.");
    // The buffer starts with a known word, so that a request which writes nothing can be told from
    // one that writes an empty text.
    char tip[64] = "untouched";
    tagHOSASTRREQ request{};
    request.nRequest = HOSA_REQ_LABEL;
    request.nID = 1534;
    // A label request carries the address of the buffer in the first parameter and its size in the
    // second. The text request further down uses the third and fourth for the same purpose.
    request.params[0] = reinterpret_cast<DWORD_PTR>(tip);
    request.params[1] = sizeof tip;
    EXPECT_EQ(repOnStringRequest(&request), 1);
    EXPECT_STREQ(tip, "Last page");
    request.nID = 202;  // a string without a second line leaves the buffer
    std::strcpy(tip, "untouched");
    EXPECT_EQ(repOnStringRequest(&request), 1);
    EXPECT_STREQ(tip, "untouched");
    // Resetting the whole record clears the id and the buffer of the label request, so nothing of
    // it can reach the text request.
    request = {};
    request.nRequest = HOSA_REQ_TEXT;  // base id 0: nothing loaded
    request.params[2] = reinterpret_cast<DWORD_PTR>(tip);
    request.params[3] = sizeof tip;
    EXPECT_EQ(repOnStringRequest(&request), 1);
    EXPECT_STREQ(tip, "untouched");
    // A request of an unknown kind is answered with 0. The known kinds answer 1 even when they
    // leave the buffer as it is.
    request.nRequest = 14003;
    EXPECT_EQ(repOnStringRequest(&request), 0);

    // The host makes the document templates: the report's joins the list once.
    ASSERT_TRUE(menuCallFirstHook(14014, 0));
    ASSERT_TRUE(menuCallFirstHook(14014, 0));
    EXPECT_EQ(templates(app), 1u);
    repEndModule();
    started = false;
    // Ending the module takes its template out of the application and leaves all the events,
    // including the one that the menu stage joined later.
    EXPECT_EQ(templates(app), 0u);
    EXPECT_EQ(joined(), 0u);
}

TEST_F(ReportShell, AStartThatFailsLeavesNoHookJoinedAndNoTemplate) {
    // A version check with the expected signature that turns every version down. Together with the
    // null pointer it covers both ways in which the check can stop a start.
    const auto refuse = [](DWORD, DWORD, HINSTANCE, DWORD, DWORD) -> BOOL { return FALSE; };
    EXPECT_FALSE(repStartModule(reportModule(), nullptr));  // the base library's check is missing
    EXPECT_FALSE(repStartModule(reportModule(), refuse));   // it answers 0
    EXPECT_EQ(joined(), 0u);
    // An event that cannot be joined: the events joined before it and the
    // send event are left again.
    menuExitHook(14024);
    EXPECT_FALSE(repStartModule(reportModule(), repFindCheckDllVersion()));
    // The event is put back before counting, so that the sum again runs over the complete list and
    // TearDown finds every event that it removes.
    menuInitHook(14024, &answerDone);
    EXPECT_EQ(joined(), 0u);
    EXPECT_EQ(templates(app), 0u);
    // A failed start must also leave no file types behind and no module handle, as if it had never
    // been tried.
    EXPECT_EQ(repGetFileTypeInfo(kReportDocumentType, 0), nullptr);
    EXPECT_EQ(repGetModuleHandle(), nullptr);
}

TEST_F(ReportShell, TheRichTextLibraryIsLoadedWhileTheModuleRuns) {
    // The library must not be loaded before the start, otherwise the check after it would prove
    // nothing. It also shows that earlier tests in the same process have let go of it.
    EXPECT_EQ(GetModuleHandle("RICHED32.DLL"), nullptr);
    start();
    EXPECT_NE(GetModuleHandle("RICHED32.DLL"), nullptr);
    repEndModule();
    started = false;
    EXPECT_EQ(GetModuleHandle("RICHED32.DLL"), nullptr);
}

// The host's options sheet (kind 2) holds the report options page while
// it is open, the send sheet (kind 7) the report format page; the other
// sheets get no page.
TEST_F(ReportShell, OptionSheetsArePassedOnAndARecordWithoutSheetIsNot) {
    start();
    // An event without a record, or with a record that names no sheet, is answered with 0. As soon
    // as a sheet is set the answer is 1, even for a kind that gets no page.
    EXPECT_EQ(menuCallFirstHook(MH_OPTIONSHEET, 0), 0);
    tagMHOPTIONSHEET record{};
    EXPECT_EQ(menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record)), 0);
    CPropertySheet sheet("Options");
    record.pSheet = &sheet;
    for (DWORD kind : {2u, 6u, 7u}) {
        record.nKind = kind;
        for (DWORD phase : {1u, 2u}) {
            record.nPhase = phase;
            EXPECT_EQ(menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record)), 1) << kind << phase;
            // Phase 1 opens the sheet and phase 2 closes it. Kind 7, for example, has one page
            // after phase 1 and none after phase 2, while kind 6 has none in either.
            const bool reportPage = kind != 6 && phase == 1;
            // The page at index 0 is read next, so a wrong count has to stop the test.
            ASSERT_EQ(sheet.GetPageCount(), reportPage ? 1 : 0) << kind << phase;
            if (reportPage)
                EXPECT_TRUE(sheet.GetPage(0)->IsKindOf(kind == 2 ? RUNTIME_CLASS(CRepDlgOptions)
                                                                 : RUNTIME_CLASS(CSdemReportFormatPage)));
        }
    }
}

// A page that knows the sheet kind it was made for and counts its deletion.
struct KindPage : CPropertyPage {
    // Counts every page made. With the count of deletions this shows whether a page was left over
    // or deleted too often.
    explicit KindPage(DWORD kind) : CPropertyPage(UINT(100)), kind(kind) { ++made; }
    ~KindPage() override { ++deleted; }
    DWORD kind;
    // The counters are shared by all pages of this type and keep their values between tests, so a
    // test has to set them to zero before it uses them.
    static inline int made = 0, deleted = 0;
};

CPropertyPage* makeKindPage(DWORD kind) { return new KindPage(kind); }

// The two sheets overlap in time: options open, send open, options close, options open again, send
// close, options close. A module that remembered only one page would remove the wrong one at the
// first close.
TEST_F(ReportShell, TheOptionsSheetAndTheSendSheetOpenTogetherEachHaveTheirOwnPage) {
    start();
    repSetOptionPageMaker(&makeKindPage);
    KindPage::made = KindPage::deleted = 0;
    CPropertySheet options("Options"), send("Send");
    // Every call builds a new record, so the module can find the page that belongs to a sheet only
    // by the sheet, the kind and the phase, not by the address of the record.
    const auto raise = [](CPropertySheet& sheet, DWORD kind, DWORD phase) {
        tagMHOPTIONSHEET record{};
        record.pSheet = &sheet;
        record.nKind = kind;
        record.nPhase = phase;
        return menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    };
    // Returns the kind stored in the sheet's page, or 0 if the sheet does not hold exactly one
    // page. The cast holds because the installed maker makes nothing but KindPage objects.
    const auto pageKind = [](const CPropertySheet& sheet) {
        return sheet.GetPageCount() == 1 ? static_cast<KindPage*>(sheet.GetPage(0))->kind : DWORD(0);
    };
    EXPECT_EQ(raise(options, 2, OPTIONSHEET_OPEN), 1);
    EXPECT_EQ(raise(send, 7, OPTIONSHEET_OPEN), 1);
    EXPECT_EQ(pageKind(options), 2u);
    EXPECT_EQ(pageKind(send), 7u);
    // The options sheet closes first: its own page goes, the send sheet's stays.
    raise(options, 2, OPTIONSHEET_CLOSE);
    EXPECT_EQ(options.GetPageCount(), 0);
    EXPECT_EQ(pageKind(send), 7u);
    EXPECT_EQ(KindPage::deleted, 1);
    // Opened again, the options sheet gets a page anew.
    raise(options, 2, OPTIONSHEET_OPEN);
    EXPECT_EQ(pageKind(options), 2u);
    raise(send, 7, OPTIONSHEET_CLOSE);
    raise(options, 2, OPTIONSHEET_CLOSE);
    EXPECT_EQ(send.GetPageCount(), 0);
    EXPECT_EQ(options.GetPageCount(), 0);
    // The options sheet was opened twice and the send sheet once, which makes three pages, and
    // each must have been deleted by the close of its own sheet.
    EXPECT_EQ(KindPage::made, 3);
    EXPECT_EQ(KindPage::deleted, 3);
    // The maker is kept outside the test, so it is taken back here; later tests expect the
    // module's real pages.
    repSetOptionPageMaker(nullptr);
}

TEST_F(ReportShell, FileTypesComeAndGoWithTheModule) {
    start();
    for (WORD type : {kReportDocumentType, kReportTemplateType, kDocumentContainerType, kTemplateContainerType,
                      kAllReportFilesType})
        EXPECT_NE(repGetFileTypeInfo(type, 0), nullptr) << type;
    // The record is read while the module still runs. After the end the same question has to give
    // null.
    const auto* report = static_cast<const tagSYSFILETYPEINFO*>(repGetFileTypeInfo(kReportDocumentType, 0));
    EXPECT_STREQ(report->pszExtension, ".zrd");
    EXPECT_STREQ(report->pszDescription, "Report documents");
    EXPECT_EQ(report->wKind, 13);
    EXPECT_EQ(report->dwFlags, 0x0B002000u);
    repEndModule();
    started = false;
    EXPECT_EQ(repGetFileTypeInfo(kReportDocumentType, 0), nullptr);
    EXPECT_EQ(repGetFileTypeInfo(kAllReportFilesType, 0), nullptr);
}

// A command record asking for the state or carrying the command out.
LRESULT query(HOSACMDPROC handler, UINT id) {
    tagHOSACMD command{};
    command.nID = id;
    // The flag turns the call into a question: the handler returns the command's state and does
    // not carry it out. The tests below read 1 as available and 2 as not available; the bar
    // command has further values.
    command.nFlags = HOSACMD_QUERYSTATE;
    return handler(&command);
}

LRESULT carryOut(HOSACMDPROC handler, UINT id) {
    tagHOSACMD command{};
    // With no flags and no arguments the handler acts as for a plain click on the command.
    command.nID = id;
    return handler(&command);
}

// A document report of three pages, served by the module, on its first
// page; its template lists it as open.
class ServedReport : public ReportShell {
protected:
    void SetUp() override {
        try {
            // The framework's exceptions are thrown as pointers. Catching them here turns a report
            // that will not open into a test failure with its message, and the pointer has to be
            // released with Delete. ADD_FAILURE does not return, so the base part of the setup
            // still runs.
            openReport();
        } catch (CException* e) {
            char text[256] = "";
            e->GetErrorMessage(text, sizeof text);
            ADD_FAILURE() << "the report did not open: " << text;
            e->Delete();
        }
        ReportShell::SetUp();
    }
    void openReport() {
        const std::string folder = (orvtest::tempDir() / "served").string();
        fs::create_directories(folder);
        CZylReportModel& model = document.GetModel();
        CZylReportDatabase& database = model.GetDatabase();
        database.CreateDocumentFile("2M38L8C1", shippedTemplate().string().c_str(), folder);
        const std::string path = database.GetPath();
        database.Open(path.c_str(), 1);
        model.SetReportType("Document");
        model.SetReportID("2M38L8C1");
        model.OpenReport(TRUE);
        // The new report already has its first page, so a page is appended only after pages 1 and
        // 2. The rectangles are 100, 200 and 300 wide, which makes the pages differ.
        for (int page = 1; page <= 3; ++page) {
            model.InsertComponent(new CODRectComponent(CRect(0, 0, 100 * page, 100)));
            if (page < 3) model.AppendPage(FALSE, -2);
        }
        model.SaveReport();
        // Appending has moved the report to page 3, while the tests count on starting from the
        // first.
        document.GotoPage(1, TRUE);
        repGetModule().SetCurrentDoc(&document);
        docTemplate = new CRepDocTemplate(128, RUNTIME_CLASS(CZylReportDoc), nullptr, nullptr);
        docTemplate->AddDocument(&document);
        repGetModule().m_docTemplate = docTemplate;
    }
    void TearDown() override {
        // The document is a member and outlives the template, so it is taken off the template's
        // list before the template is deleted. The module's pointer to the template is cleared
        // before that too.
        docTemplate->RemoveDocument(&document);
        repGetModule().m_docTemplate = nullptr;
        delete docTemplate;
        // The queue may still hold a pointer to the waiting record from the test; it is emptied
        // while that record exists.
        document.GetModel().GetRecordQueue().RemoveAll();
        document.GetModel().CloseDatabase();
        ReportShell::TearDown();
    }

    // Being declared before the document it is destroyed after it, since members go in reverse
    // order.
    CZylReportRecord waiting;  // a record group off the page, for the queue
    CZylReportDoc document;
    CRepDocTemplate* docTemplate = nullptr;
};

// Each situation lists nine states in the order given above the field. On the first page the
// commands for first and previous page answer 2, on the last page those for next and last. Command
// 1500 is barred only by a running print command, and 1586 stays available throughout.
TEST_F(ServedReport, StatesOfTheHandlersFollowTheReport) {
    const struct {
        const char* situation;
        std::function<void(CZylReportDoc&)> prepare;
        // 1500, 1586, 1531, 1532, 1533, 1534, 1535, 1574, 1583
        std::vector<LRESULT> states;
    } cases[] = {
        {"first page", [](CZylReportDoc&) {}, {1, 1, 2, 2, 1, 1, 1, 1, 1}},
        {"middle page", [](CZylReportDoc& d) { d.GotoPage(2, TRUE); }, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"last page", [](CZylReportDoc& d) { d.GotoPage(3, TRUE); }, {1, 1, 1, 1, 2, 2, 1, 1, 1}},
        {"template report", [](CZylReportDoc& d) { d.GetModel().SetReportType("Template"); },
         {1, 1, 2, 2, 2, 2, 2, 2, 1}},
        {"queued records", [this](CZylReportDoc& d) { d.GetModel().GetRecordQueue().AddEntry(&waiting); },
         {1, 1, 2, 2, 2, 2, 2, 2, 2}},
        {"a print command running", [](CZylReportDoc&) { repGetModule().m_printCommandRunning = TRUE; },
         {2, 1, 2, 2, 2, 2, 2, 2, 2}},
        {"no report", [](CZylReportDoc&) { repGetModule().SetCurrentDoc(nullptr); }, {1, 1, 2, 2, 2, 2, 2, 2, 2}},
        {"the template has no document open",
         [this](CZylReportDoc& d) { docTemplate->RemoveDocument(&d); },
         {1, 1, 2, 2, 1, 1, 2, 2, 1}},
    };
    const std::pair<HOSACMDPROC, UINT> commands[] = {
        {&repCmdNewOrOpen, 1500}, {&repCmdDeleteReportFile, 1586}, {&repCmdGotoPage, 1531},
        {&repCmdGotoPage, 1532},  {&repCmdGotoPage, 1533},         {&repCmdGotoPage, 1534},
        {&repCmdAppendPage, 1535}, {&repCmdAppendPage, 1574},      {&repCmdDeletePage, 1583},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Everything that a situation can change is set back first, so each case starts on page 1
        // of an open document report, whatever the case before it did.
        document.GotoPage(1, TRUE);
        document.GetModel().SetReportType("Document");
        repGetModule().SetCurrentDoc(&document);
        // The document is added only when the template's list is empty, which keeps it from being
        // listed twice.
        if (!docTemplate->GetFirstDocPosition()) docTemplate->AddDocument(&document);
        document.GetModel().GetRecordQueue().RemoveAll();
        repGetModule().m_printCommandRunning = FALSE;
        c.prepare(document);
        std::vector<LRESULT> states;
        for (const auto& [handler, id] : commands) states.push_back(query(handler, id));
        EXPECT_EQ(states, c.states);
    }
}

// The steps build on each other, starting from page 1: last page gives 3, previous 2, first 1,
// next 2. Turning pages must not clear a modified flag that was set before.
TEST_F(ServedReport, NavigationGoesToItsPageAndKeepsTheModifiedFlag) {
    recEnable(TRUE);
    document.SetModifiedFlag(TRUE);
    const struct {
        UINT id;
        LONG page;
    } steps[] = {{1534, 3}, {1532, 2}, {1531, 1}, {1533, 2}};
    for (const auto& step : steps) {
        // The mark is cleared before each command, so finding it set afterwards proves that this
        // command set it.
        recMarkAsRecorded(FALSE);
        EXPECT_EQ(carryOut(&repCmdGotoPage, step.id), 1) << step.id;
        EXPECT_EQ(document.GetModel().GetCurrentPage().m_pageNumber, step.page) << step.id;
        EXPECT_TRUE(recIsMarkedAsRecorded()) << step.id;
    }
    EXPECT_TRUE(document.IsModified());
    // A state query is never marked; without a report nothing is done.
    recMarkAsRecorded(FALSE);
    query(&repCmdGotoPage, 1533);
    EXPECT_FALSE(recIsMarkedAsRecorded());
    repGetModule().SetCurrentDoc(nullptr);
    // With no current report the command answers 2, the same value as its state query, and is not
    // recorded.
    EXPECT_EQ(carryOut(&repCmdGotoPage, 1533), 2);
    EXPECT_FALSE(recIsMarkedAsRecorded());
}

// Answers the new-page dialog: clicks the button (0: none) and ends it with `answer`.
struct NewPageAnswer {
    int button, answer, shown = 0;
};

int answerNewPage(HWND dialog, void* context) {
    auto* a = static_cast<NewPageAnswer*>(context);
    ++a->shown;
    // The button is clicked before the dialog ends, so the dialog's own handling of the choice
    // runs and the result is read from the dialog as for a user.
    if (a->button) ::SendDlgItemMessage(dialog, a->button, BM_CLICK, 0, 0);
    return a->answer;
}

// The steps continue on the same report. Cancel leaves three pages with page 2 current, inserting
// makes four and the new page takes number 2, appending makes five and goes to page 5.
TEST_F(ServedReport, AppendPageAddsThePageTheNewPageDialogAsksFor) {
    document.GotoPage(2, TRUE);
    const struct {
        const char* choice;
        int button, answer;
        LONG pages, current;
        int modified;  // -1: as the model leaves it
        // The choice is stored in the profile only when the dialog is confirmed: the key is
        // missing after Cancel, then 0 for inserting and 1 for appending.
        const char* appendKey;
    } steps[] = {
        {"cancelled", 0, IDCANCEL, 3, 2, 0, "<missing>"},
        {"inserted before the current page", 220, IDOK, 4, 2, -1, "0"},
        {"appended at the end", 221, IDOK, 5, 5, 1, "1"},
    };
    recEnable(TRUE);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choice);
        document.SetModifiedFlag(FALSE);
        recMarkAsRecorded(FALSE);
        NewPageAnswer answer{step.button, step.answer};
        winSetModalDialogHandler(&answerNewPage, &answer);
        // The command answers 1 and is marked as recorded even when the dialog is cancelled, so
        // the page counts are what tells the cases apart.
        EXPECT_EQ(carryOut(&repCmdAppendPage, 1574), 1);
        // The handler holds a pointer to a variable of this loop pass, so it is removed before
        // that variable goes.
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(answer.shown, 1);
        const CZylPageRecord& page = document.GetModel().GetCurrentPage();
        EXPECT_EQ(page.m_highestPage, step.pages);
        EXPECT_EQ(page.m_pageNumber, step.current);
        if (step.modified >= 0) EXPECT_EQ(document.IsModified() != FALSE, step.modified != 0);
        EXPECT_EQ(reptest::profileValue("AppendPage"), step.appendKey);
        EXPECT_TRUE(recIsMarkedAsRecorded());
    }
}

// Answers the report file dialogs: selects the list's first item when
// asked, ends with `answer`, and counts them.
struct FileDialogAnswer {
    bool selectFirst;
    int answer, shown = 0;
};

int answerFileDialog(HWND dialog, void* context) {
    auto* a = static_cast<FileDialogAnswer*>(context);
    ++a->shown;
    if (a->selectFirst) {
        // Mask and state name the same two bits, so the message sets both of them; its item index
        // 0 is the first entry. An empty list has nothing to select.
        LVITEM state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(::FindWindowEx(dialog, nullptr, WC_LISTVIEW, nullptr), LVM_SETITEMSTATE, 0,
                      reinterpret_cast<LPARAM>(&state));
    }
    return a->answer;
}

// A result of 2 means that nothing was opened because no usable file was given, 0 that a chosen
// file could not be opened. The number of dialogs shows whether the argument really took the
// dialog's place.
TEST_F(ReportShell, NewAndOpenReportAnswerWhatTheirDialogsGive) {
    const fs::path documents = orvtest::tempDir() / "documents";
    fs::create_directories(documents);
    CZylReportOptions& options = repGetModule().m_options;
    options.DocumentDirectory = documents.string().c_str();
    // The code page starts at 0 so that the check at the end can see that it was filled in.
    options.CodePage = 0;
    const std::string relative = "no/such/report.zrd";
    // The argument only points into the string above, which therefore has to live as long as the
    // calls that use it.
    const tagHOSAARG argument{TRUE, 0, relative.c_str()};
    const tagHOSAARGS arguments{1, &argument};
    const struct {
        const char* situation;
        UINT id;
        bool withArgument, selectFirst;
        int answer;
        LRESULT result;
        int dialogs;
    } cases[] = {
        {"new report cancelled", 1500, false, false, IDCANCEL, 2, 1},
        {"open report cancelled", 1585, false, false, IDCANCEL, 2, 1},
        {"open report without a file to choose", 1585, false, false, IDOK, 2, 1},
        // The dialog chooses the folder's only file; the host's loader
        // answers that it is no report it can open.
        {"open report with a file chosen", 1585, false, true, IDOK, 0, 1},
        // The argument is opened without a dialog; a missing file is not.
        {"open report with an argument", 1585, true, false, IDOK, 2, 0},
    };
    recEnable(TRUE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // The file is written just before the case that selects it. Any earlier and the case
        // without a file to choose would find one in the folder.
        if (c.selectFirst) orvtest::writeFile(documents / "foreign.zrd", "not a report");
        recMarkAsRecorded(FALSE);
        tagHOSACMD command{};
        command.nID = c.id;
        if (c.withArgument) {
            command.nFlags = HOSACMD_ARGUMENTS;
            command.pArgs = const_cast<tagHOSAARGS*>(&arguments);
        }
        FileDialogAnswer answer{c.selectFirst, c.answer};
        winSetModalDialogHandler(&answerFileDialog, &answer);
        EXPECT_EQ(repCmdNewOrOpen(&command), c.result);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(answer.shown, c.dialogs);
        // These commands are marked as recorded whatever the outcome, also when cancelled or when
        // the file does not open.
        EXPECT_TRUE(recIsMarkedAsRecorded());
    }
    EXPECT_EQ(options.CodePage, GetACP()) << "new report takes the system's code page";
    EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr);
    // The options belong to the shared module object, so the folder of this test is taken out
    // again.
    options.DocumentDirectory.Empty();
}

// The decision rests on the last extension alone, in upper or lower case. So a.ZRT is a report
// file, while a.zrd.bak is not, and neither is a file named zrd without a dot.
TEST_F(ReportShell, TheReportTemplateTakesReportFilesAndContainersOnly) {
    CRepDocTemplate docTemplate(128, RUNTIME_CLASS(CZylReportDoc), nullptr, nullptr);
    const std::pair<const char*, CDocTemplate::Confidence> cases[] = {
        {"/data/a.zrd", CDocTemplate::yesAttemptNative}, {"/data/a.ZRT", CDocTemplate::yesAttemptNative},
        {"/data/a.zrc", CDocTemplate::yesAttemptNative}, {"/data/a.Ztc", CDocTemplate::yesAttemptNative},
        {"/data/a.tif", CDocTemplate::yesAttemptForeign}, {"/data/zrd", CDocTemplate::yesAttemptForeign},
        {"/data/a.zrd.bak", CDocTemplate::yesAttemptForeign},
    };
    for (const auto& [path, confidence] : cases) {
        // The pointer would receive a document that is already open under this path. The template
        // has none, so it must stay null.
        CDocument* match = nullptr;
        EXPECT_EQ(docTemplate.MatchDocType(path, match), confidence) << path;
        EXPECT_EQ(match, nullptr) << path;
    }
}

// The tool tip the host asks of a command.
std::string toolTip(UINT id) {
    // The buffer starts empty, so a request that writes nothing yields an empty string and fails
    // the comparison with any expected tip.
    char tip[64] = "";
    tagHOSASTRREQ request{};
    request.nRequest = HOSA_REQ_LABEL;
    request.nID = id;
    request.params[0] = reinterpret_cast<DWORD_PTR>(tip);
    request.params[1] = sizeof tip;
    EXPECT_EQ(repOnStringRequest(&request), 1);
    return tip;
}

// The tip of command 1613 depends on the type of the current report and falls back to the
// command's own text when there is none. The other command shows that its tip comes without a
// report too.
TEST_F(ServedReport, TheSaveButtonsTipNamesWhatIsSaved) {
    EXPECT_EQ(toolTip(1613), "Save the report");
    document.GetModel().SetReportType("Template");
    EXPECT_EQ(toolTip(1613), "Save the page template");
    repGetModule().SetCurrentDoc(nullptr);
    EXPECT_EQ(toolTip(1613), "Save the report");  // the command's own tip
    EXPECT_EQ(toolTip(1531), "First page");
}

// The report's own save commands and the framework's reach the document.
TEST_F(ServedReport, SaveCommandsSaveInPlaceOrAskForAName) {
    struct Asked {
        int shown = 0;
        CString title;
    } asked;
    // Takes the place of the common dialogs, so none is shown. The lambda captures nothing, as it
    // has to convert to a plain function pointer, and reaches its counter through the context
    // pointer.
    AfxSetCommonDialogChooser(
        [](CCommonDialog* dialog, void* context) -> INT_PTR {
            auto* a = static_cast<Asked*>(context);
            ++a->shown;
            a->title = static_cast<CFileDialog*>(dialog)->m_strTitle;
            // Cancelling the dialog means that nothing is saved, so the document has to stay
            // modified for the two commands that ask for a name.
            return IDCANCEL;
        },
        &asked);
    const struct {
        UINT id;
        bool saved;
        int asked;
    } commands[] = {{1613, true, 0}, {103, true, 0}, {1614, false, 1}, {104, false, 1}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        asked = {};
        // The flag is set before each command; finding it cleared afterwards is the sign that the
        // report was saved.
        document.SetModifiedFlag(TRUE);
        EXPECT_TRUE(document.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(document.IsModified() == FALSE, c.saved);
        EXPECT_EQ(asked.shown, c.asked);
        if (c.asked) EXPECT_EQ(std::string(asked.title), "Save Report As");
    }
    AfxSetCommonDialogChooser(nullptr, nullptr);
}

int answerCancel(HWND, void*) { return IDCANCEL; }

// The report shrinks from step to step. Cancel keeps three pages; the first OK deletes page 2 and
// the former page 3 takes its number; the next leaves a single page, for which the command is not
// available.
TEST_F(ServedReport, DeletingTheCurrentPageAsksFirst) {
    document.GotoPage(2, TRUE);
    // Only with warnings on does the question reach the dialog handler that cancels it.
    utlEnableWarnings(TRUE);
    winSetModalDialogHandler(&answerCancel, nullptr);
    EXPECT_EQ(carryOut(&repCmdDeletePage, 1583), 0);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(document.GetModel().GetCurrentPage().m_highestPage, 3);
    utlEnableWarnings(FALSE);  // the question is answered OK
    EXPECT_EQ(carryOut(&repCmdDeletePage, 1583), 1);
    EXPECT_EQ(document.GetModel().GetCurrentPage().m_highestPage, 2);
    EXPECT_EQ(document.GetModel().GetCurrentPage().m_pageNumber, 2);
    EXPECT_EQ(carryOut(&repCmdDeletePage, 1583), 1);
    EXPECT_EQ(query(&repCmdDeletePage, 1583), 2);  // the only page stays
}

// The core's answer to showing a bar, as the host raises it.
LRESULT CALLBACK showControlBar(LPARAM argument) {
    // The event's argument is the address of a record with the bar and the wanted state. Without a
    // handler like this one the bar command would have nobody to show or hide the bar for it.
    const auto* record = reinterpret_cast<const tagMHSHOWCONTROLBAR*>(argument);
    record->pBar->ShowWindow(record->bShow ? SW_SHOW : SW_HIDE);
    return 1;
}

// The state query answers 10 while the bar does not exist, 9 while it is hidden, 5 while it is
// visible and 2 while a print command runs. Carrying out the command switches between hidden and
// visible.
TEST_F(ReportShell, BarsShowAndHideByTheirCommands) {
    // This event is not in the common list of SetUp, so the test creates it and removes it again
    // at the end.
    menuInitHook(MH_SHOWCONTROLBAR, &showControlBar);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    app->m_pMainWnd = frame;
    EXPECT_EQ(query(&repCmdBar, 1537), 10);  // no bar
    EXPECT_EQ(carryOut(&repCmdBar, 1537), 0);
    ASSERT_EQ(repCreateReportBar("Report Rotate", 1537, FALSE, 1537, 0), 1);
    CZylToolBar* bar = CZylToolBar::GetBarByBarID(1537);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuID(), 1537u);
    // All five of the lowest flag bits must be set; other bits are left out of the comparison.
    EXPECT_EQ(bar->GetFlags() & 0x1F, 0x1Fu);
    EXPECT_EQ(query(&repCmdBar, 1537), 9);
    EXPECT_EQ(carryOut(&repCmdBar, 1537), 1);  // no buttons: it stays hidden
    EXPECT_EQ(query(&repCmdBar, 1537), 9);
    const UINT ids[] = {1542, 1543};
    // Two buttons are enough for the bar to be shown by the next command; without any it stayed
    // hidden above.
    bar->SetButtons(ids, 2);
    EXPECT_EQ(carryOut(&repCmdBar, 1537), 1);
    EXPECT_EQ(query(&repCmdBar, 1537), 5);
    EXPECT_EQ(carryOut(&repCmdBar, 1537), 1);
    EXPECT_EQ(query(&repCmdBar, 1537), 9);
    repGetModule().m_printCommandRunning = TRUE;
    EXPECT_EQ(query(&repCmdBar, 1537), 2);
    EXPECT_EQ(carryOut(&repCmdBar, 1537), 2);
    // The application must not keep a pointer to the window, because a frame window deletes itself
    // when it is destroyed. That is also why there is no delete for it.
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    // Without a main window no bar is made, and nothing is said.
    EXPECT_EQ(repCreateReportBar("Report Move", 1540, TRUE, 1540, 0), 0);
    menuExitHook(MH_SHOWCONTROLBAR);
}

// Each bar docks at the right on its first rebuild notification. The first ones stay visible until
// the last of the five has reported, and then all are hidden together.
TEST_F(ReportShell, TheFirstNotificationsDockTheBarsRightAndTheLastHidesAllFive) {
    menuInitHook(MH_SHOWCONTROLBAR, &showControlBar);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    app->m_pMainWnd = frame;
    const UINT ids[] = {1517, 1538, 1539, 1537, 1540};
    for (UINT id : ids) ASSERT_EQ(repCreateReportBar("Report", id, id != 1537, id, 0), 1) << id;
    const auto dockedRight = [](UINT id) {
        const CZylToolBar* bar = CZylToolBar::GetBarByBarID(id);
        // A floating or never docked bar has no dock bar, so the pointer is tested before its id
        // is read.
        return bar->m_pDockBar && bar->m_pDockBar->GetDlgCtrlID() == AFX_IDW_DOCKBAR_RIGHT;
    };
    // Two of the five are notified first and checked in between, while the others are still due.
    // That shows that hiding waits for the last one.
    for (UINT id : {1517u, 1538u}) {
        CZylToolBar* bar = CZylToolBar::GetBarByBarID(id);
        EXPECT_EQ(repOnReportBarNotify(ZYLBARCHANGE_REBUILT, bar, 0), 1u);
        EXPECT_TRUE(dockedRight(id)) << id;
        EXPECT_TRUE(bar->WillBarBeVisible()) << id;
    }
    // The order differs from none of the others in meaning; what counts is that these three
    // complete the set of five.
    for (UINT id : {1539u, 1537u, 1540u}) repOnReportBarNotify(ZYLBARCHANGE_REBUILT, CZylToolBar::GetBarByBarID(id), 0);
    for (UINT id : ids) {
        EXPECT_TRUE(dockedRight(id)) << id;
        EXPECT_FALSE(CZylToolBar::GetBarByBarID(id)->WillBarBeVisible()) << id;
    }
    // A later rebuild leaves the bar where the user put it.
    CZylToolBar* drawing = CZylToolBar::GetBarByBarID(1517);
    // The bar is moved to the top as a user would do it. The notification after that is its
    // second, so it must not be docked at the right again.
    frame->DockControlBar(drawing, AFX_IDW_DOCKBAR_TOP);
    repOnReportBarNotify(ZYLBARCHANGE_REBUILT, drawing, 0);
    EXPECT_FALSE(dockedRight(1517));
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    menuExitHook(MH_SHOWCONTROLBAR);
}

// Files beside each other in a folder of the test.
struct DeleteCase {
    std::string folder;
    std::string path(const std::string& name) const { return folder + "/" + name; }
};

// Lays out a folder with one case per file: a report with its folder, a neighbouring folder with a
// similar name, a report whose folder is a link, a container, and a file without extension. The
// folder's name comes from the file's: report.zrd belongs to report_zrd_files, and box.ZRC to the
// lower-case box_zrc_files.
DeleteCase makeFiles(const std::string& name) {
    DeleteCase d{(orvtest::tempDir() / name).string()};
    fs::create_directories(d.folder + "/report_zrd_files/Pages");
    orvtest::writeFile(d.path("report.zrd"), "report");
    orvtest::writeFile(d.path("report_zrd_files/Pages/p.bin"), "page");
    fs::create_directories(d.folder + "/report_zrd_other");
    fs::create_directories(d.folder + "/outside");
    orvtest::writeFile(d.path("outside/keep.txt"), "keep");
    orvtest::writeFile(d.path("linked.zrd"), "report");
    fs::create_directory_symlink(d.path("outside"), d.path("linked_zrd_files"));
    orvtest::writeFile(d.path("box.ZRC"), "container");
    fs::create_directories(d.folder + "/box_zrc_files");
    orvtest::writeFile(d.path("plain"), "no extension");
    return d;
}

// The result is 0 for a deleted file, 1027 for one that does not exist and 1049 for one that is
// write-protected. What has to stay is checked along with what has to go.
TEST_F(ReportShell, DeleteReportTouchesOnlyItsFileAndItsFolder) {
    const DeleteCase d = makeFiles("delete");
    CZylReportModule& module = repGetModule();
    EXPECT_EQ(module.DeleteReport(d.path("report.zrd").c_str(), TRUE), 0);
    EXPECT_FALSE(fs::exists(d.path("report.zrd")));
    EXPECT_FALSE(fs::exists(d.path("report_zrd_files")));
    EXPECT_TRUE(fs::exists(d.path("report_zrd_other")));
    // A link named like the folder goes; what it points at stays.
    EXPECT_EQ(module.DeleteReport(d.path("linked.zrd").c_str(), TRUE), 0);
    // The link itself is looked up, not its target, since the target is expected to stay and would
    // otherwise be found through a link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(d.path("linked_zrd_files"))));
    EXPECT_TRUE(fs::exists(d.path("outside/keep.txt")));
    // A container is the file only.
    EXPECT_EQ(module.DeleteReport(d.path("box.ZRC").c_str(), FALSE), 0);
    EXPECT_TRUE(fs::exists(d.path("box_zrc_files")));
    // A file without extension names no folder: its own folder stays.
    EXPECT_EQ(module.DeleteReport(d.path("plain").c_str(), FALSE), 0);
    EXPECT_TRUE(fs::exists(d.folder));
    EXPECT_TRUE(fs::exists(d.path("report_zrd_other")));
    EXPECT_EQ(module.DeleteReport(d.path("missing.zrd").c_str(), FALSE), 1027);
    orvtest::writeFile(d.path("locked.zrd"), "report");
    // Taking away the owner's write permission is enough for the file to be refused, and it must
    // still be there afterwards.
    fs::permissions(d.path("locked.zrd"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(module.DeleteReport(d.path("locked.zrd").c_str(), FALSE), 1049);
    EXPECT_TRUE(fs::exists(d.path("locked.zrd")));
}

// The three answers are 2 for a declined question, 1 for a deletion and 0 for a file that could
// not be deleted. The order matters, as the last call needs the file to be gone.
TEST_F(ReportShell, DeleteCommandAnswersDoneDeclinedAndFailed) {
    const DeleteCase d = makeFiles("delete_command");
    // The argument records live on this function's stack and are used only during the call of the
    // handler, so no pointer to them is needed later.
    const auto run = [](const std::string& path) {
        const tagHOSAARG argument{TRUE, 0, path.c_str()};
        const tagHOSAARGS arguments{1, &argument};
        tagHOSACMD command{};
        command.nID = 1586;
        command.nFlags = HOSACMD_ARGUMENTS;
        command.pArgs = const_cast<tagHOSAARGS*>(&arguments);
        return repCmdDeleteReportFile(&command);
    };
    utlEnableWarnings(TRUE);
    winSetModalDialogHandler(&answerCancel, nullptr);
    EXPECT_EQ(run(d.path("report.zrd")), 2);  // declined
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_TRUE(fs::exists(d.path("report.zrd")));
    utlEnableWarnings(FALSE);
    EXPECT_EQ(run(d.path("report.zrd")), 1);
    EXPECT_FALSE(fs::exists(d.path("report_zrd_files")));
    EXPECT_EQ(run(d.path("report.zrd")), 0);  // gone already: not deleted
}

// What the delete dialog showed, and the file name typed into it before
// Delete is pressed (empty: cancelled).
struct DeleteDialogSeen {
    std::string typed;
    int shown = 0;
    std::string title, okText, folder, name, firstType;
};

int answerDeleteDialog(HWND chooser, void* context) {
    auto* seen = static_cast<DeleteDialogSeen*>(context);
    ++seen->shown;
    // One buffer serves all the reads, so each text is copied into its string before the next call
    // overwrites it.
    char text[MAX_PATH] = "";
    ::GetWindowText(chooser, text, sizeof text);
    seen->title = text;
    ::GetDlgItemText(chooser, IDOK, text, sizeof text);
    seen->okText = text;
    ::GetDlgItemText(chooser, AFX_IDC_FILE_FOLDER, text, sizeof text);
    seen->folder = text;
    ::GetDlgItemText(chooser, AFX_IDC_FILE_NAME, text, sizeof text);
    seen->name = text;
    ::SendDlgItemMessage(chooser, AFX_IDC_FILE_TYPE, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    seen->firstType = text;
    // Everything shown has been noted by now, so a cancelled dialog is recorded as fully as a
    // confirmed one.
    if (seen->typed.empty()) return IDCANCEL;
    ::SetDlgItemText(chooser, AFX_IDC_FILE_NAME, seen->typed.c_str());
    ::SendDlgItemMessage(chooser, IDOK, BM_CLICK, 0, 0);
    // Delete was pressed through its button in the dialog, so no button id is returned here.
    return 0;
}

TEST_F(ReportShell, TheDeleteDialogIsAnOpenDialogForExistingReportFilesTitledForDeleting) {
    CRepDeleteFileDialog dialog("/data/reports/*.zrd", "Reports (*.zrd)|*.zrd||");
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CZylFileDialog)));
    EXPECT_TRUE(dialog.m_bOpenFileDialog);
    EXPECT_TRUE(dialog.m_strDefExt.IsEmpty());
    // The comparison asks for all of these bits and allows others beside them. The next line does
    // the opposite and rules out the overwrite question and the choice of several files.
    EXPECT_EQ(dialog.m_dwFlags & 0x881004u, 0x881004u);
    EXPECT_EQ(dialog.m_dwFlags & DWORD(OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT), 0u);
    EXPECT_EQ(std::string(dialog.m_strFileName), "/data/reports/*.zrd");
    EXPECT_EQ(std::string(dialog.m_strFilter), "Reports (*.zrd)|*.zrd||");
}

TEST_F(ReportShell, DeleteCommandAsksForTheFileInItsDialog) {
    // The module has to run here, because the report file types are known only between its start
    // and its end.
    start();
    const DeleteCase d = makeFiles("delete_dialog");
    CZylReportOptions& options = repGetModule().m_options;
    options.DocumentDirectory = d.folder.c_str();
    // An empty argument stands for a call without any: flags and pointer then stay unset. The
    // argument flags matter only together with a path, where 1 asks for the dialog in spite of it.
    const auto run = [](const std::string& argument, DWORD argumentFlags, DeleteDialogSeen& seen) {
        const tagHOSAARG text{TRUE, 0, argument.c_str()};
        const tagHOSAARGS arguments{1, &text};
        tagHOSACMD command{};
        command.nID = 1586;
        if (!argument.empty()) {
            command.nFlags = HOSACMD_ARGUMENTS;
            command.pArgs = const_cast<tagHOSAARGS*>(&arguments);
            command.nArgFlags = argumentFlags;
        }
        winSetModalDialogHandler(&answerDeleteDialog, &seen);
        const LRESULT result = repCmdDeleteReportFile(&command);
        winSetModalDialogHandler(nullptr, nullptr);
        return result;
    };
    // Without an argument the dialog starts in the report folder with the
    // report files' patterns; Cancel deletes nothing.
    DeleteDialogSeen cancelled;
    EXPECT_EQ(run("", 0, cancelled), 2);
    EXPECT_EQ(cancelled.shown, 1);
    EXPECT_EQ(cancelled.title, "Delete Report File");
    EXPECT_EQ(cancelled.okText, "&Delete");
    EXPECT_EQ(cancelled.folder, d.folder);
    EXPECT_EQ(cancelled.name, "*.zrd;*.zrt;*.zrc;*.ztc");
    EXPECT_EQ(cancelled.firstType.rfind("All report files", 0), 0u) << cancelled.firstType;
    EXPECT_TRUE(fs::exists(d.path("report.zrd")));
    // The file chosen goes with its folder (the confirmation answered OK).
    DeleteDialogSeen chosen;
    // The name is typed without a folder, so it has to be looked up in the folder that the dialog
    // started in.
    chosen.typed = "report.zrd";
    EXPECT_EQ(run("", 0, chosen), 1);
    EXPECT_EQ(chosen.shown, 1);
    EXPECT_FALSE(fs::exists(d.path("report.zrd")));
    EXPECT_FALSE(fs::exists(d.path("report_zrd_files")));
    // An argument with the dialog asked for starts the dialog at that file.
    DeleteDialogSeen asked;
    // Nothing is typed in this run, so the dialog is cancelled and the command answers 2. Folder
    // and name shown must be the two parts of the path in the argument.
    EXPECT_EQ(run(d.path("box.ZRC"), 1, asked), 2);
    EXPECT_EQ(asked.shown, 1);
    EXPECT_EQ(asked.folder, d.folder);
    EXPECT_EQ(asked.name, "box.ZRC");
    EXPECT_TRUE(fs::exists(d.path("box.ZRC")));
    options.DocumentDirectory.Empty();
}

}  // namespace
