// The active and last active workspace, the workspace options, the stored
// flags, loading a workspace as far as the start needs it, and saving one.
#include <orvtest/orvtest.h>
#include <hosa/host.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cstring>

#include "core_internal.h"
#include "fixture_host.h"
#include "workspace_internal.h"
#include "zylmain/documents.h"
#include "zylmain/workspaces.h"

namespace {

// Checks how the active workspace path, the option word and the flags kept in a workspace file
// work together, from setting a path, through picking one at start, to loading and saving it. The
// path and the options outlive a single test, so the fixture puts them back before and after each
// one. Results are read back through the getters, through the profile, or from a hook that copies
// the load record. Where start() itself has to pick something up, it is stored before start() is
// called.
std::string pathIn(const char* name) { return (orvtest::tempDir() / name).string(); }

// The final 1 selects the user profile, where workspaceValue() names a file instead. A missing key
// reads as "", so a comparison with "" cannot tell it from an empty value.
std::string profileValue(const char* section, const char* key) {
    char value[512] = "";
    appGetProfileString(section, key, "", value, sizeof value, 1);
    return value;
}

class WorkSpaces : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // FALSE changes the running state without writing the profile. Ending a workspace this way
        // keeps it as the last active one, so a test that depends on the last path has to set its
        // own first.
        appSetActiveWorkSpace(nullptr, FALSE);
        appSetWorkSpaceOptions(0xC0, FALSE);
    }
    // Undoes the test's settings before the base fixture is taken down, the reverse of the order
    // in SetUp().
    void TearDown() override {
        appSetActiveWorkSpace(nullptr, FALSE);
        appSetWorkSpaceOptions(0xC0, FALSE);
        HostFixture::TearDown();
    }
    // A failed call becomes "", so comparing with "" means that no workspace is active.
    static std::string active() {
        char buffer[MAX_PATH];
        return appGetActiveWorkSpace(buffer, sizeof buffer) ? buffer : "";
    }
    static std::string lastActive() {
        char buffer[MAX_PATH];
        return appGetLastActiveWorkSpace(buffer, sizeof buffer) ? buffer : "";
    }
};

