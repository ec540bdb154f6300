// Magnification texts, scale-bar lengths and texts, and the placement of
// bars and texts of image frames, computed from a frame's calibration.
#include "frame_scale.h"
#include "report_errors.h"
#include "report_module.h"

#include <zylutil/profile.h>
#include <zylutil/units.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

KPXUNIT metre(LONG exponent) { return KPXUNIT{KPX_UNIT_METRE, exponent, 1}; }

// A frame image of `width` x `height` pixels of `size` (x) and `sizeY` in
// micrometres.
RepFrameCalibration calibrated(WORD width, WORD height, double size, double sizeY = 0) {
    RepFrameCalibration c;
    c.SetCalibration(width, height, size, sizeY ? sizeY : size, metre(-6), metre(-6), 0);
    return c;
}

// The report error location a call raises (error 1001 only), or none.
template <class Call>
std::optional<LONG> raised(Call call) {
    try {
        call();
    } catch (CException* e) {
        const auto* report = dynamic_cast<CZylException*>(e);
        const LONG location = report ? report->GetErrorLocation() : -1;
        EXPECT_EQ(repErrorNumber(e), 1001);
        e->Delete();
        return location;
    }
    return std::nullopt;
}

// The user's decimal separator while it lives.
class Separator {
public:
    explicit Separator(const char* separator) { appWriteProfileString("System", "DecimalSeparator", separator, 1); }
    ~Separator() { appWriteProfileString("System", "DecimalSeparator", nullptr, 1); }
};

// The report's scale decimals while it lives.
class ScaleDecimals {
public:
    explicit ScaleDecimals(int decimals) { repGetModule().m_options.ScaleDecimals = decimals; }
    ~ScaleDecimals() { repGetModule().m_options.ScaleDecimals = -1; }
};

std::string text(const CString& s) { return std::string(LPCSTR(s)); }

const CODUnitConverter kConverter;

}  // namespace

TEST(FrameScale, FiftyMillimetresOfATenthMillimetreImageReadFiveHundredToOne) {
    // 1000 pixels of 0.1 µm: 0.1 mm shown 50 mm wide.
    const RepFrameCalibration c = calibrated(1000, 800, 0.1);
    const RECT picture{100, 200, 600, 600};
    const CZylFrameScale scale(c, 0, picture, kConverter);
    double magnification = 0, logarithm = 0;
    int exponent = 0;
    EXPECT_EQ(scale.GetMagnification(&magnification, &exponent, &logarithm), 1);
    EXPECT_NEAR(magnification, 500, 1e-9);
    EXPECT_EQ(exponent, 2);
    EXPECT_NEAR(logarithm, std::log10(500.0), 1e-12);
    CString shown;
    scale.FormatMagnification(shown, 0, TRUE, TRUE);
    EXPECT_EQ(text(shown), "500 : 1");

    // Turned by a quarter the page's height shows the image's x axis.
    const CZylFrameScale turned(c, 900, RECT{100, 200, 500, 700}, kConverter);
    EXPECT_EQ(turned.IsNotQuarterTurned(), 0);
    turned.FormatMagnification(shown, 0, FALSE, FALSE);
    EXPECT_EQ(text(shown), "500 : 1");
    EXPECT_EQ(turned.GetShownWidth(), 800);
    EXPECT_EQ(turned.GetShownHeight(), 1000);

    // The rectangle that 500 : 1 needs is the picture again, at the frame's corner.
    RECT rect{};
    scale.GetImageRectForMagnification(500, POINT{100, 200}, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 600);
}

