#include <cmath>
#include <core/data/Data.h>
#include <core/util/Conversions.h>
#include <utility>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

double Normalize(double angle)
{
    return ReduceAngle(true, angle);
}

PlanePoint FromPolar(const PlanePoint& start, double azimuth, double distance)
{
    return PlanePoint{start.north + distance * std::cos(azimuth), start.east + distance * std::sin(azimuth)};
}

// Swaps a point given easting first into (northing, easting).
PlanePoint Swapped(const PlanePoint& p)
{
    return PlanePoint{p.east, p.north};
}
} // namespace

double Data::PlaneAzimuth(const PlanePoint& a, const PlanePoint& b)
{
    double dn = b.north - a.north;
    double de = b.east - a.east;
    if (dn != 0.0)
    {
        double az = std::atan(de / dn);
        if (dn < 0.0)
            az += kPi;
        else if (az < 0.0)
            az += kTwoPi;
        return az;
    }
    return de < 0.0 ? 3.0 * kPi / 2.0 : kPi / 2.0;
}

double Data::PlaneDistance(const PlanePoint& a, const PlanePoint& b)
{
    double dn = b.north - a.north;
    double de = b.east - a.east;
    return std::sqrt(dn * dn + de * de);
}

void Data::PlaneInverse(const PlanePoint& a, const PlanePoint& b, double& azimuth, double& distance)
{
    azimuth = PlaneAzimuth(a, b);
    distance = PlaneDistance(a, b);
}

double Data::AnglePartial(const PlanePoint& p1, const PlanePoint& v, const PlanePoint& p2, int kind)
{
    // a is the first given coordinate (easting), b the second (northing).
    const double a1 = p1.north, b1 = p1.east, aV = v.north, bV = v.east, a2 = p2.north, b2 = p2.east;
    const double d1 = (a1 - aV) * (a1 - aV) + (b1 - bV) * (b1 - bV);
    const double d2 = (a2 - aV) * (a2 - aV) + (b2 - bV) * (b2 - bV);
    switch (kind)
    {
    case 0:
        return kRho * ((b1 - bV) / d1 - (b2 - bV) / d2);
    case 1:
        return kRho * ((aV - a1) / d1 - (aV - a2) / d2);
    case 2:
        return kRho * (bV - b1) / d1;
    case 3:
        return kRho * (a1 - aV) / d1;
    case 4:
        return kRho * (b2 - bV) / d2;
    case 5:
        return kRho * (aV - a2) / d2;
    default:
        return 0.0;
    }
}

int Data::TienstraResection(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double alpha,
                            double beta, PlanePoint& occupied)
{
    const double ca = 1.0 / std::tan(alpha);
    const double cb = 1.0 / std::tan(beta);
    const double cg = std::fabs(kPi - std::fabs(alpha - beta)) < 1e-15 ? 1.0 / std::tan(1e-15)
                                                                       : 1.0 / std::tan(kPi - alpha - beta);
    auto slope = [](const PlanePoint& from, const PlanePoint& to)
    { return std::atan((to.east - from.east) / (to.north - from.north)); };
    const double L = slope(c, a), O = slope(c, b), U = slope(b, a);
    const double V = O - L;
    const double Y = (U - O) - kPi;
    const double kB = 1.0 / (1.0 / std::tan(Y) - cg);
    const double kC = 1.0 / (1.0 / std::tan(V) - ca);
    const double kA = 1.0 / (1.0 / std::tan(kPi - V - Y) - cb);
    const double sum = kA + kB + kC;
    occupied.north = (kA * a.north + kB * b.north + kC * c.north) / sum;
    occupied.east = (kA * a.east + kB * b.east + kC * c.east) / sum;
    return 0;
}

int Data::IntersectDistances(const PlanePoint& p1, const PlanePoint& p2, double r1, double r2,
                             PlanePoint& out)
{
    double az = 0, L = 0;
    PlaneInverse(p1, p2, az, L);
    if (2.0 * L * r1 == 0.0)
        return 1;
    const double t = (L * L + r1 * r1 - r2 * r2) / (2.0 * L * r1);
    const double q = 1.0 - t * t;
    if (q < 0.0)
        return 1;
    const double angle = q == 0.0 ? std::acos(t < 0 ? -1.0 : 1.0) : kPi / 2.0 - std::atan(t / std::sqrt(q));
    out = FromPolar(p1, az - angle, r1);
    return 0;
}

