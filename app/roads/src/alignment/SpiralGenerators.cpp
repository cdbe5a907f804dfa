// Clothoid point generators. The spiral from a tangent is placed by the clothoid's power series
// (Fresnel integrals expanded in the local spiral angle, exact to well below a millimetre for the
// spiral angles of road design); the general transition walks short arcs whose curvature grows
// linearly with the length.

#include "roads/design/RoadDesign.h"

#include <cmath>

namespace
{
constexpr double kStep = 0.02;
constexpr int kEmitEvery = 101;
constexpr double kInfiniteRadius = 9754610577899710.0; // the unset value squared

// Position at length l along a clothoid of total length ls reaching radius r, in the frame of its
// start tangent: x along, y across (to the left).
void ClothoidLocal(double l, double r, double ls, double& x, double& y)
{
    const double phi = l * l / (2.0 * r * ls);
    const double p2 = phi * phi;
    x = l * (1.0 - p2 / 10.0 + p2 * p2 / 216.0 - p2 * p2 * p2 / 9360.0 + p2 * p2 * p2 * p2 / 685440.0 -
             p2 * p2 * p2 * p2 * p2 / 76204800.0);
    y = l * phi *
        (1.0 / 3.0 - p2 / 42.0 + p2 * p2 / 1320.0 - p2 * p2 * p2 / 75600.0 + p2 * p2 * p2 * p2 / 6894720.0 -
         p2 * p2 * p2 * p2 * p2 / 918086400.0);
}

bool Append(AlignmentPoint*& head, AlignmentPoint*& tail, double x, double y)
{
    return AppendAlignmentPoint(nullptr, &head, &tail, x, y, 0.0, 0.0, 1, 0) != nullptr;
}
} // namespace

AlignmentPoint* GenerateSpiralFromTangent(RoadDesign*, const double back[2], const double start[2],
                                          double theta, double radius, double end[2], int generate)
{
    const double r = std::fabs(radius);
    const double ls = 2.0 * r * std::fabs(theta);
    end[0] = start[0];
    end[1] = start[1];
    if (ls == 0.0)
        return nullptr;
    const double d = std::atan2(start[1] - back[1], start[0] - back[0]);
    const double c = std::cos(d);
    const double s = std::sin(d);
    const double sign = theta < 0.0 ? -1.0 : 1.0;
    auto place = [&](double l, double& px, double& py)
    {
        double x = 0.0, y = 0.0;
        ClothoidLocal(l, r, ls, x, y);
        y *= sign;
        px = start[0] + x * c - y * s;
        py = start[1] + x * s + y * c;
    };

    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    bool ok = true;
    if (generate)
    {
        ok = Append(head, tail, start[0], start[1]);
        if (ok && ls > 2.0 * kStep)
        {
            // Count steps rather than add lengths, so that the emitted stations stay exact.
            for (long i = 1; ok; ++i)
            {
                const double l = kStep * static_cast<double>(i);
                if (!(l < ls - kStep))
                    break;
                if (i % kEmitEvery == 0)
                {
                    double px = 0.0, py = 0.0;
                    place(l, px, py);
                    ok = Append(head, tail, px, py);
                }
            }
        }
    }
    place(ls, end[0], end[1]);
    if (generate && ok)
        ok = Append(head, tail, end[0], end[1]);
    if (!ok)
        return FreeAlignmentPoints(head);
    return head;
}

AlignmentPoint* ComputeSpiralEnd(RoadDesign*, const double start[2], double startDirection, double length,
                                 double sense, double startRadius, double endRadius, double end[2],
                                 double* endDirection, int generate)
{
    end[0] = start[0];
    end[1] = start[1];
    if (endDirection)
        *endDirection = startDirection;
    if (length == 0.0)
        return nullptr;
    const double k1 = (startRadius == 0.0) ? 0.0 : 1.0 / startRadius;
    const double k2 = (endRadius == 0.0) ? 0.0 : 1.0 / endRadius;
    const double s = sense > 0.0 ? 1.0 : -1.0;
    double step = length * 0.0001;
    if (step > kStep)
        step = kStep;

    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    bool ok = true;
    if (generate == 1)
        ok = Append(head, tail, start[0], start[1]);

    double x = start[0];
    double y = start[1];
    double a = startDirection;
    double l = 0.0;
    // One step along the circle tangent to the running direction; the chord of a circle turned
    // by delta has length 2 rho sin(delta/2) and the direction a + delta/2.
    auto advance = [&](double h) -> double
    {
        const double k = k1 + (l + h / 2.0) / length * (k2 - k1);
        double chord = h;
        double delta = 0.0;
        if (std::fabs(k) >= 1e-16)
        {
            const double rho = 1.0 / k;
            delta = s * h / rho;
            chord = (delta == 0.0) ? h : std::fabs(2.0 * rho * std::sin(delta / 2.0));
        }
        else
        {
            delta = s * h / kInfiniteRadius;
        }
        x += chord * std::cos(a + delta / 2.0);
        y += chord * std::sin(a + delta / 2.0);
        a += delta;
        l += h;
        return delta;
    };
    long count = 0;
    while (ok && l < length - step - 0.000001)
    {
        advance(step);
        ++count;
        if (generate == 1 && count % kEmitEvery == 0)
            ok = Append(head, tail, x, y);
    }
    if (ok)
    {
        const double delta = advance(length - l);
        if (generate == 1)
        {
            ok = Append(head, tail, x, y);
            if (ok)
                tail->bulge = std::tan(delta) / 4.0;
        }
    }
    end[0] = x;
    end[1] = y;
    if (endDirection)
        *endDirection = a;
    if (!ok)
        return FreeAlignmentPoints(head);
    return generate == 1 ? head : nullptr;
}
