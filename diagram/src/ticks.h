#pragma once
// Tick values of the axes: automatic steps from a set of multipliers,
// user-defined steps, the fixed ticks of the probability scale, and the
// label texts.
#include <string>
#include <vector>

namespace dgm {

struct Record;

// v rounded to n digits (n limited to 1..10): n + 1 significant digits
// for |v| >= 1, n below 1; halves away from zero.
double roundDigits(double v, int n);

// A tick computation's result. `count` < 0 means "change nothing".
struct Ticks {
    int count = 0;
    std::vector<double> values;
    double step = 0, first = 0;
};
Ticks automaticTicks(double a, double b, int limit, int multiplierSet);
std::vector<double> userTicks(double a, double b, double origin, double interval);
std::vector<double> probabilityTicks(bool printCopy);

// A label: five significant digits, trailing zeros removed, at most seven
// characters (else the exponent form) in a field of eight.
std::string formatLabel(double value, char separator);
// The general form: n significant digits, field width W.
std::string formatNumber(double value, int digits, int width, bool stripZeros, bool exponentFallback, char separator);

}  // namespace dgm
