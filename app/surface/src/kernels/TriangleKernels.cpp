// Point in triangle, triangle area in space, circumcentre.
#include "core/util/GeometryPrimitives.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

bool PointInTriangleXY(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       double tol)
{
    if ((px - ax > tol && px - bx > tol && px - cx > tol) ||
        (ax - px > tol && bx - px > tol && cx - px > tol))
        return false;
    if ((py - ay > tol && py - by > tol && py - cy > tol) ||
        (ay - py > tol && by - py > tol && cy - py > tol))
        return false;
    const double S = ::TriangleSignedArea(ax, ay, bx, by, cx, cy);
    if (std::fabs(S) < tol * tol)
        return false;
    const double S1 = ::TriangleSignedArea(ax, ay, bx, by, px, py);
    const double S2 = ::TriangleSignedArea(px, py, bx, by, cx, cy);
    const double S3 = ::TriangleSignedArea(ax, ay, px, py, cx, cy);
    if (S1 * S < 0 || S2 * S < 0 || S3 * S < 0)
        return false;
    return std::fabs((std::fabs(S) - std::fabs(S1) - std::fabs(S2) - std::fabs(S3)) / S) < tol;
}

double TriangleArea3D(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C)
{
    const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
    const double vx = C.x - A.x, vy = C.y - A.y, vz = C.z - A.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

bool TriangleCircumcenter(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, ScXYZ& out)
{
    constexpr double kHalfPi = 3.141592653589793 / 2;
    constexpr double kHalfLength = 98765432.1;
    const ScXYZ* corners[3] = {&A, &B, &C};
    ScXYZ bisector[3][2];
    for (int i = 0; i < 3; ++i)
    {
        const ScXYZ& p = *corners[i];
        const ScXYZ& q = *corners[(i + 1) % 3];
        const ScXYZ mid{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
        const double t = PlaneDirectionAngle(p, q);
        PolarPoint(mid, t + kHalfPi, kHalfLength, bisector[i][0]);
        PolarPoint(mid, t - kHalfPi, kHalfLength, bisector[i][1]);
    }
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        ScXYZ crossing, second;
        if (IntersectSegmentsXY(bisector[i][0], bisector[i][1], bisector[j][0], bisector[j][1], crossing,
                                second, 1e-6) != 1)
            return false;
        sx += crossing.x;
        sy += crossing.y;
        sz += crossing.z;
    }
    out.x = sx * 0.3333333333333333;
    out.y = sy * 0.3333333333333333;
    out.z = sz * 0.3333333333333333;
    return true;
}

} // namespace zyvant::surface
