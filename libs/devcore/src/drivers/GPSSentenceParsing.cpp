// The NMEA 0183 (v2.x to v4.11) and receiver-text sentence parsers of
// GPSDriver: GGA, GSA, GST, ZDA, GSV, the proprietary base-position
// sentence PTNL,BPQ, the GGQ/LLQ and GGK/LLK quality sentences and the text
// form of the BESTPOSA receiver log. Each one writes into the cached reading;
// none checks a checksum (framing did) and none sends anything.
//
// Sentences come from instruments: every field access is bounded by the
// sentence's own end ("*", line end or terminating zero), and values that
// cannot be represented (a time of day beyond a day, a date outside the
// calendar) leave the cached value as it was.

#include "NMEAFields.h"

#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <basekit/KorvaneTime.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/SatelliteSentences.h>

namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr int64_t kSecondsPerDay = 86400;
// The first second of 1971: a time before it was never set.
constexpr int64_t kFirstSecondOf1971 = 365 * kSecondsPerDay;

void LogDriver(const char* format, ...) __attribute__((format(printf, 1, 2)));

void LogDriver(const char* format, ...)
{
    if (!g_debug->IsDebugLoggingOn(DRIVER))
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_debug->WriteDebugComment(DRIVER, "%s", text);
}

// The whole seconds of a day below floor-division of a 64-bit second count.
int64_t StartOfDay(int64_t seconds)
{
    int64_t day = seconds / kSecondsPerDay;
    if (seconds < 0 && day * kSecondsPerDay != seconds)
        --day;
    return day * kSecondsPerDay;
}

// Replaces the time of day of time with the GGA field hhmmss.ss; a time never
// set first becomes the current time so that the date is today's.
void SetTimeOfDay(KorvaneTime& time, double hhmmss)
{
    double hours = 0.0;
    double minutes = 0.0;
    double seconds = 0.0;
    Format::parsedeg(hhmmss * 0.0001, hours, minutes, seconds);
    const double of_day = hours * 3600.0 + minutes * 60.0 + seconds;
    // A field that is no time of day (negative, beyond a day plus a leap
    // second, not a number) leaves the time alone.
    if (!(of_day >= 0.0 && of_day < 86401.0 && seconds >= 0.0))
        return;
    if (time.GetTicks() < kFirstSecondOf1971)
        time = KorvaneTime::Now();
    const double whole = std::floor(seconds);
    long ms = std::lround((seconds - whole) * 1000.0);
    if (ms > 999)
        ms = 999;
    const int64_t second_of_day =
        static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + static_cast<int64_t>(whole);
    time.SetTime(static_cast<long>(StartOfDay(time.GetTicks()) + second_of_day), ms);
}

// dd.mmmm to radians, negated for the given hemisphere letter.
double NMEAAngle(const NMEAField& value, const NMEAField& hemisphere, const char* negative)
{
    const double angle = Format::dm2r(NMEAFieldDouble(value) * 0.01);
    return hemisphere.Is(negative) ? -angle : angle;
}
} // namespace

void SetElevationsFromRaw(GPSReading& reading, double height, ElevationType type,
                          const GPSAntennaHeight& antenna)
{
    reading.m_raw_elevation = height;
    reading.m_raw_elevation_type = type;
    const uint32_t bits = static_cast<uint32_t>(type);
    if (bits & ELEVATION_APC)
    {
        reading.m_phase_center_elevation = height;
        reading.m_ground_elevation = height - antenna.APCToGround();
    }
    else if (bits & ELEVATION_ARP)
    {
        reading.m_phase_center_elevation = height + antenna.L1Offset();
        reading.m_ground_elevation = height - antenna.VerticalARPToGround();
    }
    else if (bits & ELEVATION_GROUND)
    {
        reading.m_phase_center_elevation = height + antenna.APCToGround();
        reading.m_ground_elevation = height;
    }
}

