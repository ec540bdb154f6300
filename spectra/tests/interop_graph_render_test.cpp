// The graph renderer read back from its enhanced metafiles by a Python
// reader of the records (emf_records.py): tick marks at their places and
// lengths, the numbers' forms, crowded numbers of logarithmic y axes, the curve's points, factor steps, the zero
// line, labels, arrows, overlay colours, model, guide and marker lines, and
// long curves drawn in one piece or in pieces.
#include "spectra_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "commands.h"
#include "files.h"
#include "module.h"
#include "renderer.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/system_facts.h"

namespace {

struct Point {
    double x = 0, y = 0;
};

// One drawing record in plot coordinates.
struct Record {
    std::string kind;  // polyline, polygon, text
    std::string pen;   // RRGGBB (polylines, polygons); the colour of texts
    int style = 0;     // pen style; the escapement of texts
    std::string brush;
    std::vector<Point> points;
    double height = 0, width = 0;  // texts
    Point at;                      // a text's baseline start
    std::string text;
};

class GraphRender : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
        activate(1);
    }
    void TearDown() override {
        sysSetWinNTAnswer(TRUE);
        SpectraFixture::TearDown();
    }

    // Slot 1 with values from x start in steps, its whole range displayed,
    // y from `low` to `high`, the tick steps given.
    tagSPCSLOT& spectrum(const std::vector<double>& values, double xStart, double xStep, double low, double high,
                         double xTick, double yTick, WORD logMode = 0, WORD number = 1) {
        fill(number, values, xStart, xStep);
        tagSPCSLOT& s = slot(number);
        s.first = 0;
        s.last = static_cast<LONG>(values.size()) - 1;
        s.count = static_cast<DWORD>(values.size());
        s.yMinimum = low;
        s.yMaximum = high;
        s.yFloor = low > 0 ? low : 1e-3;
        s.xTick = xTick;
        s.yTick = yTick;
        s.logMode = logMode;
        return s;
    }

    // The slot drawn as an enhanced metafile (metafile layout) of the given
    // device size, read back record by record.
    std::vector<Record> render(WORD number = 1, int width = 12000, int height = 12000, DWORD interactive = 1) {
        // The frame in 0.01 mm at 96 dots per inch gives the device size back exactly.
        const RECT frame{0, 0, width * 2540 / 96, height * 2540 / 96};
        const RECT area{0, 0, width, height};
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "Spectra\0");
        EXPECT_TRUE(vurDrawSpectrum(number, dc, &area, 1, 1, interactive, 0, 0));
        HENHMETAFILE metafile = CloseEnhMetaFile(dc);
        std::string bytes(GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
        GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), reinterpret_cast<LPBYTE>(bytes.data()));
        DeleteEnhMetaFile(metafile);
        const std::string file = path("graph.emf");
        write(file, bytes);
        const auto reader = orvtest::sourceDir() / "spectra" / "tests" / "emf_records.py";
        const auto result = orvtest::runTool(orvtest::kPython, {reader.string(), file});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return parse(result.out);
    }

    static std::vector<Record> parse(const std::string& out) {
        std::vector<Record> records;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            Record r;
            in >> r.kind;
            size_t count = 0;
            if (r.kind == "polyline") {
                in >> r.pen >> r.style >> count;
            } else if (r.kind == "polygon") {
                in >> r.pen >> r.brush >> count;
            } else if (r.kind == "text") {
                in >> r.pen >> r.style >> r.height >> r.at.x >> r.at.y >> r.width;
                std::getline(in, r.text);
                if (!r.text.empty()) r.text.erase(0, 1);  // the separating blank
            }
            for (size_t i = 0; i < count; ++i) {
                Point p;
                in >> p.x >> p.y;
                r.points.push_back(p);
            }
            records.push_back(r);
        }
        return records;
    }

    static std::vector<Record> polylines(const std::vector<Record>& all, const std::string& pen, int style = 0) {
        std::vector<Record> found;
        for (const Record& r : all)
            if (r.kind == "polyline" && r.pen == pen && r.style == style) found.push_back(r);
        return found;
    }

    // Texts (blanks around them trimmed) in drawing order.
    static std::vector<Record> texts(const std::vector<Record>& all) {
        std::vector<Record> found;
        for (Record r : all) {
            if (r.kind != "text") continue;
            r.text.erase(0, r.text.find_first_not_of(' '));
            found.push_back(r);
        }
        return found;
    }

    // A number of the x axis (below the plot) or of the y axis (left of it).
    static std::optional<Record> xNumber(const std::vector<Record>& all, const std::string& wanted) {
        for (const Record& r : texts(all))
            if (r.text == wanted && r.at.y < -200) return r;
        return std::nullopt;
    }
    static std::optional<Record> yNumber(const std::vector<Record>& all, const std::string& wanted) {
        for (const Record& r : texts(all))
            if (r.text == wanted && r.at.x < -200) return r;
        return std::nullopt;
    }

    // Vertical tick marks rising from the bottom edge: their x and length.
    static std::vector<std::pair<double, double>> bottomTicks(const std::vector<Record>& all) {
        std::vector<std::pair<double, double>> ticks;
        for (const Record& r : polylines(all, "000000"))
            if (r.points.size() == 2 && std::fabs(r.points[0].x - r.points[1].x) < 1 && std::fabs(r.points[0].y) < 2 &&
                r.points[1].y > 50 && r.points[1].y < 400)
                ticks.push_back({r.points[0].x, r.points[1].y - r.points[0].y});
        std::sort(ticks.begin(), ticks.end());
        return ticks;
    }

    // Horizontal tick marks going in from the left (or right) edge: their y and length.
    static std::vector<std::pair<double, double>> sideTicks(const std::vector<Record>& all, bool right) {
        std::vector<std::pair<double, double>> ticks;
        const double edge = right ? 10000 : 0;
        for (const Record& r : polylines(all, "000000")) {
            if (r.points.size() != 2 || std::fabs(r.points[0].y - r.points[1].y) > 1) continue;
            if (std::fabs(r.points[0].x - edge) > 2) continue;
            const double length = std::fabs(r.points[1].x - r.points[0].x);
            if (length > 50 && length < 400) ticks.push_back({r.points[0].y, length});
        }
        std::sort(ticks.begin(), ticks.end());
        return ticks;
    }
};

