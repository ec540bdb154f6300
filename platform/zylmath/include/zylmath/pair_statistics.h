#pragma once
// Running statistics of pairs of values, updated one pair at a time: the
// least-squares line through points and the correlation of two series.

#include <cstdint>

class CMatRegressionLine {
public:
    // Points whose x or y equals `gapValue` exactly mark missing samples
    // and are left out; the largest finite double marks none in practice.
    explicit CMatRegressionLine(double gapValue) : m_gapValue(gapValue) {}

    void AddValue(double x, double y);

    // The least-squares line y = slope · x + intercept through the points
    // added (the fit of y on x, numpy.polyfit of degree 1). 1 on success;
    // 0, with both outputs untouched, for fewer than two points or points
    // that all share one x. Either output may be null.
    int32_t CalcRegressionLine(double* slope, double* intercept) const;

private:
    double m_gapValue;
    uint32_t m_count = 0;
    double m_meanX = 0.0;
    double m_meanY = 0.0;
    double m_squaresX = 0.0;  // sum of squared differences of x from its mean
    double m_products = 0.0;  // sum of products of the differences of x and y from their means
};

// Pearson's correlation coefficient of two series of whole numbers, given
// as pairs. The sums are kept exactly (128-bit integers), so neither the
// number of pairs (up to 2^32 - 1) nor large values cost precision.
class CMatCorrelationEvaluatorLong {
public:
    void AddValuePair(int32_t first, int32_t second);

    // The coefficient, from -1 to 1; 0 for fewer than two pairs or a series
    // whose values are all equal (it has no correlation).
    double ComputeCorrelation() const;

private:
    __extension__ using Sum = __int128;
    uint32_t m_count = 0;
    Sum m_first = 0;
    Sum m_second = 0;
    Sum m_firstSquares = 0;
    Sum m_secondSquares = 0;
    Sum m_products = 0;
};
