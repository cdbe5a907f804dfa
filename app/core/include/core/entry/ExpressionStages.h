#pragma once

// Stages of typed-value expressions that do not depend on units: the check that every multiplier
// and divisor is a plain number, the packing of degree-minute-second terms (12°3'4.5" becomes
// 12.03045), mark removal, the final left-to-right sum of signed terms, and the passes over
// distance texts: feet-and-inch normalisation with the term check, products and quotients, and the
// angle between two directions. Numbers with exponents (5E-3) are single numbers throughout.

#include <basekit/String.h>
#include <string>

double SumSignedTerms(const String& text, bool convert, int distanceType, int unitCode);
int CheckFactorTerms(const String& typed, const String& text, int& selectionStart, int& selectionLength,
                     String& offending, bool distance);
void PackDmsTerms(String& text);
void DmsTextToPacked(String& text);
void PadDmsFields(String& text, const String& degreeMark, const String& minuteMark, const String& secondMark);
void ReplaceFirstChar(String& text, const String& mark, const String& replacement);
void RemoveMarkChar(String& text, const String& mark, int mode);
int NormalizeDistanceTerms(const String& typed, String& text, int& selectionStart, int& selectionLength,
                           String& badTerm, int displayOption, int plainNumberMode, int fieldUnit);
int ApplyProductsOrQuotients(const String& typed, String& text, int& selectionStart, int& selectionLength,
                             bool multiply, bool convert, int fieldUnit, int displayOption);
bool AngleBetweenDirections(const String& text, double& angle);

namespace entry
{
// The degree sign of wide texts under the start-up code page.
wchar_t DegreeSign();
double SumSignedTerms(const std::wstring& text, bool convert, int distanceType);
int CheckFactorTerms(const std::wstring& typedUpper, const std::wstring& typed, const std::wstring& text,
                     int& selectionStart, int& selectionLength, std::wstring& offending, bool distance);
void PackDmsTerms(std::wstring& text);
void DmsTextToPacked(std::wstring& text);
void PadDmsFields(std::wstring& text, wchar_t degree, wchar_t minute, wchar_t second);
void RemoveMarkChar(std::wstring& text, wchar_t mark, int mode);
int NormalizeDistanceTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& text,
                           int& selectionStart, int& selectionLength, std::wstring& badTerm,
                           int displayOption, int plainNumberMode, int fieldUnit);
int ApplyProductsOrQuotients(const std::wstring& typedUpper, std::wstring& text, int& selectionStart,
                             int& selectionLength, bool multiply, bool convert, int fieldUnit);
bool AngleBetweenDirections(const std::wstring& text, double& angle);
} // namespace entry
