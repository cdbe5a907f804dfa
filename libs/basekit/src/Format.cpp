#include "FormatInternal.h"

#include <basekit/Format.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{
// The stored factors. Each is the double that the shortest decimal below reproduces; where that
// double is one ulp away from the exact ratio, this is still the value to use, so that results
// stay identical to those stored in existing files.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToGrad = 63.66197723675813;
constexpr double kGradToRad = 0.015707963267948967;
constexpr double kRadToMil = 1018.5916357881302;
constexpr double kMilToRad = 0.0009817477042468104;
constexpr double kSecToDeg = 0.0002777777777777778;
constexpr double kDegToSec = 3600.0;
constexpr double kMinToDeg = 0.016666666666666666;
constexpr double kTwoPi = 6.283185307179586;

// Distances between metres, international feet and US survey feet.
constexpr double kMetresToIntlFeet = 3.280839895013;
constexpr double kMetresToUSFeet = 3.2808333333333333;
constexpr double kIntlFeetToMetres = 0.30480000000001145;
constexpr double kIntlFeetToUSFeet = 0.9999980000000376;
constexpr double kUSFeetToMetres = 0.3048006096012192;
constexpr double kUSFeetToIntlFeet = 1.0000020000039624;

// The main-unit conversions keep the 12-digit literals of the job settings.
constexpr double kMainMetresToUSFeet = 3.280833333333;
constexpr double kMainMetresToIntlFeet = 3.280839895013;
constexpr double kMainUSFeetToMetres = 0.30480060960125016;
constexpr double kMainIntlFeetToMetres = 0.30480000000001145;

// Largest number of decimals of the seconds that still fits the integer fraction.
constexpr int kMaxSecondDigits = 9;

int ClampDigits(int digits)
{
    if (digits < 0)
        return 0;
    return digits > kMaxSecondDigits ? kMaxSecondDigits : digits;
}

