#pragma once

// Readers of typed angle expressions: terms joined by "+", "-", "*" and "/", each a number that may
// carry a sign, an angle unit suffix (D packed degrees, DD decimal degrees, R radians, G grads,
// MILS), quadrant letters (N45.3020E), a hemisphere letter (latitudes, longitudes) or the azimuth
// marker A. Converted terms are written back as "<" and the value in radians with 16 decimals.
//
// Angle unit codes: 0 packed dd.mmss, 1 grads, 2 seconds of arc (a number with a point: packed
// degrees), 3 radians, 4 decimal degrees, 5 mils; any other code reads as grads. Quadrants: 1 NE,
// 2 SE, 3 SW, 4 NW. Azimuth references: 0 adds π, 1 nothing, 2 π/2, 3 3π/2.
//
// Result codes: 0 done (the working text is rewritten), 1 a term is not a number, 2 an invalid
// quadrant bearing (ConvertBearingTerms) or an angle out of range (ConvertAngleTerms), 3 an azimuth,
// latitude or longitude out of range. On failure the working text is unchanged and the error
// start, length and text name the offending part of the typed text.

#include "core/entry/EntryText.h"

#include <basekit/String.h>
#include <string>

int ConvertBearingTerms(const String& typed, String& working, int& errorStart, int& errorLength,
                        String& errorText, int unit, int bearingPass, int azimuthReference, int* quadrant,
                        int& bearingCount, int latLongKind);
int ConvertAngleTerms(const String& typed, String& working, int& errorStart, int& errorLength,
                      String& errorText, int unit, int latLongKind);
// Drops blanks; with keepBeforeFraction a blank before an inch fraction ("5 1/2\"") stays.
void RemoveBlanks(String& text, bool keepBeforeFraction);

bool IsAngleOutOfRange(double value, int unit);
bool IsLatLongOutOfRange(double value, int unit, int kind);
int CheckQuadrantBearingValue(double value, int unit);
double QuadrantBearingToAzimuth(double value, int unit, int numberKind, int quadrant, int* quadrantOut);
double AngleTextToRadians(const char* number, int unit, int numberKind);
int SpacedDmsToPacked(char* text, int& unit, String& suffix);
int TakeQuadrantLetters(String& term);
int TakeHemisphereLetter(String& term, int kind, int& sign);
void PackQuadrantBearingText(String& term, int quadrant, int unit);
void TakeLeadingSign(String& term, String& sign);
int TakeAngleUnitSuffix(String& term, String& suffix);

// The same operations on standard wide strings, used by the entry pipeline.
namespace entry
{
int ConvertBearingTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& working,
                        int& errorStart, int& errorLength, std::wstring& errorText, int unit, int bearingPass,
                        int azimuthReference, int* quadrant, int& bearingCount, int latLongKind);
int ConvertAngleTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& working,
                      int& errorStart, int& errorLength, std::wstring& errorText, int unit, int latLongKind);
void RemoveBlanks(std::wstring& text, bool keepBeforeFraction);
int TakeQuadrantLetters(std::wstring& term);
int TakeHemisphereLetter(std::wstring& term, int kind, int& sign);
void PackQuadrantBearingText(std::wstring& term, int quadrant, int unit);
wchar_t TakeLeadingSign(std::wstring& term);
int TakeAngleUnitSuffix(std::wstring& term, std::wstring& suffix);
// Splits text into terms: cut before every operator except at position 0 and exponent signs.
template <typename F> void ForEachTerm(const std::wstring& text, F&& handle);
// Sets the error span of a term within the upper-cased typed text.
void TermErrorSpan(const std::wstring& typedUpper, const std::wstring& term, int& start, int& length);
} // namespace entry

template <typename F> void entry::ForEachTerm(const std::wstring& text, F&& handle)
{
    std::wstring term;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        const bool op = c == L'+' || c == L'-' || c == L'*' || c == L'/';
        if (op && i > 0 && !IsExponentSign(text, i, term))
        {
            if (!handle(term))
                return;
            term.clear();
        }
        term += c;
    }
    if (!term.empty())
        handle(term);
}
