// Design elevation from the vertical profile: grade lines between vertical intersection points,
// parabolic vertical curves (symmetrical or unsymmetrical, the AASHTO "Green Book" form with grades
// in percent and distances in stations of 100) and circular vertical curves.

#include "roads/design/RoadDesign.h"

#include <cmath>

namespace
{
// The common shape of the design's and the screens' profile records.
struct Vpi
{
    double station;
    double elevation;
    double before;
    double after;
    double radius;
};

template <typename P> Vpi ToVpi(const P* p)
{
    return Vpi{p->station, p->elevation, p->length_before, p->length_after, p->radius};
}

double GradeLine(const Vpi& a, const Vpi& b, double s, bool& ok)
{
    const double run = b.station - a.station;
    if (std::fabs(run) < 1e-6)
    {
        // Two points at one station have no grade between them.
        ok = false;
        return 0.0;
    }
    return a.elevation + (s - a.station) * (b.elevation - a.elevation) / run;
}

// Shared evaluation of both record kinds; ok turns false where the profile holds no answer
// (two points at one station, a circle that the grade line never touches).
template <typename P>
double Evaluate(double s, const P* profile, double addend, int& code, bool& ok, bool strictTangent)
{
    code = 1;
    ok = true;
    if (!profile)
        return 0.0;
    if (!profile->next)
        return profile->elevation;
    if (s <= profile->station)
    {
        code = 0;
        return GradeLine(ToVpi(profile), ToVpi(profile->next), s, ok) + addend;
    }
    const P* prevOfN = nullptr;
    const P* n = profile;
    while (n && n->station < s)
    {
        prevOfN = n;
        n = n->next;
    }
    if (!n)
    {
        const P* last = prevOfN;
        const P* before = profile;
        while (before->next != last)
            before = before->next;
        code = 4;
        return GradeLine(ToVpi(before), ToVpi(last), s, ok) + addend;
    }
    const P* m = prevOfN;
    const Vpi M = ToVpi(m);
    const Vpi N = ToVpi(n);

    if (M.radius != 0.0)
    {
        const double back[2] = {N.station, N.elevation};
        const double vpi[2] = {M.station, M.elevation};
        const double centre[2] = {M.before, M.after};
        double tangent[2] = {0.0, 0.0};
        int outside = 0;
        CircleCurveTangent(back, vpi, centre, M.radius, tangent, &outside);
        if (!outside && strictTangent)
        {
            ok = false;
            return 0.0;
        }
        if (s <= M.station + tangent[0])
        {
            code = 2;
            return CircleCurveElevation(s, M.before, M.after, M.radius, M.elevation) + addend;
        }
    }
    if (N.radius != 0.0)
    {
        const double back[2] = {M.station, M.elevation};
        const double vpi[2] = {N.station, N.elevation};
        const double centre[2] = {N.before, N.after};
        double tangent[2] = {0.0, 0.0};
        int outside = 0;
        CircleCurveTangent(back, vpi, centre, N.radius, tangent, &outside);
        if (!outside && strictTangent)
        {
            ok = false;
            return 0.0;
        }
        if (s >= N.station - tangent[0])
        {
            code = 2;
            return CircleCurveElevation(s, N.before, N.after, N.radius, N.elevation) + addend;
        }
    }

    double before = M.radius == 0.0 ? M.before : 0.0;
    double after = M.radius == 0.0 ? M.after : 0.0;
    const P* v = nullptr;
    if (m != profile && s < M.station + after)
    {
        v = m;
    }
    else
    {
        before = N.radius == 0.0 ? N.before : 0.0;
        after = N.radius == 0.0 ? N.after : 0.0;
        if (s <= N.station - before)
            before = after = 0.0;
        v = n;
    }
    const P* vPrev = profile;
    while (vPrev->next != v)
        vPrev = vPrev->next;
    if (before != 0.0 && v->next)
    {
        const double a[2] = {vPrev->station, vPrev->elevation};
        const double vv[2] = {v->station, v->elevation};
        const double nn[2] = {v->next->station, v->next->elevation};
        int success = 1;
        const double z = UnsymmetricalCurveElevation(a, vv, nn, before, after, s, &success);
        if (!success)
        {
            ok = false;
            return 0.0;
        }
        code = 3;
        return z + addend;
    }
    return GradeLine(ToVpi(vPrev), ToVpi(v), s, ok) + addend;
}
} // namespace

