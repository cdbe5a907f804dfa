#pragma once
// Small routines screens share: text ids by kind, length limits of point
// names, bounded text building in 8-bit buffers, area units, and point
// values compared with a tolerance. Buffers are never written past their
// capacity and always end with a terminator.
#include <basekit/String.h>
#include <cstddef>
#include <platform/Registry.h>
#include <vector>

class CString;

// Resource text ids of the numbered kinds 1 to 14; 0 for other kinds.
int GetKindTextId(int kind);
// Text 1232 for station type 1, 1231 for type 2, 1230 for any other.
void LoadStationTypeText(CString& text, int type);
// "AP", "SA", "EA", "IO", "NA", "MX" for regions 2, 6 to 10; "USER" else.
void GetRegionCode(CString& text, int region);
// 255 in the alphanumeric point-id mode 2, else 9 (names) or 31 (texts).
int GetPointIdMaxLength(int mode);
int GetPointTextMaxLength(int mode);
bool IsWaitWindowTemplate(int templateId);
int GetPlatformSizeA(int type);
int PickForPlatform(int a, int b);
int ReturnsTrue();
void LoadStringForPlatform(CString& text, unsigned idA, unsigned idB);
int GetFixedCount();

// Empties buffer; with a prefix that leaves room writes prefix + suffix.
// Answers the suffix's length when it did not fit, else the text's length.
int ConcatIfFits(char* buffer, std::size_t capacity, const char* suffix, const char* prefix);
// Appends separator and text (only text to an empty buffer) when all fits.
void AppendWithSeparator(const char* text, const char* separator, char* buffer, std::size_t capacity);
// Appends length characters of text at used when they fit; the new used length.
std::size_t AppendIfFits(std::size_t used, const char* text, std::size_t length, char* buffer,
                         std::size_t capacity);
// Copies source with every pattern replaced; what would not fit is dropped.
void ReplaceAll(const char* source, const char* pattern, const char* replacement, char* buffer,
                std::size_t capacity);
// At most count characters, terminated at index count (buffer holds count + 1).
void CopyTruncated(char* buffer, const char* text, std::size_t count);
// "   1234567" becomes " 1,234,567": commas in the first run of digits,
// as many leading blanks dropped as commas went in. A text that would grow
// past capacity stays as it is.
void InsertThousandsSeparators(char* text, std::size_t capacity);
// A text holding any byte above 0x7F becomes the fallback.
void ReplaceNonAsciiText(char* text, std::size_t capacity, const char* fallback);
// Bytes 0x80 to 0xFE become "_"; with reportOnly nothing changes and the
// answer tells whether there was one.
bool MarkNonAsciiBytes(char* text, bool reportOnly);
bool StartsWithAnyPrefix(const char* text, const std::vector<const char*>& prefixes);
String LoadResourceString(unsigned id);
void StringFromResource(String& text, unsigned id);

// Area units: 1 US survey square foot, 2 international square foot, 3
// square yard, 5 acre, 6 hectare, 7 square mile; others square metres.
double ConvertArea(double value, int fromUnit, int toUnit);
// 0 when within 0.001, 1 when a is greater, else -1.
int ComparePointsByValue(const double* a, const double* b);
double DoubleFromWords(const void* pointer);
double RadiansToDms(const double* radians);
double RadiansToDegrees(const double* radians);
LONG SetRegistryDword(HKEY key, const wchar_t* valueName, DWORD value);
