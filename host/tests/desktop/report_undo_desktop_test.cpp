// A change of a report text taken back and made again by keyboard, as a
// person does it: the caption of a report set longer through Report >
// Component > Set Text, then Report > Undo gives the short text back and
// Report > Redo the long one; the report window shows each on its pixels
// in the text's colour.
#include <gtest/gtest.h>

#include <string>

#include "caption_text_steps.h"

namespace {

class ReportUndoOnDesktop : public desktop::DesktopTest {};

TEST_F(ReportUndoOnDesktop, APersonUndoesAndRedoesASetTextFromTheReportMenu) {
    const std::string main = desktop::openCaptionedReport(app, dir, "undone");
    ASSERT_FALSE(main.empty()) << app->errors();
    const int before = desktop::captionPixelsWhen(main, "undo-opened", [](int pixels) { return pixels > 0; });
    ASSERT_GT(before, 0) << app->errors();
    ASSERT_TRUE(desktop::setCaptionByKeys(main, "WWW Stained 24 h", "undo-dialog")) << app->errors();
    const int set = desktop::captionPixelsWhen(main, "undo-set", [&](int pixels) { return pixels > 4 * before; });
    ASSERT_GT(set, 4 * before) << before << " " << app->errors();

    // Report > Undo: the caption as it was.
    desktop::focus(main);
    desktop::keys({"alt+r", "u"});
    const int undone = desktop::captionPixelsWhen(main, "undo-undone", [&](int pixels) { return pixels < 2 * before; });
    EXPECT_GT(undone, 0) << app->errors();
    EXPECT_LT(undone, 2 * before) << before << " " << set << " " << app->errors();
    desktop::screenshot("undo-window-undone");

    // Report > Redo: the long text again.
    desktop::focus(main);
    desktop::keys({"alt+r", "e"});
    const int redone = desktop::captionPixelsWhen(main, "undo-redone", [&](int pixels) { return pixels > 4 * before; });
    EXPECT_GT(redone, 4 * before) << before << " " << undone << " " << app->errors();
    desktop::screenshot("undo-window-redone");
}

}  // namespace