int Data::IntersectAzimuths(const PlanePoint& p1, double alpha1, const PlanePoint& p2, double alpha2,
                            PlanePoint& out)
{
    const double delta = Normalize(alpha2 - alpha1);
    if (std::fabs(delta) < 1e-11 || std::fabs(delta - kPi) < 1e-11)
        return 1;
    double r = 0.0;
    for (;;)
    {
        if (alpha1 >= kPi)
            alpha1 -= kPi;
        if (alpha2 >= kPi)
            alpha2 -= kPi;
        if (std::fabs(alpha1 - kPi / 2.0) < 1e-7 || std::fabs(alpha2 - kPi / 2.0) < 1e-7)
        {
            r += 1.0;
            alpha1 += 1.0;
            alpha2 += 1.0;
            continue;
        }
        break;
    }
    PlanePoint q2 = p2;
    if (r != 0.0)
        q2 = FromPolar(p1, PlaneAzimuth(p1, p2) + r, PlaneDistance(p1, p2));
    const double t1 = std::tan(alpha1), t2 = std::tan(alpha2);
    PlanePoint x;
    x.north = ((p1.east - t1 * p1.north) - (q2.east - t2 * q2.north)) / (t2 - t1);
    x.east = (x.north - p1.north) * t1 + p1.east;
    if (r != 0.0)
    {
        double az = 0, d = 0;
        PlaneInverse(p1, x, az, d);
        x = FromPolar(p1, az - r, d);
    }
    out = x;
    return 0;
}

int Data::ResectAngleTwoDistances(const PlanePoint& p1, const PlanePoint& p2, double theta, double d1,
                                  double d2, PlanePoint& occupied)
{
    bool mirrored = false;
    double first = d1, second = d2, t = theta;
    if (theta > kPi)
    {
        t = kTwoPi - theta;
        first = d2;
        second = d1;
        mirrored = true;
    }
    const double az12 = PlaneAzimuth(p1, p2);
    const PlanePoint A{0.0, second};
    const PlanePoint B = FromPolar(PlanePoint{}, Normalize(kPi / 2.0 - t), first);
    const double g = AngleFromTo(true, 3.0 * kPi / 2.0, PlaneAzimuth(A, B));
    const double atP1 = mirrored ? -g : kPi - (g + t);
    occupied = FromPolar(p1, Normalize(atP1 + az12), d1);
    return 1;
}

int Data::ResectThreeDistances(const PlanePoint& u, double du, const PlanePoint& s, double ds,
                               const PlanePoint& v, double dv, PlanePoint& occupied)
{
    const PlanePoint U = Swapped(u), S = Swapped(s), V = Swapped(v);
    PlanePoint i1, i2, j1, j2;
    if (IntersectDistances(U, S, du, ds, i1) || IntersectDistances(S, U, ds, du, i2) ||
        IntersectDistances(S, V, ds, dv, j1) || IntersectDistances(V, S, dv, ds, j2))
        return 1;
    const double a = PlaneDistance(i1, j1), b = PlaneDistance(i1, j2), c = PlaneDistance(i2, j1),
                 d = PlaneDistance(i2, j2);
    if ((a < b && a < c && a < d) || (b < a && b < c && b < d))
        occupied = i1;
    else
        occupied = i2;
    return 0;
}

int Data::SolveAngleDistanceTriangle(const PlanePoint& p1, const PlanePoint& p2, double d, double theta,
                                     int i, int j, bool second, PlanePoint& occupied)
{
    double az12 = 0, L = 0;
    PlaneInverse(p1, p2, az12, L);
    double x = std::asin(std::sin(theta) * d / L);
    if (second)
        x = kPi - x;
    double r, direction;
    if (i == j)
    {
        r = std::sin(kPi - (x + theta)) * L / std::sin(theta);
        direction = az12 + x;
    }
    else
    {
        r = d;
        direction = az12 + (kPi - (x + theta));
    }
    occupied = PlanePoint{p1.north + r * std::cos(direction), p1.east + r * std::sin(direction)};
    return 0;
}