constexpr double kNear = 2.5;  // logical units: device rounding both ways

TEST_F(GraphRender, LinearXTicksStartOnTheStepAboveTheFirstValue) {
    struct Case {
        double xStart;
        size_t channels;
        double step;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {123, 1878, 500, {130, 630, 1130, 1630}},
        {-37, 100, 20, {-30, -10, 10, 30, 50}},
        {0, 11, 2, {0, 2, 4, 6, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xStart);
        spectrum(std::vector<double>(c.channels, 1.0), c.xStart, 1, 0, 2, c.step, 1);
        const auto records = render();
        const auto ticks = bottomTicks(records);
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            const double x = std::round((c.ticks[i] - c.xStart) * 10000 / (c.channels - 1.0));
            EXPECT_NEAR(ticks[i].first, x, kNear);
            EXPECT_NEAR(ticks[i].second, 200, kNear);
            char number[32];
            std::snprintf(number, sizeof number, "%1.1lf", c.ticks[i]);
            const auto t = xNumber(records, number);
            ASSERT_TRUE(t) << number;
            EXPECT_NEAR(t->at.x + t->width / 2, x, 30) << "centred on its tick";
        }
    }
}

TEST_F(GraphRender, LogarithmicXTicks) {
    // From 2 to 500: decades 10 and 100 with numbers, the values between with short ticks.
    spectrum(std::vector<double>(499, 1.0), 2, 1, 0, 2, 100, 1, SPCLOG_X);
    auto records = render();
    auto ticks = bottomTicks(records);
    auto at = [](double v, double low, double high) { return std::round(std::log10(v / low) * 10000 / std::log10(high / low)); };
    std::vector<double> decades, shorts;
    for (const auto& [x, length] : ticks) (std::fabs(length - 266) < kNear ? decades : shorts).push_back(x);
    ASSERT_EQ(decades.size(), 2u);
    EXPECT_NEAR(decades[0], at(10, 2, 500), kNear);
    EXPECT_NEAR(decades[1], at(100, 2, 500), kNear);
    EXPECT_EQ(shorts.size(), 8u + 8u + 4u) << "2..9, 20..90, 200..500";
    EXPECT_TRUE(xNumber(records, "10.0"));
    EXPECT_TRUE(xNumber(records, "100.0"));
    EXPECT_FALSE(xNumber(records, "1.0")) << "1 lies before the axis";

    // From 0.5 to 5 (one decade boundary): ticks every 0.1 counted from 0.1, every tenth long with a number.
    spectrum(std::vector<double>(10, 1.0), 0.5, 0.5, 0, 2, 1, 1, SPCLOG_X);
    records = render();
    ticks = bottomTicks(records);
    decades.clear();
    shorts.clear();
    for (const auto& [x, length] : ticks) (std::fabs(length - 266) < kNear ? decades : shorts).push_back(x);
    const std::vector<double> majors = {1.1, 2.1, 3.1, 4.1};
    ASSERT_EQ(decades.size(), majors.size());
    for (size_t i = 0; i < majors.size(); ++i) {
        EXPECT_NEAR(decades[i], at(majors[i], 0.5, 5), kNear);
        char number[16];
        std::snprintf(number, sizeof number, "%1.1lf", majors[i]);
        EXPECT_TRUE(xNumber(records, number)) << number;
    }
    EXPECT_EQ(shorts.size(), 46u - 4u) << "0.5 to 5.0 in steps of 0.1";
    for (const auto& [x, length] : ticks) EXPECT_TRUE(std::fabs(length - 133) < kNear || std::fabs(length - 266) < kNear);
}

