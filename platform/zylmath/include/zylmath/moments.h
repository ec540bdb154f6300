#pragma once
// Running statistics of a series of values: count, mean, standard deviation,
// least and greatest value, updated one value at a time (Welford's method,
// so long series of similar values keep their precision).

#include <cstdint>

class CMatMomentEvaluator {
public:
    CMatMomentEvaluator() = default;

    // Forgets every value.
    void Reset();
    void AddValue(double value);

    uint32_t GetCount() const { return m_count; }
    // Each 0 while no value was added.
    double GetMean() const { return m_mean; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    // The sample standard deviation (divided by count - 1); 0 for fewer
    // than two values.
    double GetStdDev() const;

private:
    uint32_t m_count = 0;
    double m_mean = 0.0;
    double m_squares = 0.0;  // sum of squared differences from the mean
    double m_min = 0.0;
    double m_max = 0.0;
};