TEST(FrameScale, MagnificationTexts) {
    RepFrameCalibration c = calibrated(1000, 800, 0.1);
    const struct {
        double magnification, fixed;
        BOOL round;
        const char* separator;
        const char* text;
    } cases[] = {
        {500, 0, TRUE, ".", "500 : 1"},
        {1234.5, 0, TRUE, ".", "1235 : 1"},
        {123456.7, 0, TRUE, ".", "123500 : 1"},
        // The fixed magnification is shown as it is.
        {123456.7, 123456.7, TRUE, ".", "123457 : 1"},
        {123456.7, 0, FALSE, ".", "123457 : 1"},
        // The form follows the unrounded value: 999,999 has exponent 5.
        {999999, 0, TRUE, ".", "1000000 : 1"},
        {1000000, 0, TRUE, ".", "1.00E6 : 1"},
        {2500000, 0, TRUE, ",", "2,50E6 : 1"},
        {5, 0, TRUE, ",", "5 : 1"},
        {12.5, 0, TRUE, ",", "12,5 : 1"},
        {2.5, 0, TRUE, ",", "2,50 : 1"},
        {2.5, 0, TRUE, ".", "2.50 : 1"},
        // Below 1 the reciprocal, with decimals where it has hundredths.
        {0.5, 0, TRUE, ".", "1 : 2"},
        {0.25, 0, TRUE, ".", "1 : 4"},
        {0.3, 0, TRUE, ",", "1 : 3,33"},
        {0.08, 0, TRUE, ",", "1 : 12,5"},
        {0.004, 0, TRUE, ".", "1 : 250"},
        {0.007, 0, TRUE, ".", "1 : 143"},
    };
    for (const auto& k : cases) {
        c.fixedMagnification = k.fixed;
        const Separator separator(k.separator);
        const CZylFrameScale scale(c, 0, RECT{0, 0, 500, 400}, kConverter);
        CString shown;
        EXPECT_EQ(scale.FormatMagnification(shown, k.magnification, FALSE, k.round), 1);
        EXPECT_EQ(text(shown), k.text) << k.magnification;
    }
}

TEST(FrameScale, SnappingToTheSeriesGivesTextAndRectangle) {
    const RepFrameCalibration c = calibrated(1000, 500, 0.1);
    const CZylFrameScale scale(c, 2700, RECT{0, 0, 400, 430}, kConverter);
    double snapped = 0;
    CString shown;
    RECT rect{};
    EXPECT_EQ(scale.UpdateScaleTexts(0, 430, POINT{10, 20}, &snapped, &shown, &rect), 1);
    EXPECT_EQ(snapped, 500);
    EXPECT_EQ(text(shown), "500 : 1");
    // Turned by a quarter: the image's x axis runs down the page.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 10 + 250);
    EXPECT_EQ(rect.bottom, 20 + 500);
}

TEST(FrameScale, PicturesOfPixelsThatAreNotSquareKeepTheirAspect) {
    // 200 x 100 pixels of 0.1 x 0.3 µm: 20 µm by 30 µm.
    const RepFrameCalibration c = calibrated(200, 100, 0.1, 0.3);
    const CZylFrameScale scale(c, 0, RECT{0, 0, 200, 300}, kConverter);
    RECT rect{};
    scale.GetImageRectForMagnification(1000, POINT{0, 0}, &rect);
    EXPECT_EQ(rect.right, 200);   // 20 mm
    EXPECT_EQ(rect.bottom, 300);  // 30 mm, not 10 mm
}

