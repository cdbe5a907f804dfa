#include "core/entry/PointReferences.h"

#include "core/entry/DistanceTerms.h"
#include "core/entry/EntryText.h"
#include "core/entry/ExpressionStages.h"
#include "core/util/Conversions.h"

#include <cmath>
#include <cstring>

using core::kPi;
using core::kTwoPi;

namespace
{
std::wstring Trim(const std::wstring& s)
{
    const std::size_t b = s.find_first_not_of(L' ');
    if (b == std::wstring::npos)
        return std::wstring();
    const std::size_t e = s.find_last_not_of(L' ');
    return s.substr(b, e - b + 1);
}

bool StrCmpNoCaseW(const std::wstring& a, const std::wstring& b)
{
    return String(a.c_str()).CompareNoCase(String(b.c_str())) == 0;
}

// 0 not found, 1 primary, 2 secondary.
int Lookup(CrdPoint& point, const std::wstring& name, PointLookup* primary, PointLookup* secondary)
{
    point.Reset(0, 0.0);
    point.SetNameFromString(String(name.c_str()));
    if (primary == nullptr)
        return 0;
    if (primary->GetPoint(point) == 1)
        return 1;
    if (secondary != nullptr && secondary->GetPoint(point) == 1)
        return 2;
    return 0;
}

std::wstring StripNameSuffix(std::wstring& name)
{
    static const wchar_t* const kSuffixes[] = {L"IFT", L"IN", L"LI", L"MI", L"I", L"FT", L"F",
                                               L"CM",  L"DM", L"CH", L"C",  L"L", L"KM", L"NM",
                                               L"YD",  L"MM", L"M",  L"G",  L"'", L"\""};
    for (const wchar_t* suffix : kSuffixes)
    {
        const std::size_t n = std::wcslen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0)
        {
            name.erase(name.size() - n);
            while (!name.empty() && name.back() == L' ')
                name.pop_back();
            return suffix;
        }
    }
    return std::wstring();
}
} // namespace

