// Feet of perpendiculars, points on segments and tolerant segment intersection.
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

bool FootOnSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, ScXYZ& out, int n)
{
    out.z = 0;
    const double d[3] = {B.x - A.x, B.y - A.y, B.z - A.z};
    const double v[3] = {P.x - A.x, P.y - A.y, P.z - A.z};
    const int dims = n == 3 ? 3 : 2;
    double dot = 0, length2 = 0;
    for (int i = 0; i < dims; ++i)
    {
        dot += d[i] * v[i];
        length2 += d[i] * d[i];
    }
    double t = dot;
    if (std::fabs(length2) > 1e-12)
        t = dot / length2;
    out.x = A.x + t * d[0];
    out.y = A.y + t * d[1];
    if (dims == 3)
        out.z = A.z + t * d[2];
    return t > -1e-6 && t < 1.000001;
}

bool PointOnSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, double tol, bool byFoot)
{
    if (!byFoot)
        return std::fabs(Distance2DPoints(A, B) - Distance2DPoints(A, P) - Distance2DPoints(B, P)) < tol / 2;
    ScXYZ foot;
    if (!FootOnSegment(A, B, P, foot, 2))
        return false;
    return Distance2DPoints(P, foot) <= tol;
}

int IntersectSegmentsXY(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, const ScXYZ& D, ScXYZ& out1,
                        ScXYZ& out2, double tol)
{
    const double yLow = std::min(A.y, B.y), yHigh = std::max(A.y, B.y);
    if ((C.y < yLow - tol && D.y < yLow - tol) || (C.y > yHigh + tol && D.y > yHigh + tol))
        return 0;
    out1.z = 0;
    out2.z = 0;
    const double L1 = Distance2DPoints(A, B);
    if (L1 < tol)
        return 0;
    const double L2CD = SquaredDistance2D(C, D);
    if (L2CD < tol * tol)
        return 0;
    const double ux = (B.x - A.x) / L1, uy = (B.y - A.y) / L1;
    const double grade = (B.z - A.z) / L1;
    const double tC = (C.x - A.x) * ux + (C.y - A.y) * uy;
    const double tD = (D.x - A.x) * ux + (D.y - A.y) * uy;
    const double sC = ux * (C.y - A.y) - uy * (C.x - A.x);
    const double sD = ux * (D.y - A.y) - uy * (D.x - A.x);
    auto along = [&](double t, ScXYZ& out)
    {
        out.x = A.x + t * ux;
        out.y = A.y + t * uy;
        out.z = A.z + t * grade;
    };
    if (std::fabs(sD) <= tol && std::fabs(sC) <= tol)
    {
        if (!(std::fabs(sD) < tol && std::fabs(sC) < tol))
            return 0;
        const double lo = std::min(tC, tD), hi = std::max(tC, tD);
        if (!(hi >= 0 && lo <= L1))
            return 0;
        const double start = lo < tol ? 0 : lo;
        const double end = hi + tol > L1 ? L1 : hi;
        along(start, out1);
        if (std::fabs(start - end) > tol)
        {
            along(end, out2);
            return 2;
        }
        return 1;
    }
    if (std::fabs(sC - sD) < tol)
        return 0;
    if (std::fabs(sC) > tol && std::fabs(sD) > tol && sD * sC > 0)
        return 0;
    const double tX = tC + sC * (tD - tC) / (sC - sD);
    if (tX < -tol || tX > L1 + tol)
        return 0;
    const double qC = ((tC - tX) * (tC - tX) + sC * sC) / L2CD;
    const double qD = ((tD - tX) * (tD - tX) + sD * sD) / L2CD;
    if (qC >= tol * tol && qD >= tol * tol && sD * sC >= 0)
    {
        const double q = std::sqrt(qC) + std::sqrt(qD);
        if (!(q * q - 1 < tol * tol))
            return 0;
    }
    if (tX < tol)
        out1 = A;
    else if (tX >= L1 - tol)
        out1 = B;
    else
        along(tX, out1);
    return 1;
}

} // namespace zyvant::surface