TEST(FrameScale, ScaleBarsMeasureAndFitToTheSeries) {
    // 1000 pixels of 0.1 µm shown 500 units wide: one unit is 0.2 µm.
    const RepFrameCalibration c = calibrated(1000, 800, 0.1);
    const CZylFrameScale scale(c, 0, RECT{0, 0, 500, 400}, kConverter);
    double length = 0;
    int exponent = 0;
    scale.MeasureScaleBar(RECT{300, 410, 467, 420}, FALSE, &length, &exponent, nullptr);
    EXPECT_NEAR(length, 33.4, 1e-9);
    EXPECT_EQ(exponent, 1);

    const struct {
        int rotation, stored;
        bool xBar;
        RECT bar, fitted;
        double length;
    } cases[] = {
        // Upright: the X bar keeps its right edge, the Y bar its top edge.
        {0, 0, true, {300, 410, 467, 420}, {217, 410, 467, 420}, 50},
        {0, 0, false, {510, 100, 520, 250}, {510, 100, 520, 200}, 20},
        // Turned by 1800 the X bar keeps its left edge.
        {1800, -1800, true, {30, -20, 197, -10}, {30, -20, 280, -10}, 50},
        // A quarter turn fits the X bar down the page with the x calibration,
        // the Y bar along it; 2700 keeps the bottom edge.
        {2700, 2700, true, {510, 60, 520, 190}, {510, 90, 520, 190}, 20},
        {900, 900, false, {30, 410, 110, 420}, {10, 410, 110, 420}, 20},
        {2700, -900, false, {30, 410, 110, 420}, {10, 410, 110, 420}, 20},
        {900, 1800, false, {30, 410, 110, 420}, {30, 410, 130, 420}, 20},
    };
    for (const auto& k : cases) {
        // A quarter-turned frame shows 800 x 1000 pixels in 400 x 500 units.
        const bool quarter = k.rotation == 900 || k.rotation == 2700;
        const CZylFrameScale frame(c, k.rotation, quarter ? RECT{0, 0, 400, 500} : RECT{0, 0, 500, 400}, kConverter);
        RECT bar = k.bar;
        double fitted = 0;
        EXPECT_EQ(k.xBar ? frame.FitXScaleBar(&bar, k.stored, &fitted) : frame.FitYScaleBar(&bar, k.stored, &fitted), 1);
        SCOPED_TRACE(std::to_string(k.rotation) + (k.xBar ? " X" : " Y"));
        EXPECT_EQ(fitted, k.length);
        EXPECT_EQ(bar.left, k.fitted.left);
        EXPECT_EQ(bar.top, k.fitted.top);
        EXPECT_EQ(bar.right, k.fitted.right);
        EXPECT_EQ(bar.bottom, k.fitted.bottom);
        // Fitting again leaves the bar as it is.
        RECT again = bar;
        k.xBar ? frame.FitXScaleBar(&again, k.stored, nullptr) : frame.FitYScaleBar(&again, k.stored, nullptr);
        EXPECT_TRUE(EqualRect(&again, &bar));
    }
}

TEST(FrameScale, ScaleTextsWithPrefixAndDecimals) {
    const struct {
        double length;
        LONG exponent;
        int decimals;
        const char* separator;
        const char* text;
    } cases[] = {
        {0.4, -3, -1, ".", "0.4 mm"},    // keeps its unit, one decimal
        {0.5, -3, -1, ",", "0,5 mm"},
        {0.004, -3, -1, ",", "4 \xC2\xB5m"},
        {0.05, -3, -1, ",", "0,05 mm"},
        {1.5, -3, -1, ".", "2 mm"},      // values of 1 and more get no decimals
        {2000, -6, -1, ",", "2 mm"},     // moved up
        {5000000, 0, -1, ".", "5000 km"},
        {20, -6, -1, ".", "20 \xC2\xB5m"},
        {0.01, -3, -1, ".", "10 \xC2\xB5m"},
        {0.0002, -3, -1, ".", "200 nm"},
        // The report's decimals when they are set.
        {20, -6, 2, ",", "20,00 \xC2\xB5m"},
        {0.5, -3, 0, ".", "0.5 mm"},  // never a bar of "0"
    };
    for (const auto& k : cases) {
        const Separator separator(k.separator);
        const ScaleDecimals decimals(k.decimals);
        RepFrameCalibration c;
        c.SetCalibration(1000, 800, 0.1, 0.1, metre(k.exponent), metre(k.exponent), 0);
        const CZylFrameScale scale(c, 0, RECT{0, 0, 500, 400}, kConverter);
        CString shown;
        EXPECT_EQ(scale.FormatXScaleText(shown, RECT{0, 410, 100, 420}, k.length), 1);
        EXPECT_EQ(text(shown), k.text) << k.length;
    }
}

