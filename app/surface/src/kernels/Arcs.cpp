// Conversions between the bulge form and the centre form of circular arcs.
#include "core/util/GeometryPrimitives.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
} // namespace

void ArcFromBulge(const ScXYZ& P, const ScXYZ& Q, double bulge, ScXYZ& centre, double& startAngle,
                  double& endAngle, double& radius, int& turn)
{
    if (bulge == 0.0)
    {
        turn = 1;
        radius = 0;
        startAngle = endAngle = 0;
        return;
    }
    const double c = Distance2DPoints(P, Q);
    const double h = std::fabs(bulge) * c / 2;
    turn = bulge * c / 2 < 0 ? 1 : -1;
    radius = c / (4 * std::fabs(bulge)) + h / 2;
    if (radius < 1e-6)
    {
        radius = 0;
        startAngle = endAngle = 0;
        return;
    }
    PointAtStationOffset(P, Q, c / 2, (h - radius) * turn, centre);
    if (turn == -1)
    {
        startAngle = PlaneDirectionAngle(centre, P);
        endAngle = PlaneDirectionAngle(centre, Q);
    }
    else
    {
        startAngle = PlaneDirectionAngle(centre, Q);
        endAngle = PlaneDirectionAngle(centre, P);
    }
}

double ArcBulgeFromCenterAndTurn(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& centre, int turn)
{
    const double c = Distance2DPoints(P, Q);
    const double R = Distance2DPoints(P, centre);
    if (R == 0.0)
        return 0.0;
    const double h = c < 2 * R ? R - std::sqrt(R * R - c * c / 4) : 0.0;
    if (h / R < 1e-12)
        return std::fabs(c - 2 * R) < 1e-6 ? -turn : 0.0;
    const double S = ::TriangleSignedArea(P.x, P.y, Q.x, Q.y, centre.x, centre.y);
    const bool shortArc = (S > 0 && turn == -1) || (S <= 0 && turn != -1);
    return shortArc ? -turn * 2 * h / c : -turn * 2 * (2 * R - h) / c;
}

double ArcBulgeFromCenter(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& centre)
{
    const double c = Distance2DPoints(P, Q);
    double R = Distance2DPoints(P, centre);
    if (c * c / 4 > R * R)
        R = c / 2;
    const double h = R - std::sqrt(std::fmax(0.0, R * R - c * c / 4));
    if (R == 0.0 || h / R < 1e-12)
        return R != 0.0 && std::fabs(c - 2 * R) < 1e-6 ? 1.0 : 0.0;
    const double t = PlaneDirectionAngle(centre, P);
    double w = PlaneDirectionAngle(centre, Q);
    if (std::fabs((t - w) - kPi) < 1e-6)
        return w < kPi ? -2 * h / c : 2 * h / c;
    if (std::fabs((w - t) - kPi) < 1e-6)
        return w > kPi ? -2 * h / c : 2 * h / c;
    if (t > w)
        w += kTwoPi;
    const double S = ::TriangleSignedArea(P.x, P.y, Q.x, Q.y, centre.x, centre.y);
    const double L = S > 0 ? -1.0 : 1.0;
    if (w - t > kPi)
        return -2 * L * (2 * R - h) / c;
    return 2 * L * h / c;
}

bool AngleInArcSector(const ScXYZ& centre, const ScXYZ& X, double start, double end, double radius,
                      bool strict)
{
    auto inRange = [](double a)
    {
        if (a < 0)
            a += kTwoPi;
        if (a > kTwoPi)
            a -= kTwoPi;
        return a;
    };
    const double a = inRange(PlaneDirectionAngle(centre, X));
    start = inRange(start);
    end = inRange(end);
    const bool wraps = start > end;
    if (radius != kScNoValue)
    {
        const double e = 1e-6 / radius;
        return wraps ? (a - start > -e || end - a > -e) : (a - start > -e && end - a > -e);
    }
    if (strict)
        return wraps ? (a > start || a < end) : (a > start && a < end);
    return wraps ? (a >= start || a <= end) : (a >= start && a <= end);
}

} // namespace zyvant::surface
