#include <cmath>
#include <core/raw/SetReduction.h>

namespace
{
double Into360(double a)
{
    if (a > 360.0)
        a -= 360.0;
    if (a < 0.0)
        a += 360.0;
    return a;
}

double Into180(double a)
{
    if (a > 180.0)
        a -= 360.0;
    if (a < -180.0)
        a += 360.0;
    return a;
}
} // namespace

void SetReduction::AlignFaces(double direct, double reverse, double& difference, double& mean)
{
    double r = reverse + 180.0;
    if (direct - r > 180.0)
        r += 360.0;
    if (direct - r < -180.0)
        r -= 360.0;
    difference = std::fabs(direct - r);
    mean = Into360((direct + r) / 2.0);
}

void SetReduction::ReduceVerticalPair(int type, double direct, double reverse, bool balance, double& reduced,
                                      double& difference)
{
    reduced = direct;
    if (type == 3)
    {
        difference = std::fabs(direct - reverse);
        if (balance)
            reduced = (direct + reverse) / 2.0;
        return;
    }
    const double d = Into180(direct);
    const double r = Into180(reverse - 180.0);
    difference = std::fabs(d + r);
    if (balance)
        reduced = d - (d + r) / 2.0;
}

double SetReduction::TurnedAngle(double foresight, double backsight)
{
    return Into360(foresight - backsight);
}

SetReduction::Combined SetReduction::CombineSets(const std::vector<double>& horizontals,
                                                 const std::vector<double>& verticals,
                                                 const std::vector<double>& distances)
{
    Combined c;
    if (!horizontals.empty())
    {
        std::vector<double> h = horizontals;
        double sum = 0.0;
        for (std::size_t i = 0; i < h.size(); ++i)
        {
            if (i >= 1)
            {
                const double m = sum / static_cast<double>(i);
                if (m < 90.0 && h[i] > 270.0)
                    h[i] -= 360.0;
                else if (m > 270.0 && h[i] < 90.0)
                    h[i] += 360.0;
            }
            sum += h[i];
        }
        c.m_Horizontal = Into360(sum / static_cast<double>(h.size()));
        double squares = 0.0;
        for (double value : horizontals)
        {
            double r = std::fabs(c.m_Horizontal - value);
            if (r > 180.0)
                r = std::fabs(r - 360.0);
            squares += r * r;
        }
        c.m_HorizontalSD = std::sqrt(squares / static_cast<double>(horizontals.size()));
    }
    if (!verticals.empty())
    {
        double sum = 0.0;
        for (double v : verticals)
            sum += v;
        c.m_Vertical = sum / static_cast<double>(verticals.size());
        double squares = 0.0;
        for (double v : verticals)
            squares += (v - c.m_Vertical) * (v - c.m_Vertical);
        c.m_VerticalSD = std::sqrt(squares / static_cast<double>(verticals.size()));
    }
    double sum = 0.0;
    int count = 0;
    for (double d : distances)
        if (d > 0.0)
        {
            sum += d;
            ++count;
        }
    if (count > 0)
    {
        c.m_Distance = sum / count;
        double squares = 0.0;
        for (double d : distances)
            if (d > 0.0)
                squares += (d - c.m_Distance) * (d - c.m_Distance);
        c.m_DistanceSD = std::sqrt(squares / count);
    }
    return c;
}