TEST(FrameScale, EachBarTextTakesTheUnitOfItsAxis) {
    // x in micrometres, y in nanometres: the X bar shows 20 µm and the Y bar 16 nm
    // whichever way the frame is turned.
    RepFrameCalibration c;
    c.SetCalibration(1000, 800, 0.1, 0.1, metre(-6), metre(-9), 0);
    for (int rotation : {0, 900}) {
        const CZylFrameScale scale(c, rotation, RECT{0, 0, 500, 500}, kConverter);
        const RECT horizontal{0, 0, 100, 10}, vertical{0, 0, 10, 100};
        const bool quarter = rotation == 900;
        CString x, y;
        scale.FormatXScaleText(x, quarter ? vertical : horizontal, 0);
        scale.FormatYScaleText(y, quarter ? horizontal : vertical, 0);
        EXPECT_EQ(text(x), "20 \xC2\xB5m") << rotation;
        EXPECT_EQ(text(y), "16 nm") << rotation;
    }
}

TEST(FrameScale, UnitPrefixes) {
    const struct {
        KPXUNIT unit;
        double value;
        LONG target;
        int result;
        double expected;
        LONG exponent;
    } cases[] = {
        {metre(-6), 1500, kRepAutomaticUnitPrefix, 1, 1.5, -3},
        {metre(-3), 0.004, kRepAutomaticUnitPrefix, 1, 4, -6},
        {metre(0), 5000000, kRepAutomaticUnitPrefix, 1, 5000, 3},
        {metre(-3), 0.25, kRepAutomaticUnitPrefix, 0, 0.25, -3},
        {metre(-9), 0.001, kRepAutomaticUnitPrefix, 1, 1, -12},
        {metre(-12), 0.001, kRepAutomaticUnitPrefix, 1, 0.001, -12},
        {metre(-2), 5000, kRepAutomaticUnitPrefix, 0, 5000, -2},
        {metre(-3), 2.5, -6, 1, 2500, -6},
        {metre(-3), 2.5, -3, 0, 2.5, -3},
        {KPXUNIT{16, -6, 1}, 2000, kRepAutomaticUnitPrefix, 1, 2, -3},
        {KPXUNIT{KPX_UNIT_PIXEL, 0, 1}, 5000, kRepAutomaticUnitPrefix, 0, 5000, 0},
        {KPXUNIT{KPX_UNIT_METRE, -3, 2}, 5000, kRepAutomaticUnitPrefix, 0, 5000, -3},
    };
    for (const auto& k : cases) {
        KPXUNIT unit = k.unit;
        double value = k.value;
        EXPECT_EQ(CZylFrameScale::NormaliseUnitPrefix(&unit, &value, k.target), k.result) << k.value;
        EXPECT_DOUBLE_EQ(value, k.expected) << k.value;
        EXPECT_EQ(unit.exponent, k.exponent) << k.value;
    }
}

