#pragma once

// Checks and failure reports shared by the projections of this folder. A
// projection refuses, with an ErrorID and a text naming "Class::Method",
// what it cannot compute: positions that are not finite numbers, a step
// whose parameters were never set up, parameters on which the formulas
// divide by zero, and results that come out as no number at all.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cmath>

namespace Geoshift
{
namespace ProjectionChecks
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;

// The step has not been set up (no ellipsoid, or zone constants of zero).
constexpr ErrorID kErrNotInitialised = 20;
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

inline ErrorID Report(ErrorID id, const char* where, const wchar_t* what)
{
    String text(where);
    text += L": ";
    text += what;
    return ErrorString(id, text);
}

inline ErrorID ReportNotInitialised(const char* where)
{
    return Report(kErrNotInitialised, where, L"the projection has not been set up (no ellipsoid or zone).");
}

inline ErrorID ReportNoResult(const char* where)
{
    return Report(kErrDescribed, where, L"the position cannot be converted with this projection.");
}

inline bool Finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}
} // namespace ProjectionChecks
} // namespace Geoshift
