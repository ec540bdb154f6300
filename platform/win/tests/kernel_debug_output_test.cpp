// The debug output reaches the standard error stream unchanged.
#include <windows.h>

#include <gtest/gtest.h>

TEST(KernelDebugOutput, TextGoesToStandardErrorAsGiven) {
    testing::internal::CaptureStderr();
    OutputDebugString("Saved \"a.txt\": 1\n");
    OutputDebugString(nullptr);
    OutputDebugStringA("two ");
    OutputDebugStringA("parts\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saved \"a.txt\": 1\ntwo parts\n");
}