TEST_F(GraphRender, LogarithmicYTicksAndNumberStep) {
    spectrum(std::vector<double>(50, 10.0), 0, 1, 1, 10000, 1, 1000, SPCLOG_Y);
    auto records = render();
    const auto left = sideTicks(records, false), right = sideTicks(records, true);
    std::vector<double> longLeft, longRight;
    for (const auto& [y, length] : left)
        if (std::fabs(length - 266) < kNear) longLeft.push_back(y);
    for (const auto& [y, length] : right)
        if (std::fabs(length - 200) < kNear) longRight.push_back(y);
    const std::vector<double> decades = {0, 2500, 5000, 7500};  // 1, 10, 100, 1000 over four decades
    ASSERT_EQ(longLeft.size(), decades.size());
    ASSERT_EQ(longRight.size(), decades.size()) << "decade ticks of 200 on the right";
    for (size_t i = 0; i < decades.size(); ++i) {
        EXPECT_NEAR(longLeft[i], decades[i], kNear);
        EXPECT_NEAR(longRight[i], decades[i], kNear);
    }
    EXPECT_EQ(left.size(), 4u * 9u) << "k = 1..9 in each of the four decades";
    for (const char* number : {"1.0", "10.0", "100.0", "1000.0"}) EXPECT_TRUE(yNumber(records, number)) << number;

    // Twelve decades on a graph 120 pixels high: the numbers every third decade.
    spectrum(std::vector<double>(50, 10.0), 0, 1, 1, 1e12, 1, 1e11, SPCLOG_Y);
    records = render(1, 12000, 120);
    EXPECT_DOUBLE_EQ(vurGraphState().logYNumberStep, 1000);
    int mantissas = 0;
    for (const Record& r : texts(records)) mantissas += r.text.size() > 3 && r.text.substr(r.text.size() - 3) == "*10";
    EXPECT_EQ(mantissas, 5) << "1, 1e3, 1e6, 1e9, 1e12";
    EXPECT_EQ(sideTicks(records, false).size(), 5u) << "only the numbered decades get ticks";
}