TEST(FrameScale, FailuresRaiseTheirLocations) {
    const RepFrameCalibration none;
    const RepFrameCalibration c = calibrated(1000, 800, 0.1);
    const CZylFrameScale empty(none, 0, RECT{0, 0, 500, 400}, kConverter);
    const CZylFrameScale scale(c, 0, RECT{0, 0, 500, 400}, kConverter);
    const CZylFrameScale flat(c, 0, RECT{0, 0, 0, 400}, kConverter);
    CString shown;
    RECT rect{};
    double value = 0;
    WORD w = 0;
    EXPECT_EQ(raised([&] { empty.FormatMagnification(shown, 0, FALSE, FALSE); }), 5060181);
    EXPECT_EQ(raised([&] { empty.GetMagnification(&value, nullptr, nullptr); }), 5060161);
    EXPECT_EQ(raised([&] { empty.GetImageRectForMagnification(5, POINT{}, &rect); }), 5060222);
    EXPECT_EQ(raised([&] { scale.GetImageRectForMagnification(5, POINT{}, nullptr); }), 5060221);
    EXPECT_EQ(raised([&] { empty.UpdateScaleTexts(0, 5, POINT{}, &value, nullptr, nullptr); }), 5060201);
    EXPECT_EQ(raised([&] { empty.FormatXScaleText(shown, RECT{0, 0, 10, 1}, 0); }), 5060262);
    EXPECT_EQ(raised([&] { empty.FormatYScaleText(shown, RECT{0, 0, 1, 10}, 0); }), 5060462);
    EXPECT_EQ(raised([&] { flat.MeasureScaleBar(RECT{0, 0, 10, 1}, FALSE, &value, nullptr, nullptr); }), 5060242);
    EXPECT_EQ(raised([&] { scale.MeasureScaleBar(RECT{5, 0, 5, 1}, FALSE, &value, nullptr, nullptr); }), 5060243);
    EXPECT_EQ(raised([&] { scale.MeasureScaleBar(RECT{9, 0, 5, 1}, FALSE, &value, nullptr, nullptr); }), 5060243);
    EXPECT_EQ(raised([&] { scale.ComputeMagnification(RECT{500, 0, 0, 400}, &value, nullptr, nullptr); }), 5060163);
    EXPECT_EQ(raised([&] { c.GetCalibration(&w, &w, &value, &value, nullptr, nullptr, &value); }), 5060361);
    // Magnifications that are none show the placeholder.
    for (double none : {-5.0, std::nan(""), HUGE_VAL}) {
        scale.FormatMagnification(shown, none, FALSE, TRUE);
        EXPECT_EQ(text(shown), "#:#") << none;
    }
    // A given magnification needs no calibration unless it is checked.
    EXPECT_EQ(raised([&] { empty.FormatMagnification(shown, 500, FALSE, TRUE); }), std::nullopt);
    EXPECT_EQ(text(shown), "500 : 1");
    EXPECT_EQ(raised([&] { empty.FormatMagnification(shown, 500, TRUE, TRUE); }), 5060161);
}

TEST(FrameScale, NoRealExtentLeavesTheMagnificationAlone) {
    // A calibration in pixels has no real extent: no magnification, the placeholder text.
    RepFrameCalibration c;
    c.SetCalibration(100, 100, 1, 1, KPXUNIT{KPX_UNIT_PIXEL, 0, 1}, KPXUNIT{KPX_UNIT_PIXEL, 0, 1}, 0);
    const CZylFrameScale scale(c, 0, RECT{0, 0, 500, 400}, kConverter);
    double magnification = 7;
    EXPECT_EQ(scale.ComputeMagnification(RECT{0, 0, 500, 400}, &magnification, nullptr, nullptr), 0);
    EXPECT_EQ(magnification, 7);
    CString shown;
    scale.FormatMagnification(shown, 0, TRUE, TRUE);
    EXPECT_EQ(text(shown), "#:#");
}