int Data::AdjustTriangulation(int k, TriangulationGroup* g, double& northing, double& easting,
                              double& sigmaEasting, double& sigmaNorthing)
{
    constexpr int kMaxGroups = 50;
    if (!g || k <= 0)
        return 519;
    k = k > kMaxGroups ? kMaxGroups : k;
    auto has = [](double v) { return v > TRIANGULATION_MISSING; };
    int kd = 0, ka = 0, first = -1, second = -1;
    for (int i = 0; i < k; ++i)
    {
        if (has(g[i].distance))
            ++kd;
        if (has(g[i].angle))
        {
            ++ka;
            if (first < 0)
                first = i;
            else if (second < 0)
                second = i;
        }
    }
    if (kd + ka < 2 || ka < 2)
        return 519;

    auto station = [&](int i) { return PlanePoint{g[i].stationN, g[i].stationE}; };
    auto backsight = [&](int i) { return PlanePoint{g[i].backsightN, g[i].backsightE}; };
    PlanePoint target;
    if (IntersectAzimuths(
            station(first), Normalize(g[first].angle + PlaneAzimuth(station(first), backsight(first))),
            station(second), Normalize(g[second].angle + PlaneAzimuth(station(second), backsight(second))),
            target))
        return 520;

    // Rows: distances first, then angles, each in group order.
    struct Row
    {
        int group;
        bool isAngle;
        double weight;
        double a1, a2, l;
    } rows[2 * kMaxGroups];
    int r = 0;
    for (int i = 0; i < k; ++i)
        if (has(g[i].distance))
        {
            double s = g[i].distanceSE * g[i].distanceSE + g[i].instrumentCentring * g[i].instrumentCentring +
                       g[i].targetCentring * g[i].targetCentring;
            rows[r++] = Row{i, false, s > 0 ? 1.0 / s : 1.0, 0, 0, 0};
        }
    for (int i = 0; i < k; ++i)
        if (has(g[i].angle))
        {
            double dB = PlaneDistance(station(i), backsight(i));
            double dT = PlaneDistance(station(i), target);
            double si = 0, st = 0;
            if (dB > 0 && dT > 0)
            {
                double c = std::sqrt(std::fabs(dB * dB + dT * dT - 2 * dB * dT * std::cos(g[i].angle)));
                si = kRho * g[i].instrumentCentring * c / (std::sqrt(2.0) * dB * dT);
                st = kRho * std::sqrt(std::pow(g[i].backsightCentring / dB, 2) +
                                      std::pow(g[i].targetCentring / dT, 2));
            }
            double s = g[i].angleSE * g[i].angleSE + si * si + st * st;
            rows[r++] = Row{i, true, s > 0 ? 1.0 / s : 1.0, 0, 0, 0};
        }

    double dE = 1.0, dN = 1.0, q11 = 0, q12 = 0, q22 = 0;
    int iterations = 0;
    bool failed = false;
    while ((std::fabs(dE) > 0.0005 || std::fabs(dN) > 0.0005) && iterations < 10)
    {
        ++iterations;
        double n11 = 0, n12 = 0, n22 = 0, u1 = 0, u2 = 0;
        for (int j = 0; j < r; ++j)
        {
            Row& row = rows[j];
            const TriangulationGroup& grp = g[row.group];
            if (!row.isAngle)
            {
                double D = grp.distance;
                row.a1 = (target.east - grp.stationE) / D;
                row.a2 = (target.north - grp.stationN) / D;
                row.l = D - PlaneDistance(station(row.group), target);
            }
            else
            {
                PlanePoint v{grp.stationE, grp.stationN}, b{grp.backsightE, grp.backsightN},
                    t{target.east, target.north};
                row.a1 = AnglePartial(b, v, t, 4);
                row.a2 = AnglePartial(b, v, t, 5);
                double computed = AngleFromTo(true, PlaneAzimuth(station(row.group), backsight(row.group)),
                                              PlaneAzimuth(station(row.group), target));
                if (grp.angle > 1.5 * kPi && computed < kPi / 2)
                    computed += kTwoPi;
                else if (computed > 1.5 * kPi && grp.angle < kPi / 2)
                    computed -= kTwoPi;
                row.l = (grp.angle - computed) * kRho;
            }
            n11 += row.weight * row.a1 * row.a1;
            n12 += row.weight * row.a1 * row.a2;
            n22 += row.weight * row.a2 * row.a2;
            u1 += row.weight * row.a1 * row.l;
            u2 += row.weight * row.a2 * row.l;
        }
        double det = n11 * n22 - n12 * n12;
        q11 = n22 / det;
        q12 = -n12 / det;
        q22 = n11 / det;
        dE = q11 * u1 + q12 * u2;
        dN = q12 * u1 + q22 * u2;
        target.east += dE;
        target.north += dN;
        if (std::isnan(target.east) || std::isnan(target.north))
        {
            failed = true;
            break;
        }
    }
    if (failed || std::isnan(target.east) || std::isnan(target.north) ||
        (std::fabs(dE) > 0.0005 || std::fabs(dN) > 0.0005))
        return 521;

    double sum = 0;
    for (int j = 0; j < r; ++j)
    {
        const Row& row = rows[j];
        double v = row.a1 * dE + row.a2 * dN - row.l;
        sum += row.weight * v * v;
        if (row.isAngle)
            g[row.group].angleResidual = v;
        else
            g[row.group].distanceResidual = v;
    }
    double sigma0 = r >= 3 ? std::sqrt(sum / (r - 2)) : 0.0;
    sigmaEasting = sigma0 * std::sqrt(std::fabs(q11));
    sigmaNorthing = sigma0 * std::sqrt(std::fabs(q22));
    northing = target.north;
    easting = target.east;
    return 0;
}

