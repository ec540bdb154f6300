/*
 * Keeps running integer sums over pairs and derives Pearson's correlation from them on request, so
 * no pair is stored and more can follow a result.
 */
#include "zylmath/pair_statistics.h"

#include <cmath>

void CMatCorrelationEvaluatorLong::AddValuePair(int32_t first, int32_t second)
{
    ++m_count;
    m_first += first;
    m_second += second;
    // Widening first matters: 46341 squared already overflows int32_t.
    m_firstSquares += Sum(first) * first;
    m_secondSquares += Sum(second) * second;
    m_products += Sum(first) * second;
}

double CMatCorrelationEvaluatorLong::ComputeCorrelation() const
{
    if (m_count < 2)
        return 0.0;
    // n² times the covariance and the variances, exact.
    const Sum covariance = Sum(m_count) * m_products - m_first * m_second;
    const Sum firstVariance = Sum(m_count) * m_firstSquares - m_first * m_first;
    const Sum secondVariance = Sum(m_count) * m_secondSquares - m_second * m_second;
    // A constant series has no variance to divide by.
    if (firstVariance == 0 || secondVariance == 0)
        return 0.0;
    return double(covariance) / std::sqrt(double(firstVariance) * double(secondVariance));
}
