// A named report text inside a group set on a real X server as a person
// does it, all by keyboard: the report (made with the page model, its page
// holding the group with the text "Caption") opened through File > Open,
// Report > Component > Set Text chosen, the text picked, the new text
// typed and OK pressed. The report window then shows the longer text in
// the text's colour.
#include <gtest/gtest.h>

#include <string>

#include "caption_text_steps.h"

namespace {

class SetTextOnDesktop : public desktop::DesktopTest {};

TEST_F(SetTextOnDesktop, APersonSetsTheTextOfANamedTextInsideAGroupFromTheReportMenu) {
    const std::string main = desktop::openCaptionedReport(app, dir, "captioned");
    ASSERT_FALSE(main.empty()) << app->errors();
    const int before = desktop::captionPixelsWhen(main, "set-text-opened", [](int pixels) { return pixels > 0; });
    ASSERT_GT(before, 0) << app->errors();

    ASSERT_TRUE(desktop::setCaptionByKeys(main, "WWW Stained 24 h", "set-text-dialog")) << app->errors();
    const int after = desktop::captionPixelsWhen(main, "set-text-set", [&](int pixels) { return pixels > 4 * before; });
    EXPECT_GT(after, 4 * before) << before << " " << app->errors();
    desktop::screenshot("set-text-window");
}

}  // namespace
