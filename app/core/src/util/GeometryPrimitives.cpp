#include "core/util/GeometryPrimitives.h"

#include "core/util/Conversions.h"

#include <basekit/Errors.h>
#include <cmath>
#include <initializer_list>

using core::kPi;
using core::kTwoPi;

namespace
{
constexpr double kTol = 1e-6;
constexpr double kTolSquared = 1e-12;

double Sq(double v)
{
    return v * v;
}

double Hypot(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double CorrectOnce(double angle)
{
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle > kTwoPi)
        angle -= kTwoPi;
    return angle;
}

} // namespace

double Distance2D(double x1, double y1, double x2, double y2)
{
    return std::sqrt(Sq(x2 - x1) + Sq(y2 - y1));
}

double Distance2DXY(double x1, double y1, double x2, double y2)
{
    return Distance2D(x1, y1, x2, y2);
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt(Sq(x2 - x1) + Sq(y2 - y1) + Sq(z2 - z1));
}

double Distance2DPoints(const PointXYZ& a, const PointXYZ& b)
{
    return Distance2D(a.x, a.y, b.x, b.y);
}

double DirectionAngleOfPoints(const PointXYZ& from, const PointXYZ& to)
{
    return DirectionAngleXY(from.x, from.y, to.x, to.y);
}

bool IsInsideRange2D(double x1, double y1, double x2, double y2, double tolerance)
{
    return std::fabs(x1 - x2) <= tolerance && std::fabs(y1 - y2) <= tolerance;
}

bool IsInsideRange3D(double x1, double y1, double z1, double x2, double y2, double z2, double tolerance)
{
    return IsInsideRange2D(x1, y1, x2, y2, tolerance) && std::fabs(z1 - z2) <= tolerance;
}

bool PointsWithinTolerance(const PointXYZ& a, const PointXYZ& b, double tolerance)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance &&
           Sq(dx) + Sq(dy) <= tolerance * tolerance;
}

void RightNormalOfDirection(const double direction[2], double normal[2])
{
    const double dx = direction[0];
    const double dy = direction[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
    {
        normal[0] = dx;
        normal[1] = dy;
        return;
    }
    normal[0] = dy / length;
    normal[1] = -dx / length;
}

int PolarComponents(double angle, double distance, double& dx, double& dy)
{
    dx = std::cos(angle) * distance;
    dy = std::sin(angle) * distance;
    return 0;
}

void PolarOffset(double& x, double& y, double x0, double y0, double angle, double distance)
{
    double dx = 0.0;
    double dy = 0.0;
    PolarComponents(angle, distance, dx, dy);
    x = x0 + dx;
    y = y0 + dy;
}

void PolarPoint(const PointXYZ& origin, double angle, double distance, PointXYZ& out)
{
    const PointXYZ o = origin;
    out.x = o.x + std::cos(angle) * distance;
    out.y = o.y + std::sin(angle) * distance;
    out.z = o.z;
}

void PolarPointOrSame(const PointXYZ& origin, double angle, double distance, PointXYZ& out)
{
    if (distance == 0.0)
        out = origin;
    else
        PolarPoint(origin, angle, distance, out);
}

bool PointFromLocalFrame(const PointXYZ& a, const PointXYZ& b, double along, double across, PointXYZ& out)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = Hypot(dx, dy);
    if (length == 0.0)
        return false;
    const double ex = dx / length;
    const double ey = dy / length;
    const PointXYZ origin = a;
    out.x = origin.x + ex * along - ey * across;
    out.y = origin.y + ey * along + ex * across;
    out.z = 0.0;
    return true;
}

double TriangleSignedArea(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / 2.0;
}

double QuadrilateralSignedArea(const PointXY& p1, const PointXY& p2, const PointXY& p3, const PointXY& p4)
{
    const PointXY p[4] = {p1, p2, p3, p4};
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        const PointXY& u = p[i];
        const PointXY& v = p[(i + 1) % 4];
        sum += u.x * v.y - v.x * u.y;
    }
    return sum / 2.0;
}

