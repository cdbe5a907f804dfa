#pragma once
// Count, minimum, maximum, mean and variance of a stream of values in one
// pass, without keeping the values (Welford's method, which stays accurate
// where the naive sum of squares loses digits to cancellation).

#include <cstdint>

class RunningStatistics
{
public:
    RunningStatistics() { Clear(); }
    void Clear();
    // Adds a value; the new sum of squared deviations.
    double Add(double x);
    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Mean() const { return m_mean; }
    uint32_t Count() const { return m_count; }
    // kind 0 population (m2 / n), kind 1 sample (m2 / (n - 1)); 0 for any
    // other kind and for fewer than two values.
    double Variance(int kind) const;
    double StdDev(int kind) const;

private:
    double m_min;
    double m_max;
    double m_mean;
    double m_m2;
    uint32_t m_count;
};
