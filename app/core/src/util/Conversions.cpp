#include "core/util/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using core::kMissingCoordinate;
using core::kPi;
using core::kTwoPi;

namespace
{

constexpr double kUsFootToMetre = 0.30480060960125016;
constexpr double kIntFootToMetre = 0.30480000000001145;
constexpr double kMetreToUsFoot = 3.280833333333;
constexpr double kMetreToIntFoot = 3.280839895013;
constexpr unsigned char kDegreeByte = 0xB0;

std::string Printf(const char* format, double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The part of a printed number before its point (the whole text when there is none).
std::string BeforePoint(const std::string& text)
{
    return text.substr(0, text.find('.'));
}

// Copies text into a caller buffer of at least 64 bytes, cutting what does not fit.
void CopyOut(char* out, const std::string& text)
{
    std::snprintf(out, 64, "%s", text.c_str());
}

std::string StripMinusPad2(std::string text)
{
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    if (text.size() < 2)
        text = "0" + text;
    return text;
}

// Decimal degrees to the packed text; signedCarries selects the carry rule that keeps signs
// (used for any angle) over the one applied to non-negative angles only.
std::string DegreesToPackedText(double value, bool signedCarries)
{
    if (std::fabs(value) > kMissingCoordinate)
        return "0.000000";
    while (value >= 360.0)
        value -= 360.0;
    const bool negative = value < 0.0;
    long long d = std::atoll(BeforePoint(Printf("%.12f", value)).c_str());
    const double f = value - static_cast<double>(d);
    long long m = std::atoll(BeforePoint(Printf("%.7f", f * 60.0)).c_str());
    const double r = (f - static_cast<double>(m) * 0.016666666666666666) * 3600.0;
    const std::string rText = Printf("%.12f", r);
    std::string sText = BeforePoint(rText);
    std::string fraction = rText.find('.') == std::string::npos ? "" : rText.substr(rText.find('.') + 1);
    std::string dText;
    if (signedCarries)
    {
        if (std::llabs(std::atoll(sText.c_str())) == 60)
        {
            sText = "00";
            m += m < 0 || (m == 0 && negative) ? -1 : 1;
        }
        if (std::llabs(m) >= 60)
        {
            m += m < 0 ? 60 : -60;
            long long magnitude = std::llabs(d) + 1;
            if (magnitude == 360)
                magnitude = 0;
            d = negative ? -magnitude : magnitude;
        }
        dText = (negative ? "-" : "") + std::to_string(std::llabs(d));
    }
    else
    {
        if (!negative)
        {
            if (std::atoll(sText.c_str()) == 60)
            {
                sText = "00";
                ++m;
            }
            if (m >= 60)
            {
                m -= 60;
                ++d;
                if (d == 360)
                    d = 0;
            }
        }
        dText = negative && d == 0 ? "-0" : std::to_string(d);
    }
    return dText + "." + StripMinusPad2(std::to_string(m)) + StripMinusPad2(sText) + fraction;
}

// Large magnitudes are brought near one turn first so that loops of single turns end.
double NearOneTurn(double value, double full)
{
    if (std::isfinite(value) && std::fabs(value) > 1e6 * full)
        value = std::fmod(value, full);
    return value;
}

} // namespace

double FeetToMeters(double length, int kind)
{
    if (kind == 0)
        return length * kUsFootToMetre;
    if (kind == 2)
        return length * kIntFootToMetre;
    return length;
}

double MetersToFeet(double length, int kind)
{
    if (kind == 0)
        return length * kMetreToUsFoot;
    if (kind == 2)
        return length * kMetreToIntFoot;
    return length;
}

double UsFeetToUnit(double length, int kind)
{
    if (kind == 1)
        return length * kUsFootToMetre;
    if (kind == 2)
        return length * kUsFootToMetre * kMetreToIntFoot;
    return length;
}

void SplitAngleToDMS(double packed, double& degrees, double& minutes, double& seconds)
{
    degrees = minutes = seconds = 0.0;
    if (!(std::fabs(packed) < kMissingCoordinate))
        return;
    const std::string text = Printf("%.12f", std::fabs(packed));
    const auto point = text.find('.');
    if (point == std::string::npos)
        return;
    const std::string decimals = text.substr(point + 1);
    degrees = std::atof(text.substr(0, point).c_str());
    minutes = std::atof(decimals.substr(0, 2).c_str());
    seconds = std::atof((decimals.substr(2, 2) + "." + decimals.substr(4)).c_str());
    if (packed < 0.0)
    {
        degrees = -degrees;
        minutes = -minutes;
        seconds = -seconds;
    }
}

void FormatDegreesMinutesSeconds(double decimalDegrees, char* out)
{
    CopyOut(out, DegreesToPackedText(decimalDegrees, false));
}

void FormatAngleAsDMSText(double decimalDegrees, char* out)
{
    CopyOut(out, DegreesToPackedText(decimalDegrees, true));
}

double DMSToDecimalDegrees(double packed)
{
    if (std::fabs(packed) > kMissingCoordinate || !std::isfinite(packed))
        return 0.0;
    const double d = std::atof(BeforePoint(Printf("%.12f", packed)).c_str());
    const double x = (packed - d) * 100.0;
    const double m = std::atof(BeforePoint(Printf("%.10f", x)).c_str());
    const double s = std::atof(Printf("%.8f", (x - m) * 100.0).c_str());
    return s * 0.0002777777777777778 + (m * 0.016666666666666666 + d);
}

void ToPackedDMSInPlace(double& decimalDegrees)
{
    ReduceAngleInPlace(decimalDegrees);
    char text[64];
    FormatAngleAsDMSText(decimalDegrees, text);
    decimalDegrees = std::atof(text);
}

void RadiansToDMSText(double radians, char* out)
{
    FormatAngleAsDMSText(radians * core::kRadToDeg, out);
}

double RadiansToPackedDMS(double radians)
{
    char text[64];
    RadiansToDMSText(radians, text);
    return std::atof(text);
}

double AngleToPackedDMS(double packed)
{
    char text[64] = {};
    FormatPackedAngleText(packed, text);
    std::string number;
    for (std::size_t i = 0; i < 100 && text[i] != '\0'; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == kDegreeByte)
            number += '.';
        else if (c != '\'' && c != '"')
            number += static_cast<char>(c);
    }
    return std::atof(number.c_str());
}