double AngleAtVertex(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double a = Distance2D(x1, y1, x2, y2);
    const double b = Distance2D(x2, y2, x3, y3);
    const double c = Distance2D(x1, y1, x3, y3);
    const double twoAB = 2.0 * a * b;
    if (twoAB == 0.0)
        return kPi / 2.0;
    const double cosine = (a * a + b * b - c * c) / twoAB;
    if (std::fabs(cosine + 1.0) < kTol)
        return kPi;
    if (std::fabs(cosine - 1.0) < kTol)
        return 0.0;
    return std::acos(cosine);
}

namespace
{
struct Foot
{
    bool valid = false;
    double t = 0.0;
    double z = 0.0;
    PointXYZ point;
};

Foot FootOnLine(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p)
{
    Foot f;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 == 0.0)
        return f;
    f.valid = true;
    f.t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
    f.point.x = a.x + f.t * dx;
    f.point.y = a.y + f.t * dy;
    f.z = ((a.y - p.y) * dx - (a.x - p.x) * dy) / l2;
    return f;
}
} // namespace

double PerpendicularFoot(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p, int mode, PointXYZ* foot)
{
    const Foot f = FootOnLine(a, b, p);
    if (!f.valid)
        return 0.0;
    if (foot != nullptr)
        *foot = f.point;
    if (mode == 1)
    {
        const double d = Distance2DPoints(a, f.point);
        return f.t < 0.0 ? -d : d;
    }
    return Distance2DPoints(p, f.point);
}

double OffsetFromLine(const PointXYZ& p, const PointXYZ& a, const PointXYZ& b, PointXYZ& foot, int* side,
                      int* position, double tolerance)
{
    const Foot f = FootOnLine(a, b, p);
    if (!f.valid)
        return 0.0;
    foot = PointXYZ{};
    foot = f.point;
    if (side != nullptr)
        *side = std::fabs(f.z) <= tolerance ? 0 : (f.z < -tolerance ? -1 : 1);
    if (position != nullptr)
    {
        if (std::fabs(f.t) <= tolerance)
            *position = -1;
        else if (std::fabs(f.t - 1.0) <= tolerance)
            *position = 1;
        else if (f.t < -tolerance)
            *position = -2;
        else if (f.t > 1.0 + tolerance)
            *position = 2;
        else
            *position = 0;
    }
    return Distance2DPoints(p, f.point);
}

bool StationOffsetOnSegment(const PointXYZ& p, const PointXYZ& a, const PointXYZ& b, double& station,
                            double stationAtA, double& side, double* bestOffset, bool openAtStart)
{
    const Foot f = FootOnLine(a, b, p);
    if (!f.valid)
        return false;
    const bool accepted = openAtStart ? f.t <= 1.0 : f.t >= 0.0;
    if (!accepted)
        return false;
    double along = Distance2DPoints(a, f.point);
    if (f.t < 0.0)
        along = -along;
    const double offset = Distance2DPoints(p, f.point);
    if (bestOffset != nullptr && offset < *bestOffset - 0.000001)
    {
        *bestOffset = offset;
        side = f.z < 0.0 ? 1.0 : -1.0;
        station = along + stationAtA;
    }
    return true;
}

bool IsPointInsideSegment(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p, double tolerance)
{
    if (PointsWithinTolerance(p, a, tolerance) || PointsWithinTolerance(p, b, tolerance))
        return false;
    const double ap = Distance2DPoints(a, p);
    const double bp = Distance2DPoints(b, p);
    if (ap < tolerance || bp < tolerance)
        return false;
    return std::fabs(Distance2DPoints(a, b) - ap - bp) < tolerance / 2.0;
}

