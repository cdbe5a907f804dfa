#include <algorithm>
#include <cmath>
#include <core/data/ComputeIntersection.h>
#include <utility>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = 180.0 / kPi;

double SinD(double a)
{
    return std::sin(a / kDeg);
}
double CosD(double a)
{
    return std::cos(a / kDeg);
}

// Azimuth from (x1, y1) to (x2, y2) in degrees.
double BaseAzimuth(double x1, double y1, double x2, double y2, double& length)
{
    double dx = x2 - x1, dy = y2 - y1;
    length = std::sqrt(dx * dx + dy * dy);
    double t = 0.0;
    if (length > 0.0)
    {
        t = std::acos(std::max(-1.0, std::min(1.0, dx / length)));
        if (dy < 0)
            t = 2 * kPi - t;
    }
    double az = kPi / 2 - t;
    if (std::fabs(az) < 1e-12)
        az = 0.0;
    if (az < 0)
        az += 2 * kPi;
    else if (az >= 2 * kPi)
        az -= 2 * kPi;
    return az * kDeg;
}

double Reduce360(double a)
{
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

PointXYZ Along(double x, double y, double distance, double bearing)
{
    PointXYZ p{};
    p.x = x + distance * SinD(bearing);
    p.y = y + distance * CosD(bearing);
    p.z = 0.0;
    return p;
}
} // namespace

bool ComputeIntersection(double* mode, double* p1x, double* p1y, double* d1, double* a1, double* p2x,
                         double* p2y, double* d2, double* a2, PointXYZ* result1, PointXYZ* result2, int* code)
{
    if (!mode || !p1x || !p1y || !d1 || !a1 || !p2x || !p2y || !d2 || !a2 || !result1 || !result2 || !code)
        return false;
    double x1 = *p1x, y1 = *p1y, x2 = *p2x, y2 = *p2y, r1 = *d1, r2 = *d2, b1 = *a1, b2 = *a2;
    PointXYZ first{}, second{};
    int c = INTERSECTION_BAD_MODE;
    const double m = *mode;

    if (m == 1.0 && x2 < x1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(b1, b2);
    }
    double J = 0;
    double H = BaseAzimuth(x1, y1, x2, y2, J);

    if (m == 1.0)
    {
        if (H > 180)
            H -= 180;
        b1 = Reduce360(b1);
        b2 = Reduce360(b2);
        if (b1 > 180)
            b1 -= 180;
        if (b2 > 180)
            b2 -= 180;
        const double mm = b1, z = b2;
        double A = std::fabs(H - mm);
        if (A > 180)
            A -= 180;
        if ((z > mm && mm < H && z < H) || (mm > z && mm > H && z > H))
            A = 180 - A;
        double B = std::fabs(H - z);
        if (B > 180)
            B -= 180;
        if ((mm > z && mm < H && z < H) || (z > mm && mm > H && z > H))
            B = 180 - B;
        const double G = A + B > 180 ? std::fabs(A - B) : 180 - (A + B);
        if (G == 0.0 || std::fabs(mm - z) < 1e-12)
            c = INTERSECTION_BEARINGS_PARALLEL;
        else
        {
            const double s = J * SinD(A) / SinD(G);
            const double l = ((mm > z && mm > H) || (mm < z && mm < H)) ? -1.0 : 1.0;
            first = Along(x2, y2, l * s, z);
            c = INTERSECTION_BEARINGS_MEET;
        }
    }
    else if (m == 2.0 || m == 4.0)
    {
        double bearing = 0, r = 0;
        if (m == 2.0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
            // H stays the azimuth of the base line as given; the signs of
            // the distances along the bearing turn with it.
            bearing = b2;
            r = r1;
            r2 = r1;
        }
        else
        {
            bearing = b1;
            r = r2;
        }
        const double L = H - bearing;
        double x = r != 0.0 ? J * SinD(L) / r : 2.0;
        if (std::fabs(std::fabs(x) - 1.0) < 1e-10)
            x = x < 0 ? -1.0 : 1.0;
        if (std::fabs(x) > 1.0)
            c = INTERSECTION_LINE_MISSES;
        else
        {
            const double b = std::asin(x) * kDeg;
            if (std::fabs(b) <= 1e-11)
            {
                first = Along(x2, y2, r, bearing);
                second = Along(x2, y2, -r, bearing);
                c = INTERSECTION_TWO_LINE_CIRCLE_POINTS;
            }
            else
            {
                const double sign = m == 2.0 ? -1.0 : 1.0;
                const double t1 = sign * J * SinD(180 - (b + L)) / SinD(b);
                c = (x == 1.0 || std::fabs(std::fabs(x) - 1.0) < 1e-12) ? INTERSECTION_LINE_TOUCHES
                                                                        : INTERSECTION_TWO_LINE_CIRCLE_POINTS;
                first = Along(x1, y1, t1, bearing);
                if (c == INTERSECTION_TWO_LINE_CIRCLE_POINTS)
                {
                    const double t2 = sign * J * SinD(b - L) / SinD(b);
                    second = Along(x1, y1, t2, bearing);
                }
            }
        }
    }
    else if (m == 3.0)
    {
        if (J < 1e-12 || J > r1 + r2 || J < std::fabs(r1 - r2))
            c = INTERSECTION_CIRCLES_APART;
        else
        {
            const double x = (J * J + r1 * r1 - r2 * r2) / (2 * J * r1);
            if (std::fabs(x - 1.0) < 1e-12)
            {
                first = Along(x1, y1, r1, H);
                b1 = H;
                c = INTERSECTION_CIRCLES_TOUCH;
            }
            else if (x >= 1.0 || x <= -1.0)
                c = INTERSECTION_CIRCLES_APART;
            else
            {
                const double angle = std::acos(x) * kDeg;
                first = Along(x1, y1, r1, H - angle);
                second = Along(x1, y1, r1, H + angle);
                b1 = H - angle;
                b2 = H + angle;
                c = INTERSECTION_TWO_CIRCLE_POINTS;
            }
        }
    }

    *result1 = first;
    *result2 = second;
    *code = c;
    *p1x = x1, *p1y = y1, *p2x = x2, *p2y = y2, *d1 = r1, *d2 = r2, *a1 = b1, *a2 = b2;
    return c == INTERSECTION_TWO_CIRCLE_POINTS || c == INTERSECTION_CIRCLES_TOUCH ||
           c == INTERSECTION_TWO_LINE_CIRCLE_POINTS || c == INTERSECTION_LINE_TOUCHES ||
           c == INTERSECTION_BEARINGS_MEET;
}
