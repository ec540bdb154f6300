// The module shell as the host sees it: the command table, bars, menus,
// bitmaps, tool tips, labels and macro group it registers, the texts and
// labels it gives, the hooks it answers, the workspace toggle, the options
// page and the import options dialog.
#include "spectra_fixture.h"

#include <afx/propsheet.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_table.h"
#include "commands.h"
#include "dialog_driver.h"
#include "helpers.h"
#include "host_command_request.h"
#include "hosa/commands.h"
#include "hosa/function_groups.h"
#include "hosa/hooks.h"
#include "hosa/host.h"
#include "hosa/module_calls.h"
#include "hosa/option_events.h"
#include "import_options.h"
#include "module.h"
#include "options_page.h"
#include "selection.h"
#include "spectra/spectra.h"
#include "zylbase/properties.h"
#include "zylmain/app.h"
#include "zylmain/toolbar.h"
#include "zylmain/workspaces.h"
#include "zylutil/help.h"
#include "zylutil/profile.h"

namespace {

namespace reg = spectra_registration;

// The events the module joins once the application runs.
constexpr UINT kLateEvents[] = {MH_HELP, 800, 122, MH_OPTIONCOMMAND, MH_REGISTERMENUS};

// The default at the end of an event's chain: 0 tells the caller that nobody handled the event.
LRESULT CALLBACK answerNothing(LPARAM) { return 0; }

// Shows the module to a host whose registrations are kept for the whole process. Each test
// therefore starts and ends with a host reset. start brings up the module alone, while register_
// also sends the registration events; tests then read what the host has recorded or call hooks,
// command handlers and dialogs as the host would.
class ModuleShell : public SpectraFixture {
protected:
    void SetUp() override {
        // Has to come first, so that nothing registered by an earlier test is counted here.
        hosa::resetHostState();
        SpectraFixture::SetUp();
        // The late events need a chain before the module can join it or a test can call it.
        // TearDown takes the same events down again.
        for (UINT e : kLateEvents) menuInitHook(e, &answerNothing);
    }
    void TearDown() override {
        // The module goes first, while the host's hooks and bitmaps it may still use exist; the
        // host state is cleared last.
        SpectraFixture::TearDown();
        // The host frees the button bitmaps when it ends.
        CZylToolBar::UnRegisterAllBitmaps();
        for (UINT e : kLateEvents) menuExitHook(e);
        hosa::resetHostState();
    }
    // The module started and registered as the host registers modules.
    void register_() {
        // The order is commands, then bars and menus, then labels. An ASSERT that fails in here
        // leaves this helper but not the test that called it, so the test goes on with a partly
        // registered module.
        start();
        ASSERT_TRUE(menuCallFirstHook(MH_REGISTERFUNCS, 0));
        ASSERT_TRUE(menuCallFirstHook(MH_REGISTERUI, 0));
        ASSERT_TRUE(menuCallFirstHook(MH_STORELABELS, 0));
    }
};

// One expected line of the command table. In the module's own row a command routed through the
// window is known by its null handler pointer, which is what the window member is compared with.
struct Row {
    UINT id, help, flags, menu;
    bool window;  // routed through the window's message maps (no handler)
};

// The command table as the host must see it, in its order.
const Row kExpectedRows[] = {
    {7500, 31000, 0x1008000, 5000, true}, {7501, 31001, 0x1008000, 5003, true}, {7502, 31002, 0x1008000, 5006, true},
    {7503, 31003, 0x1008000, 5009, true}, {7504, 31004, 0x1008000, 5012, true}, {7505, 31005, 0x1008000, 5015, true},
    {7506, 31006, 0x1008000, 5018, true}, {7507, 31007, 0x1008000, 5021, true}, {7508, 31008, 0x1008000, 5024, true},
    {7509, 31009, 0x1008000, 5027, true}, {7510, 31010, 0x1008000, 5030, true}, {7512, 31012, 0x1008000, 5033, true},
    {7513, 31013, 0x1008000, 5036, true}, {7514, 31014, 0x1028000, 5039, true}, {7515, 31015, 0x1008000, 5042, true},
    {7581, 31088, 0x1008080, 5240, true}, {7582, 31089, 0x1009080, 5243, false},
    {7516, 31016, 0x1009008, 5045, false}, {7517, 31017, 0x1001008, 5048, false},
    {7518, 31018, 0x1001008, 5051, false}, {7519, 31019, 0x1001008, 5054, false},
    {7520, 31020, 0x1001000, 5057, false}, {7521, 31021, 0x1001010, 5060, false},
    {7522, 31022, 0x1001000, 5063, false}, {7524, 31024, 0x1001008, 5072, false},
    {7525, 31025, 0x1001008, 5069, false}, {7526, 31026, 0x1009008, 5075, false},
    {7527, 31027, 0x1001008, 5078, false}, {7528, 31028, 0x1001008, 5081, false},
    {7529, 31029, 0x1001008, 5084, false}, {7530, 31030, 0x1001008, 5087, false},
    {7531, 31031, 0x1001000, 5090, false}, {7532, 31032, 0x1001000, 5093, false},
    {7533, 31033, 0x1001000, 5096, false}, {7534, 31034, 0x1001000, 5099, false},
    {7535, 31035, 0x1001000, 5102, false}, {7536, 31036, 0x1001000, 5105, false},
    {7537, 31037, 0x1001000, 5108, false}, {7538, 31038, 0x1001000, 5111, false},
    {7539, 31039, 0x1001000, 5114, false}, {7540, 31040, 0x1001000, 5117, false},
    {7542, 31042, 0x1001008, 5123, false}, {7543, 31043, 0x1001200, 5126, false},
    {7544, 31044, 0x1009200, 5129, false}, {7545, 31045, 0x1001008, 5132, false},
    {7546, 31051, 0x1001008, 5135, false}, {7547, 31052, 0x1001000, 5138, false},
    {7548, 31053, 0x1001000, 5141, false}, {7549, 31055, 0x1001008, 5144, false},
    {7550, 31056, 0x1009000, 5147, false}, {7551, 31057, 0x1001000, 5150, false},
    {7553, 31059, 0x1001008, 5153, false}, {7554, 31060, 0x1001000, 5156, false},
    {7555, 31061, 0x1001000, 5159, false}, {7556, 31062, 0x1001008, 5162, false},
    {7557, 31063, 0x1001000, 5165, false}, {7558, 31064, 0x1001000, 5168, false},
    {7559, 31065, 0x1001000, 5171, false}, {7560, 31066, 0x1001000, 5174, false},
    {7523, 31023, 0x1001008, 5066, false}, {7561, 31068, 0x1000008, 5177, false},
    {7568, 31075, 0x1001000, 5180, false}, {7569, 31076, 0x1001000, 5183, false},
    {7570, 31077, 0x1001000, 5204, false}, {7571, 31077, 0x1001000, 5207, false},
    {7562, 31069, 0x1001000, 5186, false}, {7563, 31070, 0x1001000, 5189, false},
    {7564, 31071, 0x1001000, 5192, false}, {7565, 31072, 0x1001000, 5195, false},
    {7566, 31073, 0x1001000, 5198, false}, {7567, 31074, 0x1001000, 5201, false},
    {7572, 31078, 0x1001000, 5210, false}, {7573, 31080, 0x1008008, 5213, true},
    {7574, 31081, 0x1009010, 5216, false}, {7575, 31082, 0x1001008, 5219, false},
    {7576, 31083, 0x1001008, 5222, false}, {7577, 31084, 0x1001000, 5225, false},
    {7541, 31041, 0x1001008, 5120, false}, {7578, 31085, 0x1008000, 5231, true},
    {7579, 31086, 0x1001000, 5234, false}, {7580, 31087, 0x1001000, 5237, false},
    {7583, 31090, 0x1001080, 5246, false},
};

// Compares the record the module hands to the host with the expected table, row by row. The
// position counts as well as the content, so a new command has to be entered at the same place in
// both.
TEST_F(ModuleShell, ModuleRecordHoldsTheCommandTableInOrder) {
    start();
    // Twenty slots the user sees and the spare one behind them.
    EXPECT_EQ(spectra::module().table->size(), 21u);
    EXPECT_EQ(page->item(20).title, "Empty");
    EXPECT_EQ(page->item(1).sizeText, "4096 channels");
    // This call makes the module hand over its record; before it there is nothing to read from
    // mergedModules.
    ASSERT_TRUE(OnUpdateConfiguration(0));
    EXPECT_EQ(RequiredResourceDllVersion(), 0x10001u);
    const std::vector<tagHOSAMERGE> merged = hosa::mergedModules();
    ASSERT_EQ(merged.size(), 1u);
    const tagHOSAMERGE& record = merged[0];
    EXPECT_STREQ(record.pszModuleName, "spectra.dlx");
    EXPECT_EQ(record.dwFlags, 0x401C2u);
    // The loop below uses one index for both tables, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(record.nFuncs, std::size(kExpectedRows));
    for (size_t i = 0; i < std::size(kExpectedRows); ++i) {
        const Row& want = kExpectedRows[i];
        const tagHOSAFUNC& row = record.pFuncs[i];
        // The checks in the loop look alike, so the trace adds the row and the command id to a
        // failure message.
        SCOPED_TRACE("row " + std::to_string(i) + ", command " + std::to_string(want.id));
        EXPECT_EQ(row.nID, want.id);
        EXPECT_EQ(row.nHelpID, want.help);
        EXPECT_EQ(row.nFlags, want.flags);
        EXPECT_EQ(row.nStringID, want.menu);
        // The tag value itself is not fixed here, just that the rows share one; the host's list
        // uses it to tell this module's commands from others.
        EXPECT_EQ(row.nTag, record.pFuncs[0].nTag);
        EXPECT_EQ(row.pfnHandler == nullptr, want.window);
    }
    // The record carries the merge table as an untyped pointer; it is read as rows of four DWORDs.
    // The negative entries are stored as unsigned numbers, -1 as 4294967295.
    const auto* merge = static_cast<const DWORD(*)[4]>(record.pMergeTable);
    ASSERT_EQ(record.nMergeRows, 3u);
    const DWORD expected[3][4] = {{20002, DWORD(-2), 0, 20002}, {20017, DWORD(-1), 0, 20017},
                                  {20028, DWORD(-1), 0, 20028}};
    for (int r = 0; r < 3; ++r)
        for (int w = 0; w < 4; ++w) EXPECT_EQ(merge[r][w], expected[r][w]) << r << "," << w;
}

// Looks at what the host has noted after registration: commands, two bars with their buttons,
// menus, the shared bitmap and the tool tip range.
TEST_F(ModuleShell, RegistersCommandsBarsMenusBitmapsAndToolTips) {
    register_();
    size_t ours = 0;
    // The list can also hold commands of others, so the module's own are counted by their tag. The
    // ids 7500 to 7583 are 84 numbers; without 7511 and 7552, which are not registered, 82 remain.
    for (const hosa::RegisteredCommand& c : hosa::registeredCommands())
        if (c.row.nTag == reg::kTag) ++ours;
    EXPECT_EQ(ours, 82u);
    EXPECT_FALSE(HOSAGetFuncInfo(7511, nullptr));
    EXPECT_FALSE(HOSAGetFuncInfo(7552, nullptr));

    const std::vector<hosa::RegisteredBar> bars = hosa::registeredBars();
    ASSERT_EQ(bars.size(), 2u);
    // Turns a bar into short texts that are easy to compare: "|" for a separator, which has
    // command 0, "7500:0" for a command with its image number, and the bare id, as for 7514, when
    // the button has no bitmap.
    const auto buttons = [](const hosa::RegisteredBar& bar) {
        std::vector<std::string> out;
        for (const tagHOSABUTTON& b : bar.buttons)
            out.push_back(b.nCommand == 0 ? "|" : std::to_string(b.nCommand) + (b.nBitmapID ? ":" + std::to_string(b.nImage) : ""));
        return out;
    };
    EXPECT_EQ(bars[0].barID, 7515u);
    EXPECT_EQ(bars[0].titleID, 1000u);
    EXPECT_EQ(bars[0].flags, 0u);
    EXPECT_EQ(bars[0].command, 7515u);
    EXPECT_EQ(buttons(bars[0]),
              (std::vector<std::string>{"7500:0", "7501:1", "7502:2", "|", "7504:3", "7505:4", "7503:5", "7506:6",
                                        "7578:15", "|", "7573:13", "7507:7", "|", "7508:8", "7509:9", "|", "7572:14",
                                        "|", "7510:10", "|", "7513:12", "7514", "7512:11"}));
    EXPECT_EQ(bars[1].barID, 7581u);
    EXPECT_EQ(bars[1].titleID, 1060u);
    EXPECT_EQ(bars[1].flags, 0x04000000u);
    EXPECT_EQ(bars[1].command, 7581u);
    // The last button, 1262, lies outside the module's own range of ids.
    EXPECT_EQ(buttons(bars[1]), (std::vector<std::string>{"7582:22", "|", "7568:16", "7569:17", "7570:18", "7571:19",
                                                          "7580:20", "7583:23", "|", "1262:21"}));
    // The buttons with pictures share one bitmap and differ in the image number; 0 is allowed for
    // separators and for buttons without a picture.
    for (const hosa::RegisteredBar& bar : bars)
        for (const tagHOSABUTTON& b : bar.buttons) EXPECT_TRUE(b.nBitmapID == 0 || b.nBitmapID == 21305);

    EXPECT_EQ(hosa::registeredBitmaps(), std::vector<UINT>{21305});
    const std::vector<hosa::RegisteredMenu> menus = hosa::registeredMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].record.nMenuID, 4713u);
    EXPECT_EQ(menus[0].record.nPosition, -1);
    EXPECT_EQ(menus[0].record.nTargetID, 4713u);
    EXPECT_EQ(menus[1].record.nMenuID, 19999u);
    EXPECT_EQ(menus[1].record.nTargetID, 4712u);
    EXPECT_EQ(hosa::registeredToolTips(), (std::vector<std::pair<UINT, UINT>>{{0, 19999}}));
    // The second menu stage registers the second menu again, for this module only.
    struct {
        HINSTANCE instance;
        DWORD_PTR flag;
    } other{nullptr, 1}, own{vurGetModuleInstance(), 1};
    // A record with a foreign instance must be ignored and the module's own accepted. The number
    // of menus stays 2 in both cases, because registering the same menu again does not add a third
    // entry.
    menuCallFirstHook(MH_REGISTERMENUS, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(hosa::registeredMenus().size(), 2u);
    menuCallFirstHook(MH_REGISTERMENUS, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(hosa::registeredMenus().size(), 2u);
}

// Here no EFTEM library is loaded, so three commands are marked as not offered, with 7524 as an
// ordinary command for comparison. The next but one, WithEftemOnlyTheDeconvolutionIsNotOffered,
// shows the other case.
TEST_F(ModuleShell, LabelsAndMacroGroup) {
    register_();
    EXPECT_EQ(hosa::labelKind(7523), UINT(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(7579), UINT(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(7541), UINT(HOSALABEL_NOTOFFERED));
    EXPECT_EQ(hosa::labelKind(7524), 0u);
    // The group is found by module name and resource id together, and it must contain at least one
    // function. The name is compared exactly, with a capital S, unlike the file name in the module
    // record.
    bool found = false;
    for (const hosa::FunctionGroup& g : hosa::functionGroups())
        if (g.moduleName == "Spectra.dlx" && g.resourceId == 4000) found = !g.functions.empty();
    EXPECT_TRUE(found);
}

// A copy of a small library under the name the module looks for.
class EftemLoaded {
public:
    // What the library contains does not matter here, so a copy of the system's zlib does.
    // LoadLibrary finds it as EFTEM.DLX because of the file name libeftem.so in the library
    // folder. An older copy left there is overwritten.
    EftemLoaded() {
        file_ = std::filesystem::path(winLibraryFolder()) / "libeftem.so";
        std::filesystem::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", file_,
                                   std::filesystem::copy_options::overwrite_existing);
        module_ = LoadLibrary("EFTEM.DLX");
    }
    ~EftemLoaded() {
        // The library is released before its file is deleted. The handle is null if loading
        // failed, and then there is nothing to free, but the file still has to go.
        if (module_) FreeLibrary(module_);
        std::filesystem::remove(file_);
    }
    // Public so that the test can stop when loading failed, instead of reporting wrong labels.
    HMODULE module_ = nullptr;

private:
    std::filesystem::path file_;
};

// The library is loaded before register_, so it is already there when the module stores its
// labels. Two of the three commands are then offered, and 7541 remains not offered.
TEST_F(ModuleShell, WithEftemOnlyTheDeconvolutionIsNotOffered) {
    EftemLoaded eftem;
    ASSERT_TRUE(eftem.module_);
    register_();
    EXPECT_EQ(hosa::labelKind(7523), 0u);
    EXPECT_EQ(hosa::labelKind(7579), 0u);
    EXPECT_EQ(hosa::labelKind(7541), UINT(HOSALABEL_NOTOFFERED));
}

// Kind 0 asks for the menu text and kind 2 for the description. Labels are asked for separately,
// because those of some commands depend on the state: 7544 speaks of one spectrum or of several,
// depending on the selection.
TEST_F(ModuleShell, CommandTextsAndLabels) {
    register_();
    struct Case {
        UINT id, kind;
        const char* text;
    };
    const Case cases[] = {
        {7524, 0, "&Two-Point Calibration..."}, {7525, 0, "&Linear Correction..."}, {7553, 0, "X S&hift..."},
        {7554, 0, "&Join Spectra"},           {7555, 0, "Export to &Diagram"},  {7556, 0, "&Normalisation..."},
        {7562, 0, "&X Distance"},             {7567, 0, "&Point"},              {7579, 0, "&Automatic Deconvolution"},
        {7580, 0, "&Two Points"},             {7581, 0, "Second Tool &Bar"},    {7582, 2, "Switches to the spectrum workspace and back"},
        {7515, 1, "Spectrum tool bar"},
    };
    for (const Case& c : cases) EXPECT_EQ(hosa::commandText(c.id, c.kind), c.text) << c.id;
    char label[100];
    HOSAGetMenuLabel(7544, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "&Delete spectrum");
    HOSAGetMenuLabel(7543, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "Write &protection on/off");
    HOSAGetMenuLabel(7524, label, sizeof label, 0, 0);
    // A command without such a special case has the same label as its menu text.
    EXPECT_STREQ(label, "&Two-Point Calibration...");
    // Several selected: the description of deleting several.
    fill(1, {1, 2, 3});
    fill(2, {1, 2, 3});
    // Two spectra are needed here, since the wording changes from singular to plural with more
    // than one selected.
    vurSetSelection(1, TRUE);
    vurSetSelection(2, TRUE);
    EXPECT_EQ(hosa::commandText(7544, 2), "Deletes the selected spectra");
    HOSAGetMenuLabel(7544, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "&Delete spectra");
}

// Follows the wording for all spectra from the menu update to the labels, in English and in
// French, and then puts the module back to its normal wording.
TEST_F(ModuleShell, AllSpectraLabelsAndFrenchTexts) {
    register_();
    // Shift held at a menu update puts delete and protection on all spectra.
    winSetKeyDown(VK_SHIFT, true);
    tagHOSACMD query{};
    query.nID = 7544;
    query.nFlags = HOSACMD_QUERYSTATE | 0x4 | 0x200000;
    vurCmdDeleteSelected(&query);
    // The key is released before any label is asked for. The wording must therefore come from what
    // the module remembered at the query, not from the key itself.
    winSetKeyDown(VK_SHIFT, false);
    tagHOSASTRREQ request{};
    char buffer[100] = "";
    request.nRequest = HOSA_REQ_LABEL;
    request.nID = 7544;
    // A label request carries the buffer in params[0] and its size in params[1]. In params[3] the
    // module returns the command that takes the place of the one asked for: 7550 for 7544 and 7551
    // for 7543.
    request.params[0] = reinterpret_cast<DWORD_PTR>(buffer);
    request.params[1] = sizeof buffer;
    EXPECT_EQ(vurCommandLabel(&request), 1u);
    EXPECT_STREQ(buffer, "Delete &all spectra");
    EXPECT_EQ(request.params[3], 7550u);
    request.nID = 7543;
    // Cleared so that the value from the first request cannot pass for an answer to the second.
    // The query above was made for 7544 alone, yet 7543 changes too: both commands follow the same
    // remembered state.
    request.params[3] = 0;
    vurCommandLabel(&request);
    EXPECT_STREQ(buffer, "Remove all write &protections");
    EXPECT_EQ(request.params[3], 7551u);
    EXPECT_EQ(hosa::commandText(7544, 0), "Delete &All Spectra");
    EXPECT_EQ(hosa::commandText(7543, 0), "Remove All Write Protections");

    // The language is switched in the profile and property 64975 is set with it; both are put back
    // below, since later tests expect English texts.
    appWriteProfileInt("System", "Language", 2, 1);
    appSetProp(64975, 1);
    request.nID = 7544;
    vurCommandLabel(&request);
    EXPECT_STREQ(buffer, "&Effacer tous les graphes");
    appSetProp(64975, 0);
    appWriteProfileInt("System", "Language", 1, 1);
    // A query without Shift makes the module forget the wording for all spectra, which would
    // otherwise last beyond this test.
    tagHOSACMD plain{};
    plain.nID = 7544;
    plain.nFlags = HOSACMD_QUERYSTATE;
    vurCmdDeleteSelected(&plain);
}

// For two of the host's own commands, 122 and 800, the module gives a text when bit 0x2 is set in
// params[4]. Without that bit it answers 0 and the host keeps its own text.
TEST_F(ModuleShell, HostCommandTextsOnlyOverride) {
    register_();
    tagHOSASTRREQ request{};
    char buffer[100] = "";
    request.nRequest = HOSA_REQ_TEXT;
    request.params[0] = 900;  // the host's own row
    // A text request is laid out differently from a label request: the kind is in params[1], the
    // buffer in params[2] and its size in params[3].
    request.params[2] = reinterpret_cast<DWORD_PTR>(buffer);
    request.params[3] = sizeof buffer;
    request.nID = 122;
    EXPECT_EQ(vurCommandText(&request, 1), 0u);
    request.params[4] = 0x2;
    EXPECT_EQ(vurCommandText(&request, 1), 1u);
    EXPECT_STREQ(buffer, "Spectrum &Information...");
    request.nID = 800;
    request.params[4] = 0;
    EXPECT_EQ(vurCommandText(&request, 1), 0u);
    request.params[4] = 0x2;
    // Kind 2 asks for the description instead of the menu text.
    request.params[1] = 2;
    EXPECT_EQ(vurCommandText(&request, 1), 1u);
    EXPECT_STREQ(buffer, "Switches the write protection of the selected spectra");
}

// The module claims a help request by writing its own help file into the record. The data is
// either a help context, 31000 to 31090, or a command id in the low word with 1 in the high word.
// The cases try the numbers on both sides of the limits, a different kind, and a high word of 2.
TEST_F(ModuleShell, HelpRequestsForTheModulesContexts) {
    register_();
    struct Case {
        DWORD data, kind;
        bool ours;
    };
    const Case cases[] = {{31045, 1, true},  {31091, 1, false}, {31000, 1, true},         {31090, 1, true},
                          {30999, 1, false}, {31045, 2, false}, {MAKELONG(7583, 1), 1, true}, {MAKELONG(7584, 1), 1, false},
                          {MAKELONG(7500, 1), 1, true}, {MAKELONG(7500, 2), 1, false}};
    for (const Case& c : cases) {
        // The record starts with the host's file name, so a request that is not the module's can
        // be recognised by the name still being there.
        tagMHHELP record{c.data, c.kind, "host.hlp"};
        menuCallFirstHook(MH_HELP, reinterpret_cast<LPARAM>(&record));
        const std::string file = record.szHelpFile;
        if (c.ours)
            EXPECT_EQ(file, spectra::module().helpFile) << c.data;
        else
            EXPECT_EQ(file, "host.hlp") << c.data;
    }
    EXPECT_NE(spectra::module().helpFile.find("spectra.hlp"), std::string::npos);
}

// The range includes both ends: 1000 and 1099 are answered with 1, and their neighbours 999 and
// 1100 fall through to the default 0. Answering does not mean changing anything, so the value 7
// has to survive in each case.
TEST_F(ModuleShell, OptionRequestsOfTheModulesRangeAreConsumed) {
    register_();
    for (DWORD id : {1000u, 1099u, 999u, 1100u}) {
        WORD value = 7;
        tagMHOPTIONCOMMAND record{id, 0, &value};
        const LRESULT answer = menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(answer, id >= 1000 && id <= 1099 ? 1 : 0) << id;
        EXPECT_EQ(value, 7) << id;
    }
}

TEST_F(ModuleShell, HostCommandsAreLeftToTheHostOutsideTheSpectrumWindow) {
    register_();
    // The same record is used for both events; just the command id is changed to match the event
    // being called.
    tagSPCHOSTCOMMAND record{};
    record.request.nRequest = SPC_HOSTREQ_RUN;
    record.request.nID = 800;
    record.request.params[0] = 0x10;
    // No spectrum window active: the chain's default answers.
    EXPECT_EQ(menuCallFirstHook(800, reinterpret_cast<LPARAM>(&record)), 0);
    record.request.nID = 122;
    EXPECT_EQ(menuCallFirstHook(122, reinterpret_cast<LPARAM>(&record)), 0);
}

// The texts live in sixteen buffers used in turn, so a returned pointer is good for the next
// fifteen loads. One load and fifteen more fill them, and the next one overwrites the text that
// first points to. A caller that needs a text for longer has to copy it.
TEST_F(ModuleShell, LoadStringKeepsSixteenTexts) {
    start();
    const char* first = vurLoadString(1004);
    std::vector<const char*> more;
    for (int i = 0; i < 15; ++i) more.push_back(vurLoadString(1005));
    EXPECT_STREQ(first, "Empty");
    for (const char* text : more) EXPECT_STREQ(text, "channels");
    vurLoadString(1050);
    EXPECT_STREQ(first, "Spectra");  // the seventeenth load reuses the first buffer
    // A text id that cannot be found gives "NIL" rather than a null pointer, so the result can be
    // used as a string at once.
    EXPECT_STREQ(vurLoadString(64000), "NIL");
}

// The state answer goes from 9 to 5 when the active workspace is the module's own file. The
// comparison is by full path, so the test builds the name from the help path and adds the ending
// .wos.
TEST_F(ModuleShell, WorkspaceToggleStateAndRun) {
    register_();
    tagHOSACMD query{};
    query.nID = 7582;
    query.nFlags = HOSACMD_QUERYSTATE;
    EXPECT_EQ(vurCmdToggleWorkspace(&query), 9);
    char path[MAX_PATH];
    utlMakeHelpPathName("VelquorLaser", path, MAX_PATH);
    const std::string file = std::string(path) + ".wos";
    appSetActiveWorkSpace(file.c_str(), FALSE);
    EXPECT_EQ(vurCmdToggleWorkspace(&query), 5);
    // Case does not matter.
    std::string upper = file;
    // toupper is defined for values of unsigned char, so a plain char that might be negative is
    // converted first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    appSetActiveWorkSpace(upper.c_str(), FALSE);
    EXPECT_EQ(vurCmdToggleWorkspace(&query), 5);
    // The active workspace belongs to the application, so it is cleared for the tests that follow.
    appSetActiveWorkSpace(nullptr, FALSE);
}

// Takes the options page through its whole life: inserted when the sheet opens, filled from the
// profile, applied without and with changes, and removed when the sheet closes. The profile values
// are written before the module starts, so that it sees them from the beginning.
TEST_F(ModuleShell, OptionsPageInsertedAtFiveAppliesToTheProfile) {
    appWriteProfileInt("Spectra", "Count", 20, 0);
    appWriteProfileInt("Spectra", "ListTab", 0, 0);
    appWriteProfileInt("Spectra", "Options", 1, 0);
    register_();
    recordMessages();
    CZylPropertySheet sheet("Options");
    std::vector<std::unique_ptr<CPropertyPage>> others;
    // Seven plain pages give the sheet enough entries for the module's page to go in at index 5.
    // The sheet is given bare pointers, so the vector keeps the pages alive.
    for (int i = 0; i < 7; ++i) {
        others.push_back(std::make_unique<CPropertyPage>(10026u));
        sheet.AddPage(others.back().get());
    }
    tagMHOPTIONSHEET record{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 7};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    ASSERT_EQ(sheet.GetPageCount(), 8);
    CPropertyPage* page = sheet.GetPage(5);
    // Checks the class as well as the position, since a plain page could also sit at index 5.
    ASSERT_TRUE(page && page->IsKindOf(RUNTIME_CLASS(COptDlg)));
    sheet.SetActivePage(5);
    ASSERT_TRUE(sheet.Create());
    // The profile shows up as count 20, box 1805 clear for ListTab 0, and box 1806 marked for
    // Options 1. Box 1808 works the other way round: it is marked while its option bit is not set.
    EXPECT_EQ(spectratest::textOf(page->m_hWnd, 1800), "20");
    EXPECT_EQ(page->IsDlgButtonChecked(1805), UINT(BST_UNCHECKED));
    EXPECT_EQ(page->IsDlgButtonChecked(1806), UINT(BST_CHECKED));
    EXPECT_EQ(page->IsDlgButtonChecked(1807), UINT(BST_UNCHECKED));
    EXPECT_EQ(page->IsDlgButtonChecked(1808), UINT(BST_CHECKED));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page->m_hWnd, 1804)));
    // With Shift held when the page becomes active the version button shows.
    winSetKeyDown(VK_SHIFT, true);
    // The page looks at the key when it becomes active, so it has to be left and entered again
    // while Shift is down.
    sheet.SetActivePage(0);
    sheet.SetActivePage(5);
    winSetKeyDown(VK_SHIFT, false);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page->m_hWnd, 1804)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, 1804)));
    const std::filesystem::path artefacts = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    ASSERT_TRUE(winRenderWindowToImage(page->m_hWnd, (artefacts / "spectra_options_page.png").string().c_str()));

    // Applying without changes shows nothing and keeps the values.
    ASSERT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(appGetProfileInt("Spectra", "Options", -1, 0), 1);

    // Marking 1807 and clearing 1808 each add a bit to the options, 2 and 4, to the 1 that was
    // already there. The sum 7 is expected in the profile and in the running module.
    spectratest::typeInto(page->m_hWnd, 1800, "30");
    page->CheckDlgButton(1805, BST_CHECKED);
    page->CheckDlgButton(1807, BST_CHECKED);
    page->CheckDlgButton(1808, BST_UNCHECKED);
    ASSERT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(appGetProfileInt("Spectra", "Count", -1, 0), 30);
    EXPECT_EQ(appGetProfileInt("Spectra", "ListTab", -1, 0), 1);
    EXPECT_EQ(appGetProfileInt("Spectra", "Options", -1, 0), 1 | 2 | 4);
    EXPECT_EQ(spectra::module().options, 7u);
    sheet.DestroyWindow();
    // The same record with the closing phase makes the module take its page out again, which
    // leaves the seven others.
    record.nPhase = OPTIONSHEET_CLOSE;
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(sheet.GetPageCount(), 7);
}

