#include "core/entry/AngleReaders.h"

#include "core/util/Conversions.h"
#include "core/util/TextHelpers.h"

#include <algorithm>
#include <basekit/PrecisionField.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using core::kPi;
using core::kTwoPi;

namespace
{
double FullCircle(int unit)
{
    switch (unit)
    {
    case 0:
        return 360.0;
    case 2:
        return 1296000.0;
    case 3:
        return kTwoPi;
    case 4:
        return 360.0;
    case 5:
        return 6400.0;
    default:
        return 400.0;
    }
}

double LatLongLimit(int unit, int kind)
{
    const double quarter = FullCircle(unit) / 4.0;
    return kind == 70 ? quarter : quarter * 2.0;
}

// Minutes and seconds of a packed value below 60.
bool PackedTestPasses(double value)
{
    double whole = 0.0;
    const double minutes = std::modf(std::fabs(value) + 1e-12, &whole) * 100.0;
    double wholeMinutes = 0.0;
    const double seconds = std::modf(minutes, &wholeMinutes) * 100.0;
    return minutes < 60.0 && seconds < 60.0;
}

double AzimuthAddition(int reference)
{
    switch (reference)
    {
    case 0:
        return kPi;
    case 2:
        return kPi / 2.0;
    case 3:
        return 3.0 * kPi / 2.0;
    default:
        return 0.0;
    }
}

bool EndsWith(const std::wstring& s, const wchar_t* suffix)
{
    // Suffixes are short literals: compared in place, without a length scan of the library.
    std::size_t n = 0;
    while (suffix[n] != L'\0')
        ++n;
    if (s.size() < n)
        return false;
    const wchar_t* tail = s.data() + (s.size() - n);
    for (std::size_t i = 0; i < n; ++i)
        if (tail[i] != suffix[i])
            return false;
    return true;
}

void TrimRight(std::wstring& s)
{
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t'))
        s.pop_back();
}

std::wstring Narrow2Wide(const char* text)
{
    String w;
    CharsToCString(w, text);
    return std::wstring(w.c_str(), w.Length());
}
} // namespace

bool IsAngleOutOfRange(double value, int unit)
{
    const double full = FullCircle(unit);
    if (!(value >= -full && value <= full))
        return true;
    return unit == 0 && !PackedTestPasses(value);
}

bool IsLatLongOutOfRange(double value, int unit, int kind)
{
    if (kind == 70 || kind == 71)
    {
        const double limit = LatLongLimit(unit, kind);
        if (!(value >= -limit && value <= limit))
            return true;
    }
    return unit == 0 && !PackedTestPasses(value);
}

int CheckQuadrantBearingValue(double value, int unit)
{
    if (!std::isfinite(value))
        return 1;
    switch (unit)
    {
    case 0:
        if (value < 100 || value > 490 || (value > 190 && value < 200) || (value > 290 && value < 300) ||
            (value > 390 && value < 400))
            return 1;
        return PackedTestPasses(value) ? 0 : 2;
    case 2:
        return value < 0 || value > 324000.0 ? 1 : 0;
    case 3:
        return value < 0 || value > kPi / 2.0 ? 1 : 0;
    case 4:
        return value < 0 || value > 90.0 ? 1 : 0;
    case 5:
        return value < 0 || value > 1600.0 ? 1 : 0;
    default:
        if (value < 1000 || value > 4100 || (value > 1100 && value < 2000) ||
            (value > 2100 && value < 3000) || (value > 3100 && value < 4000))
            return 1;
        return 0;
    }
}

double QuadrantBearingToAzimuth(double value, int unit, int numberKind, int quadrant, int* quadrantOut)
{
    double a = 0.0;
    int q = quadrant;
    if (unit == 0 || (unit == 2 && numberKind == 1 && !(value < 100.0 && quadrant >= 1 && quadrant <= 4)))
    {
        q = static_cast<int>(std::trunc(value * 0.01));
        a = Ddmmss_Grad2Rad(value - 100.0 * q, 0);
    }
    else if (unit == 2 && numberKind == 1)
        a = Ddmmss_Grad2Rad(value, 0); // packed degrees with the letters' quadrant
    else if (unit == 2)
        a = value * kPi / 648000.0;
    else if (unit == 3)
        a = value;
    else if (unit == 4)
        a = value * kPi / 180.0;
    else if (unit == 5)
        a = value * kPi * 0.0003125;
    else
    {
        q = static_cast<int>(std::trunc(value * 0.001));
        a = Ddmmss_Grad2Rad(value - 1000.0 * q, 1);
    }
    double azimuth = 0.0;
    switch (q)
    {
    case 1:
        azimuth = a;
        break;
    case 2:
        azimuth = kPi - a;
        break;
    case 3:
        azimuth = kPi + a;
        break;
    case 4:
        azimuth = kTwoPi - a;
        break;
    default:
        return -1.0;
    }
    if (quadrantOut != nullptr)
        *quadrantOut = q;
    return ReduceRadians(azimuth);
}

