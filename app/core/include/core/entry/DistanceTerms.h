#pragma once

// Distance terms of typed values: unit suffixes (12.5M in a feet field, 3IN, 2CH50LI for chains and
// links), their conversion to the field's unit, and feet-and-inch forms (5'6 1/2", or the dotted
// short form 5.6.1.2 of fields that show feet and inches) rewritten as decimal feet.
//
// Field units are enTypePrecisionEdit values: 30 US survey feet, 31 international feet, 32 metres,
// 33 inches, 34 centimetres, 35 kilometres, 36 miles, 37 millimetres, 38 nautical miles, 39 yards;
// any other value leaves terms unconverted. The nautical mile is 1852 m.

#include <basekit/String.h>
#include <string>

enum class DistanceUnit
{
    None = -1,
    InternationalFoot,
    Inch,
    UsFoot,
    Centimeter,
    Decimeter,
    Chain,
    Link,
    Kilometer,
    NauticalMile,
    Yard,
    Mile,
    Millimeter,
    Meter,
};

void StripUnitSuffix(String& text);
bool ParseChainsAndLinks(const String& text, double& chains, double& links);
DistanceUnit ReadUnitSuffix(String& text, int* groundMark, int* unitOut);
void ConvertTermToFieldUnit(String& term, int fieldUnit, double* out, double groundFactor);
void MatchFractionDenominator(const String& text, String& result);
int NormalizeFeetInchTerm(String& term, bool fractionTaken, int displayOption, int fieldUnit);

namespace entry
{
constexpr double kFootPerInch = 0.08333333333333333;

void StripUnitSuffix(std::wstring& text);
bool ParseChainsAndLinks(const std::wstring& text, double& chains, double& links);
DistanceUnit ReadUnitSuffix(std::wstring& text, int* groundMark, int* unitOut);
// Returns the converted value; the term becomes its "%.16lf" text.
double ConvertTermToFieldUnit(std::wstring& term, int fieldUnit, double groundFactor);
// The same value without rewriting the term.
double TermValueInFieldUnit(const std::wstring& term, int fieldUnit, double groundFactor);
// A number in the given unit (None: already in the field's unit) in the field's unit.
double UnitValueInFieldUnit(double value, DistanceUnit unit, int fieldUnit);
bool IsFractionDenominator(const std::wstring& text);
int NormalizeFeetInchTerm(std::wstring& term, bool fractionTaken, int displayOption, int fieldUnit);
std::wstring FixedText(double value);
} // namespace entry
