#include "surface/Clip2D.h"

#include "surface/SurfaceSupport.h"

#include <cmath>

namespace zyvant::surface
{

void LineEquation::SetThroughPoints(const ScXYZ& P, const ScXYZ& Q)
{
    A = Q.y - P.y;
    B = P.x - Q.x;
    C = -(A * P.x + B * P.y);
}

void Line2D::SetThroughPoints(const ScXYZ& P, const ScXYZ& Q)
{
    const double len = std::sqrt((Q.y - P.y) * (Q.y - P.y) + (P.x - Q.x) * (P.x - Q.x));
    const double inv = len == 0.0 ? 1.0 : 1.0 / len;
    A = (Q.y - P.y) * inv;
    B = (P.x - Q.x) * inv;
    C = -(P.y * B + P.x * A);
}

void ClipLine::SetThroughPoints(const ScXYZ& p, const ScXYZ& q)
{
    Line2D::SetThroughPoints(p, q);
    P = p;
    Q = q;
}

void MakePerpendicularAt(LineEquation& L, const ScXYZ& P)
{
    L.SetThroughPoints(P, {P.x + L.A, P.y + L.B, P.z});
}

bool IntersectImplicitLines(const LineEquation& L1, const LineEquation& L2, ScXYZ& out)
{
    const double det = L2.A * L1.B - L2.B * L1.A;
    if (std::fabs(det) <= 0.001)
        return false;
    out.x = (L2.B * L1.C - L2.C * L1.B) / det;
    out.y = (L2.C * L1.A - L2.A * L1.C) / det;
    out.z = 0;
    return true;
}

void SetImplicitLineNormalized(LineEquation& L, const ScXYZ& P1, const ScXYZ& P2)
{
    const double dy = P2.y - P1.y, dx = P1.x - P2.x;
    double n = std::sqrt(dy * dy + dx * dx);
    if (n == 0.0)
        n = 1.0;
    L.A = dy / n;
    L.B = dx / n;
    L.C = -(P1.y * L.B + P1.x * L.A);
}

void SetImplicitLineWithPoints(ClipLine& L, const ScXYZ& P1, const ScXYZ& P2)
{
    SetImplicitLineNormalized(L, P1, P2);
    L.P = P1;
    L.Q = P2;
}

int PointNearSegment(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& v, double tol, int)
{
    const double dx = Q.x - P.x, dy = Q.y - P.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0)
        return 0;
    const double t = ((v.x - P.x) * dx + (v.y - P.y) * dy) / len2;
    if (!(t > -0.000001 && t < 1.000001))
        return 0;
    const double fx = P.x + t * dx - v.x, fy = P.y + t * dy - v.y;
    return std::sqrt(fx * fx + fy * fy) <= tol ? 1 : 0;
}

double EvaluateLine(const LineEquation& line, const ScXYZ& v)
{
    return line.A * v.x + line.B * v.y + line.C;
}

namespace
{
enum class Side
{
    None,
    Left,
    Right,
    On
};

ScXYZ Between(const ScXYZ& a, const ScXYZ& b, double va, double vb)
{
    const double t = va / (va - vb);
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}
} // namespace

int Clip2D(ScXYZ* vertices, int* count, int capacity, const ClipLine& line, ScXYZ* right, int* rightCount,
           double tolerance)
{
    const int n = *count;
    if (n < 3)
        return kClipRefused;
    if (n >= 7 || n >= capacity)
    {
        SurfaceLogMessage(L"\ninternal error #1 in Clip2D\n");
        return kClipRefused;
    }
    int leftStart = -1, leftEnd = -1, rightStart = -1, rightEnd = -1;
    ScXYZ exitLeft, exitRight;
    bool anyLeft = false, anyRight = false;
    Side previous = Side::None;
    double previousValue = 0;
    for (int i = 0; i <= n; ++i)
    {
        const int at = i % n;
        const ScXYZ& v = vertices[at];
        const double value = EvaluateLine(line, v);
        const bool near = PointNearSegment(line.P, line.Q, v, tolerance, 1) != 0;
        const double band = near ? tolerance : 0.0;
        const Side side = value < -band ? Side::Left : value > band ? Side::Right : Side::On;
        const int before = (i + n - 1) % n;
        if (previous != Side::None && side != previous)
        {
            const ScXYZ& p = vertices[before];
            if (side == Side::Left)
            {
                if (previous == Side::Right)
                {
                    rightEnd = before;
                    exitRight = Between(p, v, previousValue, value);
                }
                leftStart = at;
            }
            else if (side == Side::Right)
            {
                if (previous == Side::Left)
                {
                    leftEnd = before;
                    exitLeft = Between(p, v, previousValue, value);
                }
                rightStart = at;
            }
            else if (previous == Side::Left)
            {
                leftEnd = before;
                exitLeft = v;
            }
            else
            {
                rightEnd = before;
                exitRight = v;
            }
        }
        if (side == Side::Left)
            anyLeft = true;
        if (side == Side::Right)
            anyRight = true;
        previous = side;
        previousValue = value;
    }
    if (!anyLeft && anyRight)
    {
        if (right && rightCount)
        {
            for (int i = 0; i < n; ++i)
                right[i] = vertices[i];
            *rightCount = n;
        }
        *count = 0;
        return kClipNothingLeft;
    }
    if (!anyRight)
    {
        if (rightCount)
            *rightCount = 0;
        return kClipNothingRight;
    }
    if (leftStart < 0 || leftEnd < 0 || rightStart < 0 || rightEnd < 0)
    {
        SurfaceLogMessage(L"\ninternal error #2 in Clip2D\n");
        return kClipRefused;
    }
    auto run = [n](const ScXYZ* from, int start, int end, ScXYZ* out)
    {
        int k = 0;
        for (int i = start;; i = (i + 1) % n)
        {
            out[k++] = from[i];
            if (i == end)
                break;
        }
        return k;
    };
    ScXYZ original[7];
    for (int i = 0; i < n; ++i)
        original[i] = vertices[i];
    if (right && rightCount)
    {
        int k = run(original, rightStart, rightEnd, right);
        right[k++] = exitRight;
        right[k++] = exitLeft;
        *rightCount = k;
    }
    int k = run(original, leftStart, leftEnd, vertices);
    vertices[k++] = exitLeft;
    vertices[k++] = exitRight;
    *count = k;
    return kClipSplit;
}

} // namespace zyvant::surface
