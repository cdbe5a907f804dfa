#include <basekit/DebugLog.h>
#include <cmath>
#include <devcore/GNSSConversions.h>
#include <numbers>

int PosRateToHertz(PosRate rate)
{
    switch (rate)
    {
    case POS_RATE_2HZ:
        return 2;
    case POS_RATE_5HZ:
        return 5;
    case POS_RATE_10HZ:
        return 10;
    case POS_RATE_25HZ:
        return 25;
    case POS_RATE_20HZ:
        return 20;
    default:
        return 1;
    }
}

PosRate HertzToPosRate(int hertz)
{
    switch (hertz)
    {
    case 2:
        return POS_RATE_2HZ;
    case 5:
        return POS_RATE_5HZ;
    case 10:
        return POS_RATE_10HZ;
    case 20:
        return POS_RATE_20HZ;
    case 25:
        return POS_RATE_25HZ;
    default:
        return POS_RATE_1HZ;
    }
}

double NMEAOutputRateToSeconds(NMEAOutputRate rate)
{
    switch (rate)
    {
    case NMEA_RATE_OFF:
    case NMEA_RATE_IMMEDIATE:
        return 0.0;
    case NMEA_RATE_20HZ:
        return 0.05;
    case NMEA_RATE_10HZ:
        return 0.1;
    case NMEA_RATE_5HZ:
        return 0.2;
    case NMEA_RATE_2HZ:
        return 0.5;
    case NMEA_RATE_2SEC:
        return 2.0;
    case NMEA_RATE_3SEC:
        return 3.0;
    case NMEA_RATE_4SEC:
        return 4.0;
    case NMEA_RATE_5SEC:
        return 5.0;
    case NMEA_RATE_6SEC:
        return 6.0;
    case NMEA_RATE_7SEC:
        return 7.0;
    case NMEA_RATE_8SEC:
        return 8.0;
    case NMEA_RATE_9SEC:
        return 9.0;
    case NMEA_RATE_10SEC:
        return 10.0;
    case NMEA_RATE_20SEC:
        return 20.0;
    case NMEA_RATE_30SEC:
        return 30.0;
    case NMEA_RATE_40SEC:
        return 40.0;
    case NMEA_RATE_50SEC:
        return 50.0;
    case NMEA_RATE_60SEC:
        return 60.0;
    default:
        return 1.0;
    }
}

PositionQuality PositionQualityBitsToEnum(QualityOptions bits)
{
    switch (bits)
    {
    case QUALITY_OPTION_LOW:
        return POSITION_QUALITY_LOW;
    case QUALITY_OPTION_MEDIUM:
        return POSITION_QUALITY_MEDIUM;
    case QUALITY_OPTION_MEDIUM_SW:
        return POSITION_QUALITY_MEDIUM_SW;
    case QUALITY_OPTION_HIGH:
        return POSITION_QUALITY_HIGH;
    default:
        return POSITION_QUALITY_NONE;
    }
}

OptionStringMap GetPositionQualityStringMap(bool /*ui: both forms use the same names*/)
{
    OptionStringMap map;
    map[POSITION_QUALITY_NONE] = L"None";
    map[POSITION_QUALITY_LOW] = L"Low";
    map[POSITION_QUALITY_MEDIUM] = L"Medium";
    map[POSITION_QUALITY_MEDIUM_SW] = L"Medium SW";
    map[POSITION_QUALITY_HIGH] = L"High";
    map[POSITION_QUALITY_PNT_I] = L"PNT-I";
    return map;
}

String GetPositionQualityString(PositionQuality quality, bool ui)
{
    const OptionStringMap map = GetPositionQualityStringMap(ui);
    const auto found = map.find(quality);
    return found == map.end() ? String() : found->second;
}

String GetPositionQualityUIString(PositionQuality quality)
{
    return GetPositionQualityString(quality, true);
}

String GetPositionQualityINIString(PositionQuality quality)
{
    return GetPositionQualityString(quality, false);
}

PositionQuality GetPositionQualityFromString(const String& text, bool ui)
{
    for (const auto& entry : GetPositionQualityStringMap(ui))
        if (entry.second.IsSameNoCase(text))
            return static_cast<PositionQuality>(entry.first);
    return POSITION_QUALITY_HIGH;
}

int PRNFromNMEASVID(int id)
{
    if (id >= 33 && id <= 64)
        return id + 87;
    if (id >= 65 && id <= 96)
        return id - 27;
    return id;
}

SatType SatTypeFromNMEASVID(int id)
{
    return SatTypeFromPRN(PRNFromNMEASVID(id));
}

SatType SatTypeFromPRN(int number)
{
    if (number >= 1 && number <= 32)
        return SatGPS;
    if (number >= 33 && number <= 99)
        return SatGLONASS;
    if (number >= 120 && number <= 160)
        return SatSBAS;
    if (number >= 193 && number <= 200)
        return SatQZSS;
    if ((number >= 100 && number <= 119) || (number >= 161 && number <= 192) ||
        (number >= 201 && number <= 235))
        return SatBeiDou;
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "SatTypeFromPRN unrecognized PRN %d!", number);
    return SatNone;
}

double CalcOrientationFromHeading(double length, double xTilt, double yTilt, double heading)
{
    constexpr double pi = std::numbers::pi;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    constexpr double toDegrees = 180.0 / std::numbers::pi;

    if (heading < 0.0)
        heading += twoPi;
    else if (heading > twoPi)
        heading -= twoPi;

    const bool logging = g_debug->IsDebugLoggingOn(NOT_SPECIFIED);
    if (logging)
        g_debug->WriteDebugComment(
            NOT_SPECIFIED, "CalcOrientationFromHeading length=%.4lf x tilt=%.6lf y tilt=%.6lf heading=%.6lf",
            length, -xTilt * toDegrees, yTilt * toDegrees, heading * toDegrees);

    const double dX = std::sin(-xTilt) * length;
    const double dY = std::sin(yTilt) * length;
    const double dN = std::cos(heading) * dY - std::sin(heading) * dX;
    const double dE = std::cos(heading) * dX + std::sin(heading) * dY;

    double orientation;
    if (dN == 0.0)
    {
        orientation = dE > 0.0 ? pi / 2.0 : 3.0 * pi / 2.0;
    }
    else
    {
        orientation = std::atan(dE / dN) + (dN > 0.0 ? twoPi : pi);
        if (orientation >= twoPi)
            orientation -= twoPi;
    }

    if (logging)
        g_debug->WriteDebugComment(NOT_SPECIFIED, "CalcOrientationFromHeading orientation=%.6lf",
                                   orientation * toDegrees);
    return orientation;
}
