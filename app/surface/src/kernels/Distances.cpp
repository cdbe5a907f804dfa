// Distances, point matching and the library's entries to the general helpers.
#include "core/util/GeometryPrimitives.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

double Distance2DPoints(const ScXYZ& p, const ScXYZ& q)
{
    return ::Distance2DPoints(PointXYZ{p.x, p.y, p.z}, PointXYZ{q.x, q.y, q.z});
}

void PolarPoint(const ScXYZ& origin, double angle, double distance, ScXYZ& out)
{
    PointXYZ result;
    ::PolarPoint(PointXYZ{origin.x, origin.y, origin.z}, angle, distance, result);
    out = {result.x, result.y, result.z};
}

double SumOfSquares3(double a, double b, double c)
{
    return c * c + b * b + a * a;
}

double NearestWholeNumber(double v)
{
    const double f = std::floor(v);
    return v - f > 0.5 ? f + 1 : f;
}

double SquaredDistance2D(const ScXYZ& p, const ScXYZ& q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dy * dy + dx * dx;
}

double SquaredDistance3D(const ScXYZ& p, const ScXYZ& q)
{
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dz * dz + dy * dy + dx * dx;
}

double Distance3DPoints(const ScXYZ& p, const ScXYZ& q)
{
    return std::sqrt(SquaredDistance3D(p, q));
}

bool SegmentEndsWithinTolerance(const ScXYZ& p, const ScXYZ* q, double tol)
{
    if (!q)
        return false;
    const double dx = p.x - q->x;
    if (dx > tol || dx < -tol)
        return false;
    const double dy = p.y - q->y;
    if (dy > tol || dy < -tol)
        return false;
    return !(dy * dy + dx * dx > tol * tol);
}

namespace
{
bool WithinBox3D(const ScXYZ& p, const ScXYZ& q, double t, double t2)
{
    const double dx = p.x - q.x;
    if (dx > t || dx < -t)
        return false;
    const double dy = p.y - q.y;
    if (dy > t || dy < -t)
        return false;
    const double dz = p.z - q.z;
    if (dz > t || dz < -t)
        return false;
    return !(dz * dz + dy * dy + dx * dx > t2);
}
} // namespace

bool PointsWithinTolerance3D(const ScXYZ* p, const ScXYZ* q, double tol)
{
    if (!p || !q)
        return false;
    if (p == q)
        return true;
    if (tol > 0)
        return WithinBox3D(*p, *q, tol, tol * tol);
    return WithinBox3D(*p, *q, 1e-6, 1e-12);
}

bool PointsCoincide3D(const ScXYZ& p, const ScXYZ& q)
{
    return WithinBox3D(p, q, 1e-6, 1e-12);
}

} // namespace zyvant::surface