TEST_F(GraphRender, CrowdedLogYNumbersMoveToFiveTimesTheStep) {
    // From 1 to 9, under two decades: fine ticks every 0.1 counted from 0.1,
    // every tenth long with a number: 1.1, 2.1, ... 8.1.
    spectrum(std::vector<double>(50, 5.0), 0, 1, 1, 9, 1, 1, SPCLOG_Y);
    const std::vector<std::string> numbers = {"1.1", "2.1", "3.1", "4.1", "5.1", "6.1", "7.1", "8.1"};
    auto longTicks = [](const std::vector<Record>& records) {
        int count = 0;
        for (const auto& [y, length] : sideTicks(records, false)) count += std::fabs(length - 266) < kNear;
        return count;
    };
    struct Case {
        const char* what;
        int height;
        DWORD interactive;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"room for every number", 12000, 1, numbers},
        // 280 pixels high: from 5.1 up the next number would lie under 20
        // pixels away; 5.1, the fiftieth fine tick, keeps its number.
        {"crowded", 280, 1, {"1.1", "2.1", "3.1", "4.1", "5.1"}},
        {"crowded but not interactive", 280, 0, numbers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto records = render(1, 12000, c.height, c.interactive);
        for (const std::string& number : numbers) {
            const bool wanted = std::find(c.shown.begin(), c.shown.end(), number) != c.shown.end();
            EXPECT_EQ(yNumber(records, number).has_value(), wanted) << number;
        }
        EXPECT_EQ(longTicks(records), 8) << "the ticks stay";
    }
}

TEST_F(GraphRender, YNumberForms) {
    // Below a million: one decimal, right-aligned 200 left of the plot.
    spectrum(std::vector<double>(20, 50.0), 0, 1, 0, 100, 5, 20);
    auto records = render();
    for (const char* number : {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}) {
        const auto t = yNumber(records, number);
        ASSERT_TRUE(t) << number;
        EXPECT_NEAR(t->at.x + t->width, -200, 30) << number;
    }
    const auto forty = yNumber(records, "40.0");
    ASSERT_TRUE(forty);
    EXPECT_NEAR(forty->at.y + forty->height / 2, 4000, forty->height) << "centred on its tick";

    // Two million: the mantissa followed by *10 and the exponent raised.
    spectrum(std::vector<double>(20, 5e5), 0, 1, 0, 2e6, 5, 5e5);
    records = render();
    const auto mantissa = yNumber(records, "2.0*10");
    ASSERT_TRUE(mantissa);
    const auto all = texts(records);
    const auto next = std::find_if(all.begin(), all.end(), [&](const Record& r) {
        return r.text == "2.0*10" && std::fabs(r.at.y - mantissa->at.y) < 1;
    });
    ASSERT_NE(next + 1, all.end());
    const Record& exponent = *(next + 1);
    EXPECT_EQ(exponent.text, "6");
    EXPECT_NEAR(exponent.at.x, mantissa->at.x + mantissa->width, 30) << "right after the mantissa";
    EXPECT_NEAR(exponent.at.x + exponent.width, -200, 30);
    EXPECT_GT(exponent.at.y, mantissa->at.y + mantissa->height / 4) << "raised by half a character";
    EXPECT_TRUE(yNumber(records, "0.0")) << "zero keeps its plain form";
}

TEST_F(GraphRender, CurvePointsAndZeroLine) {
    std::vector<double> values;
    for (int i = 0; i <= 10; ++i) values.push_back(i * 10.0 - 50);
    spectrum(values, 0, 1, -50, 50, 2, 25);
    const auto records = render();
    const auto curves = polylines(records, "FF0000");
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].points.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(curves[0].points[i].x, i * 1000.0, kNear);
        EXPECT_NEAR(curves[0].points[i].y, (values[i] + 50) * 100, kNear);
    }
    bool zero = false;
    for (const Record& r : polylines(records, "000000"))
        zero |= r.points.size() == 2 && std::fabs(r.points[0].x) < kNear && std::fabs(r.points[1].x - 10000) < kNear &&
                std::fabs(r.points[0].y - 5000) < kNear && std::fabs(r.points[1].y - 5000) < kNear;
    EXPECT_TRUE(zero) << "the zero line across the plot";

    spectrum(std::vector<double>(11, 20.0), 0, 1, 0, 50, 2, 10);
    for (const Record& r : polylines(render(), "000000"))
        EXPECT_FALSE(r.points.size() == 2 && std::fabs(r.points[1].x - r.points[0].x - 10000) < kNear &&
                     std::fabs(r.points[0].y) > kNear && std::fabs(r.points[0].y - 10000) > kNear)
            << "no zero line when the axis starts at 0";
}

