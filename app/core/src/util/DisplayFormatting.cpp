#include "core/util/DisplayFormatting.h"

#include "core/util/Conversions.h"
#include "core/util/TextHelpers.h"

#include <atomic>
#include <basekit/Format.h>
#include <basekit/PrecisionField.h>
#include <basekit/StringList.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::atomic<int> g_unitSystem{0};
std::atomic<int> g_stationFormat{0};
constexpr double kUnset = 9999999999.0;

void Narrow(const String& text, char* narrow)
{
    if (narrow != nullptr)
        CStringToChars(text, narrow, 100);
}

String FromChars(const char* text)
{
    return String(text);
}
} // namespace

void SetDisplayUnitSystem(int isMetric)
{
    g_unitSystem = isMetric;
}

int DisplayUnitSystem()
{
    return g_unitSystem;
}

void SetDisplayStationFormat(int staFormat)
{
    g_stationFormat = staFormat;
}

int DisplayStationFormat()
{
    return g_stationFormat;
}

int FormatDistanceValue(String& out, double value, int precision, int displayUnit, bool keepZeros,
                        char* narrow, bool unitLabel, int* labelLength)
{
    if (labelLength != nullptr)
        *labelLength = 0;
    out = String();
    if (narrow != nullptr)
        narrow[0] = '\0';
    if (value == kUnset)
        return 1;
    const int unitSystem = DisplayUnitSystem();
    ConvertDst(precision, value, SetDistanceTypeSpecialControl(unitSystem), out, displayUnit);
    if (!keepZeros && displayUnit != 2)
        TrimZerosAngleStringOk(out, -1);
    if (unitLabel && displayUnit != 2)
    {
        const unsigned before = out.Length();
        AddUnitsToDistAndStaAsLabels(out, unitSystem, displayUnit, 1, -1, -1);
        if (labelLength != nullptr)
            *labelLength = static_cast<int>(out.Length() - before);
    }
    Narrow(out, narrow);
    return 0;
}

String FormatStationText(int precision, double value, int distanceType, String& out, int stationType,
                         int displayUnit)
{
    const int style = stationType == 51 ? 1 : (stationType == 52 ? 2 : 0);
    char text[128] = {};
    if (displayUnit == 2)
    {
        const bool negative = value < 0.0;
        const double magnitude = std::fabs(value);
        double whole = std::floor(magnitude);
        double fraction = GetRoundDseconds(precision, magnitude - whole, 0);
        if (fraction >= 1.0)
        {
            whole += 1.0;
            fraction -= 1.0;
        }
        dec_to_sta(text, whole, style, 0);
        String fractionText;
        int zero = 0;
        ConvertDst(precision, fraction, static_cast<enTypePrecisionEdit>(distanceType), fractionText, 2,
                   &zero);
        std::wstring result(String(text).c_str());
        const std::wstring f(fractionText.c_str(), fractionText.Length());
        if (f.size() < 3)
            result += L"'";
        else
            result += f.substr(1);
        if (negative && zero == 0)
            result.insert(0, L"-");
        out = String(result.c_str());
        return out;
    }
    dec_to_sta(text, BasicUnitConversion(distanceType, displayUnit, value), style, precision);
    EliminateWrongDistanceStringOutput(text, style != 2 ? 1 : 0, out);
    return out;
}

int FormatStationValue(String& out, double value, int precision, int stationFormat, int displayUnit,
                       bool keepZeros, char* narrow, bool unitLabel)
{
    out = String();
    if (narrow != nullptr)
        narrow[0] = '\0';
    if (value == kUnset)
        return 1;
    const int unitSystem = DisplayUnitSystem();
    FormatStationText(precision, value, SetDistanceTypeSpecialControl(unitSystem), out,
                      SetStationTypeSpecialControl(stationFormat), displayUnit);
    if (!keepZeros && displayUnit != 2)
        TrimZerosAngleStringOk(out, -1);
    if (unitLabel && displayUnit != 2)
        AddUnitsToDistAndStaAsLabels(out, unitSystem, displayUnit, 1, -1, -1);
    Narrow(out, narrow);
    return 0;
}

void FormatSlopeValue(String& out, int slopeKind, double slopeRadians, int precision, int angleOption,
                      bool keepZeros, bool noSuffix, char* narrow)
{
    out = String();
    if (narrow != nullptr)
        narrow[0] = '\0';
    if (slopeRadians == kUnset)
        return;
    ConvertSlp(precision, slopeRadians, out, slopeKind, angleOption, noSuffix ? 1 : 0);
    if (!keepZeros)
        TrimZerosAngleStringOk(out, -1);
    Narrow(out, narrow);
}

void FormatPlainNumber(String& out, double value, int decimals, bool keepZeros, char* narrow,
                       const double* scientificThreshold)
{
    out = String();
    if (narrow != nullptr)
        narrow[0] = '\0';
    if (value == kUnset)
        return;
    double threshold = scientificThreshold != nullptr ? *scientificThreshold : 0.0;
    ConvertDst(decimals, value, static_cast<enTypePrecisionEdit>(61), out, 0, nullptr,
               scientificThreshold != nullptr ? &threshold : nullptr);
    if (!keepZeros)
        TrimZerosAngleStringOk(out, -1);
    Narrow(out, narrow);
}