namespace
{
bool (*g_resection_chooser)(const PlanePoint&, const PlanePoint&) = nullptr;
}

void Data::SetResectionSolutionChooser(bool (*chooser)(const PlanePoint&, const PlanePoint&))
{
    g_resection_chooser = chooser;
}

bool Data::ChooseResectionSolution(const PlanePoint& first, const PlanePoint& second)
{
    return g_resection_chooser ? g_resection_chooser(first, second) : false;
}

int Data::AdjustResection(ResectionAdjustment& result, bool moveSecondPoint, int n, ResectionGroup* g)
{
    constexpr int kMaxPoints = 10;
    if (!g || n <= 0)
        return 0;
    n = n > kMaxPoints ? kMaxPoints : n;
    auto has = [](double v) { return v > TRIANGULATION_MISSING; };
    int dist[kMaxPoints], k = 0, dir[kMaxPoints], nd = 0;
    for (int i = 0; i < n; ++i)
    {
        if (has(g[i].distance))
            dist[k++] = i;
        if (has(g[i].direction))
            dir[nd++] = i;
    }
    const int c = nd > 0 ? nd - 1 : 0;
    if (c + k < 2)
        return 0;
    const int R = nd > 0 ? dir[0] : -1;
    double angle[kMaxPoints] = {};
    for (int a = 1; a < nd; ++a)
        angle[a] = AngleFromTo(true, g[R].direction, g[dir[a]].direction);

    PlanePoint pts[kMaxPoints];
    for (int i = 0; i < n; ++i)
        pts[i] = PlanePoint{g[i].northing, g[i].easting};
    result.closure = 0.0;
    PlanePoint x0;
    if (c == 1 && k >= 2)
    {
        const int U = dist[0], S = dist[1];
        if (k == 2)
        {
            double theta = angle[1], first = g[U].distance, second = g[S].distance;
            if (theta > kPi)
            {
                theta = kTwoPi - theta;
                std::swap(first, second);
            }
            double az = 0, L = 0;
            PlaneInverse(pts[U], pts[S], az, L);
            PlanePoint B = FromPolar(PlanePoint{}, Normalize(kPi / 2 - theta), first);
            double Lc = PlaneDistance(PlanePoint{0.0, second}, B);
            if (moveSecondPoint)
                pts[1] = FromPolar(pts[0], az, Lc);
            result.closure = L == Lc ? 9999999999.0 : (Lc + first + second) / std::fabs(L - Lc);
        }
        ResectAngleTwoDistances(pts[U], pts[S], angle[1], g[U].distance, g[S].distance, x0);
    }
    else if (c == 1 && k == 1)
    {
        const int D = dist[0], P1 = dir[1];
        const int firstPoint = D == P1 ? R : D;
        PlanePoint cand[2];
        double diff[2];
        for (int f = 0; f < 2; ++f)
        {
            SolveAngleDistanceTriangle(pts[firstPoint], pts[P1], g[D].distance, angle[1], D, P1, f == 1,
                                       cand[f]);
            double computed =
                AngleFromTo(true, PlaneAzimuth(cand[f], pts[R]), PlaneAzimuth(cand[f], pts[P1]));
            double observed = angle[1];
            if (computed > 1.5 * kPi && observed < kPi / 2)
                observed += kTwoPi;
            else if (computed < kPi / 2 && observed > 1.5 * kPi)
                computed += kTwoPi;
            diff[f] = std::fabs(computed - observed);
        }
        x0 = diff[0] < diff[1] ? cand[0] : cand[1];
    }
    else if (c == 0 && k == 2)
    {
        PlanePoint a, b;
        const int U = dist[0], S = dist[1];
        if (IntersectDistances(pts[U], pts[S], g[U].distance, g[S].distance, a) ||
            IntersectDistances(pts[S], pts[U], g[S].distance, g[U].distance, b))
            return 0;
        x0 = ChooseResectionSolution(a, b) ? b : a;
    }
    else if (c == 0 && k >= 3)
    {
        auto ef = [&](int i) { return PlanePoint{pts[i].east, pts[i].north}; };
        if (ResectThreeDistances(ef(dist[0]), g[dist[0]].distance, ef(dist[1]), g[dist[1]].distance,
                                 ef(dist[2]), g[dist[2]].distance, x0))
            return 0;
    }
    else
        TienstraResection(pts[R], pts[dir[1]], pts[dir[2]], angle[1], angle[2] - angle[1], x0);

    struct Row
    {
        int point;
        int angleIndex; // 0 for a distance row
        double weight, a1, a2, l;
    } rows[2 * kMaxPoints];
    int r = 0;
    for (int d = 0; d < k; ++d)
    {
        const ResectionGroup& p = g[dist[d]];
        double s = p.distanceSE * p.distanceSE + p.targetCentring * p.targetCentring +
                   p.instrumentCentring * p.instrumentCentring;
        rows[r++] = Row{dist[d], 0, s > 0 ? 1.0 / s : 1.0, 0, 0, 0};
    }
    for (int a = 1; a < nd; ++a)
    {
        const ResectionGroup& p = g[dir[a]];
        double dR = PlaneDistance(x0, pts[R]), di = PlaneDistance(x0, pts[dir[a]]);
        double sc = 0, st = 0;
        if (dR > 0 && di > 0)
        {
            double chord = std::sqrt(std::fabs(di * di + dR * dR - 2 * di * dR * std::cos(angle[a])));
            sc = kRho * p.instrumentCentring * chord / (std::sqrt(2.0) * di * dR);
            st = kRho * std::sqrt(std::pow(g[R].targetCentring / dR, 2) + std::pow(p.targetCentring / di, 2));
        }
        double s = p.directionSE * p.directionSE + g[R].directionSE * g[R].directionSE + sc * sc + st * st;
        rows[r++] = Row{dir[a], a, s > 0 ? 1.0 / s : 1.0, 0, 0, 0};
    }

    PlanePoint x = x0;
    double dE = 1.0, dN = 1.0, q11 = 0, q12 = 0, q22 = 0;
    int iterations = 0;
    while ((std::fabs(dE) > 0.0005 || std::fabs(dN) > 0.0005) && iterations < 10)
    {
        ++iterations;
        double n11 = 0, n12 = 0, n22 = 0, u1 = 0, u2 = 0;
        for (int j = 0; j < r; ++j)
        {
            Row& row = rows[j];
            if (row.angleIndex == 0)
            {
                double D = g[row.point].distance;
                row.a1 = (x.east - pts[row.point].east) / D;
                row.a2 = (x.north - pts[row.point].north) / D;
                row.l = D - PlaneDistance(pts[row.point], x);
            }
            else
            {
                PlanePoint v{x.east, x.north}, p1{pts[R].east, pts[R].north},
                    p2{pts[row.point].east, pts[row.point].north};
                row.a1 = AnglePartial(p1, v, p2, 0);
                row.a2 = AnglePartial(p1, v, p2, 1);
                double observed = angle[row.angleIndex];
                double computed = AngleFromTo(true, PlaneAzimuth(x, pts[R]), PlaneAzimuth(x, pts[row.point]));
                if (observed > 1.5 * kPi && computed < kPi / 2)
                    computed += kTwoPi;
                else if (computed > 1.5 * kPi && observed < kPi / 2)
                    computed -= kTwoPi;
                row.l = (observed - computed) * kRho;
            }
            n11 += row.weight * row.a1 * row.a1;
            n12 += row.weight * row.a1 * row.a2;
            n22 += row.weight * row.a2 * row.a2;
            u1 += row.weight * row.a1 * row.l;
            u2 += row.weight * row.a2 * row.l;
        }
        double det = n11 * n22 - n12 * n12;
        q11 = n22 / det;
        q12 = -n12 / det;
        q22 = n11 / det;
        dE = q11 * u1 + q12 * u2;
        dN = q12 * u1 + q22 * u2;
        x.east += dE;
        x.north += dN;
        if (std::isnan(x.east) || std::isnan(x.north))
            return 0;
    }
    if (std::fabs(dE) > 0.0005 || std::fabs(dN) > 0.0005)
        return 0;

    double sum = 0;
    for (int j = 0; j < r; ++j)
    {
        const Row& row = rows[j];
        double v = row.a1 * dE + row.a2 * dN - row.l;
        sum += row.weight * v * v;
        if (row.angleIndex == 0)
            g[row.point].distanceResidual = v;
        else
            g[row.point].angleResidual = v;
    }
    double sigma0 = r >= 3 ? std::sqrt(sum / (r - 2)) : 0.0;
    result.northing = x.north;
    result.easting = x.east;
    result.sigmaEasting = sigma0 * std::sqrt(std::fabs(q11));
    result.sigmaNorthing = sigma0 * std::sqrt(std::fabs(q22));
    return 1;
}