double CircleCurveTangent(const double back[2], const double vpi[2], const double centre[2], double radius,
                          double tangent[2], int* outside)
{
    tangent[0] = tangent[1] = 0.0;
    if (outside)
        *outside = 0;
    const double t = std::hypot(centre[0] - vpi[0], centre[1] - vpi[1]);
    const double bp = std::hypot(back[0] - vpi[0], back[1] - vpi[1]);
    if (!(t > radius + 1e-6) || bp <= 1e-6 || std::fabs(radius) <= 1e-6)
        return 0.0;
    const double length = std::sqrt(t * t - radius * radius);
    const double u[2] = {(back[0] - vpi[0]) / bp, (back[1] - vpi[1]) / bp};
    tangent[0] = std::fabs(u[0]) * length;
    tangent[1] = u[1] * length;
    if (outside)
        *outside = 1;
    return length;
}

double UnsymmetricalCurveElevation(const double back[2], const double vpi[2], const double next[2],
                                   double lengthBefore, double lengthAfter, double station, int* success)
{
    if (success)
        *success = 1;
    const double k = (vpi[0] - lengthBefore + vpi[0]) / 2.0;
    const double sMid = (vpi[0] + vpi[0] + lengthAfter) / 2.0;
    // Coincident stations leave a grade undefined; the answer is refused, not divided by zero.
    if (std::fabs(vpi[0] - back[0]) < 1e-6 || std::fabs(next[0] - vpi[0]) < 1e-6 ||
        std::fabs(sMid - k) < 1e-6 ||
        (station < vpi[0] ? std::fabs(lengthBefore) < 1e-6 : std::fabs(lengthAfter) < 1e-6))
    {
        if (success)
            *success = 0;
        return 0.0;
    }
    const double g1 = 100.0 * (vpi[1] - back[1]) / (vpi[0] - back[0]);
    const double g2 = 100.0 * (next[1] - vpi[1]) / (next[0] - vpi[0]);
    const double bvc = vpi[0] - lengthBefore;
    const double z1 = vpi[1] - g1 * lengthBefore * 0.01;
    const double evc = vpi[0] + lengthAfter;
    const double z2 = vpi[1] + g2 * lengthAfter * 0.01;
    const double kz = (z1 + vpi[1]) / 2.0;
    const double sz = (vpi[1] + z2) / 2.0;
    const double gc = 100.0 * (sz - kz) / (sMid - k);
    const double zc = kz + gc * (vpi[0] - k) * 0.01;
    (void)evc;
    if (station < vpi[0])
    {
        const double x = (station - bvc) * 0.01;
        const double r = 100.0 * (gc - g1) / lengthBefore;
        return z1 + g1 * x + r / 2.0 * x * x;
    }
    const double x = (station - vpi[0]) * 0.01;
    const double r = 100.0 * (g2 - gc) / lengthAfter;
    return zc + gc * x + r / 2.0 * x * x;
}

double CircleCurveElevation(double station, double centreStation, double centreElevation, double radius,
                            double vpiElevation)
{
    const double ds = station - centreStation;
    const double under = radius * radius - ds * ds;
    const double v = under > 0.0 ? std::sqrt(under) : 0.0;
    return vpiElevation < centreElevation ? centreElevation - v : centreElevation + v;
}

double RoadDesign::GetProfileElevation(double station, const ProfilePoint* profile, double addend,
                                       int* code) const
{
    int c = 1;
    bool ok = true;
    const double z = Evaluate(station, profile, addend, c, ok, false);
    if (code)
        *code = c;
    return ok ? z : 0.0;
}

double RoadDesign::GetEditProfileElevation(double station, const ProfileEditPoint* profile, double addend,
                                           int* success) const
{
    int c = 1;
    bool ok = true;
    const double z = Evaluate(station, profile, addend, c, ok, true);
    if (success)
        *success = ok ? 1 : 0;
    return ok ? z : 0.0;
}
