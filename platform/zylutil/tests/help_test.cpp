// Help requests (no help viewer: logged, the user told, answered FALSE)
// and the context-help mode.
#include <gtest/gtest.h>

#include <orvtest/message_boxes.h>

#include <string>

#include "zylutil.h"

TEST(ZylutilHelp, RequestsAreLoggedAndAnsweredFalse) {
    orvtest::MessageBoxScript script;
    script.answers = {IDOK, IDOK};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(utlShowHelp(0x000B /* HELP_FINDER */, 0, "orvantix.hlp", 0));
    EXPECT_FALSE(utlShowHelp(0x0001 /* HELP_CONTEXT */, 4711, nullptr, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("command 0xB, data 0, file \"orvantix.hlp\""), std::string::npos) << log;
    EXPECT_NE(log.find("command 0x1, data 4711, file \"\""), std::string::npos) << log;
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"No help is installed.", "No help is installed."}));
}

TEST(ZylutilHelp, EndingTheViewerTellsNothing) {
    orvtest::MessageBoxScript script;
    EXPECT_FALSE(utlShowHelp(0x0002 /* HELP_QUIT */, 0, "orvantix.hlp", 0));
    EXPECT_TRUE(script.boxes.empty());
}

TEST(ZylutilHelp, ContextHelpModeIsKeptAsState) {
    EXPECT_FALSE(utlGetContextHelpMode());
    EXPECT_FALSE(utlCalledInContextHelpMode());
    utlSetContextHelpMode(TRUE);
    EXPECT_TRUE(utlGetContextHelpMode());
    EXPECT_TRUE(utlCalledInContextHelpMode());  // a request now comes from a click in the mode
    utlSetContextHelpMode(!utlGetContextHelpMode());
    EXPECT_FALSE(utlGetContextHelpMode());
    EXPECT_FALSE(utlCalledInContextHelpMode());
    EXPECT_FALSE(utlGetMFCHelpMode());
}
