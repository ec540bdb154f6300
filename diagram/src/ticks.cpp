// Tick values and label texts.
#include "ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dgm {
namespace {

// Counts of ticks: integer parts with a little room for rounding errors of
// the division, so that a last tick that is exactly there is not lost.
double wholePart(double v) { return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9)); }

// Digits of |v| rounded to `digits` significant ones, and the decimal
// exponent of the first.
void decimalDigits(double v, int digits, std::string& out, int& exponent) {
    // Rounding is left to printf so that a carry also moves the exponent: 9.9996 with four digits
    // becomes 1.000e+01, which gives the digits 1000 and exponent 1. The sign is dropped, so
    // callers add it themselves.
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", std::max(0, digits - 1), std::abs(v));
    out.clear();
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') out += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

void stripTrailingZeros(std::string& text, char separator) {
    // Without a separator the zeros belong to the integer part: "1200" must stay as it is, while
    // "2.500" becomes "2.5" and "3.000" becomes "3".
    if (text.find(separator) == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == separator) text.pop_back();
}

std::string fill(char c, int width) { return std::string(size_t(std::min(width, 5)), c); }

std::string exponentForm(double value, int digits, int width, bool stripZeros, char separator) {
    const bool negative = value < 0;
    // The tail takes four characters and the separator one, a minus sign one more; what remains is
    // the room for digits. Width 8 leaves three digits for a positive value, as in "1.23E 12", and
    // two for a negative one.
    const int room = width - (negative ? 6 : 5);
    if (room < 0) return fill('#', width);
    const int k = std::min(std::max(digits, 1), std::max(1, room));
    std::string mantissa;
    int exponent = 0;
    decimalDigits(value, k, mantissa, exponent);
    // The tail has two places for the exponent, so a longer one would overrun the field.
    if (exponent > 99 || exponent < -99) return fill('E', width);
    std::string text = negative ? "-" : "";
    text += mantissa[0];
    if (k > 1) {
        std::string decimals = std::string(1, separator) + mantissa.substr(1);
        if (stripZeros) {
            while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
            // A separator with no digits left behind it goes too, so 2.00 is written as 2.
            if (decimals.size() == 1) decimals.clear();
        }
        text += decimals;
    }
    char tail[16];
    // A positive exponent gets a space in the sign's place and one digit is padded, so the tail
    // keeps its length: "E  7", "E- 3".
    std::snprintf(tail, sizeof tail, "E%c%2d", exponent < 0 ? '-' : ' ', std::abs(exponent));
    return text + tail;
}

}  // namespace

double roundDigits(double v, int n) {
    n = std::clamp(n, 1, 10);
    // log10 has no finite value at zero, hence the special case. With n limited to 10, the scaled
    // value stays below 1e11 and fits the integer conversion that cuts it off.
    const int k = v == 0 ? 0 : int(std::trunc(std::log10(std::abs(v))));
    const double factor = std::pow(10.0, n - k);
    const double scaled = v >= 0 ? v * factor + 0.5 : v * factor - 0.5;
    return double(static_cast<long long>(scaled)) / factor;
}

// Finds the smallest step from the multiplier set that is larger than the range divided by limit -
// 1, then moves both ends inwards to multiples of it. For 0 to 10 with limit 6 and the default set
// the quotient is 2, the step 2.5 and the ticks 0, 2.5, 5, 7.5, 10. With a limit below 2 the two
// rounded ends are the ticks.
Ticks automaticTicks(double a, double b, int limit, int multiplierSet) {
    a = roundDigits(a, 5);
    b = roundDigits(b, 5);
    Ticks t;
    double first = a, last = b, step = b - a > 0 ? b - a : 1.0;
    if (b > a && limit >= 2) {
        std::vector<double> multipliers;
        switch (multiplierSet) {
            case 1: multipliers = {5, 1}; break;
            case 2: multipliers = {5, 2, 1}; break;
            case 3: multipliers = {5, 2.5, 1}; break;
            default: multipliers = {5, 2.5, 2, 1}; break;
        }
        const double raw = (b - a) / (limit - 1);
        const int e = int(std::trunc(std::log10(b - a)));
        // Stays in force when even the first candidate is not larger: 0 to 99 with limit 2 tries
        // 50 against 99 and keeps 99 as its step.
        double chosen = raw;
        bool done = false;
        for (int k = e; !done && k > e - 400; --k) {
            for (double m : multipliers) {
                const double candidate = m * std::pow(10.0, k);
                if (candidate <= raw) {
                    done = true;
                    break;
                }
                chosen = candidate;
            }
        }
        step = chosen;
        // A remainder close to the whole step also means that b is a multiple: fmod(0.3, 0.1)
        // gives about 0.09999 instead of 0, and without the second test the tick at 0.3 would be
        // lost.
        const double rb = roundDigits(std::fmod(b, step), 5);
        if (rb == 0 || rb == roundDigits(step, 5))
            last = b;
        else
            last = b >= 0 ? b - std::fmod(b, step) : b - std::fmod(b, step) - step;
        const double ra = roundDigits(std::fmod(a, step), 5);
        if (ra == 0 || ra == roundDigits(step, 5))
            first = a;
        else
            first = a < 0 ? a - std::fmod(a, step) : a - std::fmod(a, step) + step;
        // A rounding remainder near zero would otherwise be printed as a tiny number in exponent
        // form.
        if (std::abs(first) < step * 0.01) first = 0;
        if (std::abs(last) < step * 0.01) last = 0;
    }
    // With a > b this can be zero or negative; the loop below then adds no values.
    t.count = int(wholePart((last - first) / step + 1));
    t.step = step;
    t.first = first;
    for (int i = 0; i < t.count; ++i) t.values.push_back(first + i * step);
    return t;
}