bool GPSDriver::ParseGGA(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    // Fields 1 to 14: time, latitude, N/S, longitude, E/W, fix quality,
    // satellites, HDOP, altitude, unit, geoid separation, unit, age, station.
    NMEAField f[15];
    SplitNMEAFields(NMEASentenceAt(sentence, 7), f, 15);
    GPSReading& reading = m_cached_raw.m_reading;

    if (f[1].empty() || f[2].empty() || f[9].empty())
    {
        reading.m_latitude = 0.0;
        reading.m_longitude = 0.0;
        reading.m_ground_elevation = 0.0;
        reading.m_phase_center_elevation = 0.0;
        reading.m_raw_elevation = 0.0;
        reading.m_raw_elevation_type = ELEVATION_NONE;
        reading.m_hdop = 0.0;
        reading.m_correction_age = 999.0;
        SetNMEASolutionStatus(0);
        if (f[9].empty() && !f[2].empty())
        {
            m_cached_raw.m_status = L"2D Position";
            LogDriver("GPSDriver::ParseGGA empty altitude field");
        }
        else
            LogDriver("GPSDriver::ParseGGA empty message");
        reading.m_base_station_id[0] = '\0';
        return true;
    }

    SetTimeOfDay(m_cached_raw.m_time, NMEAFieldDouble(f[1]));
    reading.m_latitude = NMEAAngle(f[2], f[3], "S");
    reading.m_longitude = NMEAAngle(f[4], f[5], "W");
    reading.m_correction_age = f[13].empty() ? 999.0 : NMEAFieldDouble(f[13]);
    if (!f[7].empty())
        reading.m_sats_used = NMEAFieldInt(f[7]);
    if (!f[8].empty())
        reading.m_hdop = NMEAFieldDouble(f[8]);
    SetNMEASolutionStatus(NMEAFieldInt(f[6]));
    if (f[11].empty())
    {
        // Without the geoid separation the altitude stays a height above the
        // geoid; taken for an ellipsoidal height it would be off by the
        // separation (tens of metres).
        SetElevationsFromRaw(reading, NMEAFieldDouble(f[9]),
                             static_cast<ElevationType>(ELEVATION_APC | ELEVATION_ORTHOMETRIC), m_antenna);
    }
    else
    {
        const double ellipsoid_height = NMEAFieldDouble(f[9]) + NMEAFieldDouble(f[11]);
        SetElevationsFromRaw(reading, ellipsoid_height, ELEVATION_APC_ELLIPSOIDAL, m_antenna);
    }
    f[14].CopyTo(reading.m_base_station_id, GPS_BASE_STATION_ID_LENGTH);
    return true;
}

void GPSDriver::SetNMEASolutionStatus(int status)
{
    CriticalSectionLocker lock(m_lock);
    PositionQuality quality = POSITION_QUALITY_LOW;
    int solution = GPS_SOLUTION_DGPS;
    const wchar_t* text = nullptr;
    switch (status)
    {
    case 0:
        quality = POSITION_QUALITY_NONE;
        solution = GPS_SOLUTION_NONE;
        text = L"No Position";
        break;
    case 1:
        solution = GPS_SOLUTION_AUTONOMOUS;
        text = L"Stand Alone";
        break;
    case 2:
        text = L"Code Differential";
        break;
    case 3:
        solution = GPS_SOLUTION_AUTONOMOUS;
        text = L"L1/L2 Stand Alone";
        break;
    case 4:
        quality = POSITION_QUALITY_HIGH;
        solution = GPS_SOLUTION_FIXED;
        text = L"RTK Fixed";
        break;
    case 5:
        quality = POSITION_QUALITY_MEDIUM;
        solution = GPS_SOLUTION_FLOAT;
        text = L"RTK Float";
        break;
    default:
        break;
    }
    m_cached_raw.m_quality = quality;
    m_cached_raw.m_reading.m_solution_type = static_cast<GPSSolutionType>(solution);
    if (text != nullptr)
        m_cached_raw.m_status = text;
    else
        m_cached_raw.m_status = String::Format(L"Unrecognized Status: %d", status);
    VerifySolutionLimits();
}

