#include <basekit/Format.h>
#include <basekit/PrecisionField.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <ui/controls/ValueFormatting.h>

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPi = std::numbers::pi;
int* g_switches = nullptr;

double IntoCircle(double a)
{
    if (a >= kTwoPi || a < 0)
    {
        a = std::fmod(a, kTwoPi);
        if (a < 0)
            a += kTwoPi;
    }
    return a;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-17;
}

CString FromString(const String& s)
{
    return CString(s.c_str() ? s.c_str() : L"");
}

void CopyNarrow(const CString& text, char* out, std::size_t limit)
{
    if (out == nullptr)
        return;
    const String s(text.GetString());
    const char* narrow = s.c_char_str();
    std::strncpy(out, narrow ? narrow : "", limit);
    out[limit] = 0;
}

double ReadBack(const CString& text)
{
    std::string digits;
    bool point = false;
    for (wchar_t ch : text.str().substr(0, 256))
    {
        if (ch == L'"' || ch == L'\'' || ch == L'E' || ch == L'N' || ch == L'S' || ch == L'W')
            continue;
        if (ch == L'\u00b0' || ch == L'.')
        {
            if (!point)
                digits += '.';
            point = true;
            continue;
        }
        digits += ch < 0x80 ? static_cast<char>(ch) : ' ';
    }
    return std::atof(digits.c_str());
}
} // namespace

void SetAngleOrientationSwitches(int* switches)
{
    g_switches = switches;
}

void ApplyAngleOrientation(double* angle)
{
    if (angle == nullptr || g_switches == nullptr)
        return;
    const bool first = g_switches[0] != 0, second = g_switches[1] != 0;
    if (first && second)
        *angle += kPi;
    else if (first)
        *angle += kPi / 2;
    else if (second)
        *angle += 3 * kPi / 2;
    *angle = IntoCircle(*angle);
}

void ApplyOrientationSign(double* value, int which)
{
    if (value == nullptr || g_switches == nullptr)
        return;
    if ((which == 1 && g_switches[1] != 0) || (which != 1 && g_switches[0] != 0))
        *value = -*value;
}

