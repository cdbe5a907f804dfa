#include "TextConvert.h"

#include <basekit/StringList.h>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <platform/Gdi.h>
#include <shell/InterfaceTexts.h>

namespace
{
int Scale(int n, int dpi)
{
    int scaled = (std::abs(n) * dpi + 48) / 96;
    return n < 0 ? -scaled : scaled;
}

std::wstring Text(unsigned id)
{
    return id ? std::wstring(String::FromResource(id).c_str()) : std::wstring();
}
} // namespace

void LoadStringForScreen(String& out, unsigned largeId, unsigned)
{
    out = String::FromResource(largeId);
}

void SelectTextForScreen(String& out, const char* largeText, const char*)
{
    if (largeText && *largeText)
        out.AssignUTF8(largeText);
}

void LoadTextOrEmpty(String& out, unsigned id)
{
    out = id ? String::FromResource(id) : String();
}

void CreateTahomaFont(int height, int width, int weight, HFONT* font, int heightOverride)
{
    if (!font || *font)
        return;
    int pixels = heightOverride > 0 ? heightOverride : height;
    if (pixels <= 0)
        return;
    HDC screen = GetDC(nullptr);
    int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    lf.lfHeight = Scale(pixels, dpiY > 0 ? dpiY : 96);
    lf.lfWidth = Scale(width, dpiX > 0 ? dpiX : 96);
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = 0x20;
    wcscpy(lf.lfFaceName, L"Tahoma");
    *font = CreateFontIndirectW(&lf);
}

int SplitIndexPrefix(String& text)
{
    std::wstring all = text.c_str();
    if (all.empty())
        return -1;
    std::size_t bar = all.find(L'|');
    std::wstring number = all.substr(0, bar);
    text = bar == std::wstring::npos ? String() : String(all.substr(bar + 1).c_str());
    double value = 0;
    if (IsStringNumerical(Utf8FromWide(number).c_str(), &value, 0) != 2 || value < 0 || value > 14)
        return -1;
    return static_cast<int>(value);
}

double AreaUnitSquareMetres(int unit)
{
    static const double factors[7] = {
        0.09290341162286488, 0.09290304005791145, 0.8361310172654658, 1.0, 4046.879046879047, 10000.0,
        2590002.59000259};
    return unit >= 1 && unit <= 7 ? factors[unit - 1] : 1.0;
}

void FormatAreaWithUnit(String& out, double area, int decimals, int storedUnit, int shownUnit, bool withLabel,
                        bool secondLabelSet)
{
    int unit = shownUnit == 0 ? storedUnit : shownUnit;
    double value = area * AreaUnitSquareMetres(storedUnit) / AreaUnitSquareMetres(unit);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 12)
        decimals = 12;
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    static const unsigned first[7] = {1555, 9084, 1556, 1551, 1553, 1552, 1554};
    static const unsigned second[7] = {11616, 11618, 11619, 11617, 11621, 11620, 11622};
    std::wstring text = WideFromUtf8(number);
    if (withLabel && unit >= 1 && unit <= 7)
        text += Text(secondLabelSet ? second[unit - 1] : first[unit - 1]);
    out = text.c_str();
}

int StationDecimalsOfStep(double step, int distanceUnitSetting)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", step);
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return distanceUnitSetting == 1 ? 3 : 2;
    if (dot[3] != '0')
        return 3;
    if (dot[2] != '0')
        return 2;
    return dot[1] != '0' ? 1 : 0;
}

void FormatLabelText(unsigned id, String& text, bool capitalise, bool colon, bool underscoreToBlank,
                     bool cutAtUnderscore)
{
    std::wstring label = id ? Text(id) : std::wstring(text.c_str());
    if (label.empty())
    {
        text = colon ? String(L":") : String();
        return;
    }
    if (cutAtUnderscore)
        label = label.substr(0, label.find(L'_'));
    else if (underscoreToBlank)
        for (wchar_t& c : label)
            if (c == L'_')
                c = L' ';
    if (capitalise && !label.empty())
    {
        for (wchar_t& c : label)
            c = static_cast<wchar_t>(std::towlower(c));
        label[0] = static_cast<wchar_t>(std::towupper(label[0]));
    }
    if (colon && (label.empty() || label.back() != L':'))
        label += L':';
    text = label.c_str();
}

std::vector<std::string> BuildTextList(unsigned firstId, unsigned endId)
{
    std::vector<std::string> list;
    for (unsigned id = firstId; id < endId; ++id)
    {
        std::wstring text = Text(id);
        if (!text.empty() && text.back() == L':')
            text.pop_back();
        list.push_back(Utf8FromWide(text) + ",");
    }
    return list;
}