int ComputeSegmentIntersection(const PointXYZ& p1, const PointXYZ& p2, const PointXYZ& p3, const PointXYZ& p4,
                               bool bounded, PointXYZ& out, int* kind)
{
    if (kind != nullptr)
        *kind = 0;
    out = PointXYZ{};
    const double d = (p2.x - p1.x) * (p3.y - p4.y) - (p2.y - p1.y) * (p3.x - p4.x);
    if (std::fabs(d) < kTol)
    {
        if (kind != nullptr)
            *kind = 1;
        const double cross = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
        if (std::fabs(cross) >= kTol)
            return kNoIntersection;
        if (kind != nullptr)
            *kind = 2;
        if (std::fabs((p1.x + p2.x) / 2.0 - (p3.x + p4.x) / 2.0) <= kTol &&
            std::fabs((p1.y + p2.y) / 2.0 - (p3.y + p4.y) / 2.0) <= kTol)
            return kNoIntersection;
        const PointXYZ* pairs[4][2] = {{&p1, &p3}, {&p2, &p4}, {&p1, &p4}, {&p2, &p3}};
        double best = Sq(core::kMissingCoordinate);
        const PointXYZ* chosen = &p1;
        for (auto& pair : pairs)
        {
            const double d2 = Sq(pair[0]->x - pair[1]->x) + Sq(pair[0]->y - pair[1]->y);
            if (d2 < best)
            {
                best = d2;
                chosen = pair[0];
            }
        }
        // Bounded collinear segments meet only where their ends touch; a gap between them is no
        // intersection.
        if (bounded && best > kTolSquared)
            return kNoIntersection;
        out.x = chosen->x;
        out.y = chosen->y;
        return kIntersectionFound;
    }
    const double s = ((p3.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p3.x - p1.x)) / d;
    const double r = ((p3.y - p4.y) * (p3.x - p1.x) - (p3.y - p1.y) * (p3.x - p4.x)) / d;
    if (bounded && (s < 0.0 || s > 1.0 || r < 0.0 || r > 1.0))
        return kNoIntersection;
    out.x = p1.x + r * (p2.x - p1.x);
    out.y = p1.y + r * (p2.y - p1.y);
    return kIntersectionFound;
}

int IntersectSegmentsWithElevation(const PointXYZ& a1, const PointXYZ& a2, const PointXYZ& b1,
                                   const PointXYZ& b2, PointXYZ& first, PointXYZ& second)
{
    const double minY = std::fmin(a1.y, a2.y);
    const double maxY = std::fmax(a1.y, a2.y);
    if ((b1.y < minY - kTol && b2.y < minY - kTol) || (b1.y > maxY + kTol && b2.y > maxY + kTol))
        return 0;
    first.z = 0.0;
    second.z = 0.0;
    const double lengthA = Distance2DPoints(a1, a2);
    const double lengthB2 = Sq(b2.x - b1.x) + Sq(b2.y - b1.y);
    if (lengthA < kTolSquared || lengthB2 < kTolSquared)
        return 0;
    const double ux = (a2.x - a1.x) / lengthA;
    const double uy = (a2.y - a1.y) / lengthA;
    const double uz = (a2.z - a1.z) / lengthA;
    auto at = [&](double w)
    {
        PointXYZ p;
        p.x = a1.x + w * ux;
        p.y = a1.y + w * uy;
        p.z = a1.z + w * uz;
        return p;
    };
    const double along1 = (b1.x - a1.x) * ux + (b1.y - a1.y) * uy;
    const double along2 = (b2.x - a1.x) * ux + (b2.y - a1.y) * uy;
    const double across1 = ux * (b1.y - a1.y) - uy * (b1.x - a1.x);
    const double across2 = ux * (b2.y - a1.y) - uy * (b2.x - a1.x);
    if (std::fabs(across1) < kTol || std::fabs(across2) < kTol)
    {
        if (!(std::fabs(across1) < kTol && std::fabs(across2) < kTol))
            return 0;
        const double lo = std::fmin(along1, along2);
        const double hi = std::fmax(along1, along2);
        if (hi < 0.0 || lo > lengthA)
            return 0;
        const double start = lo < kTol ? 0.0 : lo;
        const double end = hi + kTol > lengthA ? lengthA : hi;
        first = at(start);
        if (std::fabs(start - end) > kTol)
        {
            second = at(end);
            return 2;
        }
        return 1;
    }
    if (std::fabs(across1 - across2) < kTol)
        return 0;
    const double w = along1 + (along2 - along1) * across1 / (across1 - across2);
    if (w < -kTol || w > lengthA + kTol)
        return 0;
    const PointXYZ crossing = at(w);
    const double e1 = (Sq(crossing.x - b1.x) + Sq(crossing.y - b1.y)) / lengthB2;
    const double e2 = (Sq(crossing.x - b2.x) + Sq(crossing.y - b2.y)) / lengthB2;
    if (e1 >= kTolSquared && e2 >= kTolSquared && across1 * across2 >= 0.0)
    {
        const double lengthB = std::sqrt(lengthB2);
        const double ratio = (Distance2DPoints(b1, crossing) + Distance2DPoints(b2, crossing)) / lengthB;
        if (ratio * ratio - 1.0 >= kTolSquared)
            return 0;
    }
    if (w < kTol)
        first = a1;
    else if (w >= lengthA - kTol)
        first = a2;
    else
        first = crossing;
    return 1;
}