double ToRadians(double value, int from)
{
    switch (from)
    {
    case 0:
        return Format::dms2r(value);
    case 1:
        return Format::g2r(value);
    case 2:
        return Format::sec2r(value);
    case 4:
        return Format::d2r(value);
    case 5:
        return Format::dm2r(value);
    case 6:
        return Format::mil64002r(value);
    default:
        return value;
    }
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

namespace Format
{
double SignOf(double value)
{
    return value < 0.0 ? -1.0 : 1.0;
}

double AbsOf(double value)
{
    return value < 0.0 ? -value : value;
}

bool ApproxEqual(double a, double b)
{
    return AbsOf(a - b) < 1e-6;
}

int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

double r2d(double radians)
{
    return radians * kRadToDeg;
}

double d2r(double degrees)
{
    return degrees * kDegToRad;
}

double r2g(double radians)
{
    return radians * kRadToGrad;
}

double g2r(double grads)
{
    return grads * kGradToRad;
}

double r2mil6400(double radians)
{
    return radians * kRadToMil;
}

double mil64002r(double mils)
{
    return mils * kMilToRad;
}

double deg2sec(double degrees)
{
    return degrees * kDegToSec;
}

double sec2r(double seconds)
{
    return d2r(seconds * kSecToDeg);
}

double r2sec(double radians)
{
    return deg2sec(r2d(radians));
}

void d2dms(double degrees, int& deg, int& min, double& sec)
{
    const double a = AbsOf(degrees);
    deg = TruncToInt(a + 1e-7);
    const double r = a - deg;
    if (AbsOf(r) <= 1e-7)
    {
        min = 0;
        sec = 0.0;
    }
    else
    {
        min = TruncToInt(r * 60.0);
        sec = (a - deg - min * kMinToDeg) * 3600.0;
    }
    if (deg == 360)
        deg = 0;
    if (degrees < 0.0)
        deg = -deg;
}

void d2dms(double degrees, int& deg, int& min, int& sec, int& frac, int digits)
{
    const double a = AbsOf(degrees);
    deg = TruncToInt(a + 1e-7);
    double m = (a - deg) * 60.0;
    // Within 1e-7 below a whole degree the degrees were already rounded up; the small negative
    // rest is noise and must not turn into negative minutes or fractions.
    if (m < 0.0)
        m = 0.0;
    min = 0;
    sec = 0;
    frac = 0;
    if (AbsOf(m) > 1e-7)
    {
        const int d = ClampDigits(digits);
        const double p = std::pow(10.0, d);
        const int whole = static_cast<int>(p);
        min = TruncToInt(m);
        const double s = (m - min) * 60.0;
        sec = TruncToInt(s);
        const double f = (s - sec) * p;
        frac = TruncToInt(f);
        if (f - frac >= 0.5)
        {
            ++frac;
            if (frac == whole)
            {
                frac = 0;
                if (++sec == 60)
                {
                    sec = 0;
                    if (++min == 60)
                    {
                        min = 0;
                        ++deg;
                    }
                }
            }
        }
    }
    if (deg == 360)
        deg = 0;
    if (deg != 0 && degrees < 0.0)
        deg = -deg;
}

void r2dms(double radians, int& deg, int& min, int& sec, int& frac, int digits)
{
    d2dms(r2d(radians), deg, min, sec, frac, digits);
}

// The unsigned degrees, minutes and seconds of an angle for the packed forms; returns its sign.
static double SplitForPacking(double radians, int& deg, int& min, double& sec)
{
    deg = 0;
    min = 0;
    sec = 0.0;
    d2dms(radians * kRadToDeg, deg, min, sec);
    return SignOf(radians);
}

// As above with the seconds rounded to digits decimals (carried into minutes and degrees).
static double SplitForPacking(double radians, int digits, int& deg, int& min, double& sec)
{
    deg = 0;
    min = 0;
    int wholeSeconds = 0;
    int frac = 0;
    d2dms(radians * kRadToDeg, deg, min, wholeSeconds, frac, digits);
    const double p = std::pow(10.0, ClampDigits(digits));
    sec = frac / p + wholeSeconds;
    return SignOf(radians);
}

double r2dms(double radians)
{
    int deg, min;
    double sec;
    const double s = SplitForPacking(radians, deg, min, sec);
    return (min * 0.01 + sec * 0.0001) * s + deg;
}

double r2dms(double radians, int digits)
{
    int deg, min;
    double sec;
    const double s = SplitForPacking(radians, digits, deg, min, sec);
    return (sec * 0.0001 + min * 0.01) * s + deg;
}

double r2dm(double radians)
{
    int deg, min;
    double sec;
    const double s = SplitForPacking(radians, deg, min, sec);
    return (sec * kMinToDeg + min) * s + deg * 100.0;
}

double r2dm(double radians, int digits)
{
    int deg, min;
    double sec;
    const double s = SplitForPacking(radians, digits, deg, min, sec);
    return (sec * kMinToDeg + min) * s + deg * 100.0;
}

double dm2r(double packed)
{
    const double a = AbsOf(packed) + 5e-14;
    const double d = std::floor(a);
    const double s = SignOf(packed);
    const double minutes = (a - d) * 100.0 * s;
    return (minutes * kMinToDeg + s * d) * kDegToRad;
}

void parsedeg(double packed, double& deg, double& min, double& sec)
{
    // The nudge keeps 45.3 from reading as 45 degrees 29 minutes 59.99 seconds.
    const double a = AbsOf(packed) + 5e-14;
    const double d = std::floor(a);
    const double r = a - d;
    const double m = std::floor(r * 100.0);
    const double s = SignOf(packed);
    deg = s * d;
    min = s * m;
    sec = (r - m * 0.01) * 10000.0 * s;
}

double dms2r(double packed)
{
    double deg = 0.0;
    double min = 0.0;
    double sec = 0.0;
    parsedeg(packed, deg, min, sec);
    return (sec * kSecToDeg + min * kMinToDeg + deg) * kDegToRad;
}

double ReduceAngle(double angle, double period, bool positive)
{
    if (ApproxEqual(angle, kMissingValue))
        return kMissingValue;
    const double half = period * 0.5;
    if (angle < -period || angle > period)
        angle = std::fmod(angle, period);
    if (angle < -half)
        angle += period;
    else if (angle > half)
        angle -= period;
    if (AbsOf(angle) < 1e-12)
        angle = 0.0;
    if (positive && angle < 0.0)
        angle += period;
    return angle;
}

double ReduceAngleForSurvey(double angle, double period, bool positive)
{
    if (period == 0.0)
        return angle;
    const double r = std::fmod(angle, period);
    if (std::isnan(r))
        return angle;
    if (positive && r < 0.0)
        return r + period;
    if (r > -period)
        return r < period ? r : r - period;
    return r + period;
}

double PositiveRadians(double angle)
{
    return ReduceAngle(angle, kTwoPi, true);
}

double PositiveDegrees(double angle)
{
    return ReduceAngle(angle, 360.0, true);
}

double ConvertZenithToVertical(double zenith)
{
    double v = 1.5707963267948966 - zenith;
    if (v >= 3.141592653589793)
        v -= kTwoPi;
    else if (v <= -3.141592653589793)
        v += kTwoPi;
    return v;
}

double ConvertVerticalToZenith(double vertical)
{
    double z = 1.5707963267948966 - vertical;
    if (z >= kTwoPi)
        z -= kTwoPi;
    else if (z < 0.0)
        z += kTwoPi;
    return z;
}

double ConvertAngle(double value, int from, int to)
{
    const double r = ReduceAngle(ToRadians(value, from), kTwoPi, true);
    switch (to)
    {
    case 0:
        return r2dms(r, 2);
    case 1:
        return r2g(r);
    case 2:
        return r2sec(r);
    case 4:
        return r2d(r);
    case 5:
        return r2dm(r);
    case 6:
        return r2mil6400(r);
    default:
        return r;
    }
}

double ConvertAngleRaw(double value, int from, int to)
{
    const double r = ToRadians(value, from);
    switch (to)
    {
    case 0:
        return r2dms(r);
    case 1:
        return r2g(r);
    case 2:
        return r2sec(r);
    case 4:
        return r2d(r);
    case 5:
        return r2dm(r);
    case 6:
        return r2mil6400(r);
    default:
        return r;
    }
}

double ConvertDistance(double value, int from, int to)
{
    if (from == to)
        return value;
    switch (from)
    {
    case 0:
        return value * (to == 1 ? kMetresToIntlFeet : kMetresToUSFeet);
    case 1:
        return value * (to == 0 ? kIntlFeetToMetres : kIntlFeetToUSFeet);
    case 2:
        return value * (to == 0 ? kUSFeetToMetres : kUSFeetToIntlFeet);
    default:
        return value;
    }
}

double ConvertTemperature(double value, int from, int to)
{
    if (from == 0 && to == 1)
        return value * 1.8 + 32.0;
    if (from == 1 && to == 0)
        return (value - 32.0) * 0.5555555555555556;
    return value;
}

double ConvertPressure(double value, int from, int to)
{
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return value;
    switch (from * 3 + to)
    {
    case 0 * 3 + 1:
        return value * 0.75;
    case 0 * 3 + 2:
        return value * 0.029533372711163616;
    case 1 * 3 + 0:
        return value * 1.3333333333333333;
    case 1 * 3 + 2:
        return value * 0.022150029533372712;
    case 2 * 3 + 0:
        return value * 33.86;
    case 2 * 3 + 1:
        return value * 25.395;
    default:
        break;
    }
    return value;
}

double ConvertFromMetres(double value, int to)
{
    if (to == 0)
        return value * kMainMetresToUSFeet;
    if (to == 2)
        return value * kMainMetresToIntlFeet;
    return value;
}

double ConvertFromUSFeet(double value, int to)
{
    if (to == 1)
        return value * kMainUSFeetToMetres;
    if (to == 2)
        return value * kMainUSFeetToMetres * kMainMetresToIntlFeet;
    return value;
}

double ConvertFromIntlFeet(double value, int to)
{
    if (to == 1)
        return value * kMainIntlFeetToMetres;
    if (to == 0)
        return value * kMainIntlFeetToMetres * kMainMetresToUSFeet;
    return value;
}

double Round(double x)
{
    const double f = std::floor(x);
    return x - f > 0.5 ? f + 1.0 : f;
}

char ConvertAsciiToHex(char high, char low)
{
    int value = 0;
    for (char c : {high, low})
    {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<char>(value & 0xFF);
}

char ConvertHexToAscii(char nibble)
{
    if (nibble >= 0 && nibble <= 9)
        return static_cast<char>('0' + nibble);
    if (nibble >= 10 && nibble <= 15)
        return static_cast<char>('a' + nibble - 10);
    return '\0';
}

void NewPartString(char const* source, char* target, int count, int start)
{
    if (target == nullptr)
        return;
    target[0] = '\0';
    // A negative count or start would address memory outside the source.
    if (source == nullptr || count < 0 || start < 0)
        return;
    const size_t need = static_cast<size_t>(count) + static_cast<size_t>(start);
    if (std::strlen(source) < need)
        return;
    std::memcpy(target, source + start, static_cast<size_t>(count));
    target[count] = '\0';
}
} // namespace Format
