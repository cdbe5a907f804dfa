#pragma once

// Units and angle conversions shared by every computing and display part of the program.
//
// Lengths travel in the job's unit system (0 US survey feet, 1 metres, 2 international feet).
// Angles travel in three forms: decimal degrees, the packed degrees-minutes-seconds number dd.mmss
// (12.3456789 is 12°34'56.789") and radians. Math angles run counter-clockwise from the x (east)
// axis; azimuths clockwise from the y (north) axis. The functions keep no state; text goes into
// caller buffers. The feet factors are the double reciprocals of the metres-to-feet factors that
// stored jobs were computed with, so values round-trip exactly as before.

namespace core
{

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
// The coordinate file's missing coordinate; the angle functions take it as "no angle".
constexpr double kMissingCoordinate = 98765432.1;

} // namespace core

// ---- lengths (kind = unit system) ----
double FeetToMeters(double length, int kind);
double MetersToFeet(double length, int kind);
double UsFeetToUnit(double lengthUsFeet, int kind);

// ---- packed degrees-minutes-seconds ----
void SplitAngleToDMS(double packed, double& degrees, double& minutes, double& seconds);
// Buffers take at least 64 bytes.
void FormatDegreesMinutesSeconds(double decimalDegrees, char* out);
void FormatAngleAsDMSText(double decimalDegrees, char* out);
double DMSToDecimalDegrees(double packed);
void ToPackedDMSInPlace(double& decimalDegrees);
void RadiansToDMSText(double radians, char* out);
double RadiansToPackedDMS(double radians);
// The road files' name for RadiansToDMSText.
inline void RadiansToPackedDMSText(double radians, char* out)
{
    RadiansToDMSText(radians, out);
}
double AngleToPackedDMS(double packed);
// 1 when the carried value is valid, -1 otherwise.
int NormalizePackedDMS(double& packed);
// The text is cut in place at the degree byte, "'" and the double quote.
void ParseDMSTextToPacked(double& packed, char* text);
// out holds at least 50 bytes.
void FormatPackedAngleText(double packed, char* out);
void PackedDMSToDashText(char* out, double packed);

// ---- directions ----
double MathAngleToAzimuth(double mathDegrees);
double RadMathAngleToAzimuth(double mathRadians);

// Any record whose first two doubles are x and y.
template <typename P, typename Q> double DirectionAngle(const P& from, const Q& to);
double DirectionAngleXY(double x1, double y1, double x2, double y2);
double AngleOfVector(double x, double y);

// ---- reductions ----
double ReduceRadians(double radians);
double WrapRadians(double radians);
double ReduceRadiansOnce(double radians);
// The road engine's name for WrapRadians: 2π added while negative, taken off while above 2π.
inline double NormalizeAngle2Pi(double radians)
{
    return WrapRadians(radians);
}
double ReduceAngle(bool inRadians, double angle);
void ReduceAngleInPlace(double& decimalDegrees);
double AngleFromTo(bool inRadians, double from, double to);
double ArcSin(double x);
double ArcCos(double x);

// ---- numbers and tolerances ----
double RoundToMultiple(double value, double step);
double NextStepValue(double base, double value, double step, bool upward);
bool IsWithinTolerance(double low, double high, double value, int decimals);
bool IsNearQuadrantDirection(double radians, int kind, double tolerance);
// Semi-major axis (m) and flattening by ellipsoid index; 999 leaves both unchanged and an unknown
// index gives WGS 84.
void EllipsoidParameters(int index, double& semiMajor, double& flattening);
// Reduces a slope distance and zenith angle (degrees) to horizontal and vertical components, with
// earth curvature and refraction when curvature is 1. Always returns 1.
int SlopeToHorizontalVertical(double scale, int curvature, int metric, double slopeDistance,
                              double zenithDegrees, double& horizontal, double& vertical);

template <typename P, typename Q> double DirectionAngle(const P& from, const Q& to)
{
    return DirectionAngleXY(from.x, from.y, to.x, to.y);
}
