#include "zylmath/pair_statistics.h"

void CMatRegressionLine::AddValue(double x, double y)
{
    if (x == m_gapValue || y == m_gapValue)
        return;
    // Welford's update of the means and co-moments: long series of similar
    // values keep their precision.
    ++m_count;
    const double dx = x - m_meanX;
    m_meanX += dx / double(m_count);
    m_meanY += (y - m_meanY) / double(m_count);
    m_squaresX += dx * (x - m_meanX);
    m_products += dx * (y - m_meanY);
}

int32_t CMatRegressionLine::CalcRegressionLine(double* slope, double* intercept) const
{
    if (m_count < 2 || !(m_squaresX > 0.0))
        return 0;
    const double b = m_products / m_squaresX;
    if (slope != nullptr)
        *slope = b;
    if (intercept != nullptr)
        *intercept = m_meanY - b * m_meanX;
    return 1;
}