// The module must look at the kind of sheet before it adds its page, and a record without a sheet
// has to be answered with 0 instead of being used.
TEST_F(ModuleShell, OptionsPageOnlyInTheOptionsSheet) {
    register_();
    CPropertySheet sheet("Properties");
    tagMHOPTIONSHEET record{&sheet, nullptr, OPTIONSHEET_PROPERTIES, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(sheet.GetPageCount(), 0);
    tagMHOPTIONSHEET noSheet{nullptr, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 0};
    EXPECT_EQ(menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&noSheet)), 0);
}

// The answer is the chosen column counted from 1, while the list counts from 0: entry 2 gives 3.
// Cancel gives 1 even with an entry selected, and so does OK with none.
TEST_F(ModuleShell, ImportDialogListsColumnsAndAnswers) {
    start();
    struct Case {
        int button;
        int pick;  // -1: none; else the entry chosen
        bool doubleClick;
        WORD expected;
    };
    // Button 0 stands for no button at all: in the last case the double click on entry 1 must
    // close the dialog by itself and answer 2.
    const Case cases[] = {{IDCANCEL, 2, false, 1}, {IDOK, -1, false, 1}, {IDOK, 2, false, 3}, {0, 1, true, 2}};
    for (const Case& c : cases) {
        int entries = 0;
        std::string second;
        // The callback runs while vurAskImportOptions is waiting for the dialog, so entries and
        // second are filled by the time it returns. They are checked after that call.
        spectratest::pressWhenShown(c.button, [&](HWND dialog) {
            HWND list = ::GetDlgItem(dialog, 1900);
            entries = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
            char text[80] = "";
            ::SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
            second = text;
            // Setting the selection by message does not notify the dialog, so the double click is
            // reported to it separately.
            if (c.pick >= 0) ::SendMessage(list, LB_SETCURSEL, c.pick, 0);
            if (c.doubleClick)
                ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1900, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        });
        EXPECT_EQ(vurAskImportOptions(3), c.expected) << c.button << " " << c.pick;
        EXPECT_EQ(entries, 3);
        EXPECT_EQ(second, "Spectrum 2");
    }
}

}  // namespace
