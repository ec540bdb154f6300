/*
 * Folds values one at a time into count, extremes, mean and summed squared deviations, keeping no
 * values.
 */
#include "zylmath/moments.h"

#include <cmath>

void CMatMomentEvaluator::Reset()
{
    *this = CMatMomentEvaluator();
}

void CMatMomentEvaluator::AddValue(double value)
{
    if (m_count == 0) {
        m_min = value;
        m_max = value;
    } else {
        m_min = std::fmin(m_min, value);
        m_max = std::fmax(m_max, value);
    }
    ++m_count;
    const double before = value - m_mean;
    m_mean += before / double(m_count);
    // One factor uses the old mean, the other the new: 2 then 4 adds 2 * 1.
    m_squares += before * (value - m_mean);
}

double CMatMomentEvaluator::GetStdDev() const
{
    return m_count < 2 ? 0.0 : std::sqrt(m_squares / double(m_count - 1));
}