TEST_F(WorkSpaces, TheActiveWorkspaceAndTheLastOne) {
    const std::string first = pathIn("first.wos");
    EXPECT_TRUE(appSetActiveWorkSpace(first.c_str(), FALSE));
    EXPECT_EQ(active(), first);
    EXPECT_EQ(lastActive(), first);
    EXPECT_EQ(profileValue("System", "LastActiveWorkSpace"), "") << "not remembered";

    // An empty path ends the workspace just as null does. With TRUE the profile then gets the path
    // that has just ended, not the empty one.
    EXPECT_TRUE(appSetActiveWorkSpace("", TRUE));
    // Filled beforehand to show that a failing call empties the buffer instead of leaving old text
    // in it.
    char buffer[MAX_PATH] = "stale";
    EXPECT_FALSE(appGetActiveWorkSpace(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(lastActive(), first) << "the ended workspace stays the last one";
    EXPECT_EQ(profileValue("System", "LastActiveWorkSpace"), first);

    const std::string second = pathIn("second.wos");
    // With a real path, TRUE writes the new path itself at once, without waiting for it to end.
    appSetActiveWorkSpace(second.c_str(), TRUE);
    EXPECT_EQ(profileValue("System", "LastActiveWorkSpace"), second);
    // A buffer too small gets nothing rather than a cut path.
    char small[8] = "stale";
    EXPECT_FALSE(appGetActiveWorkSpace(small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(appGetLastActiveWorkSpace(small, sizeof small));
}

TEST_F(WorkSpaces, TheDefaultWorkspaceLiesBesideTheUserProfile) {
    char buffer[MAX_PATH];
    ASSERT_TRUE(appGetDefaultWorkSpace(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), (orvtest::homeDir() / "orvantix.wos").string());
}

TEST_F(WorkSpaces, OptionsAreReadAndWritten) {
    // The setter returns the options it replaces, here the 0xC0 from SetUp().
    EXPECT_EQ(appSetWorkSpaceOptions(0x8C0, TRUE), 0xC0u);
    EXPECT_EQ(appGetWorkSpaceOptions(), 0x8C0u);
    EXPECT_EQ(profileValue("GUI", "WorkSpaceOptions"), std::to_string(0x8C0));
    // FALSE changes the running value only: the profile keeps 0x8C0, stored as the decimal text
    // 2240.
    EXPECT_EQ(appSetWorkSpaceOptions(0x40, FALSE), 0x8C0u);
    EXPECT_EQ(profileValue("GUI", "WorkSpaceOptions"), std::to_string(0x8C0));
}

TEST_F(WorkSpaces, StoredFlagsDefaultToTheOptions) {
    const std::string file = pathIn("flags.wos");
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x45, file.c_str(), nullptr);
    EXPECT_EQ(appGetStoredWorkSpaceFlags(file.c_str()), 0x45u);
    // The options differ from the flags in the file, so 0x2C0 for the missing file can only have
    // come from the options.
    appSetWorkSpaceOptions(0x2C0, FALSE);
    EXPECT_EQ(appGetStoredWorkSpaceFlags(pathIn("missing.wos").c_str()), 0x2C0u);
    // A null path does not mean the user profile here.
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x7, 1);
    // Had null been read as the user profile, the 0x7 written there would come back.
    EXPECT_EQ(appGetStoredWorkSpaceFlags(nullptr), 0x2C0u);
}

// One start situation: the option bits, whether a workspace is already active, and whether a path
// is expected.
struct StartupCase {
    const char* name;
    DWORD options;
    bool active;
    bool found;
};

TEST_F(WorkSpaces, TheStartupWorkspace) {
    const std::string last = pathIn("last.wos");
    const std::string current = pathIn("current.wos");
    // An active workspace wins whatever the options are. Otherwise 0x800 asks for the last one and
    // 0x200 overrules that: 0x8C0 is 0xC0 with 0x800 and finds it, while 0xAC0 also has 0x200 and
    // finds nothing.
    const StartupCase cases[] = {
        {"active", 0xC0, true, true},
        {"last one, reopened", 0x8C0, false, true},
        {"last one, never reopened", 0xAC0, false, false},
        {"last one, not asked for", 0xC0, false, false},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting this path first and then replacing or ending it gives each case a known last
        // workspace, whatever the case before left behind.
        appSetActiveWorkSpace(last.c_str(), FALSE);
        appSetActiveWorkSpace(c.active ? current.c_str() : nullptr, FALSE);
        appSetWorkSpaceOptions(c.options, FALSE);
        std::string found;
        EXPECT_EQ(zylmain::findStartupWorkSpace(found), c.found);
        if (c.found) {
            EXPECT_EQ(found, c.active ? current : last);
            // In the reopened case nothing was active before the call, so the search itself must
            // have activated the path.
            EXPECT_EQ(active(), found) << "it became the active workspace";
        } else {
            EXPECT_EQ(active(), "");
        }
    }
}

TEST_F(WorkSpaces, TheLastWorkspaceIsLoadedAtStart) {
    const std::string workspace = pathIn("reopen.wos");
    // The workspace and the user profile get different window states and rectangles, so the
    // frame's final position shows which of them was used.
    storeMainWindowState(1, RECT{120, 90, 820, 590}, nullptr, workspace.c_str());
    storeMainWindowState(4, RECT{10, 10, 500, 400});  // the user profile's state is not used
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x40, workspace.c_str(), nullptr);
    // Active once, then ended: the last active workspace.
    appSetActiveWorkSpace(workspace.c_str(), FALSE);
    appSetActiveWorkSpace(nullptr, FALSE);
    appSetWorkSpaceOptions(0x8C0, FALSE);
    ASSERT_TRUE(start());
    EXPECT_EQ(active(), workspace);
    CRect frame;
    mainWindow()->GetWindowRect(&frame);
    EXPECT_EQ(frame, CRect(120, 90, 820, 590));
    EXPECT_TRUE(zylmain::startupRestorationDone());
}

TEST_F(WorkSpaces, LoadingNeedsTheHostAndAFile) {
    const std::string workspace = pathIn("load.wos");
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x45, workspace.c_str(), nullptr);
    ASSERT_TRUE(start());
    record(MH_WORKSPACE);
    // 2 means there was nothing to load. Both refusals come before the hook is called, hence the
    // empty call list below.
    EXPECT_EQ(appLoadWorkSpace(pathIn("missing.wos").c_str(), 0, 0), 2u);
    EXPECT_EQ(appLoadWorkSpace(nullptr, 0, 0), 2u) << "no active workspace";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(appLoadWorkSpace(workspace.c_str(), 0, 0x40), 1u);
    EXPECT_EQ(appLoadWorkSpace(workspace.c_str(), WSF_FLAGSGIVEN | 0x3, 0), 1u);
    appSetActiveWorkSpace(workspace.c_str(), FALSE);
    EXPECT_EQ(appLoadWorkSpace(nullptr, 0, 0), 1u) << "the active workspace";
    // One hook call for each of the three loads that answered 1, and none for the refused ones.
    ASSERT_EQ(calls.size(), 3u);
}