TEST_F(GraphRender, OverlaysInTheirColours) {
    for (WORD n = 2; n <= 8; ++n) spectrum(std::vector<double>(40, n * 1.0), 0, 1, 0, 10, 5, 2, 0, n);
    tagSPCSLOT& s = spectrum(std::vector<double>(40, 1.0), 0, 1, 0, 10, 5, 2);
    for (int i = 0; i < 7; ++i) {
        s.overlays[i].slotIndex = i + 1;
        s.overlays[i].colour = static_cast<WORD>(i);
    }
    const auto records = render();
    const char* colours[7] = {"00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "000080", "008000"};
    for (int i = 0; i < 7; ++i) {
        const auto lines = polylines(records, colours[i]);
        ASSERT_EQ(lines.size(), 1u) << colours[i];
        EXPECT_EQ(lines[0].points.size(), 40u);
        EXPECT_NEAR(lines[0].points[10].y, (i + 2) * 1000.0, kNear) << "slot " << i + 2 << " against the main y axis";
    }
}

TEST_F(GraphRender, OverlaySharingFewerThanThreeChannelsIsLeftOut) {
    spectrum(std::vector<double>(10, 3.0), 0, 1, 0, 10, 5, 2, 0, 2);
    tagSPCSLOT& s = spectrum(std::vector<double>(40, 1.0), 0, 1, 0, 10, 5, 2);
    s.overlays[0].slotIndex = 1;
    s.overlays[0].xOffset = 38;  // the overlay's channels 0..1 under the main channels 38..39
    EXPECT_TRUE(polylines(render(), "00FF00").empty());
    s.overlays[0].xOffset = 37;  // three channels
    EXPECT_EQ(polylines(render(), "00FF00").size(), 1u);
}

TEST_F(GraphRender, ModelWorkGuideAndMarkerLines) {
    spectrum(std::vector<double>(21, 5.0), 0, 1, 0, 100, 5, 20);
    const DWORD on = 1;
    ASSERT_TRUE(vurSetProp(0, SPCPROP_DRAWTOOLS, &on));
    EXPECT_EQ(vurSetBackground(1, 3, 4.0, 10.0, 1, 0), 0u);  // linear 4 x + 10
    EXPECT_EQ(vurSetMarker(2, 15, 0), 0u);
    vurSetMarker(7, 3, 0);  // ignored
    tagSPCGUIDELINES guide{};
    guide.lineA[0] = 1000, guide.lineA[1] = 2000, guide.lineA[2] = 3000, guide.lineA[3] = 4000;
    guide.pointA[0] = 5000, guide.pointA[1] = 6000, guide.pointB[0] = 7000, guide.pointB[1] = 8000;
    guide.kind = 1 | 4;
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    guide.pen = blue;
    vurSetGuideLines(&guide);
    const auto records = render();
    vurSetGuideLines(nullptr);
    DeleteObject(blue);
    bool model = false;
    for (const Record& r : polylines(records, "000000")) {
        if (r.points.size() != 21) continue;
        model = true;
        for (size_t i = 0; i < 21; ++i) EXPECT_NEAR(r.points[i].y, (4.0 * i + 10) * 100, kNear);
    }
    EXPECT_TRUE(model) << "the background curve over the displayed channels";
    int markerLines = 0;
    for (const Record& r : polylines(records, "000000"))
        markerLines += r.points.size() == 2 && std::fabs(r.points[0].x - 7500) < kNear &&
                       std::fabs(r.points[1].x - 7500) < kNear && std::fabs(r.points[1].y - r.points[0].y) > 9990;
    EXPECT_EQ(markerLines, 1) << "marker line 2 at channel 15";
    const auto guides = polylines(records, "0000FF");
    ASSERT_EQ(guides.size(), 2u) << "segment 1 and segment 3";
    EXPECT_NEAR(guides[0].points[0].x, 1000, kNear);
    EXPECT_NEAR(guides[0].points[1].y, 4000, kNear);
    EXPECT_NEAR(guides[1].points[1].x, 7000, kNear);
}

TEST_F(GraphRender, FactorStepsWithTheirFactor) {
    std::vector<double> values(40, 10.0);
    // From channel 30 on a fifth of the value times five: the same height.
    std::fill(values.begin() + 30, values.end(), 2.0);
    tagSPCSLOT& s = spectrum(values, 0, 1, 0, 40, 5, 10);
    s.markers = {{20, 20.0, 2.0, 0, 0}, {30, 30.0, 5.0, 0, 0}};
    const auto records = render();
    const double x20 = std::round(20 * 10000 / 39.0);
    const auto solid = polylines(records, "FF0000");
    ASSERT_EQ(solid.size(), 3u) << "up to the step, the step, the rest";
    EXPECT_EQ(solid[0].points.size(), 20u);
    ASSERT_EQ(solid[1].points.size(), 2u);
    EXPECT_NEAR(solid[1].points[1].x, x20, kNear);
    EXPECT_NEAR(solid[1].points[1].y, 2500, kNear) << "the step point: the value with the factor before";
    EXPECT_EQ(solid[2].points.size(), 20u);
    EXPECT_NEAR(solid[2].points[0].y, 5000, kNear) << "twice the value from the marker on";
    EXPECT_EQ(s.markers[0].logicalX, static_cast<LONG>(x20) + 2000) << "kept in the marker (metafile layout)";
    const auto dotted = polylines(records, "FF0000", PS_DOT);
    ASSERT_EQ(dotted.size(), 1u) << "the second marker's step does not change y";
    EXPECT_NEAR(dotted[0].points[0].y, 2500, kNear);
    EXPECT_NEAR(dotted[0].points[1].y, 5000, kNear);
    std::vector<Record> factors;
    for (const Record& r : texts(records))
        if (r.pen == "0000FF") factors.push_back(r);
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(factors[0].text, "2 x");
    EXPECT_NEAR(factors[0].at.x + factors[0].width / 2, x20, 30) << "centred on the step";
    EXPECT_NEAR(factors[0].at.y, 3750, factors[0].height) << "between the two y values";
}

TEST_F(GraphRender, LabelsWithLinesAndArrows) {
    tagSPCSLOT& s = spectrum(std::vector<double>(21, 50.0), 0, 1, 0, 100, 5, 20);
    auto label = [](const char* text, WORD flags, LONG anchor, LONG x, LONG y) {
        tagSPCLABEL l{};
        l.flags = flags;
        l.anchor = anchor;
        if (flags & SPCLABEL_ABSOLUTE) {
            l.absoluteX = x;
            l.absoluteY = y;
        } else {
            l.xOffset = x;
            l.yPosition = y;
        }
        std::snprintf(l.text, sizeof l.text, "%s", text);
        return l;
    };
    s.labels = {label("Anchor", 0, 10, 200, 1000),
                label("Absolute", SPCLABEL_ABSOLUTE, 0, 3000, 8000),
                label("Hidden", SPCLABEL_HIDDEN, 10, 0, 1000),
                label("Line", SPCLABEL_LINE | SPCLABEL_CENTRED, 4, 0, 2000),
                label("Arrow", SPCLABEL_ARROW | SPCLABEL_CENTRED, 16, 0, -2000)};
    auto records = render();
    const auto find = [&](const std::string& wanted) -> std::optional<Record> {
        for (const Record& r : texts(records))
            if (r.text == wanted) return r;
        return std::nullopt;
    };
    const auto anchored = find("Anchor");
    ASSERT_TRUE(anchored);
    EXPECT_NEAR(anchored->at.x, 5200, kNear) << "the anchor's x and the offset";
    EXPECT_LT(anchored->at.y, 6000) << "the text hangs from 1000 above the curve";
    EXPECT_GT(anchored->at.y, 6000 - anchored->height);
    EXPECT_NEAR(s.labels[0].textRect.left, 5200, 1);
    EXPECT_EQ(s.labels[0].textRect.top, 6000) << "the measured rectangle kept in the record";
    const auto absolute = find("Absolute");
    ASSERT_TRUE(absolute);
    EXPECT_NEAR(absolute->at.x, 3000, kNear);
    EXPECT_FALSE(find("Hidden"));

    const auto line = find("Line");
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->at.x + line->width / 2, 2000, 30) << "centred";
    bool toText = false;
    for (const Record& r : polylines(records, "000000"))
        toText |= r.points.size() == 2 && std::fabs(r.points[0].x - 2000) < kNear &&
                  std::fabs(r.points[0].y - 5000) < kNear && std::fabs(r.points[1].x - 2000) < 30 &&
                  r.points[1].y < 7000 && r.points[1].y > 7000 - 2 * line->height;
    EXPECT_TRUE(toText) << "from the curve to the middle of the text's bottom edge";

    std::vector<Record> arrows;
    for (const Record& r : records)
        if (r.kind == "polygon" && r.brush == "808080") arrows.push_back(r);
    ASSERT_EQ(arrows.size(), 1u) << "filled grey";
    ASSERT_GE(arrows[0].points.size(), 8u);
    const auto outline = polylines(records, "808080");
    ASSERT_EQ(outline.size(), 1u) << "outlined grey";
    EXPECT_EQ(outline[0].points.size(), 9u) << "8 points, closed";
    EXPECT_NEAR(arrows[0].points[4].x, 8000, kNear) << "the tip on the curve";
    EXPECT_NEAR(arrows[0].points[4].y, 5000, kNear);
    EXPECT_NEAR(arrows[0].points[0].y, 3000 + 20 * 2000 / 150.0, kNear) << "from the text's top edge";
    EXPECT_NEAR(arrows[0].points[1].x, 8000 + 5 * 10000 / 1500.0, kNear) << "half-widths of 5 scaled by 10000/1500";

    // Zoomed to channels 0..9: the anchored labels beyond the view are left out.
    s.last = 9;
    s.count = 10;
    records = render();
    EXPECT_FALSE(find("Anchor"));
    EXPECT_FALSE(find("Arrow"));
    EXPECT_TRUE(find("Line"));
    EXPECT_TRUE(find("Absolute"));
}