void FormatValueByType(CString* text, int type, double value, int decimals, int displayOption, int noTrim,
                       char* textOut, double* numberOut, int angleKind, int bearingAxisOption, int axisNames,
                       int referenceMark, int skipOrientation)
{
    if (text == nullptr)
        return;
    text->Empty();
    if (textOut)
        textOut[0] = 0;
    if (value == kNoValue)
        return;
    const int trimMode = (decimals == -1 || decimals == -2) ? decimals : 0;
    const int places = trimMode != 0 ? 0 : decimals;
    int trimOption = -1;
    String out;
    if (type == TPE_ZENITH_ANGLE || type == TPE_VERTICAL_ANGLE)
    {
        double v = value;
        if (type == TPE_VERTICAL_ANGLE)
        {
            v = Format::ReduceAngleForSurvey(value, kTwoPi, true);
            v = (kTwoPi - v) - 3 * kPi / 2;
            if (v < 0)
                v += kTwoPi;
        }
        Rad2DDMMSS(places, v, out, displayOption);
        *text = FromString(out);
        trimOption = displayOption;
    }
    else if ((type >= 10 && type <= 14) || type == TPE_LATITUDE || type == TPE_LONGITUDE)
    {
        double v = value;
        const bool referenced =
            (referenceMark == 1 && type == TPE_BEARING) || (referenceMark == 2 && type == 10);
        if (type != TPE_LATITUDE && type != TPE_LONGITUDE && skipOrientation == 0 &&
            (angleKind != 0 || !referenced))
            ApplyAngleOrientation(&v);
        if (type == TPE_AZIMUTH_SOUTH)
            v = IntoCircle(v + kPi);
        else if (type == TPE_AZIMUTH_WEST)
            v = IntoCircle(v + kPi / 2);
        else if (type == TPE_AZIMUTH_EAST)
            v = IntoCircle(v + 3 * kPi / 2);
        if (numberOut != nullptr)
        {
            if (angleKind == 0)
                v = IntoCircle(v + kPi);
            else if (angleKind == 2)
                v = IntoCircle(v + kPi / 2);
            else if (angleKind == 3)
                v = IntoCircle(v + 3 * kPi / 2);
        }
        std::wstring before, after;
        double shown = v;
        if (type == TPE_BEARING)
        {
            const double r = Format::ReduceAngleForSurvey(v, kTwoPi, true);
            shown = r <= kPi / 2 ? r : (r <= kPi ? kPi - r : (r <= 3 * kPi / 2 ? r - kPi : kTwoPi - r));
            before = (r <= kPi / 2 || r >= 3 * kPi / 2) ? L"N" : L"S";
            after = r <= kPi ? L"E" : L"W";
            const bool onAxis = Near(r, 0) || Near(r, kPi / 2) || Near(r, kPi) || Near(r, 3 * kPi / 2);
            if (Near(r, 0) && bearingAxisOption == 4)
                after = L"W";
            else if (Near(r, kPi / 2) && bearingAxisOption == 2)
                before = L"S";
            else if (Near(r, kPi) && bearingAxisOption == 3)
                after = L"W";
            else if (Near(r, 3 * kPi / 2) && bearingAxisOption == 3)
                before = L"S";
            if (onAxis && bearingAxisOption == 0 && axisNames == 1)
            {
                const UINT id = Near(r, 0) ? 100 : (Near(r, kPi / 2) ? 101 : (Near(r, kPi) ? 102 : 103));
                CString name;
                name.LoadString(id);
                *text = name;
                CopyNarrow(*text, textOut, 99);
                return;
            }
        }
        Rad2DDMMSS(places, shown, out, displayOption);
        *text = CString(before) + FromString(out) + CString(after);
        trimOption = displayOption;
    }
    else
        return;

    if (trimMode != 0)
    {
        const std::wstring& t = text->str();
        const auto p = t.find(L'\'');
        if (p != std::wstring::npos && static_cast<int>(p) - 2 > 1)
        {
            std::wstring cut = t.substr(0, p - 2);
            if (trimMode == -2 && displayOption == 0 && cut.size() >= 2)
                cut.pop_back();
            *text = CString(cut);
        }
    }
    if (!noTrim)
    {
        String trimmed(text->GetString());
        TrimZerosAngleStringOk(trimmed, trimOption);
        *text = FromString(trimmed);
    }
    CopyNarrow(*text, textOut, 99);
    if (numberOut)
        *numberOut = ReadBack(*text);
}

void FormatAngleText(CString* text, int type, double value, int decimals, int displayOption, int noTrim,
                     char* textOut, double* numberOut, int asSign, int* codeOut, int hemisphere)
{
    if (codeOut)
        *codeOut = 0;
    if (text == nullptr)
        return;
    if (value == kNoValue)
    {
        text->Empty();
        if (textOut)
            textOut[0] = 0;
        return;
    }
    double angle = Format::ReduceAngleForSurvey(value, kTwoPi, true);
    bool firstSide; // east for longitudes, north for latitudes
    if (angle > kPi)
    {
        angle = kTwoPi - angle;
        firstSide = false;
    }
    else
        firstSide = true;
    if (hemisphere == 1)
        firstSide = type == TPE_LATITUDE;
    else if (hemisphere == 2)
        firstSide = type != TPE_LATITUDE;
    else if (std::fabs(angle) <= 1e-12)
        firstSide = type == TPE_LATITUDE; // zero: north, or west for a longitude
    FormatValueByType(text, type, angle, decimals, displayOption, noTrim, textOut, numberOut, 1, 0, 0, 0, 0);
    int code = 0;
    CString part;
    if (type == TPE_LONGITUDE)
    {
        code = firstSide ? 2 : 1;
        if (asSign)
            part = firstSide ? L"+" : L"-";
        else
            part.LoadString(firstSide ? 11349 : 11350);
    }
    else
    {
        code = firstSide ? 1 : 2;
        if (asSign)
            part = firstSide ? L"+" : L"-";
        else
            part.LoadString(firstSide ? 11351 : 11352);
    }
    if (codeOut)
        *codeOut = code;
    if (!part.IsEmpty())
    {
        *text = part + L" " + *text;
        CopyNarrow(*text, textOut, 99);
    }
}

void AngleToShownNumber(int type, double value, int decimals, double* number)
{
    CString text;
    FormatValueByType(&text, type, value, decimals, 0, 0, nullptr, number, 1, 0, 0, 0, 0);
}
