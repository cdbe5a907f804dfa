#pragma once

// Format: conversions of angles, distances, temperatures and pressures between the units of field
// measurement, and the text forms of angles, distances and slopes.
//
// Angles travel in radians and lengths in metres inside the system; these functions convert at
// the edges. The numeric functions are pure IEEE double arithmetic with fixed stored factors, so
// results are reproducible bit for bit; the sexagesimal splits follow the usual survey convention
// (packed dd.mmss with the sign on the whole value, seconds rounded with carry into minutes and
// degrees). Factors: 1 US survey foot = 1200/3937 m, 1 international foot = 0.3048 m, 400 grads and
// 6400 mils to the circle, 1 inch of mercury = 33.86 millibar.
//
// None of the numeric functions keeps state or reports errors: codes outside the documented sets
// fall back to "unchanged" (or to radians for angle codes), and a NaN argument gives NaN.
//
// The text functions turn radians and metres into display texts in the current display units
// (Units) with the decimals of a process-wide table, and read typed values back. Some return markup
// entities ("&deg;", "&apos;", "&quote;", "&per;") for the caller to pass through ReplaceSpecial:
// gv2s, di2s, ms2s, df2s, fi2s, ff2s and the percent case of dp2s. The others return display
// characters. The parsers never fail loudly: a text without a usable number gives 0.

#include <basekit/String.h>
#include <basekit/Units.h>

namespace Format
{
// Angle unit codes of ConvertAngle and ConvertAngleRaw.
//   0 packed dd.mmss, 1 grads, 2 arc-seconds, 3 radians, 4 decimal degrees,
//   5 packed degrees-minutes (input dd.mmmm, output dddmm.mmmm), 6 mils (6400), other: radians.
// Distance codes of ConvertDistance: 0 metres, 1 international feet, 2 US survey feet.
// Temperature codes: 0 Celsius, 1 Fahrenheit. Pressure codes: 0 millibar, 1 mm Hg, 2 in Hg.

// The missing-value marker shared across the system: a double within 1e-6 of it stands for no value.
constexpr double kMissingValue = 98765432.1;

double r2d(double radians);
double d2r(double degrees);
double r2g(double radians);
double g2r(double grads);
double r2mil6400(double radians);
double mil64002r(double mils);
double deg2sec(double degrees);
double sec2r(double seconds);
double r2sec(double radians);

// Splits decimal degrees into whole degrees, whole minutes and seconds, without rounding.
void d2dms(double degrees, int& deg, int& min, double& sec);
// Splits decimal degrees with the seconds rounded to `digits` decimals (clamped to 0..9); `frac`
// holds the rounded decimals as an integer 0 .. 10^digits - 1. 360 degrees fold to 0.
void d2dms(double degrees, int& deg, int& min, int& sec, int& frac, int digits);
void r2dms(double radians, int& deg, int& min, int& sec, int& frac, int digits);

// Packed dd.mmss, seconds unrounded or rounded to `digits` decimals.
double r2dms(double radians);
double r2dms(double radians, int digits);
// Packed dddmm.mmmm (degrees x 100 + minutes), as in NMEA 0183 position fields.
double r2dm(double radians);
double r2dm(double radians, int digits);
// Packed dd.mmmm (degrees + minutes / 100) to radians.
double dm2r(double packed);
// Splits packed dd.mmss into degrees, minutes and seconds, each carrying the sign of the value.
void parsedeg(double packed, double& deg, double& min, double& sec);
double dms2r(double packed);

// Reduces into [-period/2, period/2], or [0, period) when positive; the missing-value marker
// passes through unchanged.
double ReduceAngle(double angle, double period, bool positive);
// Remainder of angle by period keeping the angle's sign, or in [0, period] when positive.
double ReduceAngleForSurvey(double angle, double period, bool positive);
double PositiveRadians(double angle);
double PositiveDegrees(double angle);
double ConvertZenithToVertical(double zenith);
double ConvertVerticalToZenith(double vertical);

// Converts between angle unit codes, reducing to one positive turn on the way.
double ConvertAngle(double value, int from, int to);
// The same without the reduction; packed dd.mmss output keeps unrounded seconds.
double ConvertAngleRaw(double value, int from, int to);
double ConvertDistance(double value, int from, int to);
double ConvertTemperature(double value, int from, int to);
double ConvertPressure(double value, int from, int to);

// Rounds to a whole number; exact halves go down (2.5 gives 2, -2.5 gives -3).
double Round(double x);
// Two hexadecimal digit characters to the byte they spell; parsing stops at the first non-digit.
char ConvertAsciiToHex(char high, char low);
// 0..15 to its lowercase hexadecimal digit, anything else to NUL.
char ConvertHexToAscii(char nibble);
// Copies `count` characters of `source` from `start` into `target` (at least count + 1 bytes) and
// terminates it; `target` is left empty when the source is too short or the range is invalid.
void NewPartString(char const* source, char* target, int count, int start);

// Decimal places per display unit. A kind (0..2) is first replaced by its current unit; only
// display units 3..12 have entries. Returns `decimals`.
int SetNumDec(int unit, int decimals);
// The table entry, 0 for a key without one; kinds are not replaced.
int numdec(Units::DisplayUnits unit);
// The table entry after replacing a kind; 1 for any value that is not a display unit.
int numdec(int unit);
// Display unit to ConvertDistance code: 3 gives 2, 5 gives 1, anything else 0.
int GetFormatDistanceUnit(int displayUnit);

// value rounded half away from zero to `decimals` places, then "%.*lf" followed by suffix.
String gv2s(double value, String const& suffix, int decimals);
String di2s(double metres);                // inches, one decimal, "&quote;"
String ms2s(double seconds, int decimals); // milliseconds, "ms"
String df2s(double metres);                // US survey feet, linear decimals, "&apos;"
String le2s(bool value);                   // "true " or "false"

// Decimal degrees / grads with the degree sign; decimals -1 means numdec(1).
String dd2s(double radians, int decimals, bool positive);
String dg2s(double radians, int decimals, bool positive);
// Sexagesimal texts: sign, three-digit degrees, minutes, seconds with numdec(1) decimals.
String dm2s(double radians, bool positive);
String gm2s(double radians, bool positive);
// Grads for unit 7, else degrees-minutes-seconds with `decimals` decimals of the seconds.
String rad2s(double radians, int decimals, Units::DisplayUnits unit, bool positive);
// Grads for unit 7, else packed dd.mmss; `width` is both field width and precision.
String rad2simple(double radians, int width, Units::DisplayUnits unit);
// Latitude ("N45°30'15.25\"") or longitude ("W075°30'00.00\""); digits -1 means numdec(1).
String ll2s(double radians, int digits, bool latitude);
// Inches with sixteenths, feet with tenths (reduced), as markup.
String fi2s(double metres);
String ff2s(double metres);
// A slope (rise over run) in a slope display unit; -1 means the current slope unit.
String dp2s(double slope, int unit);

// A typed number with an optional unit mark: kind 1 returns an angle in radians, 8 a percent
// slope, anything else a plain number. A text without a usable number gives 0.
double parseval(String const& text, int kind);
// A latitude or longitude text ("S45°30'15.25") to radians; 0 for a text that cannot be read.
double s2ll(String const& text);
} // namespace Format