double AngleTextToRadians(const char* number, int unit, int numberKind)
{
    const double v = number != nullptr ? entry::AtoF(number) : 0.0;
    switch (unit)
    {
    case 0:
        return Ddmmss_Grad2Rad(v, 0);
    case 2:
        return numberKind == 2 ? v * kPi / 648000.0 : Ddmmss_Grad2Rad(v, 0);
    case 3:
        return v;
    case 4:
        return v * kPi / 180.0;
    case 5:
        return v * kPi / 3200.0;
    default:
        return Ddmmss_Grad2Rad(v, unit);
    }
}

int SpacedDmsToPacked(char* text, int& unit, String& suffix)
{
    if (text == nullptr)
        return 0;
    auto isDirection = [](char c)
    {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u == 'N' || u == 'E' || u == 'S' || u == 'W';
    };
    std::string s = text;
    std::size_t start = 0;
    while (start < s.size() && (isDirection(s[start]) || s[start] == ' '))
        ++start;
    std::size_t end = start;
    while (end < s.size() && !isDirection(s[end]))
        ++end;
    std::string cut = start < s.size() ? s.substr(start, end - start) : s;
    const std::size_t cutLength = std::min<std::size_t>(cut.size(), 255);
    std::memcpy(text, cut.c_str(), cutLength);
    text[cutLength] = '\0';
    int degrees = 0;
    int minutes = 0;
    char secondsWord[256] = {};
    int used = 0;
    if (std::sscanf(cut.c_str(), "%d %d %255s%n", &degrees, &minutes, secondsWord, &used) != 3)
        return 0;
    if (!(secondsWord[0] >= '0' && secondsWord[0] <= '9'))
        return 0;
    char* after = nullptr;
    const long wholeSeconds = std::strtol(secondsWord, &after, 10);
    char packed[300];
    if (*after == '\0' || (*after == '.' && std::strspn(after + 1, "0123456789") == std::strlen(after + 1)))
        std::snprintf(packed, sizeof packed, "%02d.%02d%02ld%s", degrees, minutes, wholeSeconds,
                      *after == '.' ? after + 1 : "");
    else
        std::snprintf(packed, sizeof packed, "%02d.%02d%s", degrees, minutes, secondsWord);
    const std::size_t length = std::min<std::size_t>(std::strlen(packed), 255);
    std::memcpy(text, packed, length);
    text[length] = '\0';
    unit = 0;
    suffix = String(L"D");
    return 1;
}

namespace entry
{

void RemoveBlanks(std::wstring& text, bool keepBeforeFraction)
{
    if (text.find(L' ') == std::wstring::npos)
        return;
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L' ')
        {
            result += text[i];
            continue;
        }
        if (keepBeforeFraction && text.size() - i - 1 > 1)
        {
            const std::size_t slash = text.find(L'/', i + 1);
            const std::size_t inch = text.find(L'"', i + 1);
            if (slash != std::wstring::npos && inch != std::wstring::npos && slash < inch)
                result += L' ';
        }
    }
    text.swap(result);
}

wchar_t TakeLeadingSign(std::wstring& term)
{
    if (!term.empty() && (term[0] == L'+' || term[0] == L'-'))
    {
        const wchar_t sign = term[0];
        term.erase(0, 1);
        return sign;
    }
    return 0;
}

int TakeAngleUnitSuffix(std::wstring& term, std::wstring& suffix)
{
    suffix.clear();
    int unit = -1;
    std::size_t length = 0;
    if (EndsWith(term, L"DD"))
        unit = 4, length = 2;
    else if (EndsWith(term, L"D"))
        unit = 0, length = 1;
    else if (EndsWith(term, L"R"))
        unit = 3, length = 1;
    else if (EndsWith(term, L"MILS"))
        unit = 5, length = 4;
    else if (EndsWith(term, L"G"))
        unit = 1, length = 1;
    if (unit < 0)
        return -1;
    suffix = term.substr(term.size() - length);
    term.erase(term.size() - length);
    TrimRight(term);
    return unit;
}