TEST_F(GraphRender, WindowsMetafileExportTurnsTheYTitleUpwards) {
    std::vector<double> values(50, 10.0);
    ASSERT_TRUE(vurSetSpectrum(1, 0, 0, 1, 50, "Title", "eV", "counts", "Energy", "Intensity", values.data()));
    const auto title = [](const std::vector<Record>& records) -> std::optional<Record> {
        for (const Record& r : records)
            if (r.kind == "text" && r.text == "Intensity") return r;
        return std::nullopt;
    };
    const auto drawn = title(render());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->style, -900) << "downwards (2700) in the graph's own metafiles";
    EXPECT_NEAR(drawn->at.x, -1900, drawn->height) << "about 1900 left of the plot";

    const std::string wmf = path("graph.wmf"), svg = path("graph.svg");
    ASSERT_TRUE(save(vurExportWmf, wmf, 1));
    const auto converted = orvtest::runTool("wmf2svg", {"-o", svg, wmf});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    // The text element of the title and the angle it is turned by.
    const auto read = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import math, re, sys\nimport xml.etree.ElementTree as ET\n"
         "for e in ET.parse(sys.argv[1]).iter():\n"
         "    if e.tag.endswith('text') and ''.join(e.itertext()).strip() == 'Intensity':\n"
         "        a, b = map(float, re.search(r'matrix\\(\\s*(\\S+)\\s+(\\S+)', e.get('transform')).groups())\n"
         "        print(math.degrees(math.atan2(b, a)))\n",
         svg});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    ASSERT_FALSE(read.out.empty()) << "the y title in the SVG";
    const double angle = std::fmod(std::strtod(read.out.c_str(), nullptr) + 360, 360);
    EXPECT_NEAR(angle, 270, 0.5) << "upwards: turned a quarter counter-clockwise on the page (" << read.out << ")";
}

TEST_F(GraphRender, LongCurvesInOnePieceOrInPieces) {
    std::vector<double> values(20000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 100);
    spectrum(values, 0, 1, 0, 100, 5000, 20);
    auto curves = polylines(render(), "FF0000");
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points.size(), 20000u);

    // The module takes the system's answer at its start.
    sysSetWinNTAnswer(FALSE);
    vurModuleExit();
    start();
    activate(1);
    spectrum(values, 0, 1, 0, 100, 5000, 20);
    curves = polylines(render(), "FF0000");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].points.size(), 14336u);
    EXPECT_EQ(curves[1].points.size(), 20000u - 14335u) << "each piece starts at the last point of the one before";
    EXPECT_NEAR(curves[1].points[0].x, curves[0].points.back().x, 0.1);
    EXPECT_NEAR(curves[1].points[0].y, curves[0].points.back().y, 0.1);
}

}  // namespace
