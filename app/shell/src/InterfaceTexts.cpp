#include "TextConvert.h"

#include <basekit/StringList.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/job/Job.h>
#include <core/util/DisplayFormatting.h>
#include <core/util/DisplayMetrics.h>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <devcore/GPSReading.h>
#include <platform/CheckedFormat.h>
#include <platform/Gdi.h>
#include <platform/framework/Wnd.h>
#include <shell/InterfaceTexts.h>
#include <ui/controls/CFixedStatic.h>
#include <ui/controls/CPrecisionEdit.h>
#include <ui/controls/CPrecisionStatic.h>
#include <view/ZyvantView.h>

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

// A text copied into an 8-bit buffer of size bytes, cut to fit.
void CopyNarrow(const std::wstring& text, char* out, std::size_t size)
{
    if (!out || size == 0)
        return;
    std::snprintf(out, size, "%s", Utf8FromWide(text).c_str());
}

std::wstring WithoutTrailingColon(std::wstring text)
{
    if (!text.empty() && text.back() == L':')
        text.pop_back();
    return text;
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

void FormatForScreen(String& out, unsigned largeFormatId, unsigned, const String& first, const String& second)
{
    out = String(FormatArguments(Text(largeFormatId), {first.c_str(), second.c_str()}).c_str());
}

void FormatWithText(String& out, unsigned formatId, int, unsigned textId)
{
    const std::wstring text = Text(textId);
    out = String(FormatArguments(Text(formatId), {text}).c_str());
}

void AddUnitLabel(UINT fieldId, units kind, CWnd* dialog, std::vector<CFixedStatic*>* labels, bool comboOnly,
                  CFixedStatic* existing, int, std::vector<int>* widths, int index)
{
    if (!dialog || !dialog->m_hWnd)
        return;
    HWND fieldWindow = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(fieldId));
    if (!fieldWindow)
        return;
    wchar_t className[64] = {};
    GetClassNameW(fieldWindow, className, 64);
    CWnd* field = CWnd::FromHandlePermanent(fieldWindow);
    if (comboOnly)
    {
        if (wcscasecmp(className, L"combobox") != 0)
            return;
    }
    else if (!dynamic_cast<CPrecisionEdit*>(field) && !dynamic_cast<CPrecisionStatic*>(field) &&
             !dynamic_cast<CFixedStatic*>(field) && wcscasecmp(className, L"static") != 0)
        return;
    String suffix;
    GetStringSuffixUnits(suffix, kind);
    if (suffix.IsEmpty())
        return;
    const int s = DisplayMetrics::Instance().Unit();
    const std::wstring text = suffix.c_str();

    CFixedStatic* label = existing;
    bool created = false;
    if (!label)
    {
        label = new CFixedStatic();
        RECT none{0, 0, 0, 0};
        if (!label->Create(L"", WS_CHILD | WS_VISIBLE, none, dialog, fieldId + 10000))
        {
            delete label;
            return;
        }
        label->SetWindowPos(field ? field : CWnd::FromHandle(fieldWindow), 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageW(dialog->m_hWnd, WM_GETFONT, 0, 0));
        label->SetFont(3, dialogFont ? CFont::FromHandle(dialogFont) : nullptr, 1);
        created = true;
    }
    // Measured with the label's own font on the dialog's device context.
    SIZE extent{0, 0};
    HDC dc = GetDC(dialog->m_hWnd);
    if (dc)
    {
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(label->m_hWnd, WM_GETFONT, 0, 0));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(dialog->m_hWnd, dc);
    }
    label->SetTextString(suffix);

    if (!created)
    {
        RECT rect{};
        label->GetWindowRect(&rect);
        dialog->ScreenToClient(&rect);
        label->SetWindowPos(nullptr, 0, 0, extent.cx + 2 * s, rect.bottom - rect.top,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (widths && index >= 0 && static_cast<std::size_t>(index) + 1 < widths->size())
            (*widths)[static_cast<std::size_t>(index) + 1] = extent.cx + 2 * s;
        return;
    }
    RECT fieldRect{};
    ::GetWindowRect(fieldWindow, &fieldRect);
    dialog->ScreenToClient(&fieldRect);
    const int middle = (fieldRect.top + fieldRect.bottom) / 2;
    const int height = extent.cy + 2 * s;
    label->SetWindowPos(nullptr, fieldRect.right + 2 * s, middle - height / 2, extent.cx + 2 * s, height,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    if (labels)
        labels->push_back(label);
    if (widths)
    {
        widths->push_back(fieldRect.right - fieldRect.left);
        widths->push_back(0);
    }
}

void FormatStationRounded(bool keepExact, char* narrow, double step, double value, int stationFormat,
                          int displayUnit, bool keepZeros, bool unitLabel, String& out)
{
    if (!keepExact && step > 0.0 && std::isfinite(value))
    {
        double whole = std::floor(value / step);
        double remainder = value - whole * step;
        value = (remainder >= step / 2.0 ? whole + 1.0 : whole) * step;
    }
    const int decimals = StationDecimalsOfStep(step, DisplayUnitSystem());
    FormatStationValue(out, value, decimals, stationFormat, displayUnit, keepZeros, narrow, unitLabel);
}

void FormatDistanceMarked(int markerKind, String& out, double distance, int precision, int displayUnit,
                          bool keepZeros, bool unitLabel, char* narrow)
{
    FormatDistanceValue(out, distance, precision, displayUnit, keepZeros, nullptr, unitLabel, nullptr);
    const wchar_t* marker = markerKind == 1   ? L"..."
                            : markerKind == 2 ? L"___"
                            : markerKind == 3 ? L">>>"
                                              : L"!!!";
    std::wstring text = std::wstring(out.c_str()) + marker;
    out = String(text.c_str());
    CopyNarrow(text, narrow, 99);
}

void FormatLabelValue(String& out, const String& value, unsigned formatId)
{
    std::wstring text = FormatArguments(Text(formatId), {value.c_str()});
    out = String(text.substr(0, text.find(L':')).c_str());
}

int CurrentPrecisionKind()
{
    CZyvantView* view = GetFirstView();
    if (!view || !view->m_data)
        return 0;
    return static_cast<int>(view->m_data->GetErrorType());
}

void LoadPrecisionLabel(String& out, bool vertical)
{
    // Seven labels per direction; a kind outside them reads as the default one.
    int kind = CurrentPrecisionKind();
    if (kind < 0 || kind > 6)
        kind = 0;
    out = String::FromResource((vertical ? 25515u : 25508u) + static_cast<unsigned>(kind));
}

void GetHErrorLabel(String& out)
{
    out = GetHErrorType(static_cast<GPSErrorType>(CurrentPrecisionKind()));
}

void GetZErrorLabel(String& out)
{
    out = GetZErrorType(static_cast<GPSErrorType>(CurrentPrecisionKind()));
}

void FormatPrecisionPair(double horizontal, double vertical, String& horizontalText, String& verticalText,
                         const Job* job, bool, bool)
{
    String label;
    if (!job)
    {
        LoadPrecisionLabel(label, false);
        horizontalText = String(FormatArguments(L"%s%.3lf", {label.c_str(), horizontal}).c_str());
        LoadPrecisionLabel(label, true);
        verticalText = String(FormatArguments(L"%s%.3lf", {label.c_str(), vertical}).c_str());
        return;
    }
    String value;
    LoadPrecisionLabel(label, false);
    FormatDistanceValue(value, horizontal, 3, job->DistanceUnit, true, nullptr, false, nullptr);
    horizontalText = String((std::wstring(label.c_str()) + value.c_str()).c_str());
    CZyvantView* view = GetFirstView();
    if (!view || !view->m_data)
    {
        verticalText = String();
        return;
    }
    LoadPrecisionLabel(label, true);
    FormatDistanceValue(value, vertical, 3, job->DistanceUnit, true, nullptr, false, nullptr);
    verticalText = String((std::wstring(label.c_str()) + value.c_str()).c_str());
}

void FormatPrecisionPairNarrow(unsigned formatId, double horizontal, int horizontalCount, double vertical,
                               int verticalCount, char* horizontalOut, std::size_t horizontalSize,
                               char* verticalOut, std::size_t verticalSize, bool upperCase)
{
    const std::wstring format = Text(formatId);
    for (int vertical_ = 0; vertical_ < 2; ++vertical_)
    {
        String label;
        LoadPrecisionLabel(label, vertical_ != 0);
        std::wstring name = WithoutTrailingColon(label.c_str());
        if (upperCase)
            for (wchar_t& c : name)
                c = static_cast<wchar_t>(std::towupper(c));
        const std::wstring text = vertical_ ? FormatArguments(format, {name, vertical, verticalCount})
                                            : FormatArguments(format, {name, horizontal, horizontalCount});
        if (vertical_)
            CopyNarrow(text, verticalOut, verticalSize);
        else
            CopyNarrow(text, horizontalOut, horizontalSize);
    }
}