TEST(FrameScale, BarsAndTextsAroundThePictureByRotation) {
    const RECT picture{100, 100, 400, 310};  // 300 x 210
    const struct {
        int rotation;
        bool xBar;
        RECT bar;
    } layouts[] = {
        {0, true, {290, 315, 390, 335}},    {900, true, {75, 230, 95, 300}},
        {1800, true, {110, 75, 210, 95}},   {2700, true, {405, 110, 425, 180}},
        {0, false, {405, 230, 425, 300}},   {900, false, {110, 315, 210, 335}},
        {1800, false, {75, 110, 95, 180}},  {2700, false, {290, 75, 390, 95}},
        {450, true, {290, 315, 390, 335}},  // any other rotation lays out as 0
    };
    for (const auto& k : layouts) {
        SCOPED_TRACE(std::to_string(k.rotation) + (k.xBar ? " X" : " Y"));
        RECT bar{}, r = picture;
        (k.xBar ? CZylFrameScale::PlaceXScaleBar : CZylFrameScale::PlaceYScaleBar)(&bar, &r, TRUE, 20, 10, 5, k.rotation);
        EXPECT_TRUE(EqualRect(&bar, &k.bar)) << bar.left << " " << bar.top << " " << bar.right << " " << bar.bottom;
        EXPECT_TRUE(EqualRect(&r, &picture));
        // Not initial: the bar keeps its size and follows the picture.
        RECT moved = bar, shifted = picture;
        OffsetRect(&shifted, 7, 9);
        (k.xBar ? CZylFrameScale::PlaceXScaleBar : CZylFrameScale::PlaceYScaleBar)(&moved, &shifted, FALSE, 20, 10, 5,
                                                                                  k.rotation);
        EXPECT_EQ(moved.right - moved.left, bar.right - bar.left);
        EXPECT_EQ(moved.bottom - moved.top, bar.bottom - bar.top);
        const bool alongX = (k.xBar == (k.rotation == 0 || k.rotation == 1800 || k.rotation == 450));
        EXPECT_EQ(moved.left - bar.left, alongX ? 7 : 0);
        EXPECT_EQ(moved.top - bar.top, alongX ? 0 : 9);
    }

    // A picture narrower than half the thickness moves right by it and the
    // bar goes beside it there; a bar of no extent is 1 wide.
    RECT tiny{100, 100, 100, 200}, bar{};
    CZylFrameScale::PlaceXScaleBar(&bar, &tiny, TRUE, 20, 0, 5, 0);
    EXPECT_EQ(tiny.left, 120);
    EXPECT_EQ(bar.left, 120);
    EXPECT_EQ(bar.right - bar.left, 1);
    EXPECT_EQ(bar.top, 205);

    const RECT b{200, 300, 300, 320};
    const struct {
        int rotation;
        POINT topLeft;
    } texts[] = {{0, {200 + 3, 320 + 4}}, {900, {200 - 50 - 4, 300 + 3}}, {1800, {300 - 50 - 3, 300 - 10 - 4}},
                 {2700, {300 + 4, 320 - 10 - 3}}};
    for (const auto& k : texts) {
        RECT t{0, 0, 50, 10};
        CZylFrameScale::PlaceTextAtBar(&t, b, 3, 4, k.rotation);
        EXPECT_EQ(t.left, k.topLeft.x) << k.rotation;
        EXPECT_EQ(t.top, k.topLeft.y) << k.rotation;
        EXPECT_EQ(t.right - t.left, 50);
        EXPECT_EQ(t.bottom - t.top, 10);
    }
}

TEST(FrameScale, PartsResizeAlongOneAxis) {
    const RECT part{10, 20, 110, 40};
    const struct {
        bool width;
        LONG size;
        BOOL keep;
        RECT result;
    } cases[] = {
        {true, 50, TRUE, {10, 20, 60, 40}},   {true, 50, FALSE, {60, 20, 110, 40}},
        {true, 0, TRUE, {10, 20, 11, 40}},    {true, 150, FALSE, {-40, 20, 110, 40}},
        {false, 5, TRUE, {10, 35, 110, 40}},  {false, 5, FALSE, {10, 20, 110, 25}},
        {false, -3, FALSE, {10, 20, 110, 21}},
    };
    for (const auto& k : cases) {
        const RECT r = k.width ? CZylFrameScale::SetPartWidth(part, k.size, k.keep)
                               : CZylFrameScale::SetPartHeight(part, k.size, k.keep);
        EXPECT_TRUE(EqualRect(&r, &k.result)) << k.size << " " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    // A flat part becomes one unit high.
    const RECT flat = CZylFrameScale::SetPartWidth(RECT{0, 5, 10, 5}, 20, TRUE);
    EXPECT_EQ(flat.bottom - flat.top, 1);
}
