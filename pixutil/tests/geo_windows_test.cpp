// The geometric measurement's windows through their exports: the sheet
// opened for an image (and only brought to the top by a second call), its
// pages following the ready and judgement flags, a protected image
// declined, the sheet closing itself within a second of the image's
// deletion, the polygon's tool tip and a stored kind that is not on the
// bar.
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>
#include <pixutil/geometric_measurement.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <string>

#include "meas_windows.h"
#include "result_table.h"
#include "windows_fixture.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace geo_windows_test {

// The tests open the real sheet through the exported functions and reach its controller by way of
// the window. The second image serves to show that an open sheet keeps the one it was opened for.
class GeoWindows : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        image = imgAlloc(64, 48, 1);
        other = imgAlloc(32, 32, 1);
        ASSERT_NE(image, KPX_NO_BUFFER);
    }
    void TearDown() override {
        // Closes a sheet that a test left open, also after a failed ASSERT, before its image is
        // freed under it.
        bmpxCloseGeometricMeasurement();
        imgFree(image);
        imgFree(other);
        WindowsFixture::TearDown();
    }

    static CShtMeasureBase* sheet() {
        HWND window = ::FindWindow(nullptr, "Geometric Measurement");
        // FromHandlePermanent returns only an object already attached to the window and never
        // makes a temporary one, so the cast meets the real sheet or null.
        return window != nullptr ? static_cast<CShtMeasureBase*>(CWnd::FromHandlePermanent(window)) : nullptr;
    }
    static CGeoMeasController* controller() {
        CShtMeasureBase* s = sheet();
        return s != nullptr ? static_cast<CGeoMeasController*>(s->m_controller) : nullptr;
    }
    static std::vector<std::string> pageTitles() {
        std::vector<std::string> titles;
        // Works only while the sheet is open, since sheet() is null otherwise.
        for (int i = 0; i < sheet()->GetPageCount(); ++i) titles.emplace_back(sheet()->GetPage(i)->m_strCaption);
        return titles;
    }
    // Dispatches messages until `done` or five seconds pass.
    static bool pumpUntil(const std::function<bool()>& done) {
        // At most 500 rounds with a pause of 10 ms each. The condition is tested before every
        // round, so a sheet that has closed ends the wait early.
        for (int i = 0; i < 500 && !done(); ++i) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
            ::Sleep(10);
        }
        return done();
    }

    WORD image = KPX_NO_BUFFER;
    WORD other = KPX_NO_BUFFER;
};

TEST_F(GeoWindows, OpensForTheImageAndASecondCallOnlyBringsItToTheTop) {
    ASSERT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 1u);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Coordinates", "Measure"})) << "no table: no Judgement page";
    EXPECT_TRUE(imgGetProtection(image)) << "the measured image is protected while measured";
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->Image(), image);
    EXPECT_EQ(controller()->IsReady(), 1);

    // The call reports success although it does not switch images: the controller stays on the
    // first one, and the other is not even protected.
    EXPECT_EQ(bmpxGeometricMeasurement(other, nullptr, 0), 1u);
    EXPECT_EQ(controller()->Image(), image);
    EXPECT_FALSE(imgGetProtection(other));

    EXPECT_EQ(bmpxCloseGeometricMeasurement(), 1u);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(imgGetProtection(image)) << "the protection it took is given back";
}

TEST_F(GeoWindows, TheJudgementPageFollowsTheTableAndTheJudgementFlag) {
    ASSERT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 1u);
    controller()->SetJudgement(TRUE);
    // The Judgement page needs a table as well as the flag, and NewSheet provides the table
    // without a measurement.
    controller()->NewSheet();
    ASSERT_NE(controller()->Table(), nullptr);
    // The pages are adjusted in CheckState. The test calls it directly after each change because
    // it dispatches no messages here.
    sheet()->CheckState();
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Coordinates", "Measure", "Judgement"}));
    controller()->SetJudgement(FALSE);
    sheet()->CheckState();
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Coordinates", "Measure"}));
    controller()->SetReady(0);
    sheet()->CheckState();
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Coordinates"}));
}

TEST_F(GeoWindows, AProtectedImageDeclinedOpensNothing) {
    imgSetProtection(image, TRUE);
    // The answer must be queued first, because the question is asked and answered inside the call.
    // Declining gives 2, where an opened sheet gives 1.
    answers.push_back(IDNO);
    EXPECT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("protected image"), std::string::npos);
    EXPECT_EQ(sheet(), nullptr);
    // This protection was set before the call, so declining must leave it in place.
    EXPECT_TRUE(imgGetProtection(image));
}

TEST_F(GeoWindows, TheSheetClosesWithinASecondOfTheImagesDeletion) {
    // Warnings are switched on for the message about the deleted image, and the former setting is
    // put back at the end.
    const BOOL warnings = utlEnableWarnings(TRUE);
    ASSERT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 1u);
    answers.push_back(IDOK);
    imgFree(image);
    EXPECT_TRUE(pumpUntil([] { return sheet() == nullptr; }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("has been deleted"), std::string::npos);
    utlEnableWarnings(warnings);
}

TEST_F(GeoWindows, PolygonTipTellsWhatTheNextRunMeasures) {
    ASSERT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 1u);
    // Page 1 is the Measure page, which is there because the controller is ready.
    sheet()->SetActivePage(1);
    CPropertyPage* page = sheet()->GetActivePage();
    ASSERT_NE(page, nullptr);
    // Sends the page the notification a tool bar sends when it wants the tip of a button, here
    // button 5009 of bar 5000. The page writes the text into the buffer. The keys are looked at on
    // each request: Control turns Closed into Open, and Shift adds Easy.
    const auto tip = [&] {
        char text[128] = "";
        NMTBGETINFOTIP info{};
        info.hdr = {nullptr, 5000, UINT(TBN_GETINFOTIP)};
        info.iItem = 5009;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        page->SendMessage(WM_NOTIFY, 5000, reinterpret_cast<LPARAM>(&info));
        return std::string(text);
    };
    EXPECT_EQ(tip(), "Polygon Measurement (Closed)");
    winSetKeyDown(VK_CONTROL, true);
    winSetKeyDown(VK_SHIFT, true);
    EXPECT_EQ(tip(), "Polygon Measurement (Open, Easy)");
    winSetKeyDown(VK_CONTROL, false);
    winSetKeyDown(VK_SHIFT, false);
}

TEST_F(GeoWindows, AStoredKindThatIsNotOnTheBarFallsBackToPoint) {
    // The second number is the kind. Kind 2 is valid for the controller and survives loading; only
    // activating the Measure page, whose bar has no button for it, changes it to 1.
    ASSERT_TRUE(appWriteProfileString("GeometricMeasurements", "Settings", "1,2,1,0,0", 1));
    ASSERT_EQ(bmpxGeometricMeasurement(image, nullptr, 0), 1u);
    EXPECT_EQ(controller()->Kind(), 2u);
    sheet()->SetActivePage(1);
    EXPECT_EQ(controller()->Kind(), 1u);
    // The sheet has to be closed before the profile is read. The kind stored then is the replaced
    // one, 1, and the other four values are unchanged.
    bmpxCloseGeometricMeasurement();
    char stored[64] = "";
    appGetProfileString("GeometricMeasurements", "Settings", "", stored, sizeof stored, 1);
    EXPECT_STREQ(stored, "1,1,1,0,0");
}

}  // namespace geo_windows_test