bool IsPointOnArcSweep(const PointXYZ& centre, const PointXYZ& p, double start, double end, double radius)
{
    const double direction = CorrectOnce(DirectionAngleOfPoints(centre, p));
    start = CorrectOnce(start);
    end = CorrectOnce(end);
    const double tol = radius == core::kMissingCoordinate ? 0.0 : -kTol / radius;
    if (start <= end)
        return direction - start > tol && end - direction > tol;
    return direction - start > tol || end - direction > tol;
}

int IntersectSegmentAndArc(const PointXYZ& a, const PointXYZ& b, const PointXYZ& centre, double radius,
                           double start, double end, PointXYZ& first, PointXYZ& second)
{
    const double length = Distance2DPoints(a, b);
    if (length == 0.0)
        return 0;
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    const double c = (centre.x - a.x) * ux + (centre.y - a.y) * uy;
    const double x = ux * (centre.y - a.y) - uy * (centre.x - a.x);
    const double g = std::fabs(x);
    auto at = [&](double along)
    {
        PointXYZ p;
        p.x = a.x + along * ux;
        p.y = a.y + along * uy;
        return p;
    };
    auto within = [&](double along) { return along >= -kTol && along <= length + kTol; };
    if (g - radius > kTol)
        return 0;
    if (std::fabs(g - radius) < kTol)
    {
        if (!within(c))
            return 0;
        const PointXYZ p = at(c);
        first = p;
        return IsPointOnArcSweep(centre, p, start, end, radius) ? 1 : 0;
    }
    const double h = std::sqrt(radius * radius - x * x);
    const PointXYZ p1 = at(c - h);
    const PointXYZ p2 = at(c + h);
    if (within(c - h) && IsPointOnArcSweep(centre, p1, start, end, radius))
    {
        first = p1;
        second = p2;
        return within(c + h) && IsPointOnArcSweep(centre, p2, start, end, radius) ? 2 : 1;
    }
    if (!within(c + h))
        return 0;
    first = p2;
    return IsPointOnArcSweep(centre, p2, start, end, radius) ? 1 : 0;
}

