// The texts of the errors that the kernel functions leave.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "win/error_texts.h"

// Takes an error from a real failed copy through to its text, then checks the refusals. The
// returned length counts the closing "\r\n" but not the terminating zero.
TEST(ErrorTexts, KernelErrorsHaveTextsEndedAsTheSystemEndsThem) {
    char text[128];
    EXPECT_FALSE(CopyFileA((orvtest::tempDir() / "none.tif").string().c_str(),
                           (orvtest::tempDir() / "copy.tif").string().c_str(), TRUE));
    // Saved at once, because later calls may replace it.
    const DWORD error = GetLastError();
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
    const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                       text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text), "The file cannot be found.\r\n");
    EXPECT_EQ(length, std::strlen(text));
    EXPECT_EQ(winErrorFromErrno(ENOSPC), DWORD(ERROR_DISK_FULL));
    struct Refused {
        DWORD flags, code, size, error;
    };
    // In turn: a code without a text, a source other than the system's texts, and a buffer of 18
    // that is too small for the message. Each must return 0 and leave its own error.
    const Refused refused[] = {
        {FORMAT_MESSAGE_FROM_SYSTEM, 99999, sizeof text, ERROR_MR_MID_NOT_FOUND},
        {FORMAT_MESSAGE_FROM_STRING, ERROR_ACCESS_DENIED, sizeof text, ERROR_MR_MID_NOT_FOUND},
        {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_ACCESS_DENIED, 18, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(FormatMessage(r.flags, nullptr, r.code, 0, text, r.size, nullptr), 0u);
        EXPECT_EQ(GetLastError(), r.error);
    }
}
