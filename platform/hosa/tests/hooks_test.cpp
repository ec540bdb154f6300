#include <gtest/gtest.h>

#include <string>

#include "hosa/event_watch.h"
#include "hosa/hooks.h"
#include "hosa/host.h"

namespace {

constexpr UINT kEvent = 9001;
std::string g_log;
HHOSAHOOK g_a, g_b, g_c;
HHOSAHOOK g_victim;  // what handler C removes while the chain runs

LRESULT CALLBACK defaultHandler(LPARAM argument) {
    g_log += "D";
    return argument;
}
LRESULT CALLBACK handlerA(LPARAM argument) {
    g_log += "A";
    return menuCallNextHook(g_a, argument) + 1;
}
LRESULT CALLBACK handlerB(LPARAM argument) {
    g_log += "B";
    return menuCallNextHook(g_b, argument) + 10;
}
LRESULT CALLBACK handlerC(LPARAM argument) {
    g_log += "C";
    if (g_victim) menuRemoveHook(g_victim);
    return menuCallNextHook(g_c, argument) + 100;
}
LRESULT CALLBACK refuses(LPARAM) {
    g_log += "R";
    return 0;
}
LRESULT CALLBACK joinsAnother(LPARAM argument) {
    g_log += "J";
    menuSetHook(kEvent, refuses);
    return menuCallNextHook(g_c, argument);
}
LRESULT CALLBACK endsItsEvent(LPARAM argument) {
    g_log += "E";
    menuExitHook(kEvent);
    return menuCallNextHook(g_c, argument) + 5;
}

constexpr UINT kLaterEvent = kEvent + 8;
void joinsTheLaterEvent() {
    g_log += "W";
    g_a = menuSetHook(kLaterEvent, handlerA);
}

class Hooks : public ::testing::Test {
protected:
    void SetUp() override {
        hosa::resetHostState();
        g_log.clear();
        g_victim = nullptr;
        ASSERT_TRUE(menuInitHook(kEvent, defaultHandler));
        g_a = menuSetHook(kEvent, handlerA);
        g_b = menuSetHook(kEvent, handlerB);
    }
};

TEST_F(Hooks, NewestFirstAndEachPassesOn) {
    g_c = menuSetHook(kEvent, handlerC);
    ASSERT_TRUE(g_a && g_b && g_c);
    EXPECT_EQ(menuCallFirstHook(kEvent, 1000), 1111);
    EXPECT_EQ(g_log, "CBAD");
    EXPECT_EQ(hosa::joinedHandlers(kEvent), 3u);
}

TEST_F(Hooks, AHandlerThatDoesNotPassOnEndsTheChain) {
    ASSERT_TRUE(menuSetHook(kEvent, refuses));
    EXPECT_EQ(menuCallFirstHook(kEvent, 1), 0);
    EXPECT_EQ(g_log, "R");
}

TEST_F(Hooks, HandlersLeaveWhileTheChainRuns) {
    struct Case {
        const char* name;
        HHOSAHOOK* victim;
        const char* order;
        LRESULT result;
    };
    const Case cases[] = {{"itself", &g_c, "CBAD", 1111}, {"an older one", &g_b, "CAD", 1101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_c = menuSetHook(kEvent, handlerC);
        g_victim = *c.victim;
        EXPECT_EQ(menuCallFirstHook(kEvent, 1000), c.result);
        EXPECT_EQ(g_log, c.order);
        EXPECT_EQ(hosa::joinedHandlers(kEvent), 2u);
        EXPECT_FALSE(menuRemoveHook(g_victim));            // gone for good
        EXPECT_EQ(menuCallNextHook(g_victim, 1), 0);       // and can no longer pass on
    }
}

TEST_F(Hooks, AHandlerJoinedMeanwhileRunsFromTheNextCall) {
    g_c = menuSetHook(kEvent, joinsAnother);
    EXPECT_EQ(menuCallFirstHook(kEvent, 1000), 1011);
    EXPECT_EQ(g_log, "JBAD");
    g_log.clear();
    EXPECT_EQ(menuCallFirstHook(kEvent, 1000), 0);
    EXPECT_EQ(g_log, "R");
}

TEST_F(Hooks, EndingAnEventDropsItsHandlers) {
    ASSERT_TRUE(menuInitHook(kEvent + 1, nullptr));
    HHOSAHOOK other = menuSetHook(kEvent + 1, refuses);
    ASSERT_TRUE(other);
    EXPECT_FALSE(menuInitHook(kEvent, nullptr));  // defined already

    // A module ends every event it defined.
    EXPECT_TRUE(menuExitHook(kEvent));
    EXPECT_TRUE(menuExitHook(kEvent + 1));
    EXPECT_FALSE(menuExitHook(kEvent));
    for (UINT id : {kEvent, kEvent + 1}) {
        EXPECT_FALSE(hosa::eventDefined(id));
        EXPECT_EQ(menuCallFirstHook(id, 5), 0);
        EXPECT_EQ(menuSetHook(id, refuses), nullptr);
    }
    EXPECT_FALSE(menuRemoveHook(g_a));
    EXPECT_FALSE(menuRemoveHook(other));
    EXPECT_EQ(g_log, "");

    // Defined again, it starts without handlers.
    ASSERT_TRUE(menuInitHook(kEvent, defaultHandler));
    EXPECT_EQ(menuCallFirstHook(kEvent, 5), 5);
    EXPECT_EQ(g_log, "D");
}

TEST_F(Hooks, AnEventEndedByItsOwnHandler) {
    g_c = menuSetHook(kEvent, endsItsEvent);
    EXPECT_EQ(menuCallFirstHook(kEvent, 1000), 5);  // nothing is left to pass on to
    EXPECT_EQ(g_log, "E");
    EXPECT_FALSE(hosa::eventDefined(kEvent));
    EXPECT_FALSE(menuRemoveHook(g_c));
}

TEST_F(Hooks, JoiningNeedsADefinedEventAndAHandler) {
    EXPECT_EQ(menuSetHook(kEvent + 7, refuses), nullptr);
    EXPECT_EQ(menuSetHook(kEvent, nullptr), nullptr);
    EXPECT_EQ(menuCallFirstHook(kEvent + 7, 3), 0);
    ASSERT_TRUE(menuInitHook(kEvent + 7, nullptr));
    EXPECT_EQ(menuCallFirstHook(kEvent + 7, 3), 0);  // no handler at all
    EXPECT_FALSE(menuRemoveHook(nullptr));
}

// The host joins an event another library defines and raises within one
// call, between the two.
TEST_F(Hooks, AnActionRunsOnceWhenTheEventIsDefined) {
    hosa::whenEventDefined(kLaterEvent, &joinsTheLaterEvent);
    ASSERT_TRUE(menuInitHook(kLaterEvent, defaultHandler));
    EXPECT_EQ(g_log, "W");
    EXPECT_EQ(menuCallFirstHook(kLaterEvent, 2), 3);
    EXPECT_EQ(g_log, "WAD");
    menuExitHook(kLaterEvent);
    ASSERT_TRUE(menuInitHook(kLaterEvent, defaultHandler));
    EXPECT_EQ(g_log, "WAD") << "once only";
    menuExitHook(kLaterEvent);

    hosa::whenEventDefined(kLaterEvent, &joinsTheLaterEvent);
    hosa::whenEventDefined(kLaterEvent, nullptr);
    ASSERT_TRUE(menuInitHook(kLaterEvent, defaultHandler));
    EXPECT_EQ(g_log, "WAD") << "withdrawn";
    EXPECT_EQ(menuCallFirstHook(kLaterEvent, 2), 2);
    menuExitHook(kLaterEvent);
}

}  // namespace
