// The host's start-up stage: what a library that loads learns of it.
#include <gtest/gtest.h>

#include "hosa/hosa.h"
#include "hosa/host.h"

TEST(HostStartState, LibrariesSeeTheStageTheHostPassed) {
    hosa::resetHostState();
    EXPECT_EQ(HOSAGetState(), DWORD(HOSA_STATE_NOT_STARTED));
    for (DWORD stage : {HOSA_STATE_LOADING, HOSA_STATE_REGISTERING, HOSA_STATE_RUNNING}) {
        hosa::setHostState(stage);
        EXPECT_EQ(HOSAGetState(), stage);
    }
    hosa::resetHostState();
    EXPECT_EQ(HOSAGetState(), DWORD(HOSA_STATE_NOT_STARTED));
}
