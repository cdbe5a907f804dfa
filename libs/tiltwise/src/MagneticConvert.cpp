#include "tiltwise/MagneticConvert.h"

#include <cmath>

int CMagneticConvert::CalFourParameter()
{
    if (m_points.empty())
        return 0;
    for (const Magnetic_PointPair& p : m_points)
        if (!std::isfinite(p.sourceX) || !std::isfinite(p.sourceY) || !std::isfinite(p.targetX) ||
            !std::isfinite(p.targetY))
            return 0;
    const double n = static_cast<double>(m_points.size());
    double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    for (const Magnetic_PointPair& p : m_points)
    {
        mx1 += p.sourceX;
        my1 += p.sourceY;
        mx2 += p.targetX;
        my2 += p.targetY;
    }
    mx1 /= n;
    my1 /= n;
    mx2 /= n;
    my2 /= n;
    double a = 0, b = 0, c = 0;
    for (Magnetic_PointPair& p : m_points)
    {
        p.sourceDX = p.sourceX - mx1;
        p.sourceDY = p.sourceY - my1;
        p.targetDX = p.targetX - mx2;
        p.targetDY = p.targetY - my2;
        a += p.sourceDX * p.targetDY - p.sourceDY * p.targetDX;
        b += p.sourceDX * p.targetDX + p.sourceDY * p.targetDY;
        c += p.sourceDX * p.sourceDX + p.sourceDY * p.sourceDY;
    }
    if (c == 0.0)
    {
        m_params.scale = 1.0;
        m_params.rotation = 0.0;
        m_params.shiftX = 0.0;
        m_params.shiftY = 0.0;
        return 1;
    }
    const double theta = std::atan2(a, b);
    const double k = std::sqrt(a * a + b * b) / c;
    m_params.rotation = theta;
    m_params.scale = k;
    m_params.shiftX = mx2 - k * std::cos(theta) * mx1 + k * std::sin(theta) * my1;
    m_params.shiftY = my2 - k * std::sin(theta) * mx1 - k * std::cos(theta) * my1;
    return 1;
}

void CMagneticConvert::SetFourParameter(double shiftX, double shiftY, double rotation, double scale,
                                        double centreX, double centreY)
{
    m_params = {scale, rotation, shiftX, shiftY, centreX, centreY};
}

void CMagneticConvert::XYtoXY(long double& x, long double& y) const
{
    const double ct = std::cos(m_params.rotation), st = std::sin(m_params.rotation), k = m_params.scale;
    const double cx = m_params.centreX, cy = m_params.centreY;
    const double px = static_cast<double>(x), py = static_cast<double>(y);
    const double xt = ct * px - st * py + (1 - ct) * cx + st * cy + (1 - k) * cx;
    const double yt = st * px + ct * py + (1 - ct) * cy - st * cx + (1 - k) * cy;
    x = k * xt + m_params.shiftX;
    y = k * yt + m_params.shiftY;
}

void CMagneticConvert::XYtoXY1(long double& x, long double& y) const
{
    const double ct = std::cos(m_params.rotation), st = std::sin(m_params.rotation), k = m_params.scale;
    const double px = static_cast<double>(x), py = static_cast<double>(y);
    const double sx = m_params.shiftX, sy = m_params.shiftY;
    x = (ct * px + st * py) / k - (sx * ct + sy * st) / k;
    y = (-st * px + ct * py) / k + (sx * st - sy * ct) / k;
}
