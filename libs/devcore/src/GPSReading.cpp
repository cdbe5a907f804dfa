#include <cstring>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GPSReading.h>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<GPSReading>, "GPSReading is copied whole between libraries");

void Initialize(GPSReading& reading)
{
    // Zero the whole record, padding included, so that two records with the
    // same values are the same bytes.
    std::memset(static_cast<void*>(&reading), 0, sizeof reading);
    reading.m_raw_elevation_type = ELEVATION_NONE;
    reading.m_correction_age = 999.0;
    reading.m_horizontal_precision = -1.0;
    reading.m_north_precision = -1.0;
    reading.m_east_precision = -1.0;
    reading.m_vertical_precision = -1.0;
    reading.m_word_after_counts = 1;
    reading.m_solution_type = GPS_SOLUTION_NONE;
    ClearVectorData(reading);
    ClearTiltData(reading);
    reading.m_error_type = GPS_ERROR_NONE;
}

void ClearVectorData(GPSReading& reading)
{
    reading.m_vector_x = 0.0;
    reading.m_vector_y = 0.0;
    reading.m_vector_z = 0.0;
    reading.m_vector_word = 0;
    for (double& value : reading.m_vector_covariance)
        value = 0.0;
    reading.m_base_station_id[0] = '\0';
    reading.m_base_latitude = 0.0;
    reading.m_base_longitude = 0.0;
    reading.m_base_height = 0.0;
    reading.m_base_height_type = ELEVATION_NONE;
}

void ClearTiltData(GPSReading& reading)
{
    for (double& value : reading.m_tilt)
        value = GPS_TILT_MISSING;
    reading.m_tilt_companion = 0.0;
}

namespace
{
struct ErrorTypeNames
{
    const char* north;
    const char* east;
    const char* horizontal;
    const char* vertical;
};

// Indexed by GPSErrorType.
const ErrorTypeNames s_errorTypeNames[] = {
    {"NRMS", "ERMS", "HRMS", "VRMS"}, {"NSDV", "ESDV", "HSDV", "VSDV"}, {"NSIG", "ESIG", "HSIG", "VSIG"},
    {"NEP", "EEP", "CEP", "SEP"},     {"None", "None", "None", "None"}, {"NEHE", "EEHE", "EHE", "EPE"},
};

const ErrorTypeNames& NamesOf(GPSErrorType type)
{
    const int index = static_cast<int>(type);
    const int count = static_cast<int>(sizeof s_errorTypeNames / sizeof s_errorTypeNames[0]);
    return s_errorTypeNames[index >= 0 && index < count ? index : 0];
}
} // namespace

String GetNErrorType(GPSErrorType type)
{
    return String(NamesOf(type).north);
}

String GetEErrorType(GPSErrorType type)
{
    return String(NamesOf(type).east);
}

String GetHErrorType(GPSErrorType type)
{
    return String(NamesOf(type).horizontal);
}

String GetZErrorType(GPSErrorType type)
{
    return String(NamesOf(type).vertical);
}
