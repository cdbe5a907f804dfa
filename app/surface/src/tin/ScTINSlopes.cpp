#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr double kRayLength = 9000.0;

ScVertex* VertexAt(const ScXYZ& p)
{
    return NewVertexFromPoint(p.x, p.y, p.z);
}
} // namespace

ScVertex* ScTIN::SlopeIntersection(const ScXYZ& P0, const ScXYZ& P1, double dz)
{
    const double w = P1.z - P0.z;
    const double L = std::hypot(P1.x - P0.x, P1.y - P0.y);
    double step = 0.005;
    if (std::fabs(w) * 0.005 > 0.75 * std::fabs(dz))
        step = 0.75 * std::fabs(dz) / std::fabs(w);
    if (std::fabs(dz) < 1e-8)
        return VertexAt(P0);
    if (std::fabs(dz) < 1e-6)
    {
        step = 0.001;
        dz = dz > 0 ? 1e-6 : -1e-6;
    }
    const double G = L > 0.0 ? w / L : 0.0;
    if (G < 0.1)
        step *= 0.5;
    if (G < 0.05)
        step *= 0.25;

    double t = step, d = step;
    bool first = true;
    while (t > 0.0 && t <= 1.0)
    {
        const ScXYZ X{P0.x + t * (P1.x - P0.x), P0.y + t * (P1.y - P0.y), 0.0};
        const double E = ElevationAtPoint(X);
        if (E != kNoElevation)
        {
            const double U = P0.z + t * w;
            const bool passed =
                dz > 0 ? ((U <= E && d > 0) || (U >= E && d < 0)) : ((U >= E && d > 0) || (U <= E && d < 0));
            if (passed)
            {
                d = -0.1 * d;
                if (std::fabs(U - E) < 0.001 || std::fabs(d) < 1e-13)
                    return VertexAt({X.x, X.y, E});
                first = false;
            }
        }
        else if (!first)
        {
            if (t == d)
                return nullptr;
            // The last sample on the surface, given the surface's elevation.
            const double s = t - d;
            ScXYZ Q{P0.x + s * (P1.x - P0.x), P0.y + s * (P1.y - P0.y), P0.z + s * w};
            const double onSurface = ElevationAtPoint(Q);
            if (onSurface != kNoElevation)
                Q.z = onSurface;
            return VertexAt(Q);
        }
        else
        {
            t -= d;
            d /= 100.0;
            first = false;
        }
        if ((t < std::fabs(2 * d) && d < 0) || (1 - t < std::fabs(2 * d) && d > 0))
        {
            d *= 0.25;
            if (std::fabs(d) < 1e-13)
                return nullptr;
        }
        t += d;
    }
    return nullptr;
}

