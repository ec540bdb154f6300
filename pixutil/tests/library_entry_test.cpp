// The library's entry and exit: its templates made at once or at the
// host's registration event, removed only by the end code of the template
// event, and no host event left joined after the exit.
#include <gtest/gtest.h>
#include <pixutil/windows.h>

#include "windows_fixture.h"

namespace {

using LibraryEntry = WindowsFixture;

bool templatesExist() { return pixutil::previewTemplate() && pixutil::rowDisplayTemplate(); }

TEST_F(LibraryEntry, WhileTheHostRunsTheTemplatesAreMadeAtOnce)
{
    attachRunning();
    EXPECT_TRUE(templatesExist());
}

TEST_F(LibraryEntry, BeforeTheHostRunsTheyAreMadeAtItsRegistrationEvent)
{
    hosa::setHostState(HOSA_STATE_LOADING);
    ASSERT_EQ(HOSAGetState(), DWORD(HOSA_STATE_LOADING));
    ASSERT_TRUE(pixutil::attachLibrary(pixutil::moduleInstance()));
    EXPECT_FALSE(templatesExist());
    EXPECT_EQ(menuCallFirstHook(kRegisterFunctions, 0), 1);  // passed on to the default answer
    EXPECT_TRUE(templatesExist());
}

TEST_F(LibraryEntry, OnlyTheEndCodeOfTheTemplateEventRemovesThem)
{
    attachRunning();
    for (DWORD code : {0u, 1u, 19u, 21u}) {
        announceTemplates(code);
        EXPECT_TRUE(templatesExist()) << code;
    }
    announceTemplates(20);
    EXPECT_FALSE(templatesExist());
    EXPECT_EQ(ldspCreateWindow(4, 4, 8, 256, nullptr, 0, 0, "rows"), nullptr);
}

TEST_F(LibraryEntry, TheExitLeavesTheHostEvents)
{
    hosa::setHostState(HOSA_STATE_LOADING);
    ASSERT_TRUE(pixutil::attachLibrary(pixutil::moduleInstance()));
    pixutil::detachLibrary();
    // A registration event after the exit reaches no handler of the library.
    menuCallFirstHook(kRegisterFunctions, 0);
    EXPECT_FALSE(templatesExist());
}

TEST_F(LibraryEntry, WithoutTheRegistrationEventTheLoadFails)
{
    hosa::setHostState(HOSA_STATE_LOADING);
    menuExitHook(kRegisterFunctions);
    EXPECT_FALSE(pixutil::attachLibrary(pixutil::moduleInstance()));
    menuInitHook(kRegisterFunctions, &answerDone);
}

}  // namespace

namespace {

TEST_F(LibraryEntry, TheCurveControlsClassLivesAsLongAsTheLibrary)
{
    attachRunning();
    HWND control = ::CreateWindow("BmpxCurveControl", "", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    ::DestroyWindow(control);
    pixutil::detachLibrary();
    EXPECT_EQ(::CreateWindow("BmpxCurveControl", "", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

}  // namespace
