// The component property sheet on a real X server, as a person uses it: a
// report with one rectangle of a colour of its own (made with the page
// model) opened through File > Open; the rectangle double-clicked, the
// sheet found by its title, the line page reached by Ctrl+Tab, a wider
// line typed into its width field and Enter pressed: the window shows the
// thicker outline. A text double-clicked opens its sheet on its text
// page; a longer text typed there and OK: the window shows the longer text.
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
#include "text_attributes.h"
#include "text_component.h"

namespace component_sheet_desktop {

namespace fs = std::filesystem;

// A colour nothing else on the screen has.
constexpr int kRed = 200, kGreen = 30, kBlue = 200;

// The rectangle's outline pixels in the area: their count and bounds
// (count 0 when none shows).
std::vector<int> outline(const std::string& name, const desktop::Geometry& area) {
    return desktop::colourPixelBounds(name, area, kRed, kGreen, kBlue);
}

std::string makeReport(const fs::path& dir) {
    return reptest::makeReport((orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir,
                               "outlined", [](CZylReportModel& model) {
                                   auto* box = new CODRectComponent;
                                   box->SetRect(CRect(300, 600, 1100, 1000));
                                   auto* line = new CODLineProperties;
                                   line->m_color = RGB(kRed, kGreen, kBlue);
                                   line->m_width = 1;
                                   box->AddProperty(line);
                                   return model.InsertComponent(box) != 0;
                               });
}

std::string makeTextReport(const fs::path& dir) {
    return reptest::makeReport((orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir,
                               "texted", [](CZylReportModel& model) {
                                   auto* text = new CZylReportTextComponent;
                                   text->SetRect(CRect(300, 600, 1800, 900));
                                   text->SetText("II");
                                   repSetTextFace(*text, "DejaVu Sans");
                                   repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 24);
                                   repSetTextAttribute(*text, REP_TEXT_FONT_COLOR, int(RGB(kRed, kGreen, kBlue)));
                                   return model.InsertComponent(text) != 0;
                               });
}

class ComponentSheetOnDesktop : public desktop::DesktopTest {
protected:
    // Opens the report `file` of the folder, waits for its coloured
    // component (`shown`: its pixel count and bounds, pictured as `shot`)
    // and double-clicks it: the sheet that opens.
    std::string openSheetOn(const std::string& file, const std::string& shot, std::vector<int>& shown) {
        desktop::writeReportProfile(dir, "SnapToGrid=0\n");
        const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
        EXPECT_FALSE(main.empty()) << app->errors();
        if (main.empty()) return std::string();
        EXPECT_EQ(desktop::openFileByKeys(main, file), "") << app->errors();
        window = desktop::windowGeometry(main);
        const bool drawn = desktop::waitFor([&] {
            shown = outline(shot, window);
            return shown.size() == 5 && shown[0] > 0;
        });
        EXPECT_TRUE(drawn) << app->errors();
        if (!drawn) return std::string();
        centre = {(shown[1] + shown[3]) / 2, (shown[2] + shown[4]) / 2};
        desktop::xdotool({"mousemove", std::to_string(centre.first), std::to_string(centre.second)});
        desktop::xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
        const std::string sheet = desktop::waitForWindow("^Component Properties$");
        EXPECT_FALSE(sheet.empty()) << app->errors();
        return sheet;
    }

    desktop::Geometry window{};
    std::pair<int, int> centre;
};

TEST_F(ComponentSheetOnDesktop, APersonWidensARectanglesOutline) {
    ASSERT_FALSE(makeReport(dir).empty());
    std::vector<int> thin;
    const std::string sheet = openSheetOn("outlined.zrd", "sheet-thin", thin);
    ASSERT_FALSE(sheet.empty());

    // Template, Position and Size, General, then Line; the width field by
    // its mnemonic, the old width taken away and the new one typed.
    desktop::focus(sheet);
    desktop::keys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "alt+w", "End", "BackSpace", "BackSpace", "BackSpace"});
    desktop::typeText("25");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Component Properties$")) << app->errors();

    std::vector<int> thick;
    EXPECT_TRUE(desktop::waitFor([&] {
        thick = outline("sheet-thick", window);
        return thick.size() == 5 && thick[0] > 3 * thin[0];
    })) << "outline pixels " << (thick.empty() ? -1 : thick[0]) << " before " << thin[0] << " " << app->errors();
    EXPECT_NEAR((thick[1] + thick[3]) / 2, centre.first, 4) << "in the same place";
}

TEST_F(ComponentSheetOnDesktop, APersonRewritesATextOnItsTextPage) {
    ASSERT_FALSE(makeTextReport(dir).empty());
    std::vector<int> before;
    const std::string sheet = openSheetOn("texted.zrd", "text-before", before);
    ASSERT_FALSE(sheet.empty());

    // A text's sheet opens on its text page. The person looks at the next
    // page and comes back by keys; the text field by its mnemonic, the old
    // text taken away, the new one typed; Tab leaves the field (Enter there
    // starts a new line) and Enter is OK.
    desktop::focus(sheet);
    desktop::keys({"ctrl+Tab", "ctrl+shift+Tab", "alt+x", "End", "BackSpace", "BackSpace"});
    desktop::typeText("MMMMMMMM");
    desktop::keys({"Tab", "Return"});
    ASSERT_TRUE(desktop::gone("^Component Properties$")) << app->errors();

    std::vector<int> after;
    EXPECT_TRUE(desktop::waitFor([&] {
        after = outline("text-after", window);
        return after.size() == 5 && after[0] > 3 * before[0];
    })) << "text pixels " << (after.empty() ? -1 : after[0]) << " before " << before[0] << " " << app->errors();
    EXPECT_NEAR(after[1], before[1], 6) << "the text begins where it began";
}

}  // namespace component_sheet_desktop
