#pragma once
// The profile measurement's tests: a measured image shown in the engine's
// view, the profile controller with a tracker bound to the image, a buffer
// for the profile image, and mouse input posted to the view as a hand
// gives it (the engine's tools take it when they start).
#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <orvtest/engine_view.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylsheet/zylsheet.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine_monitor.h"
#include "image_fixtures.h"
#include "mouse_tracker.h"
#include "profile_controller.h"
#include "result_table.h"
#include "windows_fixture.h"

class ProfileFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        pixtest::closeEngineMonitor();
        ASSERT_TRUE(monSetGrid(1, 1, 1));
    }
    void TearDown() override {
        controller.reset();
        tracker.reset();
        pixtest::closeEngineMonitor();
        for (WORD b = 1; b < 255; ++b) {
            imgSetProtection(b, FALSE);
            imgFree(b);
        }
        WindowsFixture::TearDown();
    }

    // A grey image of f(x, y), `scale` units (µm) a pixel, shown in the
    // engine's view, with the controller and its tracker bound to it.
    void measure(int width, int height, const std::function<int(int, int)>& f, double scale = 1.0) {
        image = pixtest::makeImage(width, height, 1, KPX_TYPE_MONO, f);
        if (scale != 1.0) {
            imgSetScale(image, scale, scale, 1.0);
            imgSetUnitX(image, KPX_UNIT_METRE, -6, 1);
            imgSetUnitY(image, KPX_UNIT_METRE, -6, 1);
        }
        profileImage = imgAlloc(1, 1, 1);
        ASSERT_NE(profileImage, KPX_NO_BUFFER);
        view = orvtest::showInEngineView(image);
        ASSERT_TRUE(view);
        tracker = std::make_unique<CMouseTrackerFB>();
        ASSERT_EQ(tracker->SetImage(image, BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED), 1);
        // Every test starts from the defaults, whatever an earlier one saved.
        appWriteProfileString("ProfileMeasurements", "Settings", "", 1);
        controller = std::make_unique<CProfileMeasController>();
        controller->SetImage(image);
        controller->SetTracker(tracker.get());
        controller->SetProfileImage(profileImage);
    }

    // The profile along the user line, its image built and its diagram set.
    void profileAlong(int x1, int y1, int x2, int y2) {
        controller->SetUserLine(BMPX_PROFILE_ENDS{x1, y1, x2, y2});
        ASSERT_EQ(controller->RecomputeProfile(TRUE), 1);
    }

    // The profile image in the view, for the distance tools.
    // The view made tall enough to show the whole profile image: a view
    // that scrolls would move the posted points.
    void viewProfileImage() {
        view = orvtest::showInEngineView(profileImage);
        ::MoveWindow(::GetParent(view), 0, 0, 640, 720, TRUE);
        orvtest::drainQueue();
    }

    void click(int x, int y, WPARAM keys = 0, UINT press = WM_LBUTTONDOWN) const {
        const WPARAM held = press == WM_LBUTTONDOWN ? MK_LBUTTON : press == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
        PostMessage(view, press, keys | held, MAKELPARAM(x, y));
        PostMessage(view, press + 1, keys, MAKELPARAM(x, y));
    }
    void rightClick() const { click(0, 0, 0, WM_RBUTTONDOWN); }
    void middleClick() const { click(0, 0, 0, WM_MBUTTONDOWN); }
    void drag(int x1, int y1, int x2, int y2) const {
        PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
        PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
        PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    }
    void move(int x, int y) const { PostMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

    HWND sheet() const { return controller->Table() != nullptr ? controller->Table()->GetSheet() : nullptr; }
    int dataRows() const { return controller->Table() != nullptr ? controller->Table()->GetStatisticsRow() - 1 : 0; }
    double cell(int row, int column) const {
        double value = -1.0;
        EXPECT_TRUE(shGetDbl(sheet(), row, column, &value)) << row << "," << column;
        return value;
    }

    WORD image = KPX_NO_BUFFER;
    WORD profileImage = KPX_NO_BUFFER;
    HWND view = nullptr;
    std::unique_ptr<CMouseTrackerFB> tracker;
    std::unique_ptr<CProfileMeasController> controller;
};