int IntersectArcs(const PointXYZ& c1, double r1, double start1, double end1, const PointXYZ& c2, double r2,
                  double start2, double end2, PointXYZ& first, PointXYZ& second)
{
    const double d = Distance2DPoints(c1, c2);
    if (d - r1 - r2 > kTol || std::fabs(r1 - r2) - d > kTol)
        return 0;
    auto onArc1 = [&](const PointXYZ& p) { return IsPointOnArcSweep(c1, p, start1, end1, r1); };
    auto onArc2 = [&](const PointXYZ& p) { return IsPointOnArcSweep(c2, p, start2, end2, r2); };
    if (d < kTol)
    {
        PointXYZ s1, e1, s2, e2;
        PolarPoint(c1, start1, r1, s1);
        PolarPoint(c1, end1, r1, e1);
        PolarPoint(c2, start2, r2, s2);
        PolarPoint(c2, end2, r2, e2);
        PointXYZ found[2];
        int count = 0;
        for (const PointXYZ* p : {&s1, &e1})
            if (count < 2 && onArc2(*p))
                found[count++] = *p;
        for (const PointXYZ* p : {&s2, &e2})
            if (count < 2 && onArc1(*p))
                found[count++] = *p;
        if (count > 0)
            first = found[0];
        if (count > 1)
            second = found[1];
        return count;
    }
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    if (std::fabs(std::fabs(a) - r1) < kTol)
    {
        PointXYZ p;
        PointFromLocalFrame(c1, c2, a, 0.0, p);
        if (onArc1(p) && onArc2(p))
        {
            first = p;
            return 1;
        }
        return 0;
    }
    if (r1 < a)
        return 0;
    const double h = std::sqrt(r1 * r1 - a * a);
    PointXYZ plus, minus;
    PointFromLocalFrame(c1, c2, a, h, plus);
    PointFromLocalFrame(c1, c2, a, -h, minus);
    const bool plusOn = onArc1(plus) && onArc2(plus);
    const bool minusOn = onArc1(minus) && onArc2(minus);
    if (plusOn && minusOn)
    {
        first = plus;
        second = minus;
        return 2;
    }
    if (plusOn || minusOn)
    {
        first = plusOn ? plus : minus;
        return 1;
    }
    return 0;
}

void ComputeCurveElements(double bulge, double x1, double y1, double x2, double y2, double& radius,
                          double& centralAngle, double& turnSign, double& centreX, double& centreY,
                          const double* chord)
{
    const double c = chord != nullptr ? *chord : Distance2D(x1, y1, x2, y2);
    turnSign = bulge < 0.0 ? -1.0 : 1.0;
    centralAngle = std::fabs(4.0 * std::atan(bulge));
    const double s = std::fabs(c * bulge / 2.0);
    const double q = 2.0 * std::tan(2.0 * std::atan(bulge));
    double m = q == 0.0 ? 0.0 : std::fabs(c / q);
    if (s > c / 2.0)
        m = -m;
    radius = m + s;
    const double length = Distance2D(x1, y1, x2, y2);
    double nx = 0.0;
    double ny = 0.0;
    if (length > 0.0)
    {
        nx = -(y2 - y1) / length;
        ny = (x2 - x1) / length;
    }
    const double sign = bulge > 0.0 ? 1.0 : -1.0;
    centreX = (x1 + x2) / 2.0 + sign * m * nx;
    centreY = (y1 + y2) / 2.0 + sign * m * ny;
}

bool ArcFromChordAndBulge(const PointXYZ& p1, const PointXYZ& p2, double bulge, PointXYZ& centre,
                          double& start, double& end, double& radius, int& direction)
{
    const double c = Distance2DPoints(p1, p2);
    // A straight segment or a zero chord has no arc; dividing by the sagitta would give nonsense.
    if (bulge == 0.0 || c == 0.0 || !std::isfinite(bulge))
        return false;
    double s = c * bulge / 2.0;
    int dir = -1;
    if (bulge < 0.0)
    {
        dir = 1;
        s = -s;
    }
    const double r = (s * s + c * c / 4.0) / (2.0 * s);
    PointXYZ m;
    PointFromLocalFrame(p1, p2, c / 2.0, (s - r) * dir, m);
    centre = m;
    radius = r;
    direction = dir;
    if (dir == -1)
    {
        start = DirectionAngleOfPoints(m, p1);
        end = DirectionAngleOfPoints(m, p2);
    }
    else
    {
        start = DirectionAngleOfPoints(m, p2);
        end = DirectionAngleOfPoints(m, p1);
    }
    return true;
}