void GPSDriver::VerifySolutionLimits()
{
    if (!IsBestQuality(m_cached_raw.m_quality))
        return;
    const GPSReading& reading = m_cached_raw.m_reading;
    // The four solution limits of the settings: horizontal error, vertical
    // error, HDOP and VDOP.
    const double* limits = m_gps_settings.m_reserved_values;
    double value = 0.0;
    double limit = 0.0;
    String measure;
    if (reading.m_horizontal_precision >= limits[0])
    {
        value = reading.m_horizontal_precision;
        limit = limits[0];
        measure = GetHErrorType(reading.m_error_type);
    }
    else if (reading.m_vertical_precision >= limits[1])
    {
        value = reading.m_vertical_precision;
        limit = limits[1];
        measure = GetZErrorType(reading.m_error_type);
    }
    else if (reading.m_hdop >= limits[2])
    {
        value = reading.m_hdop;
        limit = limits[2];
        measure = L"HDOP";
    }
    else if (reading.m_vdop >= limits[3])
    {
        value = reading.m_vdop;
        limit = limits[3];
        measure = L"VDOP";
    }
    else
        return;
    char text[128];
    std::snprintf(text, sizeof text, "%.3lf %s exceeds %.3lf limit", value, measure.c_char_str(), limit);
    m_cached_raw.m_quality = POSITION_QUALITY_LOW;
    m_cached_raw.m_status = text;
}

void GPSDriver::ParseDOP(const char* sentence)
{
    if (sentence == nullptr)
        return;
    unsigned commas = 0;
    for (const char* p = sentence; *p != '\0'; ++p)
        if (*p == ',')
            ++commas;
    NMEAField pdop_field;
    NMEAField hdop_field;
    NMEAField vdop_field;
    if (commas < 17)
    {
        if (commas < 2)
        {
            LogDriver("NMEABase::ParseDOP failed!");
            return;
        }
        pdop_field = NMEAFieldAfterComma(sentence, commas - 2);
        hdop_field = NMEAFieldAfterComma(sentence, commas - 1);
        vdop_field = NMEAFieldAfterComma(sentence, commas);
    }
    else
    {
        pdop_field = NMEAFieldAfterComma(sentence, 15);
        hdop_field = NMEAFieldAfterComma(sentence, 16);
        vdop_field = NMEAFieldAfterComma(sentence, 17);
    }
    // Each value is read as at most 15 characters.
    pdop_field.length = std::min(pdop_field.length, 15u);
    hdop_field.length = std::min(hdop_field.length, 15u);
    vdop_field.length = std::min(vdop_field.length, 15u);
    if (vdop_field.empty())
    {
        LogDriver("NMEABase::ParseDOP failed!");
        return;
    }
    const double pdop = NMEAFieldDouble(pdop_field);
    const double hdop = NMEAFieldDouble(hdop_field);
    const double vdop = NMEAFieldDouble(vdop_field);
    // The three values of one sentence belong together: PDOP² = HDOP² + VDOP².
    const double calculated = std::sqrt(hdop * hdop + vdop * vdop);
    if (std::fabs(calculated - pdop) < 0.15)
    {
        m_cached_raw.m_reading.m_hdop = hdop;
        m_cached_raw.m_reading.m_vdop = vdop;
    }
    else
        LogDriver("pdop =%.2f hdop=%.2f zdop=%.2f doesn't match calc_pdop! %.2f", pdop, hdop, vdop,
                  calculated);
}

bool GPSDriver::ParseRMS(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    // Fields 1 to 8: time, range RMS, semi-major, semi-minor, orientation,
    // latitude sigma, longitude sigma, altitude sigma.
    NMEAField f[9];
    SplitNMEAFields(NMEASentenceAt(sentence, 7), f, 9);
    GPSReading& reading = m_cached_raw.m_reading;
    const double latitude_sigma = NMEAFieldDouble(f[6]);
    const double longitude_sigma = NMEAFieldDouble(f[7]);
    reading.m_north_precision = latitude_sigma;
    reading.m_east_precision = longitude_sigma;
    reading.m_error_type = GPS_ERROR_SDV;
    reading.m_horizontal_precision =
        std::sqrt(latitude_sigma * latitude_sigma + longitude_sigma * longitude_sigma);
    reading.m_vertical_precision = NMEAFieldDouble(f[8]);
    return true;
}

