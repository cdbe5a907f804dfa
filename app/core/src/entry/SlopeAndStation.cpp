#include "core/entry/SlopeAndStation.h"

#include "core/entry/AngleReaders.h"
#include "core/entry/DistanceTerms.h"
#include "core/entry/EntryText.h"
#include "core/entry/ExpressionStages.h"
#include "entry/StationPlusSigns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}

int Kind(const std::wstring& text, double* value)
{
    char buffer[256];
    entry::TermToChars(text, buffer);
    return entry::NumberKind(buffer, value);
}
} // namespace

namespace entry
{

int SlopeTextToAngle(std::wstring& text, int fieldKind, double& angle, int& errorStart, int& errorLength,
                     int unitCode)
{
    errorStart = 0;
    errorLength = static_cast<int>(text.size());
    std::wstring t = text;
    if (t.empty() || t[0] != kMark)
    {
        if (t.find(L'+') != std::wstring::npos && t[0] != L'+')
            return 2;
        if (t.find(L'-') != std::wstring::npos && t[0] != L'-')
            return 3;
    }
    double sign = 1.0;
    if (!t.empty() && t[0] == L'-')
    {
        t.erase(0, 1);
        sign = -1.0;
    }
    if (!t.empty() && t[0] == L'+')
        t.erase(0, 1);
    enum
    {
        Plain,
        Percent,
        Ratio,
        Radians
    } form = Plain;
    const wchar_t degree = DegreeSign();
    auto ratio = [&](std::size_t at, bool divideByOne) -> int
    {
        const std::wstring left = t.substr(0, at);
        const std::wstring right = t.substr(at + 1);
        if (right == L"1" && !divideByOne)
        {
            t = left;
            return 0;
        }
        double l = 0.0;
        double r = 0.0;
        const int lk = Kind(left, &l);
        const int rk = Kind(right, &r);
        if (lk < 1 || rk < 1 || r == 0.0)
            return 4;
        t = FixedText(l / r);
        return 0;
    };
    if (!t.empty() && t[0] == kMark)
    {
        t.erase(0, 1);
        form = Radians;
    }
    else if (!t.empty() && t.back() == L'%')
    {
        t.pop_back();
        form = Percent;
    }
    else if (t.find(L':') != std::wstring::npos)
    {
        if (ratio(t.find(L':'), false) != 0)
            return 4;
        form = Ratio;
    }
    else if (t.find(L'/') != std::wstring::npos)
    {
        if (ratio(t.find(L'/'), true) != 0)
            return 4;
        form = Ratio;
    }
    else if (t.find(degree) != std::wstring::npos || fieldKind == 42)
    {
        PackDmsTerms(t);
        int start = 0;
        int length = 0;
        std::wstring error;
        const int r = ConvertAngleTerms(Upper(t), t, t, start, length, error, unitCode, 0);
        if (r == 1)
            return 6;
        if (r == 2)
            return 7;
        if (!t.empty() && t[0] == kMark)
            t.erase(0, 1);
        form = Radians;
    }
    double v = 0.0;
    if (Kind(t, &v) == 0)
        return 5;
    v = std::atof(std::string(t.begin(), t.end()).c_str()) * sign;
    double a = 0.0;
    if (form == Plain)
        form = fieldKind == 41 ? Percent : Ratio;
    switch (form)
    {
    case Percent:
        a = v * 0.01 != 0.0 ? std::atan(v * 0.01) : 0.0;
        break;
    case Ratio:
        a = v != 0.0 ? std::atan(1.0 / v) : 0.0;
        break;
    default:
        a = v;
        break;
    }
    text = FixedText(a);
    angle = a;
    return 0;
}

void FoldStationPlusSigns(std::wstring& text, int fieldKind, int unitCode)
{
    if (fieldKind != 50 && fieldKind != 51)
        return;
    const int length = fieldKind == 50 ? 2 : 3;
    std::wstring aside;
    if (fieldKind == 50 && unitCode == 2)
    {
        const std::size_t apostrophe = text.find(L'\'');
        if (apostrophe != std::wstring::npos)
        {
            aside = text.substr(apostrophe);
            text.erase(apostrophe);
        }
    }
    std::vector<bool> marked(text.size(), false);
    MarkStationPlusSigns(text.data(), text.size(), length, [&marked](std::size_t at) { marked[at] = true; });
    if (std::find(marked.begin(), marked.end(), true) != marked.end())
    {
        const wchar_t degree = DegreeSign();
        std::wstring folded;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (!marked[k] && text[k] != degree)
                folded += text[k];
        text.swap(folded);
    }
    text += aside;
}

} // namespace entry

int SlopeTextToAngle(String& text, int fieldKind, double& angle, int& errorStart, int& errorLength,
                     int unitCode)
{
    std::wstring w = W(text);
    const int r = entry::SlopeTextToAngle(w, fieldKind, angle, errorStart, errorLength, unitCode);
    text = String(w.c_str());
    return r;
}

void FoldStationPlusSigns(String& text, int fieldKind, int unitCode)
{
    std::wstring w = W(text);
    entry::FoldStationPlusSigns(w, fieldKind, unitCode);
    text = String(w.c_str());
}

void RemoveDegreeSigns(String& text)
{
    std::wstring w = W(text);
    const wchar_t degree = entry::DegreeSign();
    w.erase(std::remove(w.begin(), w.end(), degree), w.end());
    text = String(w.c_str());
}
