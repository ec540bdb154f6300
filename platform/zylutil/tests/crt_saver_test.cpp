// The guard around database calls gives back the floating-point
// environment and errno, whatever the call did to them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>

#include "zylutil/crt_saver.h"

namespace {

// Work that leaves the environment changed, as an outside engine might.
void changeEverything() {
    // FE_UPWARD differs from the FE_TONEAREST that the tests expect to get back, so a guard that
    // skips the rounding mode is noticed.
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_DIVBYZERO);
    errno = EDOM;
}

// Changes everything inside a guard of the kind, armed, inside a full guard.
template <class Inner>
void changeInsideNestedGuards() {
    // Cleared first, so that a FE_DIVBYZERO found at the end can only come from changeEverything.
    std::feclearexcept(FE_ALL_EXCEPT);
    {
        CUtlCrtSaver outer(0, -1);
        {
            Inner inner;
            // A kind without Arm() skips this call and still compiles, so one template serves both
            // the full and the lazy guard.
            if constexpr (requires { inner.Arm(); }) inner.Arm();
            changeEverything();
        }
        // This runs after the inner guard's destructor and before the outer one's. FE_UPWARD here
        // shows that the inner guard put nothing back.
        EXPECT_EQ(std::fegetround(), FE_UPWARD) << "the inner guard leaves the work to the outer one";
    }
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The template builds its inner guard without arguments, so this type supplies the same (0, -1) as
// the outer one.
struct FullGuard : CUtlCrtSaver {
    FullGuard() : CUtlCrtSaver(0, -1) {}
};

}  // namespace

TEST(CrtSaver, RestoresRoundingFlagsAndErrno) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // Raised before the guard exists, to tell restoring from clearing. A guard that merely cleared
    // all flags would pass the FE_DIVBYZERO check but fail the one for FE_INEXACT.
    std::feraiseexcept(FE_INEXACT);
    errno = 0;
    {
        CUtlCrtSaver guard(0, -1);
        changeEverything();
    }
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_TRUE(std::fetestexcept(FE_INEXACT)) << "flags raised before the call stay raised";
    EXPECT_EQ(errno, 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(CrtSaver, OtherFlagsLeaveTheStateAsTheCallMadeIt) {
    std::feclearexcept(FE_ALL_EXCEPT);
    {
        // With (1, 0) in place of (0, -1) the guard restores nothing, so all three changes outlive
        // the block.
        CUtlCrtSaver guard(1, 0);
        changeEverything();
    }
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_EQ(errno, EDOM);
    // No guard undoes the change here, so the test resets the rounding itself. Otherwise the next
    // tests would start in FE_UPWARD and fail.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(CrtSaver, TheOutermostGuardRestoresWhatInnerOnesLeave) {
    changeInsideNestedGuards<FullGuard>();
    changeInsideNestedGuards<CUtlCrtLazySaver>();
}

TEST(CrtSaver, ALazyGuardKeepsErrnoAndOnceArmedTheFloatingPointState) {
    std::feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    {
        CUtlCrtLazySaver guard;
        // Only errno changes in this block, because the guard is not armed and the floating-point
        // state is not yet its concern.
        errno = EDOM;
    }
    EXPECT_EQ(errno, 0);
    {
        CUtlCrtLazySaver guard;
        guard.Arm();
        changeEverything();
    }
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_EQ(errno, 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(CrtSaver, GuardsInsideALazyOneRestoreForThemselvesUntilItIsArmed) {
    std::feclearexcept(FE_ALL_EXCEPT);
    {
        CUtlCrtLazySaver lazy;
        {
            CUtlCrtSaver inner(0, -1);
            changeEverything();
        }
        EXPECT_EQ(std::fegetround(), FE_TONEAREST) << "the lazy guard is not armed: the inner one restores";
        lazy.Arm();
        {
            CUtlCrtSaver inner(0, -1);
            changeEverything();
        }
        // The same inner guard restored a moment ago. Now FE_UPWARD stays until the lazy guard's
        // own destructor brings back FE_TONEAREST.
        EXPECT_EQ(std::fegetround(), FE_UPWARD) << "the armed lazy guard restores for the inner one";
    }
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    std::feclearexcept(FE_ALL_EXCEPT);
}
