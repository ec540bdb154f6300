// The report page of the send options sheet, driven while its sheet runs:
// its values come from the send settings of the profile, containers switch
// the picture options off, and OK writes the settings only after the page
// was shown.
#include "dialog_steps.h"
#include "report_fixture.h"
#include "report_format_page.h"
#include "rtf_export_options_dlg.h"
#include "send_settings.h"

#include <afx/propsheet.h>
#include <win/user.h>

#include <gtest/gtest.h>

using namespace reptest;

namespace {

// The user's click; the format's radio buttons are a group.
void choose(HWND page, int id) {
    if (id == kSendContainers || id == kSendRtf) click(page, id, kSendContainers, kSendRtf);
    else click(page, id);
}

std::vector<bool> pictureOptionsOn(HWND page) {
    std::vector<bool> on;
    for (int id : {kRtfReduced, kRtfResample, kRtfResolution, kRtfResolutionLabel, kRtfUseJpeg, kRtfQuality,
                   kRtfQualityLabel})
        on.push_back(enabled(page, id));
    return on;
}

// Runs the page in a sheet; `step` drives it and names the button.
void runFormatPage(const std::function<int(HWND)>& step) {
    CPropertySheet sheet("Send Options");
    CSdemReportFormatPage page;
    sheet.AddPage(&page);
    runModal(sheet, [&](HWND) { return step(page.m_hWnd); });
}

}  // namespace

TEST(ReportFormatPage, ContainersSwitchThePictureOptionsOffAndOkWritesTheSettings) {
    repWriteSendSettings(RepSendSettings{});
    runFormatPage([](HWND page) {
        EXPECT_EQ(IsDlgButtonChecked(page, kSendContainers), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(page, kSendRtf), BST_UNCHECKED);
        EXPECT_EQ(textOf(page, kRtfResolution), "75");
        EXPECT_EQ(textOf(page, kRtfQuality), "75");
        const struct {
            int click;
            std::vector<bool> on;  // 403, 404, 405, 234, 406, 407, 235
        } steps[] = {{0, {false, false, false, false, false, false, false}},
                     {kRtfReduced, {false, false, false, false, false, false, false}},
                     // RTF with reduced pictures checked keeps the others off.
                     {kSendRtf, {true, false, false, false, false, false, false}},
                     {kRtfReduced, {true, true, false, false, true, false, false}},
                     {kRtfResample, {true, true, true, true, true, false, false}},
                     {kRtfUseJpeg, {true, true, true, true, true, true, true}},
                     {kSendContainers, {false, false, false, false, false, false, false}},
                     {kSendRtf, {true, true, true, true, true, true, true}}};
        for (const auto& step : steps) {
            if (step.click) choose(page, step.click);
            EXPECT_EQ(pictureOptionsOn(page), step.on) << "after " << step.click;
        }
        SetDlgItemText(page, kRtfResolution, "150");
        SetDlgItemText(page, kRtfQuality, "-3");
        return IDOK;
    });
    const RepSendSettings written = repReadSendSettings();
    EXPECT_EQ((std::vector<int>{written.containers, written.reducedPictures, written.resample, written.resolution,
                                written.useJpeg, written.jpegQuality}),
              (std::vector<int>{0, 0, 1, 150, 1, -3}));
    EXPECT_EQ(profileValue("SendAsContainer", "ReportSend"), "0");
    EXPECT_EQ(profileValue("Resolution", "ReportSend"), "150");
}

TEST(ReportFormatPage, APageThatWasNeverShownWritesNothing) {
    RepSendSettings kept;
    kept.containers = 0;
    kept.resolution = 120;
    repWriteSendSettings(kept);
    {
        CSdemReportFormatPage page;
        page.OnOK();
    }
    EXPECT_EQ(repReadSendSettings().resolution, 120);
    EXPECT_EQ(repReadSendSettings().containers, 0);
    // Shown and cancelled: nothing written either.
    runFormatPage([](HWND page) {
        choose(page, kSendContainers);
        return IDCANCEL;
    });
    EXPECT_EQ(repReadSendSettings().containers, 0);
}
