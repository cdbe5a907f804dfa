#pragma once

// Small numeric helpers shared by the Format sources and the precision-field helpers; not part of
// the library's public interface.

namespace Format
{
// -1.0 below zero, else 1.0.
double SignOf(double value);
// The negation when below zero.
double AbsOf(double value);
// |a - b| < 1e-6.
bool ApproxEqual(double a, double b);
// Truncation toward zero into an int; NaN gives 0 and values beyond the int range are clamped, so
// corrupt input never reaches an undefined conversion.
int TruncToInt(double value);

// Main-unit distance conversions. Target codes: 0 US survey feet, 1 metres, 2 international feet;
// any other target leaves the value unchanged.
double ConvertFromMetres(double value, int to);
double ConvertFromUSFeet(double value, int to);
double ConvertFromIntlFeet(double value, int to);
} // namespace Format