String FormatClockDirection(String& out, double direction, char* narrow, int referenceKind,
                            int entryAzimuthReference)
{
    const double add[4] = {core::kPi, 0.0, core::kPi / 2.0, 3.0 * core::kPi / 2.0};
    if (entryAzimuthReference >= 0 && entryAzimuthReference <= 3)
        direction = ReduceRadians(direction + add[entryAzimuthReference]);
    if (referenceKind == 0 || referenceKind == 2 || referenceKind == 3)
        direction = ReduceRadians(direction + add[referenceKind]);
    bool negative = false;
    if (direction < 0.0)
    {
        direction = -direction;
        negative = true;
    }
    if (direction > core::kMissingCoordinate || !std::isfinite(direction))
        direction = 0.0;
    direction = Format::ReduceAngleForSurvey(direction, core::kTwoPi, false);
    const double hoursValue = direction * 1.909859317102744;
    long hours = static_cast<long>(hoursValue);
    const double minutesValue = (hoursValue - static_cast<double>(hours)) * 60.0;
    long minutes = static_cast<long>(minutesValue);
    const double seconds = (minutesValue - static_cast<double>(minutes)) * 60.0;
    // Half a minute rounds up; the tolerance absorbs the rounding of the hour arithmetic.
    if (seconds + 1e-6 >= 30.0)
        ++minutes;
    if (minutes >= 60)
    {
        minutes = 0;
        ++hours;
    }
    if (hours == 0)
        hours = 12;
    if (hours > 12)
        hours -= 12;
    char text[32];
    std::snprintf(text, sizeof text, negative ? "-%ld:%02ld" : "%ld:%02ld", hours, minutes);
    out = FromChars(text);
    Narrow(out, narrow);
    return out;
}

void FormatDuration(String& out, long minutes, long seconds)
{
    minutes += seconds / 60;
    seconds %= 60;
    long hours = minutes / 60;
    minutes %= 60;
    const long days = hours / 24;
    hours %= 24;
    char text[64];
    if (days == 0)
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text,
                      days == 1 ? "%ld day %02ld:%02ld:%02ld" : "%ld days %02ld:%02ld:%02ld", days, hours,
                      minutes, seconds);
    out = FromChars(text);
}

int FormatShortDistanceLabel(String& out, double length, double floor, bool coarse, bool blankTiny,
                             bool millimetres)
{
    out = String();
    const int unitSystem = DisplayUnitSystem();
    if (unitSystem == 0 && blankTiny && std::fabs(length) <= 0.009)
        return 1;
    char text[64];
    if (length <= floor + 0.000001)
    {
        out = String(unitSystem == 1 ? L"0mm" : L"0in");
        return 1;
    }
    auto below = [length](double bound) { return length < bound - 0.000001; };
    auto firstThree = [](double value, const char* unit, char* buffer)
    {
        char number[400];
        std::snprintf(number, sizeof number, "%.0lf", value);
        char three[4] = {};
        std::memcpy(three, number, 3);
        std::snprintf(buffer, 64, "%s%s", three, unit);
    };
    if (unitSystem == 1)
    {
        if (below(1.0))
        {
            if (millimetres)
                std::snprintf(text, sizeof text, "%ldmm", static_cast<long>(length * 1000.0));
            else if (coarse)
                std::snprintf(text, sizeof text, "%.1lfcm", length * 100.0);
            else
                std::snprintf(text, sizeof text, below(0.1) ? "%.2lfcm" : "%.3lfcm", length * 100.0);
        }
        else if (below(100.0))
            std::snprintf(text, sizeof text, coarse ? "%.1lfm" : (below(10.0) ? "%.2lfm" : "%.3lfm"), length);
        else if (below(1000.0))
            std::snprintf(text, sizeof text, "%.1lfkm", length * 0.001);
        else
            firstThree(length * 0.001, "+km", text);
    }
    else
    {
        const char* i = unitSystem == 2 ? "i" : "";
        if (below(1.0))
            std::snprintf(text, sizeof text, "%.3lfin", length * 12.0);
        else if (below(10.0))
            std::snprintf(text, sizeof text, "%.2lf%sft", length, i);
        else if (below(100.0))
            std::snprintf(text, sizeof text, "%.1lf%sft", length, i);
        else if (below(5280.0))
            std::snprintf(text, sizeof text, "%.3lfmi", length * 0.0001893939393939394);
        else if (below(52800.0))
            std::snprintf(text, sizeof text, "%.1lfmi", length * 0.0001893939393939394);
        else
            firstThree(length * 0.0001893939393939394, "+mi", text);
    }
    out = FromChars(text);
    return 0;
}

void FormatInchesOrCentimetres(String& out, double centimetres, int unitSystem)
{
    const double length = MetersToFeet(centimetres * 0.01, unitSystem);
    String number;
    ConvertDst(unitSystem == 1 ? 0 : 1, length, SetDistanceTypeSpecialControl(unitSystem), number,
               unitSystem == 1 ? 4 : 3);
    const std::wstring n(number.c_str(), number.Length());
    out = String((unitSystem == 1 ? L"(" + n + L"cm)" : L"(" + n + L"\")").c_str());
}

void RoundStationValue(double& value, int stationFormat, int precision)
{
    char text[128] = {};
    dec_to_sta(text, value, stationFormat, precision);
    value = sta_to_dec(text);
}

String FormatFixedDecimals(String& out, double value, int decimals)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dlf", decimals >= 1 && decimals <= 15 ? decimals : 25);
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    TrimTrailingZeros(text);
    out = FromChars(text);
    return out;
}

void TrimTrailingZeros(char* text)
{
    if (text == nullptr || std::strchr(text, '.') == nullptr)
        return;
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '0')
        text[--n] = '\0';
    if (n > 0 && text[n - 1] == '.')
        text[n - 1] = '\0';
}