namespace entry
{

int AzimuthQuadrant(double azimuth)
{
    const double a = ReduceRadians(azimuth);
    if (a <= kPi / 2.0)
        return 1;
    if (a <= kPi)
        return 2;
    if (a <= 3.0 * kPi / 2.0)
        return 3;
    return 4;
}

int SubstitutePointReferences(std::wstring& text, int& selectionStart, int& selectionLength,
                              std::wstring& offending, PointLookup* primary, PointLookup* secondary,
                              int azimuthReference, int kind, int zenith, int distanceMode, int suffixMode,
                              int* quadrantHint)
{
    offending.clear();
    // Point references are written with a comma; a text without one stays as it is.
    if (text.find(L',') == std::wstring::npos)
        return 0;
    std::wstring work = text;
    const wchar_t degree = DegreeSign();
    auto isOperator = [&](wchar_t c)
    { return c == L'+' || c == L'-' || c == L'*' || c == L'/' || (suffixMode == 2 && c == degree); };
    CrdPoint p1, p2, p3;
    for (std::size_t comma = work.find(L','); comma != std::wstring::npos; comma = work.find(L','))
    {
        std::size_t left = comma;
        while (left > 0 && !isOperator(work[left - 1]))
            --left;
        std::size_t right = comma + 1;
        while (right < work.size() && !isOperator(work[right]))
            ++right;
        const std::wstring leftName = Trim(work.substr(left, comma - left));
        if (leftName.empty())
        {
            selectionStart = static_cast<int>(left);
            selectionLength = static_cast<int>(comma - left);
            return 1;
        }
        const int file1 = Lookup(p1, leftName, primary, secondary);
        if (file1 == 0)
        {
            selectionStart = static_cast<int>(left);
            selectionLength = static_cast<int>(comma - left);
            offending = leftName;
            return 2;
        }
        std::wstring rightPart = Trim(work.substr(comma + 1, right - comma - 1));
        if (kind == 2 && distanceMode == 1)
            rightPart = leftName;
        const int rightStart = static_cast<int>(comma + 1);
        const int rightLength = static_cast<int>(right - comma - 1);
        if (rightPart.empty())
        {
            selectionStart = rightStart;
            selectionLength = rightLength;
            return 3;
        }
        std::wstring suffix;
        std::wstring thirdName;
        bool threePoints = false;
        int middleLength = rightLength;
        if (kind != 0 || suffixMode != 0)
        {
            if (suffixMode > 0)
                suffix = StripNameSuffix(rightPart);
        }
        else if (rightPart.find(L',') != std::wstring::npos)
        {
            const std::size_t second = work.find(L',', comma + 1);
            middleLength = static_cast<int>(second - comma - 1);
            thirdName = Trim(rightPart.substr(rightPart.find(L',') + 1));
            rightPart = Trim(rightPart.substr(0, rightPart.find(L',')));
            threePoints = true;
            if (rightPart.empty())
            {
                selectionStart = rightStart;
                selectionLength = rightLength;
                return 3;
            }
            if (thirdName.empty())
            {
                selectionStart = rightStart;
                selectionLength = rightLength;
                return 5;
            }
        }
        const int file2 = Lookup(p2, rightPart, primary, secondary);
        if (file2 == 0)
        {
            selectionStart = rightStart;
            selectionLength = middleLength;
            offending = rightPart;
            return 4;
        }
        if (threePoints && Lookup(p3, thirdName, primary, secondary) == 0)
        {
            const std::size_t second = work.find(L',', comma + 1);
            selectionStart = static_cast<int>(second + 1);
            selectionLength = static_cast<int>(right - second - 1);
            offending = thirdName;
            return 6;
        }
        const double e1 = p1.GetEast(), n1 = p1.GetNorth(), z1 = p1.GetElevation();
        const double e2 = p2.GetEast(), n2 = p2.GetNorth(), z2 = p2.GetElevation();
        double v = 0.0;
        if (kind == 0 && !threePoints)
        {
            if (!(e1 == e2 && n1 == n2))
            {
                v = kPi / 2.0 - DirectionAngleXY(e1, n1, e2, n2);
                if (v < 0.0)
                    v += kTwoPi;
                else if (v > kTwoPi)
                    v -= kTwoPi;
                if (quadrantHint != nullptr)
                    *quadrantHint = AzimuthQuadrant(v);
                if (azimuthReference == 0)
                    v = ReduceRadians(v + kPi);
                else if (azimuthReference == 2)
                    v = ReduceRadians(v + kPi / 2.0);
                else if (azimuthReference == 3)
                    v = ReduceRadians(v + 3.0 * kPi / 2.0);
            }
        }
        else if (kind == 0)
        {
            const double e3 = p3.GetEast(), n3 = p3.GetNorth();
            if (!((e1 == e2 && n1 == n2) || (e2 == e3 && n2 == n3) || (e1 == e3 && n1 == n3)))
            {
                if (quadrantHint != nullptr)
                    *quadrantHint = 7;
                v = RadMathAngleToAzimuth(DirectionAngleXY(e2, n2, e3, n3)) -
                    RadMathAngleToAzimuth(DirectionAngleXY(e2, n2, e1, n1));
                if (v < 0.0)
                    v += kTwoPi;
            }
        }
        else if (kind == 1)
        {
            const double hd = std::sqrt((n1 - n2) * (n1 - n2) + (e1 - e2) * (e1 - e2));
            if (hd != 0.0)
            {
                const double m = DirectionAngleXY(0.0, 0.0, hd, z2 - z1);
                if (zenith == 1)
                    v = m <= kPi / 2.0 ? kPi / 2.0 - m : kTwoPi - m + kPi / 2.0;
                else
                    v = m;
            }
        }
        else if (kind == 2)
        {
            const bool same = file1 == file2 && StrCmpNoCaseW(leftName, rightPart);
            if (distanceMode == 1)
                v = same ? z1 : z2 - z1;
            else if (distanceMode == 2)
                v = std::sqrt((n1 - n2) * (n1 - n2) + (e1 - e2) * (e1 - e2) + (z1 - z2) * (z1 - z2));
            else
                v = std::sqrt((n1 - n2) * (n1 - n2) + (e1 - e2) * (e1 - e2));
        }
        else
        {
            const double hd = std::sqrt((n1 - n2) * (n1 - n2) + (e1 - e2) * (e1 - e2));
            if (hd == 0.0)
            {
                selectionStart = static_cast<int>(left);
                selectionLength = static_cast<int>(right - left);
                offending = work.substr(left, right - left);
                return 7;
            }
            v = z2 == z1 ? 0.0 : std::atan((z2 - z1) / hd);
        }
        const std::wstring number = kind == 2 ? FixedText(v) : MarkedValue(v);
        work = work.substr(0, left) + number + suffix + work.substr(right);
    }
    text.swap(work);
    return 0;
}

} // namespace entry

int SubstitutePointReferences(String& text, int& selectionStart, int& selectionLength, String& offending,
                              PointLookup* primary, PointLookup* secondary, int, int azimuthReference,
                              int kind, int zenith, int distanceMode, int suffixMode, int* quadrantHint)
{
    std::wstring w(text.c_str(), text.Length());
    std::wstring o;
    const int r = entry::SubstitutePointReferences(w, selectionStart, selectionLength, o, primary, secondary,
                                                   azimuthReference, kind, zenith, distanceMode, suffixMode,
                                                   quadrantHint);
    text = String(w.c_str());
    offending = String(o.c_str());
    return r;
}
