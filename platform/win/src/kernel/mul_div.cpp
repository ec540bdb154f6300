/*
 * Multiplies in 64 bits and divides rounding to nearest, halves away from zero; -1 answers a zero
 * denominator or a result outside int.
 */
#include <windows.h>

#include <climits>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = (denominator < 0 ? -static_cast<long long>(denominator) : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // For -5 * 1 / 2: 5 + 1 = 6, 6 / 2 = 3, negated to -3.
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long quotient = magnitude / (denominator < 0 ? -static_cast<long long>(denominator) : denominator);
    const long long result = negative ? -quotient : quotient;
    if (result > INT_MAX || result < INT_MIN) return -1;
    return static_cast<int>(result);
}