int NormalizePackedDMS(double& packed)
{
    if (!std::isfinite(packed))
        return -1;
    double value = NearOneTurn(packed, 360.0);
    while (value > 360.0)
        value -= 360.0;
    const std::string text = Printf("%.8lf", value);
    const auto point = text.find('.');
    // Beyond the range of whole degrees the value cannot be carried.
    if (point == std::string::npos || std::fabs(value) >= 2147483647.0)
        return -1;
    long degrees = std::labs(std::atol(text.substr(0, point).c_str()));
    long minutes = std::atol(text.substr(point + 1, 2).c_str());
    long seconds = std::atol(text.substr(point + 3, 6).c_str());
    if (seconds > 599999)
    {
        ++minutes;
        seconds -= 600000;
    }
    if (minutes >= 60)
    {
        minutes -= 60;
        ++degrees;
    }
    char out[64];
    std::snprintf(out, sizeof out, text[0] == '-' ? "-%ld.%02ld%06ld" : "%ld.%02ld%06ld", degrees, minutes,
                  seconds);
    packed = std::atof(out);
    return minutes >= 60 || seconds >= 600000 ? -1 : 1;
}

void ParseDMSTextToPacked(double& packed, char* text)
{
    packed = 0.0;
    if (text == nullptr)
        return;
    char* degreeMark = std::strchr(text, static_cast<char>(kDegreeByte));
    if (degreeMark == nullptr)
    {
        packed = std::atof(text);
        NormalizePackedDMS(packed);
        return;
    }
    const bool negative = text[0] == '-';
    *degreeMark = '\0';
    double value = std::fabs(std::atof(text));
    char* rest = degreeMark + 1;
    if (char* minuteMark = std::strchr(rest, '\''))
    {
        *minuteMark = '\0';
        value += std::atof(rest) * 0.01;
        rest = minuteMark + 1;
    }
    if (char* secondMark = std::strchr(rest, '"'))
    {
        *secondMark = '\0';
        value += std::atof(rest) * 0.0001;
    }
    packed = negative ? -value : value;
}