ScBoundary* ScTIN::SlopeCatchLine(const ScVertex* polyline, double slopeUp, double slopeDown,
                                  int keepDirection, double interval, int roundCorners, int withTieLines)
{
    if (!polyline || !polyline->next || !(interval > 0.0))
        return nullptr;
    // Slopes go to the right of the walk; the left side is the right of the
    // reversed line. The caller's line is left as it is.
    ScVertex* line = CopyVertexList(polyline, 1);
    if (!keepDirection)
        line = ReverseVertexList(line);
    std::vector<ScXYZ> v;
    for (const ScVertex* p = line; p; p = p->next)
        v.push_back(p->Position());
    FreeTinNodeList(line);

    ScVertex* catchLine = nullptr;
    ScBoundary* ties = nullptr;
    int counter = 0;
    const size_t segments = v.size() - 1;
    for (size_t i = 0; i < segments; ++i)
    {
        const ScXYZ& A = v[i];
        const ScXYZ& B = v[i + 1];
        const double length = std::hypot(B.x - A.x, B.y - A.y);
        if (length <= 0.0)
            continue;
        const bool lastSegment = i + 1 == segments;
        const ScDirection f{(B.x - A.x) / length, (B.y - A.y) / length};
        ScDirection N;
        NormalizeDirection(f, N);

        // The corner at A (a vertex after the first) and its fan.
        bool corner = false, convexRight = false;
        ScDirection bisector{};
        double R0 = 1.0, previousAngle = 0.0, turn = 0.0;
        int fanSteps = 0;
        size_t back = i;
        while (back > 0 && std::hypot(v[back - 1].x - A.x, v[back - 1].y - A.y) <= 0.0)
            --back;
        if (back > 0)
        {
            const ScXYZ& P = v[back - 1];
            const double bl = std::hypot(P.x - A.x, P.y - A.y);
            const ScDirection b{(P.x - A.x) / bl, (P.y - A.y) / bl};
            corner = true;
            const double angle = std::acos(std::clamp(b.x * f.x + b.y * f.y, -1.0, 1.0));
            R0 = std::sin(angle / 2);
            bisector = {b.x + f.x, b.y + f.y};
            if (b.x * N.x + b.y * N.y <= 0.0)
            {
                convexRight = true;
                previousAngle = PlaneDirectionAngle(P, A);
                double current = PlaneDirectionAngle(A, B);
                if (std::fabs(current - previousAngle) < 0.001)
                    turn = 0.0;
                else
                {
                    if (current < previousAngle)
                        current += 2 * M_PI;
                    turn = current - previousAngle;
                }
                fanSteps = std::abs(static_cast<int>(turn / (interval * 0.25 * M_PI / 180.0)));
                if (!roundCorners)
                    bisector = {-bisector.x, -bisector.y};
            }
        }

        const bool fan = corner && convexRight && roundCorners;
        // Passes at the corner: the fan's directions, then (for a fan of more
        // than one direction) the plain normal once more.
        int fanPass = 0;
        const int fanPasses = fan ? fanSteps + 1 : 0;
        bool plainAfterFan = fan && fanSteps > 0;
        double distance = 0.0;
        bool finalDone = false;
        for (;;)
        {
            if (distance >= length)
            {
                if (!lastSegment || finalDone)
                    break;
                distance = length;
                finalDone = true;
            }
            const bool atCorner = corner && distance == 0.0;
            const bool fanRunning = atCorner && fan && fanPass < fanPasses;
            ScDirection D = N;
            double R = 1.0;
            if (fanRunning)
            {
                const double j = fanSteps == 0 ? 0.5 : fanPass;
                const double a = (previousAngle - M_PI / 2) + j * turn / (fanSteps + 1);
                D = {std::cos(a), std::sin(a)};
            }
            else if (atCorner && !fan)
            {
                D = bisector;
                R = R0;
                const double dl = std::hypot(D.x, D.y);
                if (dl < 0.01)
                {
                    D = N;
                    R = 1.0;
                }
                else
                    D = {D.x / dl, D.y / dl};
            }
            const ScXYZ S{A.x + distance * f.x, A.y + distance * f.y, A.z + (B.z - A.z) * distance / length};
            const double E = ElevationAtPoint(S);
            if (E != kNoElevation && (std::fabs(R - 1.0) < 0.01 || !roundCorners))
            {
                const double dz = S.z - E;
                const ScXYZ O{S.x + kRayLength * D.x, S.y + kRayLength * D.y, 0.0};
                const ScXYZ down{O.x, O.y, S.z - kRayLength * R * slopeDown};
                const ScXYZ up{O.x, O.y, S.z + kRayLength * R * slopeUp};
                ScVertex* hit = dz >= 0 ? SlopeIntersection(S, down, dz) : SlopeIntersection(S, up, dz);
                if (!hit)
                    hit = dz >= 0 ? SlopeIntersection(S, up, -dz) : SlopeIntersection(S, down, -dz);
                ScXYZ catchPoint = S;
                if (hit)
                {
                    catchPoint = hit->Position();
                    FreeVertex(hit);
                    if (withTieLines == 1 && (counter % 10 == 0 || (fanRunning && counter % 2 == 0)))
                    {
                        ScVertex* tie = VertexAt(S);
                        if (tie)
                            tie->next = VertexAt(catchPoint);
                        if (ScBoundary* record = NewBoundary(nullptr, 0))
                        {
                            record->head = tie;
                            record->next = ties;
                            ties = record;
                        }
                        else
                            FreeTinNodeList(tie);
                    }
                }
                catchLine = PrependVertex(catchPoint, catchLine, 0.0);
            }
            ++counter;
            if (fanRunning)
            {
                ++fanPass;
                if (fanPass >= fanPasses && !plainAfterFan)
                    distance += interval;
                continue;
            }
            if (atCorner && plainAfterFan)
                plainAfterFan = false;
            distance += interval;
        }
    }

    catchLine = ReverseVertexList(catchLine);
    MergeCloseVertices(catchLine, 1e-6, 1e-6);
    catchLine = RemoveVertexListLoops(catchLine);
    ScBoundary* result = NewBoundary(nullptr, 0);
    if (!result)
    {
        FreeTinNodeList(catchLine);
        FreeBoundaryList(&ties);
        return nullptr;
    }
    result->head = catchLine;
    result->next = ties;
    return result;
}

} // namespace zyvant::surface
