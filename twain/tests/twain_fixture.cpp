/*
 * Gives each test a settings file that the test source finds through an environment variable, and
 * a parent window, and takes window and variable away afterwards. A test activates its front end,
 * acquires and then pumps, which offers each message to the TWAIN connections before normal
 * dispatch.
 */
#include "twain_fixture.h"

#include <zylutil/messages.h>

#include <cstdlib>

namespace twaintest {

void Twain::SetUp()
{
    settings_ = (orvtest::tempDir() / "test_source.ini").string();
    setenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS", settings_.c_str(), 1);
    sourceSettings("");
    window_ = CreateWindow("STATIC", "main", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    utlEnableWarnings(FALSE);
}

void Twain::TearDown()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(window_);
    winSetModalDialogHandler(nullptr, nullptr);
    utlEnableWarnings(TRUE);
    unsetenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS");
}

void Twain::sourceSettings(const std::string& lines)
{
    orvtest::writeFile(settings_, "[Test Source]\n" + lines);
}

void Twain::activate(CZylTwain& twain)
{
    ASSERT_TRUE(twain.ActivateTwain());
    twain.m_hMainWnd = window_;
    twain.m_hParent = window_;
}

void Twain::pump()
{
    MSG msg;
    // The limit of 100 messages keeps a window that goes on posting from hanging the test.
    for (int round = 0; round < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
        if (!stwProcessTWMessage(&msg, window_)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace twaintest