int TakeQuadrantLetters(std::wstring& term)
{
    // Only a term that begins with N or S is a quadrant bearing; any other is left as it is.
    if (term.empty() || (term[0] != L'N' && term[0] != L'S'))
        return -1;
    const std::wstring original = term;
    bool north = false;
    bool south = false;
    if (!term.empty() && term[0] == L'N')
    {
        term.erase(0, 1);
        north = true;
    }
    if (!term.empty() && term[0] == L'S')
    {
        term.erase(0, 1);
        south = true;
    }
    const std::size_t e = term.find(L'E');
    if (e != std::wstring::npos)
        term.erase(e, 1);
    const std::size_t w = term.find(L'W');
    const bool west = w != std::wstring::npos;
    if (west)
        term.erase(w, 1);
    if (north)
        return west ? 4 : 1;
    if (south)
        return west ? 3 : 2;
    term = original;
    return -1;
}

int TakeHemisphereLetter(std::wstring& term, int kind, int& sign)
{
    sign = 1;
    auto take = [&term](wchar_t letter)
    {
        const std::size_t p = term.find(letter);
        if (p != std::wstring::npos && (p == 0 || p + 1 == term.size()))
        {
            term.erase(p, 1);
            return true;
        }
        return false;
    };
    if (kind == 70)
    {
        if (take(L'N'))
            return 1;
        if (take(L'S'))
        {
            sign = -1;
            return 1;
        }
    }
    else if (kind == 71)
    {
        if (take(L'W'))
        {
            sign = -1;
            return 1;
        }
        if (take(L'E'))
            return 1;
    }
    return 0;
}

void PackQuadrantBearingText(std::wstring& term, int quadrant, int unit)
{
    if (quadrant < 1 || quadrant > 4)
        return;
    const std::size_t point = term.find(L'.');
    if (unit == 0)
    {
        if (point == 0)
            term.insert(0, L"00");
        else if (point == 1)
            term.insert(0, L"0");
        if (term.size() == 1)
            term.insert(0, L"0");
    }
    else
    {
        if (point == 0)
            term.insert(0, L"000");
        else if (point == 1)
            term.insert(0, L"00");
        else if (point == 2)
            term.insert(0, L"0");
        if (term.size() == 1)
            term.insert(0, L"00");
        else if (term.size() == 2)
            term.insert(0, L"0");
    }
    term.insert(0, 1, static_cast<wchar_t>(L'0' + quadrant));
}

void TermErrorSpan(const std::wstring& typedUpper, const std::wstring& term, int& start, int& length)
{
    const std::size_t found = typedUpper.find(term);
    start = found == std::wstring::npos ? -1 : static_cast<int>(found);
    length = static_cast<int>(term.size());
    if (!term.empty() && (term[0] == L'+' || term[0] == L'-'))
    {
        ++start;
        --length;
    }
}

namespace
{
void SetErrorText(const std::wstring& typed, int start, int length, std::wstring& errorText)
{
    if (start < 0 || static_cast<std::size_t>(start) >= typed.size())
        errorText = start < 0 ? typed : std::wstring();
    else
        errorText =
            typed.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max(length, 0)));
}
} // namespace

int ConvertBearingTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& working,
                        int& errorStart, int& errorLength, std::wstring& errorText, int unit, int bearingPass,
                        int azimuthReference, int* quadrant, int& bearingCount, int latLongKind)
{
    errorText.clear();
    if (quadrant != nullptr)
        *quadrant = 0;
    std::wstring rewritten;
    rewritten.reserve(working.size() + 32);
    std::wstring term;
    // The error span is that of the last term read; it is looked up only once, not for every term.
    std::wstring lastTerm;
    bool anyTerm = false;
    int result = 0;
    ForEachTerm(working,
                [&](const std::wstring& whole) -> bool
                {
                    if (whole.find(kMark) != std::wstring::npos || whole[0] == L'*' || whole[0] == L'/')
                    {
                        rewritten += whole;
                        return true;
                    }
                    lastTerm = whole;
                    anyTerm = true;
                    auto fail = [&](int code)
                    {
                        result = code;
                        TermErrorSpan(typedUpper, whole, errorStart, errorLength);
                        SetErrorText(typed, errorStart, errorLength, errorText);
                        return false;
                    };
                    term = whole;
                    if (bearingPass == 0)
                        RemoveBlanks(term, false);
                    const wchar_t sign = TakeLeadingSign(term);
                    bool marked = false;
                    bool spaced = false;
                    int letterQuadrant = -1;
                    int hemisphereSign = 1;
                    int termUnit = unit;
                    std::wstring suffix;
                    char number[256] = {};
                    if (bearingPass != 0)
                        marked = sign != 0;
                    else if (latLongKind == 70 || latLongKind == 71)
                    {
                        char spacedText[256];
                        TermToChars(typed, spacedText);
                        String spacedSuffix;
                        int spacedUnit = 0;
                        if (SpacedDmsToPacked(spacedText, spacedUnit, spacedSuffix) == 1)
                        {
                            spaced = true;
                            std::snprintf(number, sizeof number, "%s", spacedText);
                            termUnit = 0;
                            suffix = L"D";
                        }
                        marked = TakeHemisphereLetter(term, latLongKind, hemisphereSign) == 1;
                    }
                    else
                    {
                        letterQuadrant = TakeQuadrantLetters(term);
                        if (!term.empty() && term[0] == L'A')
                        {
                            term.erase(0, 1);
                            marked = true;
                        }
                    }
                    if (!spaced)
                    {
                        const int suffixUnit = TakeAngleUnitSuffix(term, suffix);
                        if (suffixUnit >= 0)
                            termUnit = suffixUnit;
                        TermToChars(term, number);
                    }
                    double value = 0.0;
                    const int kind = NumberKind(number, &value);
                    if (kind != 1 && kind != 2)
                        return fail(1);
                    if (bearingPass == 0 && letterQuadrant > 0)
                    {
                        ++bearingCount;
                        if (termUnit != 2 && termUnit != 3 && termUnit != 4 && termUnit != 5)
                        {
                            PackQuadrantBearingText(term, letterQuadrant, termUnit);
                            TermToChars(term, number);
                        }
                        value = AtoF(number);
                        if (CheckQuadrantBearingValue(value, termUnit) != 0)
                            return fail(2);
                        if (quadrant != nullptr)
                            *quadrant = letterQuadrant;
                        SetMarkedValue(
                            term, QuadrantBearingToAzimuth(value, termUnit, kind, letterQuadrant, nullptr));
                    }
                    else if (marked && (latLongKind == 70 || latLongKind == 71))
                    {
                        if (IsLatLongOutOfRange(value, termUnit, latLongKind))
                            return fail(3);
                        SetMarkedValue(term, AngleTextToRadians(number, termUnit, kind),
                                       hemisphereSign == -1 ? L"-" : L"");
                    }
                    else if (marked)
                    {
                        if (IsAngleOutOfRange(value, termUnit))
                            return fail(3);
                        SetMarkedValue(term, ReduceRadians(AngleTextToRadians(number, termUnit, kind) +
                                                           AzimuthAddition(azimuthReference)));
                    }
                    else if (bearingPass == 0)
                    {
                        if (spaced)
                            term = Narrow2Wide(number) + L"D";
                        else
                            term += suffix;
                    }
                    else
                    {
                        const int check = CheckQuadrantBearingValue(value, termUnit);
                        // Units without a quadrant digit (seconds as whole numbers, radians, decimal
                        // degrees, mils) cannot hold a quadrant: a plain term there is an azimuth.
                        const bool digitQuadrant =
                            termUnit == 0 || termUnit == 1 || termUnit > 5 || (termUnit == 2 && kind == 1);
                        if (check == 2)
                            return fail(2);
                        if (check == 1 || !digitQuadrant)
                        {
                            if (IsAngleOutOfRange(value, termUnit))
                                return fail(3);
                            SetMarkedValue(term, ReduceRadians(AngleTextToRadians(number, termUnit, kind)));
                        }
                        else
                        {
                            int q = 0;
                            const double azimuth = QuadrantBearingToAzimuth(value, termUnit, kind, 0, &q);
                            if (azimuth < 0.0)
                                return fail(2);
                            ++bearingCount;
                            if (quadrant != nullptr)
                                *quadrant = q;
                            SetMarkedValue(term, azimuth);
                        }
                    }
                    if (sign != 0)
                        rewritten += sign;
                    rewritten += term;
                    return true;
                });
    if (result == 0)
    {
        if (anyTerm)
            TermErrorSpan(typedUpper, lastTerm, errorStart, errorLength);
        working.swap(rewritten);
    }
    return result;
}

int ConvertAngleTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& working,
                      int& errorStart, int& errorLength, std::wstring& errorText, int unit, int latLongKind)
{
    errorText.clear();
    std::wstring rewritten;
    rewritten.reserve(working.size() + 32);
    std::wstring term;
    // The error span is that of the last term read; it is looked up only once, not for every term.
    std::wstring lastTerm;
    bool anyTerm = false;
    int result = 0;
    const bool latLong = latLongKind == 70 || latLongKind == 71;
    ForEachTerm(working,
                [&](const std::wstring& whole) -> bool
                {
                    if (whole.find(kMark) != std::wstring::npos || whole[0] == L'*' || whole[0] == L'/')
                    {
                        rewritten += whole;
                        return true;
                    }
                    lastTerm = whole;
                    anyTerm = true;
                    auto fail = [&](int code)
                    {
                        result = code;
                        TermErrorSpan(typedUpper, whole, errorStart, errorLength);
                        SetErrorText(typed, errorStart, errorLength, errorText);
                        return false;
                    };
                    term = whole;
                    RemoveBlanks(term, false);
                    const wchar_t sign = TakeLeadingSign(term);
                    std::wstring suffix;
                    const int suffixUnit = TakeAngleUnitSuffix(term, suffix);
                    const int termUnit = suffixUnit >= 0 ? suffixUnit : unit;
                    char number[256];
                    TermToChars(term, number);
                    double value = 0.0;
                    int kind = NumberKind(number, &value);
                    if (kind != 1 && kind != 2)
                        return fail(1);
                    if (latLong ? IsLatLongOutOfRange(value, termUnit, latLongKind)
                                : IsAngleOutOfRange(value, termUnit))
                        return fail(2);
                    if (termUnit == 2)
                    {
                        const char* point = std::strchr(number, '.');
                        if (point != nullptr && std::strlen(point + 1) < 3)
                            kind = 2;
                    }
                    double v = AngleTextToRadians(number, termUnit, kind);
                    if (!latLong)
                        v = ReduceRadians(v);
                    if (sign != 0)
                        rewritten += sign;
                    AppendMarkedValue(rewritten, v);
                    return true;
                });
    if (result == 0)
    {
        if (anyTerm)
            TermErrorSpan(typedUpper, lastTerm, errorStart, errorLength);
        working.swap(rewritten);
    }
    return result;
}

} // namespace entry

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}
} // namespace

int ConvertBearingTerms(const String& typed, String& working, int& errorStart, int& errorLength,
                        String& errorText, int unit, int bearingPass, int azimuthReference, int* quadrant,
                        int& bearingCount, int latLongKind)
{
    std::wstring w = W(working);
    std::wstring error;
    const int r =
        entry::ConvertBearingTerms(entry::Upper(W(typed)), W(typed), w, errorStart, errorLength, error, unit,
                                   bearingPass, azimuthReference, quadrant, bearingCount, latLongKind);
    working = String(w.c_str());
    errorText = String(error.c_str());
    return r;
}

int ConvertAngleTerms(const String& typed, String& working, int& errorStart, int& errorLength,
                      String& errorText, int unit, int latLongKind)
{
    std::wstring w = W(working);
    std::wstring error;
    const int r = entry::ConvertAngleTerms(entry::Upper(W(typed)), W(typed), w, errorStart, errorLength,
                                           error, unit, latLongKind);
    working = String(w.c_str());
    errorText = String(error.c_str());
    return r;
}

void RemoveBlanks(String& text, bool keepBeforeFraction)
{
    std::wstring w = W(text);
    entry::RemoveBlanks(w, keepBeforeFraction);
    text = String(w.c_str());
}

int TakeQuadrantLetters(String& term)
{
    std::wstring w = W(term);
    const int r = entry::TakeQuadrantLetters(w);
    term = String(w.c_str());
    return r;
}

int TakeHemisphereLetter(String& term, int kind, int& sign)
{
    std::wstring w = W(term);
    const int r = entry::TakeHemisphereLetter(w, kind, sign);
    term = String(w.c_str());
    return r;
}

void PackQuadrantBearingText(String& term, int quadrant, int unit)
{
    std::wstring w = W(term);
    entry::PackQuadrantBearingText(w, quadrant, unit);
    term = String(w.c_str());
}

void TakeLeadingSign(String& term, String& sign)
{
    std::wstring w = W(term);
    const wchar_t s = entry::TakeLeadingSign(w);
    term = String(w.c_str());
    const wchar_t text[2] = {s, 0};
    sign = String(text);
}

int TakeAngleUnitSuffix(String& term, String& suffix)
{
    std::wstring w = W(term);
    std::wstring s;
    const int r = entry::TakeAngleUnitSuffix(w, s);
    term = String(w.c_str());
    suffix = String(s.c_str());
    return r;
}
