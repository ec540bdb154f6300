// Graphs from images: profiles drawn with the imaging engine's mouse tools
// (driven by mouse messages posted to its view) and the histogram.
#include "spectra_fixture.h"

#include <cmath>
#include <memory>
#include <vector>

#include "commands.h"
#include "helpers.h"
#include "hosa/records.h"
#include "kpx/buffers.h"
#include "kpx/mouse.h"
#include "kpx/overlays.h"
#include "kpx/views.h"
#include "slots.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"

namespace {

class ImageGraphs : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        images = std::make_unique<zylgaltest::TestPage>(TBTYPE_IMAGE, 8);
    }
    void TearDown() override {
        if (image != 0xFFFF) imgFree(image);
        mouSetContext(0);
        images.reset();
        SpectraFixture::TearDown();
    }
    // A grey image (pixel = f(x, y)) in the image list's Src role, shown and focused.
    void makeImage(int width, int height, int (*pixel)(int, int)) {
        image = imgAlloc(width, height, 1);
        ASSERT_NE(image, 0xFFFF);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bmpWritePixel(image, x, y, static_cast<DWORD>(pixel(x, y)), 1);
        ASSERT_TRUE(imgSetPropDouble(image, 6, 0.5));
        ASSERT_TRUE(imgSetPropDouble(image, 7, 0.5));
        images->setRole(TBROLE_SRC, image);
        page->setRole(TBROLE_SRC, 1);
        ASSERT_TRUE(viewSetImage(1, image));
        ASSERT_TRUE(viewSetZoom(1, 1.0));
        ASSERT_TRUE(viewSetFocus(1));
        HWND monitor = FindWindow("KpxMonitor", nullptr);
        ASSERT_TRUE(monitor);
        view = FindWindowEx(monitor, nullptr, "KpxView", nullptr);
        ASSERT_TRUE(view);
    }
    void post(UINT message, int x, int y, WPARAM keys = 0) { PostMessage(view, message, keys, MAKELPARAM(x, y)); }
    static LRESULT run(int kind) {
        tagHOSACMD c{};
        return kind ? vurProfile(&c, kind) : vurHistogram(&c);
    }

    std::unique_ptr<zylgaltest::TestPage> images;
    WORD image = 0xFFFF;
    HWND view = nullptr;
};

int greyRamp(int x, int y) { return (x + 3 * y) & 0xFF; }

}  // namespace

TEST_F(ImageGraphs, RowProfileEqualsThePixelsOfTheRow) {
    makeImage(640, 480, &greyRamp);
    post(WM_MOUSEMOVE, 20, 7);
    post(WM_LBUTTONDOWN, 20, 7, MK_LBUTTON);
    post(WM_MBUTTONDOWN, 20, 7);  // no second profile
    answers = {IDYES};            // end the profiles
    EXPECT_EQ(run(1), 1);
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.header.channels, 640u);
    for (int x = 0; x < 640; ++x) ASSERT_DOUBLE_EQ(s.values[x], greyRamp(x, 7)) << x;
    EXPECT_DOUBLE_EQ(s.header.xStart, 0);
    EXPECT_DOUBLE_EQ(s.header.xStep, 0.5) << "the pixel size";
    EXPECT_DOUBLE_EQ(s.header.xEnd, 639 * 0.5);
    EXPECT_EQ(slot(2).inUse, 0u) << "the slot prepared for the next profile is emptied";
    EXPECT_EQ(page->role(TBROLE_SRC), 1);
    EXPECT_EQ(page->role(TBROLE_DEST), 2);
}

TEST_F(ImageGraphs, LineProfilesAlongDiagonalsAndAxes) {
    struct Case {
        POINT from, to;
        DWORD count;
        double step;
    };
    const Case cases[] = {
        {{0, 0}, {30, 40}, 41, 50 * 0.5 / 40},
        {{5, 10}, {25, 10}, 21, 0.5},  // along a row
        {{5, 10}, {5, 40}, 31, 0.5},   // along a column
    };
    makeImage(64, 48, &greyRamp);
    for (const Case& c : cases) {
        slot(1).modified = 0;
        post(WM_LBUTTONDOWN, c.from.x, c.from.y, MK_LBUTTON);
        post(WM_MOUSEMOVE, c.to.x, c.to.y, MK_LBUTTON);
        post(WM_LBUTTONUP, c.to.x, c.to.y);
        post(WM_MBUTTONDOWN, 1, 1);
        answers = {IDYES};
        page->setRole(TBROLE_SRC, 1);
        EXPECT_EQ(run(3), 1);
        EXPECT_EQ(slot(1).header.channels, c.count) << c.to.x;
        EXPECT_NEAR(slot(1).header.xStep, c.step, 1e-12) << c.to.x;
        EXPECT_DOUBLE_EQ(slot(1).values[0], greyRamp(c.from.x, c.from.y));
        EXPECT_DOUBLE_EQ(slot(1).values[c.count - 1], greyRamp(c.to.x, c.to.y));
    }
}

