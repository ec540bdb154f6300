// The graph's axes: tick marks on the four edges of the plot, numbers
// along the bottom and left edges (plain or with a raised exponent),
// units, axis titles and the title in the margins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "graph_paint.h"
#include "graph_steps.h"
#include "helpers.h"
#include "renderer.h"
#include "slots.h"
#include "zylmath/zylmath.h"

namespace spectra_renderer {

namespace {

constexpr double kZero = 2.220446049250313e-16;
// No axis gets more ticks than this (a damaged step cannot stall a drawing).
constexpr int kMostTicks = 100000;
// Numbers of a logarithmic y axis on the screen stand at least this many
// device pixels apart.
constexpr int kNumberSpacing = 20;

std::string formatted(const char* format, double v) {
    char t[128];
    std::snprintf(t, sizeof t, format, v);
    return t;
}

std::string withDecimals(const char* pattern, int decimals, double v) {
    char format[32];
    std::snprintf(format, sizeof format, pattern, decimals);
    return formatted(format, v);
}

// The ends of a displayed axis: lowest and highest value.
struct Ends {
    double low = 0;
    double high = 0;
};

// One tick mark pair: from the low edge inwards and from the high edge
// inwards, at logical x (vertical marks) or y (horizontal marks).
void xTickMarks(HDC dc, LONG x, LONG bottom, LONG top) {
    const POINT o = vurGraphState().offset;
    line(dc, o.x + x, o.y, o.x + x, o.y + bottom);
    line(dc, o.x + x, o.y + 10000, o.x + x, o.y + 10000 - top);
}

void yTickMarks(HDC dc, LONG y, LONG left, LONG right) {
    const POINT o = vurGraphState().offset;
    line(dc, o.x, o.y + y, o.x + left, o.y + y);
    line(dc, o.x + 10000, o.y + y, o.x + 10000 - right, o.y + y);
}

void xNumber(HDC dc, LONG x, double v) {
    const POINT o = vurGraphState().offset;
    drawText(dc, SPCFONT_AXIS, o.x + x, o.y - 200, TA_CENTER | TA_TOP, formatted("%1.1lf", v));
}

// One of the fine ticks of a logarithmic axis spanning less than two
// decades: its value, its place in the count from the start, and the step
// between numbered ticks (every tenth).
struct FineTick {
    double value;
    int count;
    double numberStep;
    bool numbered() const { return count % 10 == 0; }
};

// The start and step of the fine ticks: one tenth of the smallest power of
// ten (from 0.1 up) not below the low end, and that divided by ten while
// the span holds at most ten steps.
void fineTicks(const Ends& e, const std::function<void(const FineTick&)>& tick) {
    double power = 0.1;
    for (int i = 0; power < e.low && i < 400; ++i) power *= 10;
    const double start = power / 10;
    double step = start;
    for (int i = 0; (e.high - e.low) / (10 * step) <= 1.00001 && i < 400; ++i) step /= 10;
    if (!(step > 0)) return;
    for (int count = 0; count < kMostTicks; ++count) {
        const double v = start + count * step;
        if (v > e.high) break;
        if (v >= e.low) tick(FineTick{v, count, 10 * step});
    }
}

// The decades 1, 10, 100, ... up to `limit` that `inside` accepts.
int decadesWithin(double limit, const std::function<bool(double)>& inside) {
    int count = 0;
    for (double d = 1; d <= limit && d < 1e300; d *= 10)
        if (inside(d)) ++count;
    return count;
}

void linearX(HDC dc, const tagSPCSLOT& s, const Ends& e) {
    const double step = s.xTick, units = vurXUnitsPerChannel(s);
    if (!(step > 0) || !(s.header.xStep != 0)) return;
    const double d = std::min(step, 10.0);
    double t0 = std::trunc(e.low / d) * d;
    for (int i = 0; t0 < e.low && i < kMostTicks; ++i) t0 += d;
    for (int k = 0; k < kMostTicks; ++k) {
        const double t = t0 + k * step;
        if (t > e.high + step * 1e-9) break;
        const LONG x = matRoundD((t - e.low) * units / s.header.xStep);
        xTickMarks(dc, x, 200, 200);
        xNumber(dc, x, t);
    }
}

void logX(HDC dc, const Ends& e) {
    if (!(e.low > 0) || !(e.high > e.low)) return;
    const double span = std::log10(e.high / e.low);
    auto at = [&](double v) { return matRoundD(std::log10(v / e.low) * 10000 / span); };
    const int decades = decadesWithin(e.high + 0.1, [&](double d) { return d >= e.low && d <= e.high; });
    if (decades >= 2 && e.high > 1) {
        for (double d = 1; d < e.high && d < 1e300; d *= 10)
            for (int k = 1; k <= 9; ++k) {
                const double v = k * d;
                if (v < e.low || v > e.high) continue;
                xTickMarks(dc, at(v), k == 1 ? 266 : 133, k == 1 ? 266 : 133);
                if (k == 1) xNumber(dc, at(v), v);
            }
        return;
    }
    fineTicks(e, [&](const FineTick& t) {
        const bool major = t.numbered();
        xTickMarks(dc, at(t.value), major ? 266 : 133, major ? 266 : 133);
        if (major) xNumber(dc, at(t.value), t.value);
    });
}

std::string yNumberText(double v, int decimals, double maximum) {
    const std::string zero = formatted("%#8.1lf", 0.0);
    if (std::fabs(v) <= kZero) return zero;
    if (std::fabs(maximum) < kZero) {
        const std::string probe = withDecimals("%%#6.%dle", decimals, v);
        if (std::fabs(std::strtod(probe.c_str(), nullptr)) < 0.5) return zero;
        return withDecimals("%%#8.%dle", decimals, v);
    }
    if (std::fabs(maximum) >= 1e6 || std::fabs(maximum) <= 0.5) return withDecimals("%%#8.%dle", decimals, v);
    return withDecimals("%%#8.%dlf", decimals, v);
}

// A y number right-aligned against 200 left of the plot, vertically centred
// on the tick; an exponent form as mantissa "*10" and a raised exponent.
void yNumber(HDC dc, LONG y, const std::string& number) {
    const POINT o = vurGraphState().offset;
    const LONG right = o.x - 200;
    const LONG cell = textSize(dc, SPCFONT_AXIS, "X").cy;
    const LONG top = o.y + y + cell / 2;
    char mantissa[128], exponent[32];
    std::snprintf(mantissa, sizeof mantissa, "%s", number.c_str());
    if (!vurFormatExponent(mantissa, sizeof mantissa, exponent, sizeof exponent)) {
        drawText(dc, SPCFONT_AXIS, right, top, TA_RIGHT | TA_TOP, number);
        return;
    }
    const LONG exponentWidth = textSize(dc, SPCFONT_AXIS, exponent).cx;
    drawText(dc, SPCFONT_AXIS, right - exponentWidth, top, TA_RIGHT | TA_TOP, mantissa);
    drawText(dc, SPCFONT_AXIS, right - exponentWidth, top + charHeight(dc, SPCFONT_AXIS) / 2, TA_LEFT | TA_TOP,
             exponent);
}

void linearY(HDC dc, const tagSPCSLOT& s) {
    const double step = s.yTick, base = s.yDrawBase, maximum = s.yMaximum;
    if (!(step > 0) || !(maximum > base)) return;
    int decimals = 1;
    const double l = std::log10(step);
    if (std::fabs(maximum) > 0.5 && std::fabs(maximum) < 1e6 && l >= -7 && l < -1)
        decimals = 1 - static_cast<int>(std::trunc(l));
    double t0 = std::trunc(base / step) * step;
    for (int i = 0; t0 < base && i < kMostTicks; ++i) t0 += step;
    for (int k = 0; k < kMostTicks; ++k) {
        const double t = t0 + k * step;
        if (t > maximum + step * 1e-9) break;
        const LONG y = matRoundD((t - base) * 10000 / (maximum - base));
        yTickMarks(dc, y, 150, 150);
        yNumber(dc, y, yNumberText(t, decimals, maximum));
    }
}

// How many device pixels lie between two logical y values.
int devicePixelsApart(HDC dc, LONG y1, LONG y2) {
    POINT p[2] = {{0, y1}, {0, y2}};
    LPtoDP(dc, p, 2);
    return std::abs(p[1].y - p[0].y);
}

// The number step of a logarithmic y axis over several decades: in an
// interactive rendering the smallest power of ten whose decade lies 20
// device pixels from decade 1, kept for the other renderings.
double logYNumberStep(HDC dc, double span) {
    tagSPCGRAPHSTATE& g = vurGraphState();
    if (!g.interactive) return g.logYNumberStep;
    double step = 10;
    for (int i = 0; i < 300; ++i, step *= 10)
        if (devicePixelsApart(dc, 0, matRoundD(std::log10(step) * 10000 / span)) >= kNumberSpacing) break;
    g.logYNumberStep = step;
    return step;
}

void logY(HDC dc, const tagSPCSLOT& s) {
    const double base = s.yDrawBase, maximum = s.yMaximum;
    if (!(base > 0)) return;
    const double top = maximum > base ? maximum : base + 1;
    const double span = std::log10(top / base);
    auto at = [&](double v) { return matRoundD(std::log10(v / base) * 10000 / span); };
    auto number = [&](LONG y, double v) { yNumber(dc, y, yNumberText(v, 1, maximum)); };
    const int decades = decadesWithin(maximum + 0.1, [&](double d) { return d >= base && d < maximum; });
    if (decades >= 2) {
        const double step = logYNumberStep(dc, span);
        if (step == 10) {
            for (double d = 1; d <= maximum + 0.1 && d < 1e300; d *= 10)
                for (int k = 1; k <= 9; ++k) {
                    const double v = k * d;
                    if (v < base || v >= maximum) continue;
                    yTickMarks(dc, at(v), k == 1 ? 266 : 100, k == 1 ? 200 : 100);
                    if (k == 1) number(at(v), v);
                }
            return;
        }
        for (double d = 1; d <= maximum + 0.1 && d < 1e300; d *= step) {
            if (d < base || d > maximum) continue;
            yTickMarks(dc, at(d), 100, 100);
            number(at(d), d);
        }
        return;
    }
    const bool interactive = vurGraphState().interactive != 0;
    fineTicks(Ends{base, top}, [&](const FineTick& t) {
        const bool major = t.numbered();
        yTickMarks(dc, at(t.value), major ? 266 : 100, major ? 200 : 100);
        if (!major) return;
        // The numbers crowd towards the top, where the axis compresses. In an
        // interactive rendering a number whose successor would lie closer
        // than kNumberSpacing is drawn only at every fifth number step (its
        // tick stays); numbers with room keep every step.
        const LONG y = at(t.value);
        const bool crowded = interactive && devicePixelsApart(dc, y, at(t.value + t.numberStep)) < kNumberSpacing;
        if (!crowded || t.count % (5 * 10) == 0) number(y, t.value);
    });
}

// The y-axis title turned about its centre: 1900 left of the plot, half
// the plot high; its character height taken from the y direction into x.
void yTitle(HDC dc, const char* title) {
    const POINT o = vurGraphState().offset;
    HFONT f = makeFont(SPCFONT_VERTICAL);
    LOGFONT lf{};
    GetObject(f, sizeof lf, &lf);
    DeleteObject(f);
    POINT unit[2] = {{0, 0}, {1000, 1000}};
    DPtoLP(dc, unit, 2);
    const double xPerY = std::fabs(static_cast<double>(unit[1].x - unit[0].x) / (unit[1].y - unit[0].y));
    const LONG cell = matRoundD(textSize(dc, SPCFONT_VERTICAL, "X").cy * xPerY);
    // The text's top faces right when it runs downwards, left when upwards.
    const double angle = lf.lfEscapement / 10.0 * 3.14159265358979323846 / 180;
    const LONG shift = matRoundD(-std::sin(angle) * cell / 2);
    drawText(dc, SPCFONT_VERTICAL, o.x - 1900 + shift, o.y + 5000, TA_CENTER | TA_TOP, title);
}

}  // namespace

}  // namespace spectra_renderer

