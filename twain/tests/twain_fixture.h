#pragma once
// Helpers of zyltwain's tests: front ends that note their messages instead
// of showing them, a parent window, the test source's settings file, and
// the pattern the test source draws.
#include <zyltwain.h>
#include <orvtest/orvtest.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace twaintest {

// A front end of kind T whose messages are kept in `warnings`.
template <class T>
class Noting : public T {
public:
    int Warning(HWND, UINT messageId, UINT) override
    {
        warnings.push_back(messageId);
        return 1;
    }
    std::vector<UINT> warnings;
};

using AppTwain = Noting<CAppTwain>;
using DigiTwain = Noting<CDigiTwain>;

class Twain : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the test source's settings ("Key=value" lines).
    void sourceSettings(const std::string& lines);
    // Activates a front end with the test window as its main window.
    void activate(CZylTwain& twain);
    // Passes waiting messages to the connections until none is left.
    void pump();

    HWND window_ = nullptr;
    std::string settings_;
};

// The test source's level of channel c at (x, y) of image n.
inline int level(int x, int y, int n, int c)
{
    return (x + 2 * y + 16 * n + 64 * c) & 0xFF;
}

}  // namespace twaintest
