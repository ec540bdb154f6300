// The host's own events: defined before modules load, raised in the order
// of start-up and shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "hosa/host.h"
#include "host_events.h"

namespace {

using namespace host;

// The hook callbacks take only an LPARAM, so they record their calls in this global, which SetUp
// clears for each test.
std::vector<std::string> g_seen;
// What onFuncs returns; 0 makes it the module that refuses.
LRESULT g_answer = 1;
// onMenus needs its own handle to pass the event on, so the test stores it before raising
// anything.
HHOSAHOOK g_menusHook = nullptr;

LRESULT CALLBACK onFuncs(LPARAM) {
    g_seen.push_back("14005");
    return g_answer;
}
LRESULT CALLBACK onUI(LPARAM) {
    g_seen.push_back("14006");
    return 1;
}
// Records the instance, the flag and whether both handles agree, as in "14057 7 1 same", then
// leaves the answer to the next hook.
LRESULT CALLBACK onMenus(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagHOSTREGISTERMENUS*>(argument);
    g_seen.push_back("14057 " + std::to_string(reinterpret_cast<UINT_PTR>(record->hInstance)) + " " +
                     std::to_string(record->nFlag) +
                     (record->hModule == record->hInstance ? " same" : " differs"));
    return menuCallNextHook(g_menusHook, argument);
}
LRESULT CALLBACK onTemplates(LPARAM argument) {
    g_seen.push_back("14060 code " + std::to_string(reinterpret_cast<const tagHOSTDOCTEMPLATES*>(argument)->nCode));
    return 1;
}

class HostEvents : public ::testing::Test {
protected:
    // The state is reset before the events are defined, because defining them a second time fails.
    void SetUp() override {
        hosa::resetHostState();
        g_seen.clear();
        g_answer = 1;
        std::string error;
        ASSERT_TRUE(defineHostEvents(error)) << error;
    }
    void TearDown() override {
        endHostEvents();
        hosa::resetHostState();
    }
};

TEST_F(HostEvents, DefinedForTheModulesToJoin) {
    for (UINT id : {14005u, 14006u, 14014u, 14019u, 14021u, 14024u, 14027u, 14031u, 14033u, 14050u, 14057u, 14060u})
        EXPECT_TRUE(hosa::eventDefined(id)) << id;
    // The core defines its own.
    EXPECT_FALSE(hosa::eventDefined(14007));
    std::string error;
    // A second definition fails and names the first id it meets; once endHostEvents has removed
    // the events they can be defined again.
    EXPECT_FALSE(defineHostEvents(error));
    EXPECT_EQ(error, "host event 14005 is defined already");
    endHostEvents();
    EXPECT_FALSE(hosa::eventDefined(14005));
    ASSERT_TRUE(defineHostEvents(error));
}

TEST_F(HostEvents, RegistrationInOrderWithOneMenuStagePerModule) {
    // The UI hook joins before the functions hook, so the expected order 14005, 14006 can't come
    // from the order of joining.
    ASSERT_TRUE(menuSetHook(MH_REGISTERUI, onUI));
    ASSERT_TRUE(menuSetHook(MH_REGISTERFUNCS, onFuncs));
    g_menusHook = menuSetHook(MH_REGISTERMENUS, onMenus);
    ASSERT_TRUE(g_menusHook);
    std::string error;
    // 7 and 9 are made-up handles that onMenus only prints as numbers; each gives one 14057 entry,
    // in list order.
    ASSERT_TRUE(raiseRegistration({reinterpret_cast<HINSTANCE>(7), reinterpret_cast<HINSTANCE>(9)}, error));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"14005", "14006", "14057 7 1 same", "14057 9 1 same"}));

    // A module that says no stops the start.
    g_seen.clear();
    // The UI and menu hooks are still set, so the single 14005 entry shows that nothing was raised
    // after the refusal.
    g_answer = 0;
    EXPECT_FALSE(raiseRegistration({}, error));
    EXPECT_EQ(error, "a module refused host event 14005");
    EXPECT_EQ(g_seen, std::vector<std::string>{"14005"});
}

TEST_F(HostEvents, ShutDownRemovesTheTemplates) {
    ASSERT_TRUE(menuSetHook(MH_DOCTEMPLATES, onTemplates));
    raiseShutdown();
    EXPECT_EQ(g_seen, std::vector<std::string>{"14060 code 20"});
    // Nobody joined: the default answers.
    EXPECT_EQ(menuCallFirstHook(MH_CREATETEMPLATES, 0), 1);
    // Without a hook the answer depends on the event: 0 here, 1 for the templates above.
    EXPECT_EQ(menuCallFirstHook(MH_IDLE, 0), 0);
    // A loaded or saved image is taken unless a module says no.
    EXPECT_EQ(menuCallFirstHook(MH_IMAGEFILE, 0), 1);
    EXPECT_EQ(menuCallFirstHook(MH_FILEOPENED, 0), 0);
}

}  // namespace