void FormatPackedAngleText(double packed, char* out)
{
    const std::string text = Printf("%.4lf", packed);
    const auto point = text.find('.');
    long long degrees = std::atoll(text.substr(0, point).c_str());
    const std::string decimals = point == std::string::npos ? "0000" : text.substr(point + 1) + "0000";
    int minutes = std::atoi(decimals.substr(0, 2).c_str());
    std::string seconds = decimals.substr(2, 2);
    if (seconds == "60")
    {
        seconds = "00";
        ++minutes;
        if (minutes == 60)
        {
            minutes = 0;
            if (degrees == 359 || degrees == -359)
                degrees = 0;
            else
                degrees += packed >= 0.0 ? 1 : -1;
        }
    }
    char buffer[96];
    const char degreeSign[2] = {static_cast<char>(kDegreeByte), '\0'};
    if (packed < 0.0 && degrees == 0)
        std::snprintf(buffer, sizeof buffer, "-%d%s%02d'%s\"", 0, degreeSign, minutes, seconds.c_str());
    else
        std::snprintf(buffer, sizeof buffer, "%lld%s%02d'%s\"", degrees, degreeSign, minutes,
                      seconds.c_str());
    const std::size_t length = std::min<std::size_t>(std::strlen(buffer), 49);
    std::memcpy(out, buffer, length);
    out[length] = '\0';
}

void PackedDMSToDashText(char* out, double packed)
{
    const std::string text = Printf("%.4lf", packed);
    std::string result;
    const auto point = text.find('.');
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        result += i == point ? '-' : text[i];
        if (point != std::string::npos && i == point + 2)
            result += '-';
    }
    CopyOut(out, result);
}

double MathAngleToAzimuth(double angle)
{
    double c = 360.0 - (angle - 90.0);
    if (c < 0.0)
        c += 360.0;
    else if (c >= 360.0)
        c -= 360.0;
    return c;
}

double RadMathAngleToAzimuth(double angle)
{
    double c = kTwoPi - (angle - kPi / 2.0);
    if (c < 0.0)
        c += kTwoPi;
    else if (c >= kTwoPi)
        c -= kTwoPi;
    return c;
}

double DirectionAngleXY(double x1, double y1, double x2, double y2)
{
    const double d1 = x2 - x1;
    const double d2 = y2 - y1;
    const double r = std::sqrt(d2 * d2 + d1 * d1);
    if (r == 0.0)
        return 0.0;
    const double a = std::acos(d1 / r);
    return d2 < 0.0 ? kTwoPi - a : a;
}

double AngleOfVector(double x, double y)
{
    if (x == 0.0)
        return y < 0.0 ? 3.0 * kPi / 2.0 : kPi / 2.0;
    const double a = std::acos(x / std::sqrt(x * x + y * y));
    return y < 0.0 ? -a : a;
}

double ReduceAngle(bool inRadians, double angle)
{
    const double full = inRadians ? kTwoPi : 360.0;
    if (angle >= 0.0 && angle < full)
        return angle;
    double whole = 0.0;
    const double f = std::modf(angle * (inRadians ? 0.15915494309189535 : 0.002777777777777778), &whole);
    double result = f * full;
    if (result < 0.0)
        result += full;
    // A tiny negative angle would otherwise come back as a full turn.
    if (result >= full)
        result = 0.0;
    return result;
}

double ReduceRadians(double radians)
{
    return ReduceAngle(true, radians);
}

double WrapRadians(double radians)
{
    radians = NearOneTurn(radians, kTwoPi);
    if (!std::isfinite(radians))
        return radians;
    while (radians < 0.0)
        radians += kTwoPi;
    while (radians > kTwoPi)
        radians -= kTwoPi;
    return radians;
}

double ReduceRadiansOnce(double radians)
{
    if (radians < 0.0)
        radians += kTwoPi;
    if (radians > kTwoPi)
        radians -= kTwoPi;
    return radians;
}

void ReduceAngleInPlace(double& decimalDegrees)
{
    decimalDegrees = ReduceAngle(false, decimalDegrees);
}

double AngleFromTo(bool inRadians, double from, double to)
{
    double x = std::fabs(to - from);
    if (from > to)
        x = (inRadians ? kTwoPi : 360.0) - x;
    return ReduceAngle(inRadians, x);
}

double ArcSin(double x)
{
    const double c = std::sqrt(std::fabs(1.0 - x * x));
    if (c == 0.0)
        return x < 0.0 ? -kPi / 2.0 : kPi / 2.0;
    return std::atan(x / c);
}

double ArcCos(double x)
{
    return kPi / 2.0 - ArcSin(x);
}

double RoundToMultiple(double value, double step)
{
    if (step == 0.0)
        return value;
    double n = std::trunc(value / step);
    if (value - n * step >= step * 0.5)
        n += 1.0;
    return n * step;
}