TEST_F(ImageGraphs, HistogramOfTheGreyValues) {
    makeImage(16, 16, [](int x, int) { return 10 + x % 4; });
    ASSERT_EQ(run(0), 1);
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.header.channels, 4u);
    EXPECT_EQ(s.values, (std::vector<double>{64, 64, 64, 64}));
    EXPECT_DOUBLE_EQ(s.header.xStart, 10);
    EXPECT_DOUBLE_EQ(s.header.xEnd, 13);
    // Two grey values only: refused.
    imgFree(image);
    makeImage(16, 16, [](int x, int) { return 10 + x % 2; });
    slot(1).modified = 0;
    answers = {IDOK};
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(boxes.back(), vurString(3033));
}

TEST_F(ImageGraphs, RectangleProfileAveragesAcrossItsWidthAndIsMarked) {
    makeImage(64, 48, &greyRamp);
    // The first side from (10, 10) to (30, 10), the width to row 20 fixed
    // by a press, the right button confirms; the middle button ends the
    // second rectangle and the run.
    post(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    post(WM_MOUSEMOVE, 30, 10, MK_LBUTTON);
    post(WM_LBUTTONUP, 30, 10);
    post(WM_MOUSEMOVE, 20, 18);
    post(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    post(WM_LBUTTONUP, 20, 20);
    post(WM_RBUTTONDOWN, 0, 0);
    post(WM_MBUTTONDOWN, 1, 1);
    answers = {IDYES};
    EXPECT_EQ(run(4), 1);
    const tagSPCSLOT& s = slot(1);
    ASSERT_EQ(s.header.channels, 21u);
    // Rows 10 to 20 of x + 3y average to x + 45.
    for (int k = 0; k < 21; ++k) EXPECT_NEAR(s.values[k], 10 + k + 45, 1e-9) << k;
    EXPECT_NEAR(s.header.xStep, 20 * 0.5 / 20, 1e-12);
    EXPECT_EQ(slot(2).inUse, 0u);
    EXPECT_EQ(page->role(TBROLE_SRC), 1);
    // The outline, the arrow's shaft and head, and the number went into the
    // overlay's plane 7.
    HOVRDC dc = ovrGetDC(image, 7, 0);
    ASSERT_TRUE(dc);
    EXPECT_EQ(ovrGetRecordPos(dc), 5);
    ovrReleaseDC(dc);
}

TEST_F(ImageGraphs, RectangleProfileRefusesColourImages) {
    makeImage(32, 32, &greyRamp);
    imgFree(image);
    image = imgAlloc(32, 32, 3);
    images->setRole(TBROLE_SRC, image);
    tagHOSACMD query{};
    query.nFlags = HOSACMD_QUERYSTATE;
    EXPECT_EQ(vurProfile(&query, 4), 2);
    EXPECT_EQ(vurProfile(&query, 1), 1) << "row profiles take the brightest channel";
    EXPECT_EQ(run(4), 2);
}

TEST_F(ImageGraphs, LineProfileStepsInTheYUnit) {
    // x in millimetres (a thousandth per pixel), y in micrometres (one per
    // pixel): the pixels are square, so a 30-40-50 diagonal steps 50/40 um.
    makeImage(64, 48, &greyRamp);
    const KPXUNIT millimetre{1, -3, 1}, micrometre{1, -6, 1};
    ASSERT_TRUE(imgSetUnit(image, 22, &millimetre));
    ASSERT_TRUE(imgSetUnit(image, 23, &micrometre));
    ASSERT_TRUE(imgSetPropDouble(image, 6, 0.001));
    ASSERT_TRUE(imgSetPropDouble(image, 7, 1.0));
    post(WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    post(WM_MOUSEMOVE, 30, 40, MK_LBUTTON);
    post(WM_LBUTTONUP, 30, 40);
    post(WM_MBUTTONDOWN, 1, 1);
    answers = {IDYES};
    EXPECT_EQ(run(3), 1);
    EXPECT_EQ(slot(1).header.channels, 41u);
    EXPECT_NEAR(slot(1).header.xStep, 50.0 / 40, 1e-12);
}
