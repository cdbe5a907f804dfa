#pragma once

// Shared pieces of the readers of typed values: the converted-term mark, term numbers read from an
// 8-bit copy of at most 255 characters, and the number test of typed terms (whole number, real
// number or neither) without allocation.

#include <cstddef>
#include <string>

namespace entry
{
// A number that an earlier stage already converted to the field's internal unit stands behind it.
constexpr wchar_t kMark = L'<';

// -1 empty, 0 not a number, 1 a real number (point or exponent, within ±1.7e308), 2 a whole
// number within the 32-bit range. value receives the number for 1 and 2.
int NumberKind(const char* text, double* value);
// The term as 8-bit text (at most 255 bytes, degree sign as 0xB0) in buffer of 256 bytes.
void TermToChars(const std::wstring& term, char* buffer);
// The C library's atof of text, without its cost for plain decimal numbers.
double AtoF(const char* text);
// "%.16f" of value into buffer (NUL-terminated); its length, 0 when it does not fit.
int FixedText16(double value, char* buffer, std::size_t size);
// The C library's reading of the longest leading number (0 when there is none).
double LeadingNumber(const std::wstring& term);
// "<%.16lf" of the value, with prefix in front.
std::wstring MarkedValue(double value, const wchar_t* prefix = L"");
// text becomes prefix and "<%.16lf" of the value, in the storage it already has.
void SetMarkedValue(std::wstring& text, double value, const wchar_t* prefix = L"");
// Appends "<%.16lf" of the value to text.
void AppendMarkedValue(std::wstring& text, double value);
std::wstring Upper(const std::wstring& text);
// True when the "+" or "-" at position i of text is the sign of an exponent (5E-3): it follows an
// "E" that ends a plain number (term holds the characters of the current term before the sign) and
// a digit follows it. Such a sign belongs to the number, not to the expression.
bool IsExponentSign(const std::wstring& text, std::size_t i, const std::wstring& term);
} // namespace entry
