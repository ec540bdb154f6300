// The image page of the component property sheet on a real X server, as a
// person uses it: a report whose image frame shows its frame line in a
// colour of its own (made with the page model) opened through File > Open;
// the frame double-clicked, its sheet opening on the image page, the frame
// line switched off by its mnemonic and Enter pressed: the window no longer
// shows the line. Report > Undo brings it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "colour_pixels.h"
#include "desktop_session.h"
#include "framed_report.h"
#include "report_property_ids.h"

namespace image_page_desktop {

namespace fs = std::filesystem;

// A colour nothing else on the screen has.
constexpr int kRed = 200, kGreen = 30, kBlue = 200;

// The frame line's pixels in the area: their count and bounds (count 0
// when none shows).
std::vector<int> frameLine(const std::string& name, const desktop::Geometry& area) {
    return desktop::colourPixelBounds(name, area, kRed, kGreen, kBlue);
}

// A report whose frame draws its frame line, 1 mm wide, in the colour.
std::string makeOutlinedFrameReport(const fs::path& dir) {
    return reptest::makeReport((orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir,
                               "outlined-frame", [](CZylReportModel& model) {
                                   auto frame = std::make_unique<CZylReportImage>();
                                   frame->CreateParts(600, 600, 1600, 1300);
                                   frame->SetValue(REP_PROP_SHOW_OUTLINE, 1);
                                   auto* line = new CODLineProperties;
                                   line->m_color = RGB(kRed, kGreen, kBlue);
                                   line->m_width = 10;
                                   frame->GetFrameRect()->AddProperty(line);
                                   return model.InsertComponent(static_cast<CODComponent*>(frame.release())) != 0;
                               });
}

class ImagePageOnDesktop : public desktop::DesktopTest {};

TEST_F(ImagePageOnDesktop, APersonHidesAFramesLineAndUndoesIt) {
    ASSERT_FALSE(makeOutlinedFrameReport(dir).empty());
    desktop::writeReportProfile(dir, "SnapToGrid=0\n");
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();
    ASSERT_EQ(desktop::openFileByKeys(main, "outlined-frame.zrd"), "") << app->errors();
    const desktop::Geometry window = desktop::windowGeometry(main);
    std::vector<int> shown;
    ASSERT_TRUE(desktop::waitFor([&] {
        shown = frameLine("frame-line-shown", window);
        return shown.size() == 5 && shown[0] > 0;
    })) << app->errors();

    // The frame double-clicked on its line: its sheet opens on the image
    // page, whose frame-line switch the person clears by its mnemonic.
    desktop::xdotool({"mousemove", std::to_string(shown[1] + 1), std::to_string((shown[2] + shown[4]) / 2)});
    desktop::xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    const std::string sheet = desktop::waitForWindow("^Component Properties$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    desktop::focus(sheet);
    desktop::keys({"alt+l", "Return"});
    ASSERT_TRUE(desktop::gone("^Component Properties$")) << app->errors();

    std::vector<int> hidden;
    EXPECT_TRUE(desktop::waitFor([&] {
        hidden = frameLine("frame-line-hidden", window);
        return hidden.size() == 5 && hidden[0] == 0;
    })) << "line pixels " << (hidden.empty() ? -1 : hidden[0]) << " before " << shown[0] << " " << app->errors();

    // Report > Undo: the frame line again, where it was.
    desktop::focus(main);
    desktop::keys({"alt+r", "u"});
    std::vector<int> back;
    EXPECT_TRUE(desktop::waitFor([&] {
        back = frameLine("frame-line-back", window);
        return back.size() == 5 && back[0] > shown[0] / 2;
    })) << "line pixels " << (back.empty() ? -1 : back[0]) << " before " << shown[0] << " " << app->errors();
    if (back.size() == 5) EXPECT_NEAR(back[1], shown[1], 4) << "in the same place";
}

}  // namespace image_page_desktop
