#pragma once

// Small numeric tests shared by the geometry, angle and satellite code.

// True when a and b differ by less than 1e-6. Used above all to recognise the
// missing-value marker 98765432.1, which is never compared exactly.
inline bool IsNearlyEqual(double a, double b)
{
    const double d = a - b;
    return (d < 0.0 ? -d : d) < 1e-6;
}

// The value negated when it is below 0, else the value itself; a not-a-number
// comes back unchanged.
inline double AbsoluteValue(double value)
{
    return value < 0.0 ? -value : value;
}