tagMHWORKSPACE workspaceSeen;
HHOSAHOOK workspaceHook = nullptr;
LRESULT CALLBACK onWorkSpace(LPARAM record) {
    // The record is copied so that it can be checked after the hook has returned. For pszPath that
    // copies the pointer, not the text.
    workspaceSeen = *reinterpret_cast<const tagMHWORKSPACE*>(record);
    // Passing the record on lets the rest of the chain do the load and supply its result.
    return menuCallNextHook(workspaceHook, record);
}

TEST_F(WorkSpaces, TheLoadRecordCarriesTheFlags) {
    const std::string workspace = pathIn("record.wos");
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x45, workspace.c_str(), nullptr);
    ASSERT_TRUE(start());
    workspaceHook = menuSetHook(MH_WORKSPACE, &onWorkSpace);
    EXPECT_EQ(appLoadWorkSpace(workspace.c_str(), 0x1234, 0x40), 1u);
    EXPECT_EQ(workspaceSeen.bSave, 0u);
    EXPECT_EQ(std::string(workspaceSeen.pszPath), workspace);
    // 0x1234 was passed without WSF_FLAGSGIVEN, so the 0x45 stored in the file takes its place.
    // The bar flags go through unchanged.
    EXPECT_EQ(workspaceSeen.dwFlags, 0x45u) << "the file's flags unless they are given";
    EXPECT_EQ(workspaceSeen.dwBarFlags, 0x40u);
    EXPECT_EQ(workspaceSeen.pfnCallback, nullptr);
    EXPECT_GE(sizeof(tagMHWORKSPACE), 100u);
    EXPECT_EQ(appLoadWorkSpace(workspace.c_str(), WSF_FLAGSGIVEN | 0x2, 0), 1u);
    // With WSF_FLAGSGIVEN the caller's flags are used, and the marker bit itself stays in the
    // record.
    EXPECT_EQ(workspaceSeen.dwFlags, DWORD(WSF_FLAGSGIVEN | 0x2));
}

TEST_F(WorkSpaces, TheHostCanForbidRestoringWorkspaces) {
    const std::string workspace = pathIn("forbidden.wos");
    // The file exists, so the 2 at the end comes from the host's refusal and not from a missing
    // file.
    appWriteProfileInt("AppState", "WorkSpaceFlags", 0x40, workspace.c_str(), nullptr);
    hosa::setModuleState(140, 0);
    ASSERT_TRUE(start());
    EXPECT_EQ(zylmain::hostStateRestore(), 0u);
    EXPECT_EQ(appLoadWorkSpace(workspace.c_str(), 0, 0), 2u);
}