double NextStepValue(double base, double value, double step, bool upward)
{
    if (std::fabs(step) <= 1e-10)
        return value;
    const double d = value - base;
    if (std::fabs(d) <= 1e-10)
        return upward ? base + step : base - step;
    double rounded = std::atof(Printf("%.3lf", step).c_str());
    // A step finer than the rounding would divide by zero.
    if (rounded == 0.0)
        rounded = step;
    const double q = std::atof(Printf("%.3lf", d / rounded).c_str());
    double n = 0.0;
    const double t = std::modf(q, &n);
    if (std::fabs(t) > 1e-10)
    {
        if (!upward && t < 0.0)
            n -= 1.0;
        else if (upward && t >= 0.0)
            n += 1.0;
        return n * step + base;
    }
    return upward ? value + step : value - step;
}

bool IsWithinTolerance(double low, double high, double value, int decimals)
{
    const double t = 9.0 * std::pow(10.0, -(decimals + 1));
    return low - t <= value && value <= high + t;
}

bool IsNearQuadrantDirection(double radians, int kind, double tolerance)
{
    const double angle = WrapRadians(radians);
    double reference = 0.0;
    switch (kind)
    {
    case 1:
        reference = kPi / 2.0;
        break;
    case 2:
        reference = kPi;
        break;
    case 3:
        reference = 3.0 * kPi / 2.0;
        break;
    case 4:
        reference = kTwoPi;
        break;
    default:
        break;
    }
    double whole = 0.0;
    const double fraction = std::modf(std::fabs(angle - reference), &whole);
    return whole == 0.0 && fraction <= tolerance;
}

void EllipsoidParameters(int index, double& semiMajor, double& flattening)
{
    // Axes and flattenings as published (inverse flattening, or the semi-minor axis where the
    // ellipsoid is defined by it).
    struct Ellipsoid
    {
        double a;
        double rf;
        double b;
    };
    Ellipsoid e{6378137.0, 298.257223563, 0.0}; // WGS 84
    switch (index)
    {
    case 999:
        return;
    case 0:
        e = {6377563.396, 299.3249646, 0.0};
        break; // Airy 1830
    case 1:
        e = {6377340.189, 0.0, 6356034.446};
        break; // Modified Airy
    case 2:
    case 13:
        e = {6378160.0, 298.25, 0.0};
        break; // Australian National, SA 1969
    case 3:
        e = {6377397.155, 299.1528128, 0.0};
        break; // Bessel 1841
    case 4:
        e = {6378206.4, 0.0, 6356583.8};
        break; // Clarke 1866
    case 5:
        e = {6378249.145, 293.465, 0.0};
        break; // Clarke 1880 (RGS)
    case 6:
        e = {6377276.345, 300.8017, 0.0};
        break; // Everest 1830
    case 7:
        e = {6377304.063, 300.8017, 0.0};
        break; // Everest 1948
    case 8:
        e = {6377301.243, 300.8017, 0.0};
        break; // Everest 1956
    case 9:
        e = {6378137.0, 298.257222101, 0.0};
        break; // GRS 80
    case 10:
        e = {6378200.0, 298.3, 0.0};
        break; // Helmert 1906
    case 11:
        e = {6378270.0, 297.0, 0.0};
        break; // Hough 1960
    case 12:
        e = {6378388.0, 297.0, 0.0};
        break; // International 1924
    case 14:
        e = {6378135.0, 298.26, 0.0};
        break; // WGS 72
    case 16:
        e = {6378136.0, 298.25784, 0.0};
        break; // PZ-90
    default:
        break;
    }
    semiMajor = e.a;
    flattening = e.rf != 0.0 ? 1.0 / e.rf : (e.a - e.b) / e.a;
}

int SlopeToHorizontalVertical(double scale, int curvature, int metric, double slopeDistance,
                              double zenithDegrees, double& horizontal, double& vertical)
{
    if (zenithDegrees < 0.0)
        zenithDegrees += 360.0;
    else if (zenithDegrees >= 360.0)
        zenithDegrees -= 360.0;
    const double z = zenithDegrees * core::kDegToRad;
    double u = 0.0;
    double v = z;
    if (curvature == 1)
    {
        const double radius = metric == 1 ? 6372148.8 : 20906000.0;
        const double k = metric == 1 ? 6.233595800524934e-07 : 1.9e-07;
        u = std::asin(slopeDistance * std::sin(z) / (2.0 * radius));
        const double rho = std::sin(z) * k * slopeDistance * core::kDegToRad;
        v = (z - u) + rho;
    }
    horizontal = std::fabs(slopeDistance / std::cos(u) * std::sin(v - u)) * scale;
    vertical = slopeDistance / std::cos(u) * std::cos(v);
    return 1;
}