double BulgeFromArc(const PointXYZ& a, const PointXYZ& b, const PointXYZ& centre)
{
    const double c = Distance2DPoints(a, b);
    double r = Distance2DPoints(a, centre);
    if (c * c / 4.0 > r * r)
        r = c / 2.0;
    const double h = r - std::sqrt(std::fmax(0.0, r * r - c * c / 4.0));
    if (r == 0.0 || h / r < kTolSquared)
        return std::fabs(c - 2.0 * r) < kTol ? 1.0 : 0.0;
    double alpha = DirectionAngleOfPoints(centre, a);
    double beta = DirectionAngleOfPoints(centre, b);
    if (alpha < 0.0)
        alpha += kTwoPi;
    if (beta < 0.0)
        beta += kTwoPi;
    if (std::fabs(alpha - beta - kPi) < kTol)
        return beta < kPi ? -2.0 * h / c : 2.0 * h / c;
    if (std::fabs(beta - alpha - kPi) < kTol)
        return beta > kPi ? -2.0 * h / c : 2.0 * h / c;
    if (alpha > beta)
        beta += kTwoPi;
    const double m = TriangleSignedArea(a.x, a.y, b.x, b.y, centre.x, centre.y) > 0.0 ? -1.0 : 1.0;
    if (beta - alpha > kPi)
        return -2.0 * m * (2.0 * r - h) / c;
    return 2.0 * m * h / c;
}

bool PolylineWalkStep(const PolylineVertex& v, const PolylineVertex& w, const PointXYZ& point, double& total)
{
    const PointXYZ pv{v.x, v.y, 0.0};
    const PointXYZ pw{w.x, w.y, 0.0};
    const bool reachesEnd = Sq(w.x - point.x) + Sq(w.y - point.y) < kTolSquared;
    if (v.bulge != 0.0)
    {
        PointXYZ centre;
        double start = 0.0;
        double end = 0.0;
        double radius = 0.0;
        int direction = 0;
        if (!ArcFromChordAndBulge(pv, pw, v.bulge, centre, start, end, radius, direction))
            return reachesEnd;
        const double direct = DirectionAngleOfPoints(centre, point);
        if (IsPointOnArcSweep(centre, point, start, end, core::kMissingCoordinate) &&
            std::fabs(Distance2DPoints(centre, point) - radius) < 0.1)
        {
            double angle = v.bulge > 0.0 ? direct - start : end - direct;
            if (angle < 0.0)
                angle += kTwoPi;
            total += angle * radius;
            return true;
        }
        double sweep = end - start;
        if (sweep < 0.0)
            sweep += kTwoPi;
        total += sweep * radius;
        return reachesEnd;
    }
    const double vw = Distance2DPoints(pv, pw);
    if (reachesEnd)
    {
        total += vw;
        return true;
    }
    const double vp = Distance2DPoints(pv, point);
    const double dirVW = DirectionAngleOfPoints(pv, pw);
    if ((vp <= vw && std::fabs(DirectionAngleOfPoints(pv, point) - dirVW) < kTol) ||
        std::fabs(DirectionAngleOfPoints(point, pw) - dirVW) < kTol)
    {
        total += vp;
        return true;
    }
    total += vw;
    return false;
}

double DistanceAlongPolyline(const PolylineVertex* vertices, std::size_t count, PointXYZ& point, bool& found)
{
    found = false;
    point.z = 0.0;
    if (vertices == nullptr || count == 0)
        return 0.0;
    if (IsInsideRange2D(vertices[0].x, vertices[0].y, point.x, point.y, kTol))
        return 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        found = true;
        if (PolylineWalkStep(vertices[i], vertices[i + 1], point, total))
            break;
    }
    return total;
}