TEST_F(WorkSpaces, TheDefaultHandlerNeedsAMainWindow) {
    // Zeroed, so bSave is 0 and the first calls are loads.
    tagMHWORKSPACE record{};
    const std::string workspace = pathIn("nothing.wos");
    record.pszPath = workspace.c_str();
    EXPECT_EQ(zylmain::onWorkSpace(reinterpret_cast<LPARAM>(&record)), 0) << "no main window";
    ASSERT_TRUE(start());
    // The file does not exist yet and the handler still answers 1; the check for a missing file is
    // made earlier, by appLoadWorkSpace().
    EXPECT_EQ(zylmain::onWorkSpace(reinterpret_cast<LPARAM>(&record)), 1);
    record.bSave = 1;
    record.dwFlags = WSF_NOBARSTATES;
    EXPECT_EQ(zylmain::onWorkSpace(reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_TRUE(std::filesystem::exists(workspace));
}

std::string workspaceValue(const std::string& file, const char* section, const char* key) {
    char value[512] = "";
    appGetProfileString(section, key, "", value, sizeof value, file.c_str(), nullptr);
    return value;
}

TEST_F(WorkSpaces, SavingWithGivenFlags) {
    ASSERT_TRUE(start());
    const std::string workspace = pathIn("given.wos");
    EXPECT_EQ(appSaveWorkSpace(nullptr, 0, 0, nullptr, 0), 0u) << "no path and no active workspace";
    EXPECT_EQ(appSaveWorkSpace(workspace.c_str(), WSF_FLAGSGIVEN, WSF_IMAGEFILES, nullptr, 0), 1u);
    // The file keeps the third argument as its flags; the second one, with WSF_FLAGSGIVEN, steers
    // this save only.
    EXPECT_EQ(appGetStoredWorkSpaceFlags(workspace.c_str()), DWORD(WSF_IMAGEFILES));
    char sections[4096] = "";
    ::GetPrivateProfileSectionNames(sections, sizeof sections, workspace.c_str());
    std::vector<std::string> names;
    // The names lie one after another, each ended by a zero, and an empty name ends the list. For
    // "AB", "C" the pointer moves on by 3, then by 2, and stops.
    for (const char* name = sections; *name; name += std::strlen(name) + 1) names.emplace_back(name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SpectraFiles"), 0) << "no spectrum files without 0x80";
    EXPECT_EQ(std::count(names.begin(), names.end(), "MDI-Documents"), 1);
    EXPECT_FALSE(workspaceValue(workspace, "MDI-Documents", "ClientArea").empty());
    EXPECT_FALSE(workspaceValue(workspace, "AppState", "AppState").empty());
    // Asked first: any answer but yes is the result, and nothing is written.
    const std::string asked = pathIn("asked.wos");
    // The answers are used up in order, one for each question.
    answers = {IDNO, IDCANCEL};
    EXPECT_EQ(appSaveWorkSpace(asked.c_str(), WSF_FLAGSGIVEN | WSF_ASKSAVE, 0, nullptr, 0), DWORD(IDNO));
    EXPECT_EQ(appSaveWorkSpace(asked.c_str(), WSF_FLAGSGIVEN | WSF_ASKSAVE, 0, nullptr, 0), DWORD(IDCANCEL));
    EXPECT_FALSE(std::filesystem::exists(asked));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Save workspace '" + asked + "'?"), std::string::npos) << boxes[0];
}

// The document callback of a save: leaves out the first document, and
// tries to load a workspace while the save runs.
DWORD nestedLoad = 99;
int documentsSeen = 0;
BOOL vetoFirst(tagWORKSPACEDOC* record, DWORD parameter) {
    nestedLoad = appLoadWorkSpace(pathIn("callback.wos").c_str(), WSF_FLAGSGIVEN, 0);
    EXPECT_EQ(parameter, 77u);
    EXPECT_EQ(record->dwOne, 1u);
    // The first call counts to 1 and returns FALSE, which leaves that document out; the second
    // counts to 2 and returns TRUE.
    return ++documentsSeen > 1;
}

TEST_F(WorkSpaces, TheDocumentCallbackVetoesAndNothingNests) {
    ASSERT_TRUE(start());
    const std::string workspace = pathIn("callback.wos");
    // The order matters: two.txt is opened last, lies on top and is therefore offered to the
    // callback first.
    for (const char* name : {"one.txt", "two.txt"}) {
        orvtest::writeFile(orvtest::tempDir() / name, "text\n");
        ASSERT_TRUE(docLoad(pathIn(name).c_str(), 0)) << name;
    }
    EXPECT_EQ(appSaveWorkSpace(workspace.c_str(), WSF_FLAGSGIVEN, WSF_NOBARSTATES, &vetoFirst, 77), 1u);
    EXPECT_EQ(documentsSeen, 2);
    EXPECT_EQ(nestedLoad, 0u) << "a load while a save runs answers 0";
    // two.txt is on top and left out; one.txt is document 1.
    EXPECT_EQ(workspaceValue(workspace, "MDI-Documents", "T1Path1"), pathIn("one.txt"));
    // A document left out uses up no number, so there is no second entry.
    EXPECT_EQ(workspaceValue(workspace, "MDI-Documents", "T1Path2"), "");
}

}  // namespace