bool GPSDriver::ParseUTC(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    // Fields 1 to 6: time, day, month, year, zone hours, zone minutes.
    NMEAField f[5];
    SplitNMEAFields(NMEASentenceAt(sentence, 7), f, 5);
    const int day = NMEAFieldInt(f[2]);
    const int month = NMEAFieldInt(f[3]);
    const int year = NMEAFieldInt(f[4]);
    // Receivers without a fix send the sentence with empty fields; a date that
    // is no calendar date would corrupt the time, so the date stays.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1980 || year > 9999)
    {
        LogDriver("GPSDriver::ParseUTC no valid date");
        return true;
    }
    KorvaneTime& time = m_cached_raw.m_time;
    tm calendar{};
    time.GetUtcTime(calendar);
    calendar.tm_mday = day;
    calendar.tm_mon = month - 1;
    calendar.tm_year = year - 1900;
    time.SetUtcTime(calendar, time.GetMS());
    return true;
}

bool GPSDriver::ParsePTNL_BPQ(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    // After "$PTNL,BPQ,": time, date, latitude, N/S, longitude, E/W, height
    // behind its three-letter label, unit, quality.
    NMEAField f[10];
    SplitNMEAFields(NMEASentenceAt(sentence, 10), f, 10);
    m_base_latitude = NMEAAngle(f[3], f[4], "S");
    m_base_longitude = NMEAAngle(f[5], f[6], "W");
    NMEAField height = f[7];
    if (height.length >= 3)
    {
        height.text += 3;
        height.length -= 3;
    }
    else
        height.length = 0;
    m_base_elevation.value = NMEAFieldDouble(height);
    m_base_elevation.type = ELEVATION_APC_ELLIPSOIDAL;
    m_base_known = true;
    return true;
}