std::vector<double> userTicks(double a, double b, double o, double s) {
    std::vector<double> values;
    // Written as negations so that NaN arguments are refused as well.
    if (!(s > 0) || !(a < b)) return values;
    if (b - a >= s) {
        // Shifts an origin outside the range into it by whole steps, which keeps the grid: a = 10,
        // b = 20, o = 3, s = 4 moves o to 11 and gives the ticks 11, 15, 19.
        if (o < a)
            o += (std::trunc((a - o) / s) + 1) * s;
        else if (o > b)
            o -= (std::trunc((o - b) / s) + 1) * s;
    } else {
        o = 0.0;
    }
    const double first = o - std::trunc((o - a) / s) * s;
    const double last = first + wholePart((b - first) / s) * s;
    const int n = int(wholePart((last - first) / s + 1));
    for (int i = 0; i < n; ++i) {
        const double v = first + i * s;
        if (v > last + s * 1e-9) break;
        values.push_back(v);
    }
    return values;
}

std::vector<double> probabilityTicks(bool printCopy) {
    if (!printCopy) return {0.1, 1, 5, 16, 25, 50, 75, 84, 95, 99, 99.9};
    // Both lists are symmetric about 50, so each tick has its counterpart, such as 0.02 and 99.98;
    // a new one needs its mirror image too.
    return {0.02, 0.05, 0.1, 0.2, 0.5, 1,  2,  3,  4,  5,  10, 16, 20, 25,   30,   40,    50,
            60,   70,   75,  80,  84,  90, 95, 96, 97, 98, 99, 99.5, 99.8, 99.9, 99.95, 99.98};
}

std::string formatNumber(double value, int digits, int width, bool stripZeros, bool exponentFallback, char separator) {
    if (!std::isfinite(value)) return fill('#', width);
    if (value > 1e20) return exponentForm(value, digits, width, stripZeros, separator);
    std::string text;
    if (value == 0) {
        text = "0";
    } else {
        std::string d;
        int e = 0;
        decimalDigits(value, digits, d, e);
        if (value < 0) text = "-";
        // The digits end before the separator: 1234567 with five digits is "12346" followed by two
        // zeros.
        if (e >= digits - 1) {
            text += d + std::string(size_t(e - (digits - 1)), '0');
        } else if (e >= 0) {
            text += d.substr(0, size_t(e + 1)) + separator + d.substr(size_t(e + 1));
        } else if (-e - 1 > 39) {
            return exponentForm(value, digits, width, stripZeros, separator);
        } else {
            text += std::string("0") + separator + std::string(size_t(-e - 1), '0') + d;
        }
        if (stripZeros) stripTrailingZeros(text, separator);
    }
    // A text that just fills the field already counts as too wide. With width 8, 0.0012345 would
    // take nine characters and becomes "1.23E- 3".
    if (int(text.size()) >= width)
        return exponentFallback ? exponentForm(value, digits, width, stripZeros, separator) : fill('#', width);
    return text;
}

std::string formatLabel(double value, char separator) { return formatNumber(value, 5, 8, true, true, separator); }

}  // namespace dgm
