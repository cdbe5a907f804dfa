#include <cmath>
#include <core/data/RunningStatistics.h>

void RunningStatistics::Clear()
{
    m_min = m_max = m_mean = m_m2 = 0.0;
    m_count = 0;
}

double RunningStatistics::Add(double x)
{
    if (m_count == 0)
        m_min = m_max = x;
    else
    {
        if (!(m_min < x))
            m_min = x;
        if (!(m_max > x))
            m_max = x;
    }
    ++m_count;
    double delta = x - m_mean;
    m_mean += delta / m_count;
    m_m2 += (x - m_mean) * delta;
    return m_m2;
}

double RunningStatistics::Variance(int kind) const
{
    if (m_count < 2)
        return 0.0;
    if (kind == 0)
        return m_m2 / m_count;
    if (kind == 1)
        return m_m2 / (m_count - 1);
    return 0.0;
}

double RunningStatistics::StdDev(int kind) const
{
    return std::sqrt(Variance(kind));
}