void vurDrawAxisTicks(HDC dc, tagSPCSLOT& s) {
    namespace sr = spectra_renderer;
    sr::PenScope pen(dc, sr::PEN_FRAME);
    const sr::CurveSpan span = sr::displayedSpan(s);
    if (span.first > span.last) return;
    const sr::Ends x{vurChannelToX(s.header, span.first), vurChannelToX(s.header, span.last)};
    if (s.logMode & SPCLOG_X)
        sr::logX(dc, x);
    else
        sr::linearX(dc, s, x);
    if (s.logMode & SPCLOG_Y)
        sr::logY(dc, s);
    else
        sr::linearY(dc, s);
}

void vurDrawAxisTexts(HDC dc, const tagSPCSLOT& s, DWORD withTitle) {
    namespace sr = spectra_renderer;
    const POINT o = vurGraphState().offset;
    const LONG h = sr::charHeight(dc, SPCFONT_AXIS);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    std::string xUnit = s.header.xUnit;
    if (s.xDomain) xUnit = "1/" + xUnit;
    sr::drawText(dc, SPCFONT_AXIS, o.x + 10000, o.y - 200 - h, TA_RIGHT | TA_TOP, xUnit);
    sr::drawText(dc, SPCFONT_AXIS, o.x + 5000, o.y - 200 - h, TA_CENTER | TA_TOP, s.header.further1);
    sr::drawText(dc, SPCFONT_AXIS, o.x - 200, o.y + 10900, TA_RIGHT | TA_TOP, s.header.yUnit);
    if (s.header.further2[0]) sr::yTitle(dc, s.header.further2);
    if (withTitle) sr::drawText(dc, SPCFONT_TITLE, o.x + 5000, o.y + 10900, TA_CENTER | TA_TOP, s.header.title);
    SetBkMode(dc, oldMode);
}