ErrorID GPSDriver::ParseBestPOSA(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    const char* header_end = sentence == nullptr ? nullptr : std::strchr(sentence, ';');
    if (header_end == nullptr)
        return ErrorString(39);
    // Fields after ";", numbered from 0: solution status, position type,
    // latitude, longitude, height above mean sea level, undulation, datum,
    // latitude sigma, longitude sigma, height sigma, station, differential
    // age, solution age, satellites tracked, satellites in the solution.
    NMEAField all[16];
    SplitNMEAFields(header_end + 1, all, 16);
    const NMEAField* f = all + 1;
    GPSReading& reading = m_cached_raw.m_reading;

    m_cached_raw.m_time = KorvaneTime::Now();
    if (!f[0].present || !f[1].present)
        return ErrorString(39);

    struct PositionType
    {
        const char* name;
        PositionQuality quality;
        GPSSolutionType solution;
        const wchar_t* text;
    };
    static const PositionType kTypes[] = {
        {"NONE", POSITION_QUALITY_NONE, GPS_SOLUTION_NONE, L"None"},
        {"SINGLE", POSITION_QUALITY_LOW, GPS_SOLUTION_AUTONOMOUS, L"Autonomous"},
        {"L1_FLOAT", POSITION_QUALITY_MEDIUM, GPS_SOLUTION_FLOAT, L"RTK Float (L1)"},
        {"IONOFREE_FLOAT", POSITION_QUALITY_MEDIUM, GPS_SOLUTION_FLOAT, L"RTK Float (IF)"},
        {"NARROW_FLOAT", POSITION_QUALITY_MEDIUM, GPS_SOLUTION_FLOAT, L"RTK Float (NF)"},
        {"L1_INT", POSITION_QUALITY_HIGH, GPS_SOLUTION_FIXED, L"RTK Fixed (L1)"},
        {"WIDE_INT", POSITION_QUALITY_HIGH, GPS_SOLUTION_FIXED, L"RTK Fixed (WL)"},
        {"NARROW_INT", POSITION_QUALITY_HIGH, GPS_SOLUTION_FIXED, L"RTK Fixed (NL)"},
    };
    const PositionType* type = &kTypes[1];
    for (const PositionType& candidate : kTypes)
        if (f[1].Is(candidate.name))
            type = &candidate;
    m_cached_raw.m_quality = type->quality;
    reading.m_solution_type = type->solution;
    m_cached_raw.m_status = type->text;

    static const char* const kStatuses[][2] = {
        {"INSUFFICIENT_OBS", "Insuffient Observations"},
        {"NO_CONVERGENCE", "No Convergence"},
        {"SINGULARITY", "Singularity at Matrix"},
        {"COV_TRACE", "Trace Exceeds Maximum"},
        {"TEST_DIST", "Test Dist. Exceeds"},
        {"COLD_START", "Cold Start"},
        {"V_H_LIMIT", "Height/Velocity Limit Exceeded"},
        {"VARIANCE", "Variance Exceeds Limits"},
        {"RESIDUALS", "Residuals too Large"},
        {"DELTA_POS", "Delta too Large"},
        {"NEGATIVE_VAR", "Negative Variance"},
        {"INTEGRITY_WARNING", "Integrity Warning"},
    };
    for (const auto& status : kStatuses)
        if (f[0].Is(status[0]))
            m_cached_raw.m_status = status[1];

    if (!f[2].present || !f[3].present || !f[4].present || !f[5].present)
        return ErrorString(39);
    const double latitude = NMEAFieldDouble(f[2]) * kDegreesToRadians;
    const double longitude = NMEAFieldDouble(f[3]) * kDegreesToRadians;
    const double height = NMEAFieldDouble(f[4]);
    reading.m_latitude = latitude;
    reading.m_longitude = longitude;
    SetElevationsFromRaw(reading, height + NMEAFieldDouble(f[5]), ELEVATION_APC_ELLIPSOIDAL, m_antenna);

    if (!f[7].present || !f[8].present || !f[9].present)
        return ErrorString(39);
    const double latitude_sigma = NMEAFieldDouble(f[7]);
    const double longitude_sigma = NMEAFieldDouble(f[8]);
    reading.m_error_type = GPS_ERROR_SDV;
    reading.m_north_precision = latitude_sigma;
    reading.m_east_precision = longitude_sigma;
    reading.m_horizontal_precision =
        std::sqrt(latitude_sigma * latitude_sigma + longitude_sigma * longitude_sigma);
    reading.m_vertical_precision = NMEAFieldDouble(f[9]);

    if (!f[11].present)
        return ErrorString(39);
    reading.m_correction_age = NMEAFieldDouble(f[11]);
    VerifySolutionLimits();

    if (!f[13].present || !f[14].present)
        return ErrorString(39);
    reading.m_sats_used = NMEAFieldInt(f[14]);

    if (latitude < -999.9 || latitude > 999.9 || longitude < -999.9 || longitude > 999.9 ||
        height < -99999.9 || height > 99999.9)
        return ErrorString(43);
    m_cached_raw.m_position = Point(latitude, longitude, height);
    return 0;
}

bool GPSDriver::Parse_errh_FromGGQorLLQ(const char* sentence)
{
    GPSReading& reading = m_cached_raw.m_reading;
    // Standard deviations from GST or BESTPOSA are better than this value.
    if (reading.m_error_type == GPS_ERROR_SDV)
        return false;
    NMEAField field = NMEAFieldAfterComma(sentence, 9);
    field.length = std::min(field.length, 31u);
    reading.m_horizontal_precision = NMEAFieldDouble(field);
    reading.m_error_type = GPS_ERROR_RMS;
    return true;
}

bool GPSDriver::ParseGDOPFromGGKorLLK(const char* sentence)
{
    const double gdop = NMEAFieldDouble(NMEAFieldAfterComma(sentence, 9));
    m_cached_raw.m_reading.m_gdop = gdop;
    LogDriver("ParseGDOPFromGGKorLLK gdop=%.2lf", gdop);
    return true;
}

bool GPSDriver::ParseSAT(const char* sentence, bool first, bool last)
{
    CriticalSectionLocker lock(m_lock);
    if (sentence == nullptr)
        return false;
    const double mask = m_gps_settings.m_elv_mask;
    const bool complete =
        ParseGSV(reinterpret_cast<const unsigned char*>(sentence), m_visible_sats, mask, first, last);
    if (complete)
    {
        m_visible_sats.elevationMask = mask;
        m_visible_sats.flag = 1;
        m_cached_raw.m_reading.m_sats_tracked = static_cast<int32_t>(m_visible_sats.size());
    }
    return complete;
}
